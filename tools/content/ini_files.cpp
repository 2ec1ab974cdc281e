#include "tools/content/ini_files.h"

#include "tools/content/content_tree.h"
#include "tools/content/language_texts.h"
#include "tools/content/world1_objects.h"

namespace content {

std::string FormatIni(const std::vector<IniSection>& sections) {
  std::string out;
  for (const IniSection& s : sections) {
    if (!out.empty()) out += "\r\n";
    out += "[" + s.name + "]\r\n";
    for (const IniKey& k : s.keys) out += k.key + "=" + k.value + "\r\n";
  }
  return out;
}

std::vector<IniSection> GameIni() {
  // A first run on a desktop: a window rather than the whole screen, a 32-bit back buffer
  // without alpha, everything pretty switched on, and online scores enabled but without a
  // server address, so the game stays offline until one is configured.
  return {
      {"Pelmora2",
       {{"Resolution", "1024x768"}, {"bpp", "X8R8G8B8"}, {"Lang", "0"}, {"Lights", "8"}, {"Cam", "0"},
        {"Antialiasing", "0"}, {"Textures", "1"}, {"Fullscreen", "0"}, {"OneLayer", "0"}, {"XScene", "1"},
        {"Shader", "1"}, {"Errorlog", "0"}, {"FPS", "0"}, {"IgnoreOnline", "0"}, {"Particles", "1"}}},
      {"Sound", {{"VolMusic", "70"}, {"VolSound", "90"}, {"3DSoundHW", "0"}, {"Mono", "1"}, {"Speaker", "3"}}},
      {"GFX", {{"AmbLight", "70"}, {"DifLight", "70"}, {"Brightness", "90"}}},
      // Arrow keys first, WASD second (the loading tips name both); space shoots, Alt
      // fires a rocket.
      {"USER INPUT",
       {{"InputPL1", "0"}, {"InputPL2", "0"}, {"Joystick", "0"},
        {"UP1", "38"}, {"DOWN1", "40"}, {"LEFT1", "37"}, {"RIGHT1", "39"},
        {"UP2", "87"}, {"DOWN2", "83"}, {"LEFT2", "65"}, {"RIGHT2", "68"},
        {"Fire1", "32"}, {"Fire2", "18"}, {"PAUSE", "80"}, {"QUIT", "27"},
        {"1", "49"}, {"2", "50"}, {"3", "51"}, {"4", "52"}, {"5", "53"}, {"6", "54"}, {"7", "55"}, {"8", "56"},
        {"9", "57"}, {"0", "48"},
        // Written by the external configuration tool; read and not used.
        {"Welt", "0"}, {"Subt", "0"}, {"Stencil", "0"}, {"NoMenu", "0"}, {"Details", "1"}, {"Linear", "1"},
        {"VSync", "1"}, {"ZBuffer", "1"}, {"3DLight", "1"}, {"Mouse", "1"}, {"Switch", "0"}, {"MAP", "1"},
        {"Cheat", "0"}, {"Cam", "0"}}},
  };
}

std::vector<IniSection> MonsterIni() {
  std::vector<IniSection> s;
  for (int t = 1; t <= 11; ++t) s.push_back({std::to_string(t), {{"Walk", "10"}, {"Anim", "10"}}});
  return s;
}

std::vector<IniSection> ObjWeltIni(int world) {
  (void)world;  // every world shares the decoration set of the first until its own exists
  std::vector<IniSection> s;
  for (int n = 1; n <= 20; ++n) {
    ObjectFlags f = DecorationObjectFlags(n);
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    s.push_back({std::to_string(n),
                 {{"LayerFront", b(f.front)}, {"LayerMid", b(f.mid)}, {"LayerBack", b(f.back)}, {"Rotate", "1"},
                  {"Rotalways", "1"}, {"aboveTile", b(f.aboveTile)}, {"underTile", b(f.underTile)},
                  {"Scale", f.scale}}});
  }
  return s;
}

std::vector<IniSection> VolumeIni() {
  // Cutscene sounds add their own keys here when they are first played.
  return {{"Pelmora2", {}}};
}

void WriteIniFiles(ContentTree& tree) {
  tree.WriteText("Ini\\Game.ini", FormatIni(GameIni()));
  tree.WriteText("Ini\\Monster.ini", FormatIni(MonsterIni()));
  for (int w = 1; w <= 8; ++w) tree.WriteText("Ini\\ObjWelt" + std::to_string(w) + ".ini", FormatIni(ObjWeltIni(w)));
  tree.WriteText("Ini\\Volume.ini", FormatIni(VolumeIni()));
  tree.WriteText("Ini\\Language_En.ini", LanguageFile("En", false));
  tree.WriteText("Ini\\Language_De.ini", LanguageFile("De", true));
}

}  // namespace content
