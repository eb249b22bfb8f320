// Menu actions, titles and options, a column a language: English, French, German, Italian, Spanish, Japanese.
// A text that the menus put before a value through "%s %s" ends in its own colon; one they show as
// "%s: %s" (check boxes, the control mode) has none. Tab labels wrap at 74 pixels, so they stay one or two words.
#include "content/text/strings/StringTableParts.h"

namespace {

// clang-format off
const std::vector<StringRow> k_MenuRows = {
    // --- Title menu, information, garage and location choice -------------------------------------------------
    {1024, {u"Quick Race", u"Course rapide", u"Schnelles Rennen", u"Gara veloce", u"Carrera rápida", u"クイックレース"}},
    {1025, {u"Career", u"Carrière", u"Karriere", u"Carriera", u"Carrera profesional", u"キャリア"}},
    {1027, {u"Options", u"Options", u"Optionen", u"Opzioni", u"Opciones", u"オプション"}},
    {1028, {u"Info", u"Infos", u"Info", u"Info", u"Información", u"インフォ"}},
    {1029, {u"Help", u"Aide", u"Hilfe", u"Aiuto", u"Ayuda", u"ヘルプ"}},
    {1030, {u"Tips", u"Astuces", u"Tipps", u"Consigli", u"Consejos", u"ヒント"}},
    {1031, {u"About", u"À propos", u"Über", u"Info gioco", u"Acerca de", u"クレジット"}},
    {1035, {u"Not enough money for this car.", u"Pas assez d'argent pour cette voiture.", u"Zu wenig Geld für dieses Auto.", u"Non hai abbastanza soldi.", u"No tienes dinero suficiente.", u"お金が|たりません。"}},
    {1041, {u"%s has left", u"%s est parti", u"%s ist weg", u"%s è uscito", u"%s se ha ido", u"%sが|ぬけました"}},
    {1042, {u"Start", u"Départ", u"Start", u"Via", u"Empezar", u"スタート"}},
    {1043, {u"Select", u"Choisir", u"Wählen", u"Scegli", u"Elegir", u"決定"}},
    {1045, {u"Continue", u"Continuer", u"Weiter", u"Continua", u"Continuar", u"つぎへ"}},
    {1046, {u"Cities", u"Villes", u"Städte", u"Città", u"Ciudades", u"まち"}},
    {1154, {u"OK", u"OK", u"OK", u"OK", u"OK", u"OK"}},
    {1155, {u"Close", u"Fermer", u"Schließen", u"Chiudi", u"Cerrar", u"とじる"}},
    {1160, {u"Best time", u"Meilleur temps", u"Bestzeit", u"Tempo migliore", u"Mejor tiempo", u"ベストタイム"}},
    {1203, {u"Garage", u"Garage", u"Garage", u"Garage", u"Garaje", u"ガレージ"}},
    {1205, {u"Garage", u"Garage", u"Garage", u"Garage", u"Garaje", u"ガレージ"}},
    {1206, {u"Cities", u"Villes", u"Städte", u"Città", u"Ciudades", u"まち"}},
    {1209, {u"Back", u"Retour", u"Zurück", u"Indietro", u"Atrás", u"もどる"}},
    {1210, {u"Race", u"Course", u"Rennen", u"Gara", u"Carrera", u"レース"}},
    {1213, {u"Back", u"Retour", u"Zurück", u"Indietro", u"Atrás", u"もどる"}},
    {1216, {u"Choose a car", u"Votre voiture", u"Wähle ein Auto", u"Scegli l'auto", u"Elige un coche", u"車を|えらぼう"}},
    {1217, {u"Choose a city", u"Choisissez la ville", u"Wähle eine Stadt", u"Scegli la città", u"Elige una ciudad", u"まちを|えらぼう"}},
    {1221, {u"Brakes", u"Freins", u"Bremsen", u"Freni", u"Frenos", u"ブレーキ"}},
    {1238, {u"USA", u"États-Unis", u"USA", u"USA", u"EE. UU.", u"アメリカ"}},
    {1239, {u"Europe", u"Europe", u"Europa", u"Europa", u"Europa", u"ヨーロッパ"}},
    {1240, {u"Play with sound?", u"Jouer avec le son ?", u"Mit Ton spielen?", u"Giocare con l'audio?", u"¿Jugar con sonido?", u"サウンドを|オンに|しますか？"}},
    // --- Options: sound, display, controls --------------------------------------------------------------------
    {1242, {u"Sound", u"Son", u"Ton", u"Audio", u"Sonido", u"サウンド"}},
    {1243, {u"Effects", u"Effets", u"Effekte", u"Effetti", u"Efectos", u"効果音"}},
    {1244, {u"Music", u"Musique", u"Musik", u"Musica", u"Música", u"音楽"}},
    {1245, {u"Master volume", u"Volume général", u"Gesamtlautstärke", u"Volume generale", u"Volumen general", u"全体の|音量"}},
    {1247, {u"Engine", u"Moteur", u"Motor", u"Motore", u"Motor", u"エンジン音"}},
    {1248, {u"Display", u"Affichage", u"Anzeige", u"Schermo", u"Pantalla", u"表示"}},
    {1249, {u"Frame rate:", u"Images/s :", u"Bildrate:", u"Frame rate:", u"Imágenes/s:", u"フレームレート："}},
    {1250, {u"Speed unit:", u"Vitesse en :", u"Tempo in:", u"Velocità in:", u"Velocidad en:", u"速度の|単位："}},
    {1251, {u"Left-handed", u"Gaucher", u"Linkshänder", u"Mancino", u"Zurdo", u"ひだりきき"}},
    {1252, {u"Minimap:", u"Mini-carte :", u"Minikarte:", u"Minimappa:", u"Minimapa:", u"ミニマップ："}},
    {1253, {u"Off", u"Aucune", u"Aus", u"No", u"No", u"オフ"}},
    {1254, {u"Track", u"Circuit", u"Strecke", u"Tracciato", u"Circuito", u"コース"}},
    {1255, {u"Radar", u"Radar", u"Radar", u"Radar", u"Radar", u"レーダー"}},
    {1256, {u"Controls", u"Contrôles", u"Steuerung", u"Comandi", u"Control", u"操作"}},
    {1257, {u"Wheel", u"Volant", u"Lenkrad", u"Volante", u"Volante", u"ハンドル"}},
    {1258, {u"Tilt", u"Inclinaison", u"Neigen", u"Inclina", u"Inclinar", u"かたむき"}},
    {1259, {u"Buttons", u"Boutons", u"Tasten", u"Pulsanti", u"Botones", u"ボタン"}},
    {1260, {u"Auto gas", u"Accél. auto", u"Gas automatisch", u"Gas automatico", u"Acelerador auto", u"自動アクセル"}},
    // --- Pause menu and replay --------------------------------------------------------------------------------
    {1263, {u"Paused", u"Pause", u"Pause", u"Pausa", u"Pausa", u"ポーズ"}},
    {1264, {u"Resume", u"Reprendre", u"Weiter", u"Riprendi", u"Continuar", u"再開"}},
    {1265, {u"Restart", u"Recommencer", u"Neustart", u"Ricomincia", u"Reiniciar", u"やりなおす"}},
    {1266, {u"Options", u"Options", u"Optionen", u"Opzioni", u"Opciones", u"オプション"}},
    {1267, {u"Quit race", u"Abandonner", u"Aufgeben", u"Abbandona", u"Abandonar", u"レースを|やめる"}},
    {1269, {u"Watch again", u"Revoir", u"Nochmal", u"Rivedi", u"Ver otra vez", u"もういちど"}},
    {1270, {u"End replay", u"Fin du replay", u"Replay beenden", u"Fine replay", u"Fin repetición", u"リプレイ終了"}},
    {1271, {u"Camera", u"Caméra", u"Kamera", u"Telecamera", u"Cámara", u"カメラ"}},
    {1272, {u"Controls", u"Contrôles", u"Steuerung", u"Comandi", u"Controles", u"操作"}},
    {1273, {u"Locked", u"Verrouillé", u"Gesperrt", u"Bloccato", u"Bloqueado", u"ロック"}},
    {1280, {u"Camera: cockpit", u"Caméra : cockpit", u"Kamera: Cockpit", u"Visuale: abitacolo", u"Cámara: cabina", u"カメラ：車内"}},
    {1281, {u"Camera: near", u"Caméra : proche", u"Kamera: nah", u"Visuale: vicina", u"Cámara: cerca", u"カメラ：ちかく"}},
    {1283, {u"Camera: far", u"Caméra : loin", u"Kamera: fern", u"Visuale: lontana", u"Cámara: lejos", u"カメラ：とおく"}},
    // --- More options, arrows, confirmations ------------------------------------------------------------------
    {1332, {u"Steering: assisted", u"Direction : assistée", u"Lenkung: assistiert", u"Sterzo: assistito", u"Dirección: asistida", u"ステアリング：|アシスト"}},
    {1333, {u"Steering: pro", u"Direction : pro", u"Lenkung: Profi", u"Sterzo: pro", u"Dirección: pro", u"ステアリング：|プロ"}},
    {1335, {u"Tilt sensitivity", u"Sensibilité", u"Empfindlichkeit", u"Sensibilità", u"Sensibilidad", u"かたむきの|感度"}},
    {1339, {u"Stats", u"Stats", u"Statistik", u"Record", u"Récords", u"記録"}},
    {1340, {u"Trophies", u"Trophées", u"Trophäen", u"Trofei", u"Trofeos", u"トロフィー"}},
    {1342, {u"Buy", u"Acheter", u"Kaufen", u"Compra", u"Comprar", u"購入"}},
    {1346, {u"Results", u"Résultats", u"Ergebnis", u"Risultati", u"Resultados", u"結果"}},
    {1348, {u"Previous car", u"Voiture préc.", u"Voriges Auto", u"Auto prec.", u"Coche anterior", u"前の車"}},
    {1349, {u"Next car", u"Voiture suiv.", u"Nächstes Auto", u"Auto succ.", u"Coche siguiente", u"次の車"}},
    {1350, {u"Previous city", u"Ville préc.", u"Vorige Stadt", u"Città prec.", u"Ciudad anterior", u"前のまち"}},
    {1351, {u"Next city", u"Ville suiv.", u"Nächste Stadt", u"Città succ.", u"Ciudad siguiente", u"次のまち"}},
    {1352, {u"Previous", u"Précédent", u"Zurück", u"Precedente", u"Anterior", u"前へ"}},
    {1353, {u"Next", u"Suivant", u"Weiter", u"Successivo", u"Siguiente", u"次へ"}},
    {1354, {u"Up", u"Haut", u"Hoch", u"Su", u"Arriba", u"上へ"}},
    {1355, {u"Down", u"Bas", u"Runter", u"Giù", u"Abajo", u"下へ"}},
    {1364, {u"Quit this race?", u"Abandonner la course ?", u"Rennen aufgeben?", u"Abbandonare la gara?", u"¿Abandonar la carrera?", u"レースを|やめますか？"}},
    {1365, {u"Restart this race?", u"Recommencer la course ?", u"Rennen neu starten?", u"Ricominciare la gara?", u"¿Reiniciar la carrera?", u"レースを|やりなおしますか？"}},
    {1366, {u"Watch the replay from the start?", u"Revoir le replay depuis le début ?", u"Replay von vorn ansehen?", u"Rivedere il replay dall'inizio?", u"¿Ver la repetición desde el principio?", u"リプレイを|さいしょから|見ますか？"}},
    {1367, {u"End the replay?", u"Quitter le replay ?", u"Replay beenden?", u"Terminare il replay?", u"¿Terminar la repetición?", u"リプレイを|終了しますか？"}},
    {1368, {u"Buy this car?", u"Acheter cette voiture ?", u"Dieses Auto kaufen?", u"Comprare quest'auto?", u"¿Comprar este coche?", u"この車を|購入しますか？"}},
};
// clang-format on

}  // namespace

// Hands out the table itself by reference, so callers share one copy that lives as long as the
// program. The vector is built during static initialisation, whose order across source files is
// not fixed, so call this only once main is running. In a row the column is the Language value:
// texts[LANG_GERMAN], index 2, is the third text. An id may stand in one row only, while texts may
// repeat: 1203 and 1205 both read "Garage". A new text must carry the same conversions in all six
// columns, as the single %s of 1041 does.
const std::vector<StringRow>& MenuRows() { return k_MenuRows; }
