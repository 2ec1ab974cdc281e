/*
 * Moves settings between the ini files and the Settings record. load_settings fills the record
 * with a default for each missing key, and save_settings reads the main file again and merges a
 * few values into it, so lines it does not touch survive. Key bindings are virtual-key codes in
 * the file but scancodes in memory, so both directions convert and compare through vk_to_scancode.
 * load_objsettings is separate: it reads one world's object flags, completes that file with
 * missing keys, and changes the record only if every scale parses.
 */
#include "game/core/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <utility>
#include <string>

#include "game/core/error_log.h"
#include "game/core/ini_file.h"
#include "platform/file_system.h"
#include "engine/g2_input.h"

namespace {

constexpr const char* kMain = "Pelmora2";
constexpr const char* kSound = "Sound";  // also found as "SOUND": names ignore case
constexpr const char* kGfx = "GFX";
constexpr const char* kInput = "USER INPUT";

// Returns the scancode for a key stored as a virtual-key code; an absent UP1 gives 38 and so 200.
// A code the table does not know, negative ones included, ends up as 0. The largest scancode there
// is 221, so the narrowing loses nothing.
uint8_t Binding(const IniFile& ini, const char* key, int defaultVk) {
  int vk = ini.ReadInteger(kInput, key, defaultVk);
  return uint8_t(vk_to_scancode(uint32_t(vk)));
}

// The limits are applied while the value is still a double; narrowing first would be undefined for
// results outside 0..255.
uint8_t Channel(double v, int lo, int hi) {
  double r = std::nearbyint(v);  // the game rounds half to even everywhere
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return uint8_t(r);
}

}  // namespace

// save_settings walks this table and reaches each setting through its member pointer. The defaults
// must equal the ones load_settings passes for the same keys, or an absent key would count as
// changed. QUIT and the digits have no slot, so they are read but never written.
const std::array<KeyBindingSlot, 11>& key_binding_slots() {
  static const std::array<KeyBindingSlot, 11> kSlots = {{
      {"UP1", 38, &Settings::keyup1},       {"UP2", 38, &Settings::keyup2},
      {"DOWN1", 40, &Settings::keydown1},   {"DOWN2", 40, &Settings::keydown2},
      {"LEFT1", 37, &Settings::keyleft1},   {"LEFT2", 37, &Settings::keyleft2},
      {"RIGHT1", 39, &Settings::keyright1}, {"RIGHT2", 39, &Settings::keyright2},
      {"Fire1", 32, &Settings::keyfire1},   {"Fire2", 32, &Settings::keyfire2},
      {"PAUSE", 80, &Settings::keypause},
  }};
  return kSlots;
}

// Irregular codes go through the switch, regular runs are computed below it, and 0 means no key.
// Extended keys are the plain scancode plus 128: right Ctrl is 29 + 128 = 157. Several codes can
// share a result (16 and 160 both give 42), so the mapping has no unique inverse.
int32_t vk_to_scancode(uint32_t vk) {
  switch (vk) {
    // editing
    case 8: return 14;
    case 9: return 15;
    case 12: return 76;
    case 13: return 28;
    case 27: return 1;
    case 32: return 57;
    // modifiers
    case 16: return 42;
    case 17: return 29;
    case 18: return 56;
    case 20: return 58;
    case 160: return 42;
    case 161: return 54;
    case 162: return 29;
    case 163: return 157;
    case 164: return 56;
    case 165: return 184;
    case 91: return 219;
    case 92: return 220;
    case 93: return 221;
    // navigation
    case 33: return 201;
    case 34: return 209;
    case 35: return 207;
    case 36: return 199;
    case 37: return 203;
    case 38: return 200;
    case 39: return 205;
    case 40: return 208;
    case 45: return 210;
    case 46: return 211;
    // digits
    case 48: return 11;
    // numeric pad
    case 96: return 82;
    case 97: return 79;
    case 98: return 80;
    case 99: return 81;
    case 100: return 75;
    case 101: return 76;
    case 102: return 77;
    case 103: return 71;
    case 104: return 72;
    case 105: return 73;
    case 106: return 55;
    case 107: return 78;
    case 109: return 74;
    case 110: return 83;
    case 111: return 181;
    // function keys beyond F10
    case 122: return 87;
    case 123: return 88;
    case 144: return 69;
    case 145: return 70;
    // punctuation
    case 186: return 26;
    // Punctuation codes depend on the keyboard layout; these are the German positions, with minus
    // (189) at 53 where a US keyboard has it at 12.
    case 187: return 27;
    case 188: return 51;
    case 189: return 53;
    case 190: return 52;
    case 191: return 43;
    case 192: return 39;
    case 219: return 12;
    case 220: return 41;
    case 221: return 13;
    case 222: return 40;
    default: break;
  }
  // 49 gives 2 and 57 gives 10; 0 sits after 9 on the keyboard, so the switch handles it.
  if (vk >= 49 && vk <= 57) return int32_t(vk - 49 + 2);    // 1..9
  if (vk >= 112 && vk <= 121) return int32_t(vk - 112 + 59);  // F1..F10
  // Scancodes count along the keyboard rows, so letters need a table in alphabetical order: A (65)
  // gives 30, Z (90) gives 44.
  static constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (vk >= 65 && vk <= 90) return kLetters[vk - 65];
  return 0;
}

// Searches for the name anywhere in the text, ignoring case, so a prefix as in the default
// "bbR5G6B5" does no harm. Text naming neither 32-bit format falls back to R5G6B5.
BackBufferFormat bpp_to_format(std::string_view bpp) {
  std::string up(bpp);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  if (up.find("A8R8G8B8") != std::string::npos) return BackBufferFormat::A8R8G8B8;
  if (up.find("X8R8G8B8") != std::string::npos) return BackBufferFormat::X8R8G8B8;
  return BackBufferFormat::R5G6B5;
}

// 100 percent leaves the colour as it is apart from the limits: at 70 a channel of 200 becomes
// 140, and one of 0 is still raised to 5.
TG2Color light_ambient(const Settings& s, TG2Color c) {
  double f = s.AmbLight / 100.0;
  return TG2Color(Channel(c.r() * f, 5, 220), Channel(c.g() * f, 5, 220), Channel(c.b() * f, 5, 220), 0);
}

// The neutral setting is 75 here, so higher values brighten: at 100 a channel of 150 becomes 200,
// and 230 would pass 255 and is cut there.
TG2Color light_diffuse(const Settings& s, TG2Color c) {
  double f = s.DifLight / 75.0;
  return TG2Color(Channel(c.r() * f, 15, 255), Channel(c.g() * f, 15, 255), Channel(c.b() * f, 15, 255), 0);
}

void load_settings(Settings& s, const platform::FileSystem& files, ErrorLog& log) {
  // Errorlog still has its value from before this load; the end marker goes by what the file says.
  if (s.Errorlog) log.write_errorlog_shared("Start Loadini");
  IniFile ini;
  // The game starts on the defaults (full screen among them) without it: say why.
  if (!ini.Load(files, kGameIni) && (files.Exists(kGameIni) || files.DirExists(kGameIni)))
    log.write_errorlog_shared("Error reading Game.ini");

  s.Resolution = ini.ReadString(kMain, "Resolution", "1024x768");
  // save_graphics compares and writes this copy, so a different Resolution during the run does not
  // reach the file.
  s.ResolutionAsked = s.Resolution;
  s.bpp = ini.ReadString(kMain, "bpp", "bbR5G6B5");
  s.Lang = ini.ReadInteger(kMain, "Lang", 0);
  // Only two counts are possible: 7 becomes 2 and 12 becomes 8.
  s.Lights = ini.ReadInteger(kMain, "Lights", 8) >= 8 ? 8 : 2;
  s.Cam = ini.ReadInteger(kMain, "Cam", 0);
  s.Antialiasing = ini.ReadInteger(kMain, "Antialiasing", 0);
  s.Textures = ini.ReadInteger(kMain, "Textures", 1);
  s.Fullscreen = ini.ReadBool(kMain, "Fullscreen", true);
  s.OneLayer = ini.ReadBool(kMain, "OneLayer", false);
  s.XScene = ini.ReadBool(kMain, "XScene", true);
  s.Shader = ini.ReadBool(kMain, "Shader", true);
  s.Errorlog = ini.ReadBool(kMain, "Errorlog", false);
  s.FPS = ini.ReadBool(kMain, "FPS", false);
  s.IgnoreOnline = ini.ReadBool(kMain, "IgnoreOnline", false);
  s.Particles = ini.ReadBool(kMain, "Particles", true);
  s.ScoreServer = ini.ReadString(kMain, "ScoreServer", "");
  s.ScoreSecret = ini.ReadString(kMain, "ScoreSecret", "");

  s.VolMusic = ini.ReadInteger(kSound, "VolMusic", 70);
  s.VolSound = ini.ReadInteger(kSound, "VolSound", 90);
  s.SoundHW3D = ini.ReadBool(kSound, "3DSoundHW", false);

  s.AmbLight = ini.ReadInteger(kGfx, "AmbLight", 70);
  s.DifLight = ini.ReadInteger(kGfx, "DifLight", 70);
  s.Brightness = std::clamp<int32_t>(ini.ReadInteger(kGfx, "Brightness", 90), 0, 100);
  s.RenderScale = parse_renderscale(ini.ReadString(kGfx, "RenderScale", "auto"));

  s.InputPL1 = ini.ReadInteger(kInput, "InputPL1", 0);
  s.InputPL2 = ini.ReadInteger(kInput, "InputPL2", 0);
  s.Joystick = ini.ReadBool(kInput, "Joystick", false);
  s.JoystickChosen = s.Joystick;
  s.keyup1 = Binding(ini, "UP1", 38);
  s.keydown1 = Binding(ini, "DOWN1", 40);
  s.keyleft1 = Binding(ini, "LEFT1", 37);
  s.keyright1 = Binding(ini, "RIGHT1", 39);
  s.keyup2 = Binding(ini, "UP2", 38);
  s.keydown2 = Binding(ini, "DOWN2", 40);
  s.keyleft2 = Binding(ini, "LEFT2", 37);
  s.keyright2 = Binding(ini, "RIGHT2", 39);
  s.keyfire1 = Binding(ini, "Fire1", 32);
  s.keyfire2 = Binding(ini, "Fire2", 32);
  s.keypause = Binding(ini, "PAUSE", 80);
  s.keyquit = Binding(ini, "QUIT", 27);
  // Not read from the file, so Escape keeps its scancode even when QUIT is bound to another key.
  s.keyescape = uint8_t(vk_to_scancode(27));
  // The ini keys are the digits themselves, and their virtual-key codes are 48 + d.
  for (int d = 1; d <= 9; ++d) s.keydigit[size_t(d)] = Binding(ini, std::to_string(d).c_str(), 48 + d);
  s.keydigit[0] = Binding(ini, "0", 48);

  s.Mono = ini.ReadInteger(kSound, "Mono", 1);
  s.Speaker = ini.ReadInteger(kSound, "Speaker", 3);

  IniFile monsters;
  monsters.Load(files, kMonsterIni);
  // Sections count from 1, the arrays from 0. Values are tenths, so 15 means a factor of 1.5, and
  // the default of 10 leaves a type at 1.0.
  for (int t = 0; t < Settings::kMonsterTypes; ++t) {
    std::string section = std::to_string(t + 1);
    s.nmonsterwalk[size_t(t)] = float(monsters.ReadInteger(section, "Walk", 10)) / 10.0f;
    s.nmonsteranim[size_t(t)] = float(monsters.ReadInteger(section, "Anim", 10)) / 10.0f;
  }

  log.set_markers_enabled(s.Errorlog);
  if (s.Errorlog) log.write_errorlog_shared("End Loadini");
}

namespace {

// The graphics page's keys, each only where it differs from the file.
void save_graphics(IniFile& ini, const Settings& s) {
  // Reading with the loader's default means an absent key still at its default is not added to the
  // file.
  if (ini.ReadString(kMain, "Resolution", "1024x768") != s.ResolutionAsked)
    ini.WriteString(kMain, "Resolution", s.ResolutionAsked);
  const std::pair<const char*, bool> flags[] = {{"Fullscreen", s.Fullscreen}, {"Shader", s.Shader},
                                                {"Particles", s.Particles}, {"FPS", s.FPS}};
  // Matched to flags by position, so both lists must keep the same order, and the values must
  // agree with load_settings.
  const bool defaults[] = {true, true, true, false};
  for (size_t i = 0; i < std::size(flags); ++i)
    if (ini.ReadBool(kMain, flags[i].first, defaults[i]) != flags[i].second)
      ini.WriteInteger(kMain, flags[i].first, flags[i].second ? 1 : 0);
  // Compares parsed values, so "AUTO" or "0" keeps its spelling while the setting is auto.
  if (parse_renderscale(ini.ReadString(kGfx, "RenderScale", "auto")) != s.RenderScale)
    ini.WriteString(kGfx, "RenderScale", renderscale_text(s.RenderScale));
}

}  // namespace

// Returns false, with a log entry, when the existing file cannot be read or the write fails. A
// missing file is no error: a new one is started.
bool save_settings(const Settings& s, platform::FileSystem& files, ErrorLog& log) {
  IniFile ini;
  // A file that is there but cannot be read is left alone rather than replaced by one
  // holding only these four keys.
  bool ok = ini.Load(files, kGameIni) || !files.Exists(kGameIni);
  if (ok) {
    ini.WriteInteger(kSound, "VolMusic", s.VolMusic);
    ini.WriteInteger(kSound, "VolSound", s.VolSound);
    ini.WriteInteger(kGfx, "AmbLight", s.AmbLight);
    ini.WriteInteger(kGfx, "DifLight", s.DifLight);
    // Only a binding the player changed is written, so the file's other lines (and its
    // spelling of the ones he left alone) stay as they were.
    for (const KeyBindingSlot& b : key_binding_slots()) {
      const uint8_t code = s.*b.field;
      const uint8_t vk = TG2ScanCodeToVirtualKey(code);
      // Both sides are compared as scancodes, so a file that says 160 is not rewritten as 16. A
      // code of 0 or one without a virtual key is skipped, leaving the file's binding in place.
      if (code != 0 && vk != 0 && Binding(ini, b.key, b.defaultVk) != code) ini.WriteInteger(kInput, b.key, vk);
    }
    ini.WriteInteger(kGfx, "Brightness", s.Brightness);
    // The graphics page's keys, like the bindings, only where they changed: a file that
    // spells "Fullscreen = 0" keeps its spelling while the player leaves it alone.
    if (s.GraphicsChosen) save_graphics(ini, s);
    ok = ini.Save(files, kGameIni);
  }
  if (!ok) log.write_errorlog_shared("Error writing settings");
  return ok;
}


// Gives 0 for auto, for empty text and for anything that is not all digits, such as "75%". Other
// numbers are brought into range: "30" gives 50 and "250" gives 100.
int32_t parse_renderscale(std::string_view text) {
  std::string t(text);
  for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (t.empty() || t == "auto") return 0;
  int32_t v = 0;
  for (char c : t) {
    // Checking v before it grows keeps it at 10009 or less, so a long row of digits cannot
    // overflow.
    if (c < '0' || c > '9' || v > 1000) return 0;
    v = v * 10 + (c - '0');
  }
  return v == 0 ? 0 : std::clamp<int32_t>(v, 50, 100);
}

std::string renderscale_text(int32_t scale) { return scale == 0 ? "auto" : std::to_string(scale); }

// Returns false and leaves the record's flags untouched if a scale does not parse; keys added up
// to that point may still be saved.
bool load_objsettings(Settings& s, platform::FileSystem& files, std::string_view sWelt) {
  const std::string path = "Ini\\Obj" + std::string(sWelt) + ".ini";
  IniFile ini;
  const bool unreadable = !ini.Load(files, path) && files.Exists(path);
  bool changed = false;
  // A key missing from the file is added with its default, so the file lists every knob.
  auto read_objkey = [&](const char* key, const char* def, const std::string& section) {
    std::string v = ini.ReadString(section, key, def);
    // Any other value proves the key is there, so only an empty or default one needs the lookup. A
    // key present but empty reads as the default and is not rewritten.
    if ((v.empty() || v == def) && !ini.KeyExists(section, key)) {
      ini.WriteString(section, key, def);
      changed = true;
    }
    return v.empty() ? std::string(def) : v;
  };
  // Work goes into a copy so that a failure halfway leaves no mixture of old and new flags.
  // Objects count from 1; slot 0 is carried over unchanged.
  std::array<ObjFlags, Settings::kObjects + 1> flags = s.nobjflags;
  bool ok = true;
  for (int n = 1; n <= Settings::kObjects && ok; ++n) {
    const std::string section = std::to_string(n);
    ObjFlags& f = flags[size_t(n)];
    // Only the exact text "1" switches a flag on; "true" or "01" reads as off.
    f.LayerFront = read_objkey("LayerFront", "1", section) == "1";
    f.LayerMid = read_objkey("LayerMid", "1", section) == "1";
    f.LayerBack = read_objkey("LayerBack", "1", section) == "1";
    f.Rotate = read_objkey("Rotate", "1", section) == "1";
    f.Rotalways = read_objkey("Rotalways", "1", section) == "1";
    f.aboveTile = read_objkey("aboveTile", "1", section) == "1";
    f.underTile = read_objkey("underTile", "0", section) == "1";
    double scale = 1;
    // A bad scale ends the loop after this object, so later sections are neither read nor
    // completed.
    ok = ini::ParseFloat(read_objkey("Scale", "1", section), scale);
    f.Scale = float(scale);
  }
  // An unreadable file is never replaced; a missing one is created with the defaults.
  if (changed && !unreadable) ini.Save(files, path);
  if (ok) s.nobjflags = flags;
  return ok;
}
