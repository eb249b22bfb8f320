// The texts by id, a column a language: English, French, German, Italian, Spanish, Japanese. The names of cities
// and cars come from content/text/Names.h; the menus, the race and the help pages have files of their own. Japanese
// texts mark their break points with '|'; "\x02" turns a text orange and "\xff" restores its colour.
#include "content/text/strings/StringTableParts.h"

namespace {

// clang-format off
const std::vector<StringRow> k_Rows = {
    // --- Languages, switches, common words ----------------------------------------------------------------
    {2, {u"Choose your language", u"Choisissez votre langue", u"Sprache wählen", u"Scegli la lingua", u"Elige tu idioma", u"げんごを|えらんでください"}},
    {5, {u"English", u"English", u"English", u"English", u"English", u"English"}},
    {6, {u"Français", u"Français", u"Français", u"Français", u"Français", u"Français"}},
    {7, {u"Deutsch", u"Deutsch", u"Deutsch", u"Deutsch", u"Deutsch", u"Deutsch"}},
    {8, {u"Italiano", u"Italiano", u"Italiano", u"Italiano", u"Italiano", u"Italiano"}},
    {9, {u"Español", u"Español", u"Español", u"Español", u"Español", u"Español"}},
    {10, {u"Nihongo", u"Nihongo", u"Nihongo", u"Nihongo", u"Nihongo", u"日本語"}},
    {12, {u"On", u"Oui", u"An", u"Sì", u"Sí", u"オン"}},
    {13, {u"Off", u"Non", u"Aus", u"No", u"No", u"オフ"}},
    {14, {u"Yes", u"Oui", u"Ja", u"Sì", u"Sí", u"はい"}},
    {15, {u"No", u"Non", u"Nein", u"No", u"No", u"いいえ"}},
    {19, {u"Loading%s", u"Chargement%s", u"Lädt%s", u"Caricamento%s", u"Cargando%s", u"ロード中%s"}},
    {20, {u"Tap to continue", u"Touchez pour continuer", u"Tippen zum Fortfahren", u"Tocca per continuare", u"Toca para continuar", u"タップしてください"}},
    {21, {u"Place reward", u"Prime de place", u"Platzprämie", u"Premio posizione", u"Premio por puesto", u"順位ボーナス"}},
    {24, {u"km/h", u"km/h", u"km/h", u"km/h", u"km/h", u"km/h"}},
    {25, {u"mph", u"mph", u"mph", u"mph", u"mph", u"mph"}},
    {35, {u"Beat your ghost!", u"Battez votre fantôme !", u"Schlag deinen Geist!", u"Batti il tuo fantasma!", u"¡Vence a tu fantasma!", u"ゴーストに|かて！"}},
    {36, {u"Race over", u"Course terminée", u"Rennen vorbei", u"Gara finita", u"Carrera terminada", u"レース終了"}},
    {37, {u"Best lap", u"Meilleur tour", u"Beste Runde", u"Giro migliore", u"Mejor vuelta", u"ベストラップ"}},
    {57, {u"Level", u"Niveau", u"Stufe", u"Livello", u"Nivel", u"レベル"}},
    {58, {u"Rico", u"Rico", u"Rico", u"Rico", u"Rico", u"リコ"}},
    {59, {u"Vera", u"Vera", u"Vera", u"Vera", u"Vera", u"ヴェラ"}},
    {60, {u"Dante", u"Dante", u"Dante", u"Dante", u"Dante", u"ダンテ"}},
    {61, {u"Mika", u"Mika", u"Mika", u"Mika", u"Mika", u"ミカ"}},
    {62, {u"Jonas", u"Jonas", u"Jonas", u"Jonas", u"Jonas", u"ヨナス"}},
    {63, {u"Lola", u"Lola", u"Lola", u"Lola", u"Lola", u"ローラ"}},
    {64, {u"Kenji", u"Kenji", u"Kenji", u"Kenji", u"Kenji", u"ケンジ"}},
    {65, {u"Sasha", u"Sasha", u"Sasha", u"Sasha", u"Sasha", u"サーシャ"}},
    // The police drivers by police type: standard, SUV, hatchback.
    {66, {u"Police", u"Police", u"Polizei", u"Polizia", u"Policía", u"パトカー"}},
    {67, {u"Police SUV", u"Police 4x4", u"Polizei-SUV", u"Polizia SUV", u"Policía todoterreno", u"SUVパトカー"}},
    {68, {u"Police Hatch", u"Police compacte", u"Polizei kompakt", u"Polizia compatta", u"Policía compacto", u"ミニパトカー"}},
    {74, {u"You", u"Vous", u"Du", u"Tu", u"Tú", u"あなた"}},
    {76, {u"BUSTED", u"ARRÊTÉ", u"ERWISCHT", u"ARRESTATO", u"ARRESTADO", u"たいほ！"}},
    // --- Achievements: names 78 + i, descriptions 95 + i ----------------------------------------------------
    {78, {u"First Victory", u"Première victoire", u"Erster Sieg", u"Prima vittoria", u"Primera victoria", u"はつしょうり"}},
    {79, {u"Street Legend", u"Légende de la rue", u"Straßenlegende", u"Leggenda della strada", u"Leyenda callejera", u"ストリートの|でんせつ"}},
    {80, {u"Pathfinder", u"Éclaireur", u"Pfadfinder", u"Esploratore", u"Explorador", u"ちかみち|はっけん"}},
    {81, {u"Wrecker", u"Démolisseur", u"Abrissbirne", u"Demolitore", u"Demoledor", u"クラッシャー"}},
    {82, {u"Drift King", u"Roi du drift", u"Driftkönig", u"Re del drift", u"Rey del derrape", u"ドリフトキング"}},
    {83, {u"Sound Barrier", u"Mur du son", u"Schallmauer", u"Muro del suono", u"Barrera del sonido", u"おんそくの|かべ"}},
    {84, {u"Bulldozer", u"Bulldozer", u"Planierraupe", u"Bulldozer", u"Excavadora", u"ブルドーザー"}},
    {85, {u"Collector", u"Collectionneur", u"Sammler", u"Collezionista", u"Coleccionista", u"コレクター"}},
    {86, {u"Globetrotter", u"Globe-trotter", u"Weltenbummler", u"Giramondo", u"Trotamundos", u"せかいを|かけろ"}},
    {87, {u"Road Rage", u"Rage au volant", u"Straßenwut", u"Furia stradale", u"Furia al volante", u"ロードレイジ"}},
    {88, {u"Big Spender", u"Flambeur", u"Großer Spender", u"Spendaccione", u"Derrochador", u"おおがねもち"}},
    {89, {u"Cop Crusher", u"Briseur de flics", u"Polizeischreck", u"Incubo degli sbirri", u"Pesadilla policial", u"パトカー|キラー"}},
    {90, {u"Tycoon", u"Magnat", u"Magnat", u"Magnate", u"Magnate", u"タイクーン"}},
    {91, {u"Full Garage", u"Garage complet", u"Volle Garage", u"Garage al completo", u"Garaje completo", u"フルガレージ"}},
    {92, {u"Fan Club", u"Fan-club", u"Fanclub", u"Fan club", u"Club de fans", u"ファンクラブ"}},
    {93, {u"World Tour", u"Tour du monde", u"Welttournee", u"Giro del mondo", u"Gira mundial", u"ワールドツアー"}},
    {94, {u"Zentrix Master", u"Maître Zentrix", u"Zentrix-Meister", u"Maestro Zentrix", u"Maestro Zentrix", u"ゼントリックス|マスター"}},
    {95, {u"Win a career event.", u"Gagnez une épreuve de carrière.", u"Gewinne ein Karriere-Event.", u"Vinci un evento della carriera.", u"Gana una prueba de la carrera.", u"キャリアの|レースで|かつ。"}},
    {96, {u"A secret of the streets.", u"Un secret de la rue.", u"Ein Geheimnis der Straße.", u"Un segreto della strada.", u"Un secreto de la calle.", u"ストリートの|ひみつ。"}},
    {97, {u"Find a shortcut.", u"Trouvez un raccourci.", u"Finde eine Abkürzung.", u"Trova una scorciatoia.", u"Encuentra un atajo.", u"ちかみちを|みつける。"}},
    {98, {u"Wreck 5 rivals.", u"Détruisez 5 rivaux.", u"Schrotte 5 Rivalen.", u"Distruggi 5 rivali.", u"Destroza a 5 rivales.", u"ライバルを|5だい|こわす。"}},
    {99, {u"Score 1000 points in one drift.", u"Marquez 1000 points en un drift.", u"Hol 1000 Punkte in einem Drift.", u"Fai 1000 punti in un drift.", u"Logra 1000 puntos en un derrape.", u"1かいの|ドリフトで|1000ポイント。"}},
    {100, {u"Reach 407 km/h.", u"Atteignez 407 km/h.", u"Erreiche 407 km/h.", u"Raggiungi 407 km/h.", u"Alcanza 407 km/h.", u"407 km/hを|だす。"}},
    {101, {u"Smash 200 objects.", u"Cassez 200 objets.", u"Zerlege 200 Objekte.", u"Abbatti 200 oggetti.", u"Rompe 200 objetos.", u"200こ|こわす。"}},
    {102, {u"Collect 100 pick-ups.", u"Ramassez 100 bonus.", u"Sammle 100 Extras.", u"Raccogli 100 bonus.", u"Recoge 100 extras.", u"アイテムを|100こ|とる。"}},
    {103, {u"Win in six cities.", u"Gagnez dans six villes.", u"Gewinne in sechs Städten.", u"Vinci in sei città.", u"Gana en seis ciudades.", u"6つの|まちで|かつ。"}},
    {104, {u"Wreck 50 traffic vehicles.", u"Détruisez 50 véhicules.", u"Schrotte 50 Fahrzeuge.", u"Distruggi 50 veicoli.", u"Destroza 50 vehículos.", u"ふつうの|くるまを|50だい|こわす。"}},
    {105, {u"Spend $1,000,000 on cars.", u"Dépensez 1 000 000 $ en voitures.", u"Gib 1.000.000 $ für Autos aus.", u"Spendi $1000000 in auto.", u"Gasta 1 000 000 $ en coches.", u"くるまに|$1,000,000|つかう。"}},
    {106, {u"Take down 20 police cars.", u"Neutralisez 20 voitures de police.", u"Schalte 20 Streifenwagen aus.", u"Elimina 20 auto della polizia.", u"Elimina 20 coches de policía.", u"パトカーを|20だい|たおす。"}},
    {107, {u"Earn $5,000,000 in races.", u"Gagnez 5 000 000 $ en course.", u"Verdiene 5.000.000 $ in Rennen.", u"Guadagna $5000000 in gara.", u"Gana 5 000 000 $ en carreras.", u"レースで|$5,000,000|かせぐ。"}},
    {108, {u"Unlock every car.", u"Débloquez toutes les voitures.", u"Schalte alle Autos frei.", u"Sblocca tutte le auto.", u"Desbloquea todos los coches.", u"すべての|くるまを|てにいれる。"}},
    {109, {u"Meet all five girls.", u"Rencontrez les cinq filles.", u"Triff alle fünf Mädchen.", u"Incontra tutte e cinque le ragazze.", u"Conoce a las cinco chicas.", u"5にんの|ガールに|あう。"}},
    {110, {u"Open every city.", u"Ouvrez toutes les villes.", u"Öffne alle Städte.", u"Apri tutte le città.", u"Abre todas las ciudades.", u"すべての|まちを|ひらく。"}},
    {111, {u"Earn every other award.", u"Obtenez tous les autres trophées.", u"Hol alle anderen Trophäen.", u"Ottieni tutti gli altri premi.", u"Consigue los demás trofeos.", u"ほかの|すべての|トロフィーを|とる。"}},
    // --- HUD labels, bullet, copyright ------------------------------------------------------------------------
    {113, {u"Time left", u"Temps restant", u"Restzeit", u"Tempo rimasto", u"Tiempo restante", u"のこりタイム"}},
    {114, {u"Cash", u"Argent", u"Geld", u"Soldi", u"Dinero", u"キャッシュ"}},
    {115, {u"Cars left", u"Voitures restantes", u"Übrige Autos", u"Auto rimaste", u"Coches restantes", u"のこりだいすう"}},
    {116, {u"Busts", u"Arrestations", u"Festnahmen", u"Arresti", u"Arrestos", u"たいほ"}},
    {117, {u"Takedowns", u"Éliminations", u"Takedowns", u"Eliminazioni", u"Derribos", u"テイクダウン"}},
    {118, {u"*", u"*", u"*", u"*", u"*", u"*"}},
    {119, {u"© Zentrix5 team", u"© équipe Zentrix5", u"© Zentrix5-Team", u"© team Zentrix5", u"© equipo Zentrix5", u"© Zentrix5 チーム"}},
    // --- Race types and their one-line descriptions ---------------------------------------------------------
    {1383, {u"Race", u"Course", u"Rennen", u"Gara", u"Carrera", u"レース"}},
    {1384, {u"Finish in the top three.", u"Finissez dans les trois premiers.", u"Komm unter die ersten drei.", u"Arriva tra i primi tre.", u"Acaba entre los tres primeros.", u"3いいないで|ゴール。"}},
    {1385, {u"Last Man Standing", u"Dernier debout", u"Der Letzte fliegt", u"Ultimo in piedi", u"Último en pie", u"サバイバル"}},
    {1386, {u"The last car is out each lap.", u"La dernière voiture sort à chaque tour.", u"Jede Runde scheidet der Letzte aus.", u"L'ultima auto esce a ogni giro.", u"El último queda fuera cada vuelta.", u"ラップごとに|さいごの|くるまが|だつらく。"}},
    {1387, {u"Points", u"Points", u"Punkte", u"Punti", u"Puntos", u"ポイント"}},
    {1388, {u"Score as many points as you can.", u"Marquez un maximum de points.", u"Sammle so viele Punkte wie möglich.", u"Fai più punti che puoi.", u"Consigue todos los puntos que puedas.", u"ポイントを|かせげ。"}},
    {1389, {u"Time Trial", u"Contre-la-montre", u"Zeitfahren", u"Cronometro", u"Contrarreloj", u"タイムアタック"}},
    {1390, {u"Academy", u"Académie", u"Akademie", u"Accademia", u"Academia", u"アカデミー"}},
    {1391, {u"Learn to drive on the track.", u"Apprenez à piloter.", u"Lerne das Fahren.", u"Impara a guidare.", u"Aprende a conducir.", u"うんてんを|まなぼう。"}},
    {1392, {u"Duel", u"Duel", u"Duell", u"Duello", u"Duelo", u"デュエル"}},
    {1393, {u"Beat one rival to the line.", u"Battez un rival jusqu'à l'arrivée.", u"Schlag einen Rivalen ins Ziel.", u"Batti un rivale al traguardo.", u"Vence a un rival hasta la meta.", u"ライバルに|かて。"}},
    {1394, {u"Ghost", u"Fantôme", u"Geist", u"Fantasma", u"Fantasma", u"ゴースト"}},
    {1395, {u"Race against your best lap.", u"Affrontez votre meilleur tour.", u"Fahr gegen deine beste Runde.", u"Sfida il tuo giro migliore.", u"Corre contra tu mejor vuelta.", u"ベストラップと|きそう。"}},
    {1396, {u"Drift", u"Drift", u"Drift", u"Drift", u"Derrape", u"ドリフト"}},
    {1397, {u"Reach the drift target.", u"Atteignez l'objectif de drift.", u"Erreiche das Driftziel.", u"Raggiungi l'obiettivo drift.", u"Alcanza el objetivo de derrape.", u"もくひょうポイントを|めざせ。"}},
    {1398, {u"Vigilante", u"Justicier", u"Selbstjustiz", u"Giustiziere", u"Justiciero", u"ビジランテ"}},
    {1399, {u"Take down enough rivals.", u"Éliminez assez de rivaux.", u"Schalte genug Rivalen aus.", u"Elimina abbastanza rivali.", u"Derriba a suficientes rivales.", u"ライバルを|たおせ。"}},
    {1400, {u"Escape", u"Évasion", u"Flucht", u"Fuga", u"Huida", u"エスケープ"}},
    {1401, {u"Outrun the police.", u"Semez la police.", u"Häng die Polizei ab.", u"Semina la polizia.", u"Escapa de la policía.", u"パトカーから|にげろ。"}},
    {1402, {u"Cash", u"Argent", u"Geld", u"Soldi", u"Dinero", u"キャッシュ"}},
    {1403, {u"Earn the target sum.", u"Gagnez la somme visée.", u"Verdiene die Zielsumme.", u"Guadagna la somma.", u"Gana la suma objetivo.", u"もくひょうがくを|かせげ。"}},
    {1404, {u"Test Drive", u"Essai", u"Probefahrt", u"Prova", u"Prueba", u"しじょう"}},
    {1540, {u"Drive well and have fun!", u"Pilotez bien et amusez-vous !", u"Fahr gut und hab Spaß!", u"Guida bene e divertiti!", u"¡Conduce bien y diviértete!", u"たのしんで|はしろう！"}},
    {1642, {u"Tip", u"Astuce", u"Tipp", u"Consiglio", u"Consejo", u"ヒント"}},
    // --- The one text of pack 2 ------------------------------------------------------------------------------
    {2048, {u"Zentrix5", u"Zentrix5", u"Zentrix5", u"Zentrix5", u"Zentrix5", u"Zentrix5"}},
    // --- Race-type tips -------------------------------------------------------------------------------------
    {3112, {u"Finish in the top three to win.", u"Finissez dans les trois premiers pour gagner.", u"Komm unter die ersten drei, um zu gewinnen.", u"Arriva tra i primi tre per vincere.", u"Acaba entre los tres primeros para ganar.", u"3いいないで|ゴールすれば|かち。"}},
    {3114, {u"Near misses and overtakes pay \x02" u"cash\xff.", u"Frôlements et dépassements rapportent de \x02" u"l'argent\xff.", u"Knappe Manöver bringen \x02" u"Geld\xff.", u"Sorpassi al limite valgono \x02" u"soldi\xff.", u"Los adelantamientos dan \x02" u"dinero\xff.", u"ニアミスで|\x02" u"キャッシュ\xff|ゲット。"}},
    {3116, {u"Ram rivals off the road.", u"Poussez les rivaux hors de la route.", u"Dräng Rivalen von der Straße.", u"Spingi i rivali fuori strada.", u"Saca a los rivales de la carretera.", u"ライバルを|はじきとばせ。"}},
    {3118, {u"Avoid the road blocks!", u"Évitez les barrages !", u"Meide die Straßensperren!", u"Evita i posti di blocco!", u"¡Evita los controles!", u"けんもんを|さけろ！"}},
    {3120, {u"Keep the drift going for more points.", u"Prolongez le drift pour plus de points.", u"Halte den Drift für mehr Punkte.", u"Tieni il drift per più punti.", u"Mantén el derrape para más puntos.", u"ながく|ドリフトすれば|ポイントアップ。"}},
    {3122, {u"Beat the clock.", u"Battez le chrono.", u"Schlag die Uhr.", u"Batti il tempo.", u"Gánale al reloj.", u"タイムに|かて。"}},
    {3124, {u"Stay ahead of your rival.", u"Restez devant votre rival.", u"Bleib vor deinem Rivalen.", u"Resta davanti al rivale.", u"Mantente por delante del rival.", u"ライバルの|まえを|はしれ。"}},
    {3126, {u"Don't be last when the lap ends.", u"Ne soyez pas dernier en fin de tour.", u"Sei am Rundenende nicht Letzter.", u"Non essere ultimo a fine giro.", u"No seas el último al final de la vuelta.", u"ラップの|おわりに|さいごに|ならないで。"}},
    {3128, {u"Follow the instructions on screen.", u"Suivez les instructions à l'écran.", u"Folge den Anweisungen.", u"Segui le istruzioni.", u"Sigue las instrucciones.", u"がめんの|しじに|したがおう。"}},
};

// The words of ids without a row, by the screens their range serves.
const std::vector<NeutralRange> k_NeutralRanges = {
    {1024, 1283, {u"Menu", u"Menu", u"Menü", u"Menu", u"Menú", u"メニュー"}},
    {1332, 1368, {u"Option", u"Option", u"Option", u"Opzione", u"Opción", u"オプション"}},
    {1405, 1417, {u"Race", u"Course", u"Rennen", u"Gara", u"Carrera", u"レース"}},
    {1445, 1494, {u"Info", u"Infos", u"Info", u"Info", u"Info", u"インフォ"}},
    {1496, 1535, {u"Bonus!", u"Bonus !", u"Bonus!", u"Bonus!", u"¡Bonus!", u"ボーナス！"}},
    {1537, 1664, {u"Bonus", u"Bonus", u"Bonus", u"Bonus", u"Bonus", u"ボーナス"}},
    {3071, 3110, {u"Tip", u"Astuce", u"Tipp", u"Consiglio", u"Consejo", u"ヒント"}},
};
// clang-format on

}  // namespace

// GapText searches these ranges for the word to store at an id without a text, while LanguagePacks
// pads a pack up to its next text. Both ends count and the first range holding the id wins; the
// present ranges do not overlap. If no table names id 1500, it reads "Bonus!" in English, whereas
// 1540 lies within 1537 to 1664 and still keeps its own row. An unnamed id between ranges, such as
// 1495, becomes a dash. These words go into a pack without the character test that rows pass, so a
// new one must keep to its language's font.
const std::vector<NeutralRange>& NeutralRanges() { return k_NeutralRanges; }

// One list merged from four tables, which AddRows checks row by row. An id must lie below
// k_StringIdCount, occur once across all the tables and differ from the ids of city and car names,
// which AddNames has entered beforehand. English and the requested language both need a text with
// the same printf conversions in the same order: in row 19, "Loading%s" and "Lädt%s" both yield "s
// ", while a translation without the %s would make LanguagePacks return false.
const std::vector<StringRow>& StringRows() {
    // The lambda runs at the first call only, and C++ makes other threads that arrive meanwhile
    // wait for it. Merging at first use matters because the order in which variables at namespace
    // scope are initialised is not fixed between source files, so a table kept that way elsewhere
    // might not be built yet. For the same reason, a static initialiser in another file must not
    // call StringRows: k_Rows itself might still be unbuilt.
    static const std::vector<StringRow> rows = [] {
        // A copy is needed because k_Rows is const and the list has to grow. Only ids and pointers
        // are copied; the texts are literals that last as long as the program. The columns are
        // read as texts[language], so each row must keep them in the order of the language
        // numbers. Where a colour code is followed by a word, the literal is split, as in "\x02"
        // u"cash\xff": a hex escape takes in all hex digits after it, and would swallow the c and
        // a of "cash".
        std::vector<StringRow> all = k_Rows;
        // The braces hold addresses, so the loop reads the tables in place, where a list of
        // vectors would first copy each one. This needs functions that return references, since
        // the address of a returned temporary cannot be taken. A new table must be added to this
        // list: otherwise its ids get gap words, or are absent when they lie past the last text of
        // their pack, and no message tells of it. The order of the tables does not alter the
        // packs, because AddRows files the rows in a map sorted by id; it only decides which bad
        // row stops it first.
        for (const std::vector<StringRow>* part : {&MenuRows(), &RaceRows(), &InfoRows()})
            all.insert(all.end(), part->begin(), part->end());
        // The local vector is moved out or built directly in rows, so the merged list is not
        // copied again. From here on it is const: no row can be added, and references to its rows
        // stay valid.
        return all;
    }();
    // Callers share this one vector by reference, so the loop in AddRows, which runs through it
    // for each language, copies nothing. The list is neither sorted nor checked here: rows stand
    // in the order of their tables, and looking up an id takes a full search or a map such as the
    // one AddRows fills. Ids without a row do not appear in it at all; their words come from
    // NeutralRanges when the packs are built.
    return rows;
}
