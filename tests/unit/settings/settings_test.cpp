/*
 * Checks how settings are loaded from and saved to the ini files, and the small conversions used
 * on the way. The SettingsFolder tests put files in a test folder, run load_settings,
 * save_settings or load_objsettings, and compare both the Settings values and the text of the
 * files. Loading the main settings writes no settings file and saving changes only the keys it
 * owns, whereas loading object settings also writes missing defaults back. The SettingsConversions
 * tests need no folder.
 */
#include "game/core/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/error_log.h"
#include "game/core/ini_file.h"
#include "game/core/text_helpers.h"
#include "platform/file_system.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A game folder whose names use another letter case than the game asks for.
class SettingsFolder : public ScratchFolderTest {
protected:
  // The log writes through files, which MakeFolder has to set up first.
  void SetUp() override {
    MakeFolder("settings", {"iNI"});
    log = std::make_unique<ErrorLog>(*files);
  }
  // The log is itself an ini file with each message as a key. It is read again on every call, and
  // a missing log simply means that nothing was logged.
  bool Logged(const std::string& msg) {
    IniFile doc;
    doc.Load(*files, "Errorlog.txt");
    return doc.KeyExists("Pelmora2", msg);
  }
  std::unique_ptr<ErrorLog> log;
};

// Mixes odd spellings, values out of range, a comment, blank lines and spaces around "=", and
// leaves out VolSound and the whole [GFX] section. The tests compare the file byte by byte after
// loading and saving, so a change here also changes what they expect.
const char* kGameIni =
    "[Pelmora2]\r\n"
    "Resolution=800x600\r\n"
    "bpp=x8r8g8b8\r\n"
    "Lang=1\r\n"
    "Lights=12\r\n"
    "Cam=2\r\n"
    "Antialiasing=abc\r\n"
    "Textures=2\r\n"
    "Fullscreen=0\r\n"
    "OneLayer=7\r\n"
    "XScene=0\r\n"
    "Errorlog=1\r\n"
    "ScoreServer=http://scores.example\r\n"
    "\r\n"
    "; written by the configuration tool\r\n"
    "[SOUND]\r\n"
    "VolMusic = 40\r\n"
    "3DSoundHW=1\r\n"
    "Mono=0\r\n"
    "\r\n"
    "[USER INPUT]\r\n"
    "InputPL1=1\r\n"
    "Joystick=1\r\n"
    "UP1=87\r\n"
    "LEFT2=0\r\n"
    "Fire1=17\r\n"
    "QUIT=80\r\n"
    "3=999\r\n"
    "Welt=3\r\n";

TEST_F(SettingsFolder, DefaultsWithoutFilesAndNothingCreated) {
  Settings s;
  // Set away from the defaults, so that the checks below prove loading resets old values and does
  // not merely leave fresh ones alone.
  s.Lights = 2;
  s.VolMusic = 1;
  load_settings(s, *files, *log);
  Settings d;
  EXPECT_EQ(s.Lights, 8);
  EXPECT_EQ(s.VolMusic, 70);
  EXPECT_EQ(s.Resolution, d.Resolution);
  EXPECT_EQ(s.keyleft1, 203);
  EXPECT_EQ(s.keypause, 25);
  EXPECT_EQ(s.keydigit, d.keydigit);
  // Index 10 belongs to section 11, as the sections count from 1.
  EXPECT_FLOAT_EQ(s.nmonsterwalk[10], 1.0f);
  EXPECT_TRUE(fs::is_empty(dir / "iNI"));
  EXPECT_FALSE(fs::exists(dir / "Errorlog.txt"));
}

// A "Game.ini" that is there but cannot be read starts the game on the defaults, full
// screen among them; the log says so once.
TEST_F(SettingsFolder, AnUnreadableGameIniIsLoggedOnce) {
  fs::create_directories(dir / "iNI" / "Game.ini");  // reading a folder fails even as root
  files->InvalidateCache();
  Settings s;
  load_settings(s, *files, *log);
  EXPECT_TRUE(s.Fullscreen);
  EXPECT_TRUE(Logged("Error reading Game.ini"));
  fs::remove(dir / "iNI" / "Game.ini");
  // The log is removed along with the folder, so the second load has to show by itself that it
  // writes no message.
  fs::remove(dir / "Errorlog.txt");
  files->InvalidateCache();
  load_settings(s, *files, *log);
  EXPECT_FALSE(Logged("Error reading Game.ini")) << "a missing file is the first run, not a fault";
}

TEST_F(SettingsFolder, EveryKeyReadFromMixedCaseFiles) {
  Put("iNI/GAME.ini", kGameIni);
  // Walk and Anim are tenths: 15 becomes 1.5 and 5 becomes 0.5. An unreadable "x" falls back to
  // 1.0. Sections 1 and 11 land at indexes 0 and 10.
  Put("iNI/monster.INI", "[1]\r\nWalk=15\r\nAnim=5\r\n[11]\r\nWalk=x\r\nAnim=20\r\n");
  Settings s;
  load_settings(s, *files, *log);
  EXPECT_EQ(s.Resolution, "800x600");
  EXPECT_EQ(bpp_to_format(s.bpp), BackBufferFormat::X8R8G8B8);
  EXPECT_EQ(s.Lang, 1);
  EXPECT_EQ(s.Lights, 8);
  EXPECT_EQ(s.Cam, 2);
  EXPECT_EQ(s.Antialiasing, 0);  // not an integer: the default
  EXPECT_EQ(s.Textures, 2);
  EXPECT_FALSE(s.Fullscreen);
  EXPECT_TRUE(s.OneLayer);  // any non-zero integer is true
  EXPECT_FALSE(s.XScene);
  EXPECT_TRUE(s.Shader);
  EXPECT_TRUE(s.Errorlog);
  EXPECT_EQ(s.ScoreServer, "http://scores.example");
  EXPECT_EQ(s.ScoreSecret, "");
  EXPECT_EQ(s.VolMusic, 40);  // "SOUND" is the section "Sound"
  EXPECT_EQ(s.VolSound, 90);
  EXPECT_TRUE(s.SoundHW3D);
  EXPECT_EQ(s.Mono, 0);
  EXPECT_EQ(s.Speaker, 3);
  EXPECT_EQ(s.AmbLight, 70);
  EXPECT_EQ(s.Brightness, 90);  // missing: the default a first run writes
  EXPECT_EQ(s.InputPL1, 1);
  EXPECT_TRUE(s.Joystick);
  // The file holds virtual key codes while Settings holds scan codes: 87 is turned into 17 on
  // loading.
  EXPECT_EQ(s.keyup1, 17);    // W
  EXPECT_EQ(s.keyleft2, 0);   // bound to nothing
  EXPECT_EQ(s.keyfire1, 29);  // Ctrl
  EXPECT_EQ(s.keyquit, 25);
  EXPECT_EQ(s.keyescape, 1);  // Escape stays Escape whatever QUIT says
  EXPECT_EQ(s.keydigit[3], 0);  // 999 is no virtual key
  EXPECT_EQ(s.keydigit[0], 11);
  EXPECT_FLOAT_EQ(s.nmonsterwalk[0], 1.5f);
  EXPECT_FLOAT_EQ(s.nmonsteranim[0], 0.5f);
  EXPECT_FLOAT_EQ(s.nmonsterwalk[10], 1.0f);
  EXPECT_FLOAT_EQ(s.nmonsteranim[10], 2.0f);
  EXPECT_EQ(Get("iNI/GAME.ini"), kGameIni);  // reading never writes
}

TEST_F(SettingsFolder, LightsBecomeEightOrTwo) {
  struct {
    const char* value;
    int want;
  } cases[] = {{"5", 2}, {"12", 8}, {"8", 8}, {"7", 2}, {"-1", 2}, {"x", 8}};
  // From 8 upwards the result is 8, below it 2, negative numbers included. Text that is no number
  // takes the default, 8.
  for (auto& c : cases) {
    Put("iNI/Game.ini", std::string("[Pelmora2]\nLights=") + c.value + "\n");
    Settings s;
    load_settings(s, *files, *log);
    EXPECT_EQ(s.Lights, c.want) << c.value;
  }
}

TEST_F(SettingsFolder, LoadiniMarkersFollowTheSetting) {
  Put("iNI/Game.ini", "[Pelmora2]\nErrorlog=1\n");
  Settings s;
  // Whether to write a marker is decided at the moment it is due. The setting is still off at the
  // start of this load and on by its end; the second load begins with it on and writes both.
  load_settings(s, *files, *log);  // off before, on after: only the end marker
  EXPECT_FALSE(Logged("Start Loadini"));
  EXPECT_TRUE(Logged("End Loadini"));
  EXPECT_TRUE(log->markers_enabled());
  load_settings(s, *files, *log);
  EXPECT_TRUE(Logged("Start Loadini"));
}

TEST_F(SettingsFolder, SaveChangesOnlyItsOwnKeys) {
  Put("iNI/GAME.ini", kGameIni);
  Settings s;
  load_settings(s, *files, *log);
  s.VolMusic = 55;
  s.VolSound = 66;
  s.AmbLight = 77;
  s.DifLight = 88;
  s.Brightness = 35;
  // Lights=12 in the file must survive even though the value in memory is now 2.
  s.Lights = 2;  // not a saved setting
  ASSERT_TRUE(save_settings(s, *files, *log));
  std::string want = kGameIni;
  // 13 is the length of "VolMusic = 40". A changed value is written without the spaces.
  want.replace(want.find("VolMusic = 40"), 13, "VolMusic=55");
  // 8 is the length of "Mono=0" with its line end, so the new key goes straight after the last key
  // of [Sound], ahead of the blank line.
  want.replace(want.find("Mono=0\r\n") + 8, 0, "VolSound=66\r\n");
  // A section the file lacks is added at the end, with its keys.
  want += "[GFX]\r\nAmbLight=77\r\nDifLight=88\r\nBrightness=35\r\n";
  EXPECT_EQ(Get("iNI/GAME.ini"), want);
  // Saving has to find the existing file whatever its letter case; a second one beside it would
  // leave two sets of settings.
  EXPECT_FALSE(fs::exists(dir / "iNI/Game.ini"));
}

// The graphics page's keys: a changed one is written where the file has it (or added to its
// section), an unchanged one keeps the file's spelling, and the next load reads them back.
TEST_F(SettingsFolder, GraphicsOptionsRoundTripAndKeepUnchangedSpelling) {
  Put("iNI/GAME.ini", "[Pelmora2]\r\nResolution=800x600\r\nFullscreen = 0\r\nShader=1\r\n[GFX]\r\nBrightness=90\r\n");
  Settings s;
  load_settings(s, *files, *log);
  EXPECT_EQ(s.RenderScale, 0) << "missing: auto";
  // The graphics keys are written only once this is set. The saves in the neighbouring tests leave
  // it off and write just the volume, light and brightness keys.
  s.GraphicsChosen = true;
  // Two sizes are kept: the one in use and the one the player asked for. Saving writes the latter,
  // so a smaller screen does not overwrite the choice.
  s.Resolution = "640x480";  // held to the screen: not what the file asked for
  s.ResolutionAsked = "1280x720";
  s.Shader = false;
  s.Particles = false;
  s.FPS = true;
  s.RenderScale = 70;
  ASSERT_TRUE(save_settings(s, *files, *log));
  const std::string text = Get("iNI/GAME.ini");
  // Fullscreen did not change and keeps its spaces, while the changed Shader line is rewritten in
  // its place.
  EXPECT_NE(text.find("Resolution=1280x720\r\nFullscreen = 0\r\nShader=0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Particles=0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("FPS=1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("RenderScale=70\r\n"), std::string::npos) << text;
  Settings again;
  load_settings(again, *files, *log);
  EXPECT_EQ(again.Resolution, "1280x720");
  EXPECT_EQ(again.ResolutionAsked, "1280x720");
  EXPECT_FALSE(again.Fullscreen);
  EXPECT_FALSE(again.Shader);
  EXPECT_FALSE(again.Particles);
  EXPECT_TRUE(again.FPS);
  EXPECT_EQ(again.RenderScale, 70);
  // 0 stands for automatic and is written as the word "auto", not as a number.
  again.RenderScale = 0;
  again.GraphicsChosen = true;
  ASSERT_TRUE(save_settings(again, *files, *log));
  EXPECT_NE(Get("iNI/GAME.ini").find("RenderScale=auto\r\n"), std::string::npos);
}

TEST(SettingsConversions, RenderScaleText) {
  const struct {
    const char* text;
    int32_t scale;
  } cases[] = {{"auto", 0}, {"AUTO", 0}, {"", 0}, {"0", 0}, {"75", 75}, {"10", 50}, {"250", 100},
               {"0,8", 0}, {"-5", 0}, {"99999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(parse_renderscale(c.text), c.scale) << c.text;
  EXPECT_EQ(renderscale_text(0), "auto");
  EXPECT_EQ(renderscale_text(60), "60");
}

TEST_F(SettingsFolder, SaveCreatesTheFileWhenMissing) {
  Settings s;
  ASSERT_TRUE(save_settings(s, *files, *log));
  // Even for a new file only the keys that saving owns are written, each with its default; the
  // rest stay absent and load as defaults.
  EXPECT_EQ(Get("iNI/Game.ini"), "[Sound]\r\nVolMusic=70\r\nVolSound=90\r\n[GFX]\r\nAmbLight=70\r\nDifLight=70\r\nBrightness=90\r\n");
}

TEST_F(SettingsFolder, FailedSaveSaysSoAndKeepsTheFile) {
  fs::create_directories(dir / "iNI/Game.ini");  // a folder where the file belongs
  files->InvalidateCache();
  Settings s;
  EXPECT_FALSE(save_settings(s, *files, *log));
  EXPECT_TRUE(Logged("Error writing settings"));
  // The failed save must not remove or replace what stands in the file's place.
  EXPECT_TRUE(fs::is_directory(dir / "iNI/Game.ini"));
}

TEST(SettingsConversions, VirtualKeysToScanCodes) {
  // Several virtual keys may share a scan code: 16 and 160 both give 42. Codes without an entry
  // give 0, which the settings treat as unbound, and so does a value far beyond the table.
  struct {
    uint32_t vk;
    int scan;
  } cases[] = {{8, 14},     {9, 15},     {12, 76},    {13, 28},    {27, 1},     {32, 57},    {16, 42},   {17, 29},
               {18, 56},    {20, 58},    {160, 42},   {161, 54},   {162, 29},   {163, 157},  {164, 56},  {165, 184},
               {91, 219},   {92, 220},   {93, 221},   {33, 201},   {34, 209},   {35, 207},   {36, 199},  {37, 203},
               {38, 200},   {39, 205},   {40, 208},   {45, 210},   {46, 211},   {48, 11},    {49, 2},    {57, 10},
               {65, 30},    {66, 48},    {67, 46},    {68, 32},    {69, 18},    {70, 33},    {71, 34},   {72, 35},
               {73, 23},    {74, 36},    {75, 37},    {76, 38},    {77, 50},    {78, 49},    {79, 24},   {80, 25},
               {81, 16},    {82, 19},    {83, 31},    {84, 20},    {85, 22},    {86, 47},    {87, 17},   {88, 45},
               {89, 21},    {90, 44},    {96, 82},    {97, 79},    {98, 80},    {99, 81},    {100, 75},  {101, 76},
               {102, 77},   {103, 71},   {104, 72},   {105, 73},   {106, 55},   {107, 78},   {109, 74},  {110, 83},
               {111, 181},  {112, 59},   {121, 68},   {122, 87},   {123, 88},   {144, 69},   {145, 70},  {186, 26},
               {187, 27},   {188, 51},   {189, 53},   {190, 52},   {191, 43},   {192, 39},   {219, 12},  {220, 41},
               {221, 13},   {222, 40},
               // not in the table: no key
               {0, 0},      {1, 0},      {47, 0},     {58, 0},     {64, 0},     {108, 0},    {124, 0},   {255, 0},
               {0xFFFFFFFFu, 0}};
  for (auto& c : cases) EXPECT_EQ(vk_to_scancode(c.vk), c.scan) << c.vk;
}

TEST(SettingsConversions, BackBufferFormats) {
  // The format's name is looked for anywhere in the text and in any letter case. Text that names
  // none gives R5G6B5.
  struct {
    const char* bpp;
    BackBufferFormat want;
  } cases[] = {{"bbR5G6B5", BackBufferFormat::R5G6B5},   {"x8r8g8b8", BackBufferFormat::X8R8G8B8},
               {"D3DFMT_A8R8G8B8", BackBufferFormat::A8R8G8B8}, {"", BackBufferFormat::R5G6B5},
               {"a8r8g8b8 x8r8g8b8", BackBufferFormat::A8R8G8B8}};
  for (auto& c : cases) EXPECT_EQ(bpp_to_format(c.bpp), c.want) << c.bpp;
}

TEST(SettingsConversions, LightLevelsRoundHalfToEvenAndClamp) {
  Settings s;
  // Ambient light is scaled by AmbLight / 100 and each colour is then held to 5 through 220; alpha
  // always comes out as 0 here.
  s.AmbLight = 50;
  // 5 * 0.5 = 2.5 -> 2 -> kept at 5; 101 * 0.5 = 50.5 -> 50; 103 * 0.5 = 51.5 -> 52; 255 -> 127.5 -> 128
  EXPECT_EQ(light_ambient(s, TG2Color(5, 101, 103, 255)), TG2Color(5, 50, 52, 0));
  EXPECT_EQ(light_ambient(s, TG2Color(255, 0, 200, 9)), TG2Color(128, 5, 100, 0));
  s.AmbLight = 100;
  // At 100 the factor is 1, so only the limits act: 255 and 221 both come down to 220, and 219
  // passes.
  EXPECT_EQ(light_ambient(s, TG2Color(255, 221, 219, 0)), TG2Color(220, 220, 219, 0));
  // Diffuse light is scaled by DifLight / 75, so 75 changes nothing but the limits, here 15
  // through 255. At 150 the factor is 2, and 128 would give 256 but stops at 255.
  s.DifLight = 75;
  EXPECT_EQ(light_diffuse(s, TG2Color(0, 14, 200, 255)), TG2Color(15, 15, 200, 0));
  s.DifLight = 150;
  EXPECT_EQ(light_diffuse(s, TG2Color(100, 128, 9, 1)), TG2Color(200, 255, 18, 0));
  s.DifLight = 25;  // x / 3: 3 -> 1 -> 15, 46 -> 15.33 -> 15, 49,5 ties: 148.5/3 = 49.5 -> 50
  EXPECT_EQ(light_diffuse(s, TG2Color(150, 46, 60, 0)), TG2Color(50, 15, 20, 0));
}

TEST(SettingsConversions, PadZeros) {
  EXPECT_EQ(pad_zeros("3", 2), "03");
  EXPECT_EQ(pad_zeros("12", 2), "12");
  EXPECT_EQ(pad_zeros("123", 2), "123");
  EXPECT_EQ(pad_zeros("", 3), "000");
  // A width below the text's length, even a negative one, adds nothing and cuts nothing.
  EXPECT_EQ(pad_zeros("7", -1), "7");
}

TEST_F(SettingsFolder, ObjectSettingsWriteMissingDefaultsBack) {
  // Scale uses a decimal comma. The file name's letter case differs from the one the game asks
  // for, so the defaults have to go into this same file.
  Put("iNI/objwelt3.INI", "[1]\r\nLayerBack=0\r\nScale=1,5\r\n[2]\r\nLayerFront=yes\r\nunderTile=1\r\n");
  Settings s;
  ASSERT_TRUE(load_objsettings(s, *files, "Welt3"));
  EXPECT_FALSE(s.nobjflags[1].LayerBack);
  EXPECT_TRUE(s.nobjflags[1].LayerFront);
  EXPECT_FLOAT_EQ(s.nobjflags[1].Scale, 1.5f);
  EXPECT_FALSE(s.nobjflags[2].LayerFront);  // only "1" is true
  EXPECT_TRUE(s.nobjflags[2].underTile);
  EXPECT_FALSE(s.nobjflags[20].underTile);
  IniFile after;
  after.Load(*files, "Ini\\ObjWelt3.ini");
  EXPECT_EQ(after.ReadString("1", "LayerBack", ""), "0");  // kept
  EXPECT_EQ(after.ReadString("1", "aboveTile", ""), "1");  // added
  // Section 20 was not in the file at all; it is now there with the full eight keys.
  EXPECT_EQ(after.Keys("20").size(), 8u);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with these lines. Added keys follow the ones the section already had.
  EXPECT_EQ(Get("iNI/objwelt3.INI").rfind("[1]\r\nLayerBack=0\r\nScale=1,5\r\nLayerFront=1\r\n", 0), 0u);

  std::string before = Get("iNI/objwelt3.INI");
  ASSERT_TRUE(load_objsettings(s, *files, "Welt3"));
  EXPECT_EQ(Get("iNI/objwelt3.INI"), before);  // complete files stay as they are
}

TEST_F(SettingsFolder, ObjectSettingsCreatedWhenMissingAndBadScaleFailsWhole) {
  Settings s;
  ASSERT_TRUE(load_objsettings(s, *files, "Welt1"));
  IniFile made;
  ASSERT_TRUE(made.Load(*files, "Ini\\ObjWelt1.ini"));
  // A new file gets all twenty sections with eight keys each.
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(made.Keys(std::to_string(n)).size(), 8u) << n;
  EXPECT_EQ(made.ReadString("7", "underTile", ""), "0");

  // "1.5" with a point is not accepted as a scale. The error sits in section 4, after a valid
  // LayerMid in section 1, so the test notices if values are taken over before the whole file has
  // been read.
  Put("iNI/ObjWelt2.ini", "[1]\nLayerMid=0\n[4]\nScale=1.5\n");
  Settings t;
  // 2 is set by hand, so the check at the end can tell an untouched object from one that was reset
  // to defaults.
  t.nobjflags[1].Scale = 2;
  EXPECT_FALSE(load_objsettings(t, *files, "Welt2"));
  EXPECT_TRUE(t.nobjflags[1].LayerMid);  // nothing of a failed read is taken
  EXPECT_FLOAT_EQ(t.nobjflags[1].Scale, 2);
}

}  // namespace
