#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/g2_math.h"

class ErrorLog;
namespace platform {
class FileSystem;
}

// Per-world tuning of the decoration objects 1..20 (tile codes 235..254), from
// "Ini\Obj" + world folder + ".ini".
struct ObjFlags {
  bool LayerFront = true;  // may stand in the front layer
  bool LayerMid = true;
  bool LayerBack = true;
  bool Rotate = true;      // kept, nothing uses it
  bool Rotalways = true;   // kept, nothing uses it
  bool aboveTile = true;   // needs a wall directly below
  bool underTile = false;  // needs a wall directly above
  float Scale = 1.0f;      // size factor of the mesh when drawn
};

// Everything "Ini\Game.ini" and "Ini\Monster.ini" hold, with the game's defaults. Names
// follow the keys; key bindings hold scan codes (converted from the stored virtual keys).
struct Settings {
  static constexpr int kMonsterTypes = 11;
  static constexpr int kObjects = 20;

  // [Pelmora2]
  std::string Resolution = "1024x768";
  // "Resolution" as the file says it; Resolution itself may have been held to the screen.
  std::string ResolutionAsked = "1024x768";
  std::string bpp = "bbR5G6B5";
  int32_t Lang = 0;
  int32_t Lights = 8;  // 8 or 2
  int32_t Cam = 0;
  int32_t Antialiasing = 0;
  int32_t Textures = 1;  // 0 low, 1 normal, 2 high resolution
  bool Fullscreen = true;
  bool OneLayer = false;
  bool XScene = true;
  bool Shader = true;
  bool Errorlog = false;
  bool FPS = false;
  bool IgnoreOnline = false;
  bool Particles = true;
  // The online score service: its base address ("" = offline) and the secret the score
  // hash ends with. Neither is ever written to a log.
  std::string ScoreServer;
  std::string ScoreSecret;

  // [Sound]
  int32_t VolMusic = 70;
  int32_t VolSound = 90;
  bool SoundHW3D = false;  // "3DSoundHW"
  int32_t Mono = 1;
  int32_t Speaker = 3;

  // [GFX]
  int32_t AmbLight = 70;
  int32_t DifLight = 70;
  // How much dark tones are lifted on screen, 0 (none) .. 100.
  int32_t Brightness = 90;
  // The 3D scene's size in percent of the window (50..100), or 0: chosen by the frame rate.
  // Stored as "RenderScale" ("auto" or the percentage).
  int32_t RenderScale = 0;
  // The options' graphics page changed something this run: only then are its keys saved.
  bool GraphicsChosen = false;

  // [USER INPUT]
  int32_t InputPL1 = 0;  // 0: keyboard counts; otherwise only the joystick
  int32_t InputPL2 = 0;  // kept; the game has one player
  bool Joystick = false;
  // What "Joystick" says in the file; Joystick itself is off while no pad is attached.
  bool JoystickChosen = false;
  uint8_t keyup1 = 200, keydown1 = 208, keyleft1 = 203, keyright1 = 205;
  uint8_t keyup2 = 200, keydown2 = 208, keyleft2 = 203, keyright2 = 205;
  uint8_t keyfire1 = 57, keyfire2 = 57;
  uint8_t keypause = 25;  // P
  uint8_t keyquit = 1;    // Escape
  uint8_t keyescape = 1;  // always Escape
  // The digit bindings "1".."9" at [1]..[9] and "0" at [0].
  std::array<uint8_t, 10> keydigit = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};

  // "Ini\Monster.ini": walk and animation factors per monster type 0..10.
  std::array<float, kMonsterTypes> nmonsterwalk = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<float, kMonsterTypes> nmonsteranim = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

  // The current world's objects, indexed by object number 1..20 ([0] is unused).
  std::array<ObjFlags, kObjects + 1> nobjflags{};
};

constexpr const char* kGameIni = "Ini\\Game.ini";
constexpr const char* kMonsterIni = "Ini\\Monster.ini";

// Reads both files; anything missing keeps its default. Never creates a file. Switches
// the error log's progress markers by the "Errorlog" setting.
void load_settings(Settings& s, const platform::FileSystem& files, ErrorLog& log);

// The key bindings the options screen lets the player change: the "USER INPUT" key, the
// virtual key it defaults to and the setting it fills.
struct KeyBindingSlot {
  const char* key;
  int defaultVk;
  uint8_t Settings::*field;
};
const std::array<KeyBindingSlot, 11>& key_binding_slots();

// Writes "VolMusic", "VolSound" (section "Sound"), "AmbLight", "DifLight", "Brightness"
// (section "GFX"), each graphics option of the options' graphics page ("Resolution",
// "Fullscreen", "Shader", "Particles", "FPS", "RenderScale") and each key binding that differs from the file's (section "USER INPUT", as virtual
// keys) into "Ini\Game.ini", every other byte unchanged. False (and "Error writing settings" in
// the log, the file as it was) when it could not be written.
bool save_settings(const Settings& s, platform::FileSystem& files, ErrorLog& log);

// The world's object settings, writing every missing key back with its default. False
// when a "Scale" is not a number: then nobjflags stays as it was and the caller reports.
bool load_objsettings(Settings& s, platform::FileSystem& files, std::string_view sWelt);

// "RenderScale" as stored: "auto" (any case) or 0 is 0, a percentage is held to 50..100,
// anything else is auto.
int32_t parse_renderscale(std::string_view text);
std::string renderscale_text(int32_t scale);

// Windows virtual-key code to the engine's scan code; 0 (no key) for codes not listed.
int32_t vk_to_scancode(uint32_t vk);

enum class BackBufferFormat { R5G6B5, X8R8G8B8, A8R8G8B8 };
BackBufferFormat bpp_to_format(std::string_view bpp);

// "AmbLight" / "DifLight" applied to a colour (alpha becomes 0).
TG2Color light_ambient(const Settings& s, TG2Color c);
TG2Color light_diffuse(const Settings& s, TG2Color c);
