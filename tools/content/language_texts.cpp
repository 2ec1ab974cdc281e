/*
 * Turns a table of English and German text pairs into the contents of a language file. One call
 * makes one language: it walks the table from top to bottom, derives each key from the English
 * text, drops entries whose key has already appeared, and writes the chosen column converted from
 * UTF-8 to single-byte characters. Keys come from the English side in both languages, so the two
 * files carry the same keys in the same order and differ in their values. The functions share no
 * state except the constant table, which is built on first use.
 */
#include "tools/content/language_texts.h"

#include <set>

namespace content {

// Hands out one shared table that lives until the program ends, so callers may keep the reference.
// The order of the entries matters: LanguageFile writes them in this order, and the earlier of two
// entries with the same key decides the value. The comments between the groups are for the reader;
// nothing in the code depends on the grouping.
const std::vector<LanguageText>& LanguageTexts() {
  // A function-local static is built on the first call, and the language guarantees this happens
  // once even when several threads call together. The entries hold plain pointers to string
  // literals, which never expire. ToCp1252 reads these literals as UTF-8, so the source has to be
  // compiled with UTF-8 literals: "ü" must arrive as the two bytes C3 BC. The English wording also
  // forms the key, so changing even a comma there renames the key in both language files, while
  // the German text can be reworded freely.
  static const std::vector<LanguageText> texts = {
      // Cutscenes: the flying texts and the speaker labels.
      {"Eight worlds. Eight tombs.", "Acht Welten. Acht Gräber."},
      {"One explorer.", "Ein Entdecker."},
      {"The tombs are waiting.", "Die Gräber warten."},
      {"World 1", "Welt 1"},
      {"World 3", "Welt 3"},
      {"World 7", "Welt 7"},
      {"Find the key. Reach the gate.", "Finde den Schlüssel. Erreiche das Tor."},
      {"Deeper into the old tombs.", "Tiefer hinab in die alten Gräber."},
      {"Two tombs left.", "Noch zwei Gräber."},
      {"Made by the Pelmora II team", "Gemacht vom Team von Pelmora II"},
      {"Engine, game and tools: our own code", "Engine, Spiel, Werkzeuge: eigener Code"},
      {"Meshes and textures: our generators", "Modelle, Texturen: eigene Generatoren"},
      {"Levels, music, sounds: generated too", "Level, Musik, Geräusche: ebenso erzeugt"},
      {"Voices: the speech synthesizer", "Stimmen: der Sprachsynthesizer"},
      {"Thank you for playing", "Danke fürs Spielen"},
      {"Expedition control", "Expeditionsleitung"},
      {"Kestrel One, pilot", "Kestrel Eins, Pilotin"},
      {"Kestrel Two, explorer", "Kestrel Zwei, Entdecker"},
      // Loading headlines.
      {"Loading Init Data", "Lade Startdaten"},
      {"Loading Cutscene", "Lade Zwischensequenz"},
      {"Loading SFX", "Lade Geräusche"},
      {"Loading Menu", "Lade Menü"},
      {"Loading music", "Lade Musik"},
      {"Loading GFX", "Lade Grafik"},
      {"Loading Game GFX", "Lade Spielgrafik"},
      {"Loading Soundfiles", "Lade Sounddateien"},
      // Basic.
      {"Rank", "Rang"},
      {"Score", "Punkte"},
      {"NextLevelUp", "Nächster Aufstieg"},
      {"Press ESC to exit", "ESC zum Beenden"},
      {"Press ESC to continue", "ESC zum Fortfahren"},
      {"Increase hearts by one", "Ein Herz mehr"},
      {"Increase ammo by two", "Zwei Schuss Munition mehr"},
      {"Increase rockets by one", "Eine Rakete mehr"},
      {"Increase Power (running)", "Mehr Kraft (Laufen)"},
      {"Increase Craft (climbing)", "Mehr Geschick (Klettern)"},
      // Buttons.
      {"StartGame", "Spiel starten"},
      {"EditLevel", "Level bauen"},
      {"Highscores", "Bestenliste"},
      {"Extras", "Extras"},
      {"QuitGame", "Beenden"},
      {"NewGame", "Neues Spiel"},
      {"Continue", "Weiterspielen"},
      {"LoadGame", "Spiel laden"},
      {"OwnLevel", "Eigenes Level"},
      // Both spellings share one key; the spaced one is what the English file shows.
      {"Main Menu", "Hauptmenü"},
      {"MainMenu", "Hauptmenü"},
      {"Options", "Optionen"},
      {"Help", "Hilfe"},
      {"Credits", "Mitwirkende"},
      {"Save settings", "Einstellungen sichern"},
      {"Joystick", "Joystick"},
      {"is on", "ist an"},
      {"is off", "ist aus"},
      {"ONLINE HIGH", "ONLINE-BESTE"},
      {"Prev", "Zurück"},
      {"Next", "Weiter"},
      {"Done", "Fertig"},
      {"Start", "Start"},
      {"Please enter your name.", "Bitte gib deinen Namen ein."},
      {"Create a new level", "Neues Level anlegen"},
      {"Load existing level", "Vorhandenes Level laden"},
      {"Environment", "Umgebung"},
      // Options.
      {"Ambient light (indirect and background)", "Umgebungslicht (indirekt und Hintergrund)"},
      {"Diffuse light (light by lightsources)", "Direktes Licht (von Lichtquellen)"},
      {"SFX Volume", "Lautstärke Geräusche"},
      {"Music Volume", "Lautstärke Musik"},
      // Help.
      {"Move Dr. Rivav using cursor keys or joystick. Press fire (space) to shoot.",
       "Steuere Dr. Rivav mit den Pfeiltasten oder dem Joystick. Feuer (Leertaste) schießt."},
      {"Press up to jump or climb upwards, press down to duck or climb downwards.",
       "Nach oben springt oder klettert hinauf, nach unten duckt dich oder klettert hinab."},
      {"Press also down to enter doors or use switches.",
       "Mit nach unten betrittst du auch Türen und benutzt Schalter."},
      {"Find the exit to each tomb and collect as many treasures as you can.",
       "Finde den Ausgang jeder Gruft und sammle so viele Schätze wie möglich."},
      {"Pay attention to monsters and traps. most monsters can be shot, traps not.",
       "Achte auf Monster und Fallen. Die meisten Monster kann man erschießen, Fallen nicht."},
      {"You may use a rocket to shoot traps and walls", "Mit einer Rakete zerstörst du Fallen und Mauern"},
      {"if you hit a monster or a trap you will lose a heart. if all hearts are lost, the game will be over",
       "Berührst du ein Monster oder eine Falle, verlierst du ein Herz. Sind alle Herzen verloren, ist das Spiel vorbei"},
      {"Some monsters move randomly others do not.", "Manche Monster laufen zufällig umher, andere nicht."},
      {"Try to find crematory doors you can collect bonus treasures in them.",
       "Suche die Türen der Grabkammern: Dort liegen Bonusschätze."},
      {"Always keep an eye on your hearts and ammunition.", "Behalte deine Herzen und deine Munition im Auge."},
      {"You can stop a current game pressing ESC to get back to the main menu",
       "Mit ESC unterbrichst du das Spiel und kehrst ins Hauptmenü zurück"},
      {"Use transport doors to get into a new area of the current level.",
       "Transporttüren bringen dich in einen anderen Teil des Levels."},
      // Credits: our own ten lines.
      {"Game design and programming: the Pelmora II team", "Spielidee und Programmierung: das Pelmora-II-Team"},
      {"Engine: the TG2 engine team", "Engine: das TG2-Engine-Team"},
      {"Levels: the tomb builders of Pelmora", "Level: die Gruftbauer von Pelmora"},
      {"Models and textures: made by our generators", "Modelle und Texturen: von unseren Generatoren erzeugt"},
      {"Animation: the Pelmora II team", "Animation: das Pelmora-II-Team"},
      {"Music and sound: made by our generators", "Musik und Geräusche: von unseren Generatoren erzeugt"},
      {"Fonts: DejaVu fonts", "Schriften: DejaVu-Schriften"},
      {"Testing: every player who sent a report", "Test: alle Spieler, die uns Fehler gemeldet haben"},
      {"Translation: the Pelmora II team", "Übersetzung: das Pelmora-II-Team"},
      {"Thank you for playing!", "Danke fürs Spielen!"},
      // Results.
      {"Results", "Ergebnis"},
      {"Your final score is:", "Deine Endpunktzahl:"},
      {"You placed in the local high score list:", "Dein Platz in der lokalen Bestenliste:"},
      {"You placed in the online high score list:", "Dein Platz in der Online-Bestenliste:"},
      {"You reached the rank:", "Du hast diesen Rang erreicht:"},
      {"You reached no rank in the online high score list.", "Du hast keinen Platz in der Online-Bestenliste erreicht."},
      {"You reached no new rank in the local high score list.",
       "Du hast keinen neuen Platz in der lokalen Bestenliste erreicht."},
      {"Level", "Level"},
      // New-game tips.
      {"Use cursor keys or WASD keys to move Dr. Rivav.", "Bewege Dr. Rivav mit den Pfeiltasten oder WASD."},
      {"Run left or right, climb up or down, duck or jump with these.",
       "Damit läufst du nach links und rechts, kletterst, duckst dich oder springst."},
      {"Use space to fire a bullet and Alt/Menu to fire a rocket.",
       "Die Leertaste feuert eine Kugel, Alt/Menü eine Rakete."},
      {"You can change these keys under Extras, Options, Keys.",
       "Die Tasten änderst du unter Extras, Optionen, Tasten."},
      {"The goal is to reach the exit and collect as much treasures as possible.",
       "Ziel ist es, den Ausgang zu erreichen und dabei möglichst viele Schätze zu sammeln."},
      {"You can improve Dr. Rivav from time to time if you collected enough treasures.",
       "Mit genug Schätzen kannst du Dr. Rivav von Zeit zu Zeit verbessern."},
      // Hall of fame.
      {"The legendary All-Time adventurer is", "Der legendäre Abenteurer aller Zeiten ist"},
      {"with an unbelievable Score of", "mit unglaublichen Punkten:"},
      {"Try to beat him and become the legend yourself.", "Schlage ihn und werde selbst zur Legende."},
      {"To get into the Database of the legendary top 1000 adventurers you need a Score of",
       "Für die Liste der 1000 legendären Abenteurer brauchst du mindestens diese Punkte:"},
      {"Do it just like these legendary adventurers", "Mach es wie diese legendären Abenteurer"},
      {"Good luck adventurer!", "Viel Glück, Abenteurer!"},
      {"Mankind was saved by brave heroes, one name always mentioned is the legendary",
       "Tapfere Helden retteten die Menschheit; ein Name fällt dabei immer: der legendäre"},
      {"But there are also other legendary adventurers, their names shall not be forgotten. Names like",
       "Doch es gibt weitere legendäre Abenteurer, deren Namen nie vergessen werden. Namen wie"},
      {"Some adventurers names are not often mentioned in the historical Databases.",
       "Manche Abenteurer werden in den Geschichtsbüchern nur selten erwähnt."},
      {"But sometimes you still read their names in more detailed documents. Names like",
       "Doch in genaueren Schriften liest man ihre Namen noch. Namen wie"},
      {"The latest adventurer who got mentioned in the historical databases is",
       "Der jüngste Abenteurer in den Geschichtsbüchern ist"},
      {"Congratulations to him! He got a great Score of", "Glückwunsch! Er erreichte großartige Punkte:"},
      {"Your adventurer is now mentioned in the historical databases.",
       "Dein Abenteurer steht jetzt in den Geschichtsbüchern."},
      {"You can take a look in the hall of fame at his position:", "In der Ruhmeshalle findest du ihn auf Platz:"},
      // Gameplay tips.
      {"Spiders can not be shot. It could help to cower down!",
       "Spinnen kann man nicht erschießen. Ducken könnte helfen!"},
      {"unlocked doors can be entered using the cower/down button.",
       "Offene Türen betrittst du mit der Ducken-/Nach-unten-Taste."},
      {"active or hidden switches can be used using the cower/down button.",
       "Sichtbare und versteckte Schalter benutzt du mit der Ducken-/Nach-unten-Taste."},
      {"If you can not find a way out, a rocket might be useful.",
       "Findest du keinen Ausweg, hilft vielleicht eine Rakete."},
      {"score can be used to advance your skills and arming.",
       "Mit Punkten verbesserst du Fähigkeiten und Ausrüstung."},
      {"Mice cannot be shot. Jump over them to avoid damage.",
       "Mäuse kann man nicht erschießen. Spring über sie, um keinen Schaden zu nehmen."},
      {"You can avoid hitting bats on ropes changing your rope climbing side with left and right.",
       "Fledermäusen am Seil weichst du aus, indem du mit links und rechts die Seite am Seil wechselst."},
      {"A rocket is useful for destroying trapps, walls or fallen rocks.",
       "Eine Rakete zerstört Fallen, Mauern und heruntergefallene Steine."},
      {"Press and hold the fire button, release it to exactly control the time you shoot.",
       "Halte die Feuertaste gedrückt und lass sie los, um genau im richtigen Moment zu schießen."},
      {"If you want to play in darkness, turn the light sliders down under Extras, Options.",
       "Wer im Dunkeln spielen will, dreht unter Extras, Optionen die Lichtregler herunter."},
      {"There is a manual included: the README tells how everything works.",
       "Eine Anleitung liegt bei: die README erklärt alles."},
      {"If you encounter problems, the file Errorlog.txt tells what went wrong.",
       "Bei Problemen steht in der Datei Errorlog.txt, was schiefging."},
      {"You can change lighting settings under Extras / Options if it is too bright or too dark for you.",
       "Ist es dir zu hell oder zu dunkel, ändere das Licht unter Extras / Optionen."},
      {"If you want the game very dark and make it harder you can change lighting settings under Extras / Options.",
       "Für ein sehr dunkles, schwereres Spiel ändere das Licht unter Extras / Optionen."},
      {"If you collect enough treasures and find a LevelUp Sphere you can improve stuff like running speed, hearts etc.",
       "Mit genug Schätzen und einer Aufstiegskugel verbesserst du Laufgeschwindigkeit, Herzen und mehr."},
      {"The evil magician must be hit several times. You should jump when he jumps to avoid earthquake damage.",
       "Der böse Zauberer muss mehrmals getroffen werden. Spring, wenn er springt, sonst trifft dich das Beben."},
      {"You can archieve these ranks: Grave Robber, Pathfinder, Cave tourist, Cave explorer, Cave expert,",
       "Diese Ränge kannst du erreichen: Grabräuber, Pfadfinder, Höhlentourist, Höhlenforscher, Höhlenkenner,"},
      {"Archaeology novice, Archaeology expert, Archaeology master, Dr. of Archaeology, Prof of Archaeology",
       "Archäologie-Neuling, Archäologie-Experte, Archäologie-Meister, Dr. der Archäologie, Prof. der Archäologie"},
      {"try to find collect all treasures to get a higher score.",
       "Sammle alle Schätze, um mehr Punkte zu bekommen."},
      {"there are monster bases which throw out lots of monsters. destroy them with a rocket or 3 bullets.",
       "Monsternester speien viele Monster aus. Zerstöre sie mit einer Rakete oder drei Kugeln."},
      // Tomb round.
      {"Warning! Low FPS", "Achtung! Wenige Bilder pro Sekunde"},
      // There is no separate configuration program: the warning leads to the graphics page.
      {"Use the graphics options (Extras, Options, Graphics) to draw faster: a lower render scale, shaders or "
       "particles off, or a lower resolution",
       "Nutze die Grafikoptionen (Extras, Optionen, Grafik), um schneller zu zeichnen: eine kleinere "
       "Bildskalierung, Shader oder Partikel aus oder eine kleinere Auflösung"},
      {"Congratulation!", "Glückwunsch!"},
      {"COLLECT", "SAMMELN"},
      {"Find the exit. It is at the top.", "Finde den Ausgang. Er liegt oben."},
      {"Find the exit. It is at the bottom.", "Finde den Ausgang. Er liegt unten."},
      {"Find the exit. It is in the right direction.", "Finde den Ausgang. Er liegt rechts."},
      {"Press down to enter the crematory", "Nach unten: die Grabkammer betreten"},
      {"Press down to enter the next tomb", "Nach unten: die nächste Gruft betreten"},
      {"Press down to use the transportdoor", "Nach unten: die Transporttür benutzen"},
      {"Press down to activate the switch", "Nach unten: den Schalter umlegen"},
      {"Press down all ground buttons to unlock the sacrophagus",
       "Tritt alle Bodenplatten, um den Sarkophag zu öffnen"},
      {"Collect treasures, get the key and get back before the ground is broken",
       "Sammle die Schätze, hol den Schlüssel und kehre zurück, bevor der Boden einbricht"},
      {"Map", "Karte"},
      // World names.
      {"Maya Ruins of Acanmul", "Maya-Ruinen von Acanmul"},
      {"Egyptian Royal Tombs of Giza", "Ägyptische Königsgräber von Gizeh"},
      {"Ancient Dripstone Caves", "Uralte Tropfsteinhöhlen"},
      {"Romanian Tombs", "Rumänische Grüfte"},
      {"Ancient Alasca Caves", "Uralte Höhlen Alaskas"},
      {"Gothic Tombs", "Gotische Grüfte"},
      {"Vulcan Halls", "Vulkanhallen"},
      {"Chinese Temple Tombs", "Chinesische Tempelgräber"},
      // Ranks.
      {"No rank yet", "Noch kein Rang"},
      {"Grave Robber", "Grabräuber"},
      {"Pathfinder", "Pfadfinder"},
      {"Cave tourist", "Höhlentourist"},
      {"Cave explorer", "Höhlenforscher"},
      {"Cave expert", "Höhlenkenner"},
      {"Archaeology novice", "Archäologie-Neuling"},
      {"Archaeology expert", "Archäologie-Experte"},
      {"Archaeology master", "Archäologie-Meister"},
      {"Dr. of Archaeology", "Dr. der Archäologie"},
      {"Prof of Archaeology", "Prof. der Archäologie"},
      // Notices.
      {"New local highscore entry:", "Neuer Eintrag in der lokalen Bestenliste:"},
      {"New Rank received, find a LevelUp-Sphere", "Neuer Rang erreicht - finde eine Aufstiegskugel"},
      // Bonus and challenge.
      {"Bonus", "Bonus"},
      {"This game is saved with name:", "Dieses Spiel ist gespeichert unter dem Namen:"},
      {"Move left right to avoid obstacles", "Weiche den Hindernissen nach links und rechts aus"},
      {"press fire to jump and down to duck", "Feuer springt, nach unten duckt dich"},
      {"Press Return or Escape to confirm.", "Zum Bestätigen Eingabe oder Escape drücken."},
      {"Attention: A saved game with that name already exists",
       "Achtung: Ein Spielstand mit diesem Namen existiert bereits"},
      {"Error loading level or level is manipulated", "Fehler beim Laden des Levels oder Level verändert"},
      // High scores and file chooser.
      {"Name & Statement", "Name & Spruch"},
      {"Select a file to save", "Datei zum Speichern wählen"},
      {"Select a file to open", "Datei zum Öffnen wählen"},
      {"Selected filename:", "Gewählter Dateiname:"},
      // Editor.
      {"L Load", "L Laden"},
      {"P Save", "P Speichern"},
      {"0 Remove Tile", "0 Feld löschen"},
      {"SPACE Set Tile", "LEERTASTE Feld setzen"},
      {"1 Next Tile", "1 Nächstes Feld"},
      {"2 Prev Tile", "2 Voriges Feld"},
      {"3 Next TileSet", "3 Nächster Feldsatz"},
      {"4 Prev TileSet", "4 Voriger Feldsatz"},
      {"5 Change Layer", "5 Ebene wechseln"},
      {"X Automatic fill mode", "X Automatisch füllen"},
      {"C Delete Front and Back", "C Vorne und hinten löschen"},
      {"N Camera near", "N Kamera nah"},
      {"M Camera far", "M Kamera fern"},
      {"Edit Walls", "Mauern bearbeiten"},
      {"Edit Monster", "Monster bearbeiten"},
      {"Edit Items", "Gegenstände bearbeiten"},
      {"Edit Trapps", "Fallen bearbeiten"},
      {"Edit Labstuff", "Labyrinth bearbeiten"},
      {"Edit Stuff", "Ausstattung bearbeiten"},
      {"Edit Doors", "Türen bearbeiten"},
      {"Choose Editscene!", "Bearbeitungsbereich wählen!"},
      {"1 Set back and front walls", "1 Mauern hinten und vorne setzen"},
      {"2 Set monster", "2 Monster setzen"},
      {"3 Set torches", "3 Fackeln setzen"},
      {"4 Set traps", "4 Fallen setzen"},
      {"5 Set items", "5 Gegenstände setzen"},
      {"6 Set obj", "6 Objekte setzen"},
      {"7 Set objvorne", "7 Vordergrundobjekte setzen"},
      {"8 Back", "8 Zurück"},
      {"9 Delete existing tiles: ON", "9 Vorhandene Felder löschen: AN"},
      {"9 Delete existing tiles: OFF", "9 Vorhandene Felder löschen: AUS"},
      {"0 Repair known errors", "0 Bekannte Fehler beheben"},
      {"Creating a new level", "Neues Level wird angelegt"},
      {"Please enter the size", "Bitte die Größe wählen"},
      {"1 21x21", "1 21x21"},
      {"2 31x31", "2 31x31"},
      {"3 41x41", "3 41x41"},
      {"4 51x51", "4 51x51"},
      {"5 61x61", "5 61x61"},
      {"6 Treasure Chamber", "6 Schatzkammer"},
      {"Press Fire (Space) to Begin", "Feuer (Leertaste) zum Beginnen"},
      {"Press T to add transport target for this door", "T: Transportziel für diese Tür hinzufügen"},
      {"Press T to set transport target", "T: Transportziel setzen"},
      {"Loaded level:", "Geladenes Level:"},
      // Refused levels and failed saves.
      {"Press Escape", "Escape drücken"},
      {"Error writing settings", "Fehler beim Speichern der Einstellungen"},
      // The level editor.
      {"Level editor", "Level-Editor"},
      {"Restore autosaved level", "Automatisch gesicherten Level holen"},
      {"A level you were editing was saved on the side: 5 restores it",
       "Ein Level, an dem du gearbeitet hast, wurde nebenbei gesichert: 5 holt ihn zurück"},
      {"Ctrl+Z Undo  Ctrl+Y Redo", "Strg+Z Rückgängig  Strg+Y Wiederholen"},
      {"F5 Play-test", "F5 Probespielen"},
      {"Vorne", "Front"},
      {"Mitte", "Middle"},
      {"Hinten", "Back"},
      // The options' key page.
      {"Press a key", "Taste drücken"},
      {"Left", "Links"},
      {"Right", "Rechts"},
      {"Up", "Hoch"},
      {"Down", "Runter"},
      {"Fire", "Feuer"},
      {"Second fire", "Zweites Feuer"},
      {"Pause", "Pause"},
      // The options' graphics page.
      {"Graphics", "Grafik"},
      {"Lights and sound", "Licht und Ton"},
      {"Keys", "Tasten"},
      {"Resolution", "Auflösung"},
      {"Full screen", "Vollbild"},
      {"Render scale", "Bildskalierung"},
      {"Shaders", "Shader"},
      {"Particles", "Partikel"},
      {"Show frame rate", "Bildrate zeigen"},
      {"Brightness", "Helligkeit"},
      {"On", "An"},
      {"Off", "Aus"},
      {"Auto", "Automatisch"},
      {"Resolution, full screen and shaders change at the next start",
       "Auflösung, Vollbild und Shader ändern sich beim nächsten Start"},
  };
  // Returned by reference, so the table is not copied for each language file.
  return texts;
}

// Builds the key by copying the text without its spaces. Case and punctuation stay, so "Thank you
// for playing" and "Thank you for playing!" remain two keys, while "Main Menu" and "MainMenu" both
// give "#MainMenu". The equals sign ends the key in an ini line, so an English text must not
// contain one.
std::string LanguageKey(const std::string& english) {
  // The prefix is there even for an empty text, whose key is then a bare "#".
  std::string k = "#";
  // Works byte by byte and drops the plain space character; a tab or a non-breaking space would
  // stay in the key. Runs of spaces vanish as well: "Ctrl+Z Undo  Ctrl+Y Redo" becomes
  // "#Ctrl+ZUndoCtrl+YRedo".
  for (char c : english)
    if (c != ' ') k += c;
  // The key still has its original upper and lower case. LanguageFile folds a separate copy when
  // it looks for duplicates.
  return k;
}

// Decodes one character per pass and appends one byte for it. This works without a lookup table
// because Windows-1252 gives the characters U+00A0 to U+00FF, which include the German umlauts and
// ß, the same numbers as Unicode. The input must be well-formed UTF-8, and the result must not be
// passed in a second time: the byte FC for "ü" is no valid UTF-8 start and would turn into '?'.
std::string ToCp1252(const std::string& s) {
  // Never grows longer than the input, since each pass consumes at least one byte and adds exactly
  // one.
  std::string out;
  // The loop header has no increment because characters differ in length. Each branch moves i past
  // what it has consumed, and a new branch must do the same or the loop will not end. An empty
  // string skips the loop and gives an empty result.
  for (size_t i = 0; i < s.size();) {
    // Plain char may be signed, and then the byte C3 would be negative and pass the ASCII test
    // below. The cast keeps it at 195.
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Bytes below 0x80 are ASCII, which is the same in UTF-8 and Windows-1252. The English column
    // is made of these alone, so it passes through unchanged.
    if (c < 0x80) {
      // The cast back to char keeps the bit pattern, so the byte is copied as it came.
      out += char(c);
      ++i;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      // Five bits come from the lead byte and six from the one after it. For "ü", C3 BC gives 3 <<
      // 6 = 0xC0 and 0xBC & 0x3F = 0x3C, together 0xFC. The condition above has matched the lead
      // pattern 110xxxxx and made sure a second byte exists, so a string cut off after C3 takes
      // the last branch instead of reading past its end.
      unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      // Code points from 0x100 up do not fit this direct mapping: "ł" is C5 82, which decodes to
      // 0x142 and becomes '?'. The same goes for characters that Windows-1252 stores between 0x80
      // and 0x9F, such as the euro sign or curly quotes. Their Unicode numbers lie above 0xFF, so
      // a translation that needs them would need a mapping added here.
      out += cp < 0x100 ? char(cp) : '?';
      // Both bytes are consumed even when the character became '?', so its second byte is not
      // taken for another character.
      i += 2;
    } else {
      // Reached by lead bytes of three- and four-byte characters, by a continuation byte without a
      // lead, and by a two-byte lead at the very end. Each such sequence leaves a single '?'.
      out += '?';
      // Steps over the byte that led here, then the loop below swallows the continuation bytes
      // (10xxxxxx) behind it. The euro sign E2 82 AC therefore gives one '?' and not three. The
      // loop tests the length first, so a sequence cut short at the end stops there.
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
  // From here on the text is in single bytes and is ready to be written out as it is.
  return out;
}

// The code names the section and the flag picks the column; the two are independent and are not
// checked against each other, so the caller has to pair them, as WriteIniFiles does with "En",
// false and "De", true. The text is put together here and not through FormatIni, so a change to
// the line layout has to be made in both places.
std::string LanguageFile(const std::string& code, bool german) {
  // The code goes in unchanged, so "De" gives the header "[De]". All keys follow under this one
  // section.
  std::string out = "[" + code + "]\r\n";
  // Holds the folded keys written so far. It is new for each call, so both languages drop the same
  // entries and end up with matching key sets.
  std::set<std::string> seen;
  // Table order is file order, and it also settles which duplicate survives.
  for (const LanguageText& t : LanguageTexts()) {
    // Taken from the English text for the German file too. The entry "Help" thus becomes
    // "#Help=Help" in one file and "#Help=Hilfe" in the other, and one key finds the text in
    // either language.
    std::string key = LanguageKey(t.english);
    // A lower-case copy used for comparison alone. The key itself keeps its case for the output
    // line.
    std::string folded;
    // Windows profile files ignore case in key names, so two keys that differ just in case would
    // be the same key to a reader and must count as duplicates. Adding 32 turns 'M' (77) into 'm'
    // (109), and "#MainMenu" into "#mainmenu". Only A to Z are folded, independent of the locale,
    // which is enough for the ASCII keys of the table.
    for (char c : key) folded += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // insert reports false when the folded key is already there, and the later entry is then
    // skipped without a message. "Main Menu" stands before "MainMenu" in the table, so the English
    // value shown is the one with the space; swapping the two entries would change it.
    if (!seen.insert(folded).second) continue;
    // Just the value is converted. The key is plain ASCII, which reads the same in both encodings,
    // and it is written with its original case. A text has to stay on one line, since a line break
    // inside it would end the entry early.
    out += key + "=" + ToCp1252(german ? t.german : t.english) + "\r\n";
  }
  // Windows-1252 bytes, with a line end after the last entry as well. The caller should store them
  // unchanged and not treat them as UTF-8.
  return out;
}

}  // namespace content
