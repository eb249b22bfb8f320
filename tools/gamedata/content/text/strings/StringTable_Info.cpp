// Information and help, a column a language: English, French, German, Italian, Spanish, Japanese. The credits,
// the girls and their bonuses, the customisation tabs, the developer screen, the loading hints (which are also
// the help pages: a title and its lines after it) and the tutorials (a title and, one id higher, its text).
// The help lines are drawn after a bullet and wrapped to the hint panel, so each is a sentence or two.
#include "content/text/strings/StringTableParts.h"

namespace {

// clang-format off
const std::vector<StringRow> k_InfoRows = {
    // --- Help, credits --------------------------------------------------------------------------------------
    {1445, {u"Help", u"Aide", u"Hilfe", u"Aiuto", u"Ayuda", u"ヘルプ"}},
    {1452, {u"Zentrix5", u"Zentrix5", u"Zentrix5", u"Zentrix5", u"Zentrix5", u"Zentrix5"}},
    {1453, {u"Version %s", u"Version %s", u"Version %s", u"Versione %s", u"Versión %s", u"バージョン %s"}},
    {1454, {u"Game design\nZentrix Team", u"Conception\nZentrix Team", u"Spieldesign\nZentrix Team", u"Game design\nZentrix Team", u"Diseño del juego\nZentrix Team", u"ゲームデザイン\nゼントリックス|チーム"}},
    {1455, {u"Programming\nZentrix Team", u"Programmation\nZentrix Team", u"Programmierung\nZentrix Team", u"Programmazione\nZentrix Team", u"Programación\nZentrix Team", u"プログラム\nゼントリックス|チーム"}},
    {1456, {u"Cars and cities\nZentrix Team", u"Voitures et villes\nZentrix Team", u"Autos und Städte\nZentrix Team", u"Auto e città\nZentrix Team", u"Coches y ciudades\nZentrix Team", u"車と|まち\nゼントリックス|チーム"}},
    {1457, {u"Music and sound\nZentrix Team", u"Musique et son\nZentrix Team", u"Musik und Ton\nZentrix Team", u"Musica e suoni\nZentrix Team", u"Música y sonido\nZentrix Team", u"音楽と|サウンド\nゼントリックス|チーム"}},
    {1458, {u"Thank you for playing!", u"Merci d'avoir joué !", u"Danke fürs Spielen!", u"Grazie per aver giocato!", u"¡Gracias por jugar!", u"プレイして|くれて|ありがとう！"}},
    // --- Options and girls --------------------------------------------------------------------------------------
    {1461, {u"Sound", u"Son", u"Ton", u"Audio", u"Sonido", u"サウンド"}},
    {1462, {u"Show ranks", u"Positions", u"Plätze zeigen", u"Mostra posizioni", u"Ver puestos", u"順位表示"}},
    {1463, {u"Girls", u"Filles", u"Mädchen", u"Ragazze", u"Chicas", u"ガール"}},
    {1465, {u"Reporter", u"Journaliste", u"Reporterin", u"Giornalista", u"Reportera", u"レポーター"}},
    {1466, {u"Mechanic", u"Mécanicienne", u"Mechanikerin", u"Meccanica", u"Mecánica", u"メカニック"}},
    {1467, {u"Racer", u"Pilote", u"Rennfahrerin", u"Pilota", u"Piloto", u"レーサー"}},
    {1468, {u"Police officer", u"Policière", u"Polizistin", u"Poliziotta", u"Policía", u"ポリス"}},
    {1469, {u"Champion", u"Championne", u"Meisterin", u"Campionessa", u"Campeona", u"チャンピオン"}},
    {1470, {u"Race money \u0002+10%\u00ff", u"Gains \u0002+10 %\u00ff", u"Preisgeld \u0002+10 %\u00ff", u"Premi \u0002+10%\u00ff", u"Premios \u0002+10 %\u00ff", u"しょうきん \u0002+10%\u00ff"}},
    {1471, {u"Nitro capacity \u0002+20%\u00ff", u"Réservoir nitro \u0002+20 %\u00ff", u"Nitrotank \u0002+20 %\u00ff", u"Serbatoio nitro \u0002+20%\u00ff", u"Depósito nitro \u0002+20 %\u00ff", u"ニトロ \u0002+20%\u00ff"}},
    {1472, {u"Top speed \u0002+5%\u00ff", u"Vitesse max \u0002+5 %\u00ff", u"Spitzentempo \u0002+5 %\u00ff", u"Velocità max \u0002+5%\u00ff", u"Velocidad punta \u0002+5 %\u00ff", u"最高速度 \u0002+5%\u00ff"}},
    {1473, {u"Race money \u0002+5%\u00ff\nBust penalties halved", u"Gains \u0002+5 %\u00ff\nAmendes divisées par deux", u"Preisgeld \u0002+5 %\u00ff\nHalbe Strafen bei Festnahme", u"Premi \u0002+5%\u00ff\nMulte dimezzate", u"Premios \u0002+5 %\u00ff\nMultas a la mitad", u"しょうきん \u0002+5%\u00ff\nたいほの|ペナルティ|半分"}},
    {1474, {u"Race money \u0002+10%\u00ff\nNitro \u0002+10%\u00ff\nTop speed \u0002+5%\u00ff", u"Gains \u0002+10 %\u00ff\nNitro \u0002+10 %\u00ff\nVitesse max \u0002+5 %\u00ff", u"Preisgeld \u0002+10 %\u00ff\nNitro \u0002+10 %\u00ff\nSpitzentempo \u0002+5 %\u00ff", u"Premi \u0002+10%\u00ff\nNitro \u0002+10%\u00ff\nVelocità max \u0002+5%\u00ff", u"Premios \u0002+10 %\u00ff\nNitro \u0002+10 %\u00ff\nVelocidad punta \u0002+5 %\u00ff", u"しょうきん \u0002+10%\u00ff\nニトロ \u0002+10%\u00ff\n最高速度 \u0002+5%\u00ff"}},
    {1475, {u"Music video", u"Clip", u"Video", u"Video", u"Vídeo", u"ビデオ"}},
    {1476, {u"Gallery", u"Galerie", u"Galerie", u"Galleria", u"Galería", u"ギャラリー"}},
    // --- Customisation, awards -----------------------------------------------------------------------------------
    {1477, {u"Customize", u"Personnaliser", u"Gestalten", u"Personalizza", u"Personalizar", u"カスタム"}},
    {1478, {u"Paint", u"Peinture", u"Lack", u"Vernice", u"Pintura", u"ペイント"}},
    {1479, {u"Tuning", u"Tuning", u"Tuning", u"Tuning", u"Tuning", u"チューン"}},
    {1480, {u"Body", u"Caisse", u"Karos^serie", u"Scocca", u"Carro^cería", u"ボディ"}},
    {1481, {u"Stripes", u"Bandes", u"Streifen", u"Strisce", u"Franjas", u"ストライプ"}},
    {1482, {u"Rims", u"Jantes", u"Felgen", u"Cerchi", u"Llantas", u"ホイール"}},
    {1483, {u"Decals", u"Stickers", u"Aufkleber", u"Adesivi", u"Vinilos", u"デカール"}},
    {1485, {u"Awards", u"Trophées", u"Preise", u"Premi", u"Logros", u"アワード"}},
    // --- Developer screen --------------------------------------------------------------------------------------
    {1487, {u"Developer", u"Développeur", u"Entwickler", u"Sviluppatore", u"Desarrollador", u"開発者"}},
    {1488, {u"Property", u"Propriété", u"Eigenschaft", u"Proprietà", u"Propiedad", u"プロパティ"}},
    {1489, {u"Value", u"Valeur", u"Wert", u"Valore", u"Valor", u"数字"}},
    {1490, {u"Previous", u"Précédente", u"Vorige", u"Precedente", u"Anterior", u"前へ"}},
    {1491, {u"Next", u"Suivante", u"Nächste", u"Successiva", u"Siguiente", u"次へ"}},
    {1492, {u"Less", u"Moins", u"Weniger", u"Meno", u"Menos", u"下げる"}},
    {1493, {u"More", u"Plus", u"Mehr", u"Più", u"Más", u"上げる"}},
    {1494, {u"I just won a race in Zentrix5!", u"Je viens de gagner une course dans Zentrix5 !", u"Ich habe gerade ein Rennen in Zentrix5 gewonnen!", u"Ho appena vinto una gara in Zentrix5!", u"¡Acabo de ganar una carrera en Zentrix5!", u"Zentrix5で|レースに|勝ったよ！"}},
    // --- Loading hints and help pages: title, then its lines --------------------------------------------------
    {3072, {u"Driving", u"Conduite", u"Fahren", u"Guida", u"Conducción", u"運転"}},
    {3073, {u"Steer with the wheel, by tilting or with the arrows: choose in Options.", u"Dirigez au volant, par inclinaison ou avec les flèches : à choisir dans les Options.", u"Lenke per Lenkrad, durch Neigen oder mit Pfeilen: wähle in den Optionen.", u"Sterza col volante, inclinando o con le frecce: scegli nelle Opzioni.", u"Gira con el volante, inclinando o con flechas: elígelo en Opciones.", u"ハンドル、|かたむき、|ボタンで|操作。|オプションで|えらべます。"}},
    {3074, {u"Hold the brake to slow down; keep holding it to reverse.", u"Maintenez le frein pour ralentir, plus longtemps pour reculer.", u"Halte die Bremse zum Bremsen, länger für den Rückwärtsgang.", u"Tieni premuto il freno per rallentare, più a lungo per la retro.", u"Mantén el freno para frenar y más tiempo para ir marcha atrás.", u"ブレーキを|おしつづけると|バックします。"}},
    {3075, {u"Grass and dirt slow you down: stay on the asphalt.", u"L'herbe et la terre vous freinent : restez sur l'asphalte.", u"Gras und Schotter bremsen: bleib auf dem Asphalt.", u"Erba e sterrato rallentano: resta sull'asfalto.", u"La hierba y la tierra frenan: sigue en el asfalto.", u"しばふや|すなは|おそくなる。|道路を|はしろう。"}},
    {3076, {u"Nitro", u"Nitro", u"Nitro", u"Nitro", u"Nitro", u"ニトロ"}},
    {3077, {u"Tap the \u0002nitro\u00ff button for a burst of speed.", u"Touchez le bouton \u0002nitro\u00ff pour une accélération.", u"Tippe auf \u0002Nitro\u00ff für einen Schub.", u"Tocca il pulsante \u0002nitro\u00ff per uno scatto.", u"Toca el botón \u0002nitro\u00ff para acelerar de golpe.", u"\u0002ニトロ\u00ffボタンで|いっきに|加速！"}},
    {3078, {u"Near misses, drifts and jumps refill your nitro.", u"Frôlements, drifts et sauts remplissent la nitro.", u"Knappe Manöver, Drifts und Sprünge füllen Nitro auf.", u"Sfiorate, drift e salti ricaricano il nitro.", u"Roces, derrapes y saltos recargan el nitro.", u"ニアミス、|ドリフト、|ジャンプで|ニトロが|たまる。"}},
    {3079, {u"Drifting", u"Drift", u"Driften", u"Drift", u"Derrapes", u"ドリフト"}},
    {3080, {u"Brake into a bend and steer hard to slide. The longer the drift, the more \u0002points\u00ff.", u"Freinez dans le virage et braquez fort pour glisser. Plus le drift dure, plus il rapporte de \u0002points\u00ff.", u"Bremse in die Kurve und lenke stark ein. Je länger der Drift, desto mehr \u0002Punkte\u00ff.", u"Frena in curva e sterza forte per derapare. Più dura il drift, più \u0002punti\u00ff fai.", u"Frena en la curva y gira fuerte para derrapar. Cuanto más dure, más \u0002puntos\u00ff.", u"カーブで|ブレーキして|ハンドルを|きる。|ながい|ドリフトほど|\u0002ポイント\u00ffアップ！"}},
    {3081, {u"Police", u"Police", u"Polizei", u"Polizia", u"Policía", u"パトカー"}},
    {3082, {u"Wild driving brings the police after you.", u"Une conduite folle attire la police.", u"Wildes Fahren ruft die Polizei.", u"La guida spericolata attira la polizia.", u"Conducir a lo loco atrae a la policía.", u"あらい|運転で|パトカーが|くる。"}},
    {3083, {u"Stop next to a police car and you are \u0001busted\u00ff.", u"Arrêtez-vous près d'une voiture de police et vous êtes \u0001arrêté\u00ff.", u"Bleib neben der Polizei stehen und du wirst \u0001erwischt\u00ff.", u"Fermati accanto alla polizia e sei \u0001arrestato\u00ff.", u"Si paras junto a la policía, te \u0001arrestan\u00ff.", u"パトカーの|そばで|とまると|\u0001たいほ\u00ff！"}},
    {3084, {u"Ram police cars to take them down, or outrun them until they give up.", u"Percutez la police pour l'éliminer, ou semez-la jusqu'à ce qu'elle abandonne.", u"Ramm Streifenwagen oder häng sie ab, bis sie aufgeben.", u"Sperona la polizia per eliminarla o seminala finché non si arrende.", u"Embiste a la policía para derribarla o huye hasta que se rinda.", u"パトカーに|ぶつけて|たおすか、|ふりきろう。"}},
    {3085, {u"Career", u"Carrière", u"Karriere", u"Carriera", u"Carrera", u"キャリア"}},
    {3086, {u"Win events to open new events and cities.", u"Gagnez des épreuves pour ouvrir d'autres épreuves et villes.", u"Gewinne Events, um neue Events und Städte zu öffnen.", u"Vinci eventi per aprire nuovi eventi e città.", u"Gana pruebas para abrir nuevas pruebas y ciudades.", u"イベントに|勝つと|新しい|イベントや|まちが|ひらく。"}},
    {3087, {u"Every race raises your \u0002level\u00ff: new cars, parts and girls wait for you.", u"Chaque course fait monter votre \u0002niveau\u00ff : voitures, pièces et filles vous attendent.", u"Jedes Rennen hebt deine \u0002Stufe\u00ff: neue Autos, Teile und Mädchen warten.", u"Ogni gara alza il tuo \u0002livello\u00ff: ti aspettano auto, pezzi e ragazze.", u"Cada carrera sube tu \u0002nivel\u00ff: te esperan coches, piezas y chicas.", u"レースで|\u0002レベル\u00ffアップ。|新しい|車、|パーツ、|ガールが|まっている。"}},
    {3088, {u"Spend your winnings in the garage on cars, tuning and paint.", u"Dépensez vos gains au garage : voitures, tuning et peinture.", u"Gib dein Geld in der Garage aus: Autos, Tuning, Lack.", u"Spendi i premi in garage: auto, tuning e vernice.", u"Gasta tus premios en el garaje: coches, tuning y pintura.", u"しょうきんは|ガレージで|車や|チューンに|つかおう。"}},
    {3090, {u"Takedowns", u"Éliminations", u"Takedowns", u"Eliminazioni", u"Derribos", u"テイクダウン"}},
    {3091, {u"Ram rivals into walls or traffic to take them down.", u"Poussez les rivaux contre les murs ou le trafic pour les éliminer.", u"Dräng Rivalen gegen Wände oder in den Verkehr.", u"Spingi i rivali contro i muri o nel traffico.", u"Empuja a los rivales contra muros o el tráfico.", u"ライバルを|かべや|車に|ぶつけて|たおそう。"}},
    {3092, {u"Three takedowns in quick succession earn a \u0002big bonus\u00ff.", u"Trois éliminations de suite rapportent un \u0002gros bonus\u00ff.", u"Drei Takedowns kurz nacheinander bringen einen \u0002großen Bonus\u00ff.", u"Tre eliminazioni di fila valgono un \u0002grande bonus\u00ff.", u"Tres derribos seguidos dan un \u0002gran bonus\u00ff.", u"れんぞく|3かいで|\u0002ビッグボーナス\u00ff！"}},
    {3093, {u"Pick-ups", u"Bonus", u"Extras", u"Bonus", u"Extras", u"アイテム"}},
    {3094, {u"Nitro bottles refill your boost; big ones fill it up.", u"Les bouteilles de nitro rechargent le boost, les grandes le remplissent.", u"Nitroflaschen füllen den Schub auf, große ganz.", u"Le bombole di nitro ricaricano il boost, le grandi lo riempiono.", u"Las botellas de nitro recargan; las grandes llenan del todo.", u"ニトロボトルで|ニトロが|たまる。|大きいと|まんたん！"}},
    {3095, {u"Tokens pay extra \u0002cash\u00ff.", u"Les jetons rapportent de \u0002l'argent\u00ff.", u"Münzen bringen extra \u0002Geld\u00ff.", u"I gettoni danno \u0002soldi\u00ff extra.", u"Las fichas dan \u0002dinero\u00ff extra.", u"トークンで|\u0002キャッシュ\u00ff|ゲット。"}},
    {3096, {u"Spanners repair your car.", u"Les clés réparent votre voiture.", u"Schraubenschlüssel reparieren dein Auto.", u"Le chiavi inglesi riparano l'auto.", u"Las llaves reparan tu coche.", u"スパナで|車を|なおそう。"}},
    {3097, {u"Smash crates: some hide a pick-up.", u"Cassez les caisses : certaines cachent un bonus.", u"Zerleg Kisten: manche verstecken ein Extra.", u"Rompi le casse: alcune nascondono un bonus.", u"Rompe las cajas: algunas esconden un extra.", u"はこを|こわすと|アイテムが|でることも。"}},
    {3098, {u"Shortcuts", u"Raccourcis", u"Abkürzungen", u"Scorciatoie", u"Atajos", u"近道"}},
    {3099, {u"Watch for gates and ramps: a shortcut saves seconds and pays a \u0002bonus\u00ff the first time.", u"Guettez portails et rampes : un raccourci fait gagner du temps et un \u0002bonus\u00ff la première fois.", u"Achte auf Tore und Rampen: Abkürzungen sparen Zeit und bringen beim ersten Mal einen \u0002Bonus\u00ff.", u"Cerca cancelli e rampe: una scorciatoia fa risparmiare tempo e la prima volta dà un \u0002bonus\u00ff.", u"Busca puertas y rampas: un atajo ahorra tiempo y la primera vez da un \u0002bonus\u00ff.", u"ゲートや|ジャンプ台を|さがそう。|はじめての|近道は|\u0002ボーナス\u00ff！"}},
    {3108, {u"Garage", u"Garage", u"Garage", u"Garage", u"Garaje", u"ガレージ"}},
    {3109, {u"Tuning kits improve acceleration, speed, handling and nitro.", u"Les kits de tuning améliorent accélération, vitesse, tenue de route et nitro.", u"Tuning-Kits verbessern Beschleunigung, Tempo, Fahrverhalten und Nitro.", u"I kit migliorano accelerazione, velocità, manovrabilità e nitro.", u"Los kits mejoran aceleración, velocidad, manejo y nitro.", u"チューンで|加速、|速度、|ハンドリング、|ニトロが|アップ。"}},
    {3110, {u"Buy level 1 of a kit before level 2, and level 2 before level 3.", u"Achetez le niveau 1 d'un kit avant le 2, et le 2 avant le 3.", u"Kauf Stufe 1 eines Kits vor Stufe 2 und Stufe 2 vor Stufe 3.", u"Compra il livello 1 di un kit prima del 2, e il 2 prima del 3.", u"Compra el nivel 1 de un kit antes del 2, y el 2 antes del 3.", u"レベル1を|購入してから|レベル2、|そのあと|レベル3。"}},
    // --- Tutorials: title, then its text ------------------------------------------------------------------------
    {3147, {u"Tilt to steer", u"Tourner en inclinant", u"Neigen zum Lenken", u"Inclina per sterzare", u"Inclina para girar", u"かたむけて|操作"}},
    {3148, {u"Tilt your phone left or right to steer.", u"Inclinez le téléphone à gauche ou à droite pour tourner.", u"Neige dein Telefon nach links oder rechts, um zu lenken.", u"Inclina il telefono a sinistra o a destra per sterzare.", u"Inclina el teléfono a izquierda o derecha para girar.", u"スマホを|左右に|かたむけて|ハンドルを|きろう。"}},
    {3149, {u"Gas and brake", u"Gaz et frein", u"Gas und Bremse", u"Gas e freno", u"Gas y freno", u"アクセルと|ブレーキ"}},
    {3150, {u"Hold the right pedal to accelerate and the left one to brake. Tap \u0002nitro\u00ff for a boost.", u"Maintenez la pédale de droite pour accélérer, celle de gauche pour freiner. Touchez \u0002nitro\u00ff pour un boost.", u"Halte das rechte Pedal für Gas, das linke zum Bremsen. Tippe auf \u0002Nitro\u00ff für Schub.", u"Tieni il pedale destro per accelerare e il sinistro per frenare. Tocca \u0002nitro\u00ff per lo scatto.", u"Mantén el pedal derecho para acelerar y el izquierdo para frenar. Toca \u0002nitro\u00ff para un impulso.", u"右の|ペダルで|アクセル、|左で|ブレーキ。|\u0002ニトロ\u00ffで|加速！"}},
    {3151, {u"Tilt to steer", u"Tourner en inclinant", u"Neigen zum Lenken", u"Inclina per sterzare", u"Inclina para girar", u"かたむけて|操作"}},
    {3152, {u"Tilt your phone left or right to steer. Your car accelerates by itself.", u"Inclinez le téléphone pour tourner. La voiture accélère toute seule.", u"Neige dein Telefon zum Lenken. Das Auto gibt von selbst Gas.", u"Inclina il telefono per sterzare. L'auto accelera da sola.", u"Inclina el teléfono para girar. El coche acelera solo.", u"スマホを|かたむけて|操作。|アクセルは|自動です。"}},
    {3153, {u"Brake and nitro", u"Frein et nitro", u"Bremse und Nitro", u"Freno e nitro", u"Freno y nitro", u"ブレーキと|ニトロ"}},
    {3154, {u"Hold the pedal on the left to brake. Tap \u0002nitro\u00ff for a boost.", u"Maintenez la pédale de gauche pour freiner. Touchez \u0002nitro\u00ff pour un boost.", u"Halte das linke Pedal zum Bremsen. Tippe auf \u0002Nitro\u00ff für Schub.", u"Tieni il pedale sinistro per frenare. Tocca \u0002nitro\u00ff per lo scatto.", u"Mantén el pedal izquierdo para frenar. Toca \u0002nitro\u00ff para un impulso.", u"左の|ペダルで|ブレーキ。|\u0002ニトロ\u00ffで|加速！"}},
    {3155, {u"Steering wheel", u"Volant", u"Lenkrad", u"Volante", u"Volante", u"ハンドル"}},
    {3156, {u"Drag the wheel left or right to steer. Your car accelerates by itself.", u"Faites tourner le volant du doigt. La voiture accélère toute seule.", u"Dreh das Lenkrad mit dem Finger. Das Auto gibt von selbst Gas.", u"Gira il volante col dito. L'auto accelera da sola.", u"Gira el volante con el dedo. El coche acelera solo.", u"ハンドルを|ゆびで|まわそう。|アクセルは|自動です。"}},
    {3157, {u"Brake and nitro", u"Frein et nitro", u"Bremse und Nitro", u"Freno e nitro", u"Freno y nitro", u"ブレーキと|ニトロ"}},
    {3158, {u"Hold the brake pedal to slow down. Tap \u0002nitro\u00ff for a boost.", u"Maintenez la pédale de frein pour ralentir. Touchez \u0002nitro\u00ff pour un boost.", u"Halte das Bremspedal zum Bremsen. Tippe auf \u0002Nitro\u00ff für Schub.", u"Tieni il pedale del freno per rallentare. Tocca \u0002nitro\u00ff per lo scatto.", u"Mantén el pedal de freno para frenar. Toca \u0002nitro\u00ff para un impulso.", u"ブレーキ|ペダルで|スピードダウン。|\u0002ニトロ\u00ffで|加速！"}},
    {3159, {u"Steering buttons", u"Flèches", u"Lenktasten", u"Frecce", u"Flechas", u"ボタン操作"}},
    {3160, {u"Touch the arrows in the lower corners to steer. Your car accelerates by itself.", u"Touchez les flèches en bas pour tourner. La voiture accélère toute seule.", u"Berühre die Pfeile unten zum Lenken. Das Auto gibt von selbst Gas.", u"Tocca le frecce in basso per sterzare. L'auto accelera da sola.", u"Toca las flechas de abajo para girar. El coche acelera solo.", u"下の|やじるしで|操作。|アクセルは|自動です。"}},
    {3161, {u"Brake and nitro", u"Frein et nitro", u"Bremse und Nitro", u"Freno e nitro", u"Freno y nitro", u"ブレーキと|ニトロ"}},
    {3162, {u"Hold the brake pedal to slow down. Tap \u0002nitro\u00ff for a boost.", u"Maintenez la pédale de frein pour ralentir. Touchez \u0002nitro\u00ff pour un boost.", u"Halte das Bremspedal zum Bremsen. Tippe auf \u0002Nitro\u00ff für Schub.", u"Tieni il pedale del freno per rallentare. Tocca \u0002nitro\u00ff per lo scatto.", u"Mantén el pedal de freno para frenar. Toca \u0002nitro\u00ff para un impulso.", u"ブレーキ|ペダルで|スピードダウン。|\u0002ニトロ\u00ffで|加速！"}},
};
// clang-format on

}  // namespace

// Hands out the table by reference, so a call copies no rows and the result stays valid until
// static objects are destroyed at program exit. The vector is filled during static initialisation,
// so another source file's static initialiser must not rely on it being built yet; a call made
// once main() has started finds every row in place. A row's position is not its id less 1445,
// because the ids have gaps: 1445 is at index 0 but 1452 is at index 1. Find a row by comparing
// its id, and keep new rows in ascending place, with the six texts in column order.
const std::vector<StringRow>& InfoRows() { return k_InfoRows; }
