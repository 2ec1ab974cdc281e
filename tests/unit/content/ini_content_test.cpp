#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content_test_util.h"
#include "game/core/error_log.h"
#include "game/core/ini_file.h"
#include "game/core/settings.h"
#include "platform/file_system.h"
#include "tools/content/ini_files.h"
#include "tools/content/language_texts.h"

namespace fs = std::filesystem;
using namespace content_test;

namespace {

// The files as the generator writes them. The copies in the binary folder are the game's
// to change (it saves settings and appends texts it misses), so the rules are checked on
// the generator's output; that the build wrote exactly this is the determinism test's job.
std::string Generated(const std::string& rel) {
  using namespace content;
  if (rel == "Ini/Game.ini") return FormatIni(GameIni());
  if (rel == "Ini/Monster.ini") return FormatIni(MonsterIni());
  if (rel == "Ini/Language_En.ini") return LanguageFile("En", false);
  if (rel == "Ini/Language_De.ini") return LanguageFile("De", true);
  if (rel.rfind("Ini/ObjWelt", 0) == 0) return FormatIni(ObjWeltIni(rel[11] - '0'));
  ADD_FAILURE() << "no generator for " << rel;
  return "";
}

IniFile LoadIni(const std::string& rel) { return IniFile(Generated(rel)); }

// Every key the settings reader looks up must be in the file: a missing key silently
// gives the default, which for "Fullscreen" would be the whole screen.
TEST(GameIni, CarriesEveryKeyTheSettingsReaderReads) {
  IniFile ini = LoadIni("Ini/Game.ini");
  struct Section {
    const char* name;
    std::vector<const char*> keys;
  };
  const Section sections[] = {
      {"Pelmora2", {"Resolution", "bpp", "Lang", "Lights", "Cam", "Antialiasing", "Textures", "Fullscreen", "OneLayer",
                    "XScene", "Shader", "Errorlog", "FPS", "IgnoreOnline", "Particles"}},
      {"SOUND", {"VolMusic", "VolSound", "3DSoundHW", "Mono", "Speaker"}},
      {"GFX", {"AmbLight", "DifLight"}},
      {"USER INPUT", {"InputPL1", "InputPL2", "Joystick", "UP1", "DOWN1", "LEFT1", "RIGHT1", "UP2", "DOWN2", "LEFT2",
                      "RIGHT2", "Fire1", "Fire2", "PAUSE", "QUIT", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                      "Welt", "Subt", "Stencil", "NoMenu", "Details", "Linear", "VSync", "ZBuffer", "3DLight", "Mouse",
                      "Switch", "MAP", "Cheat", "Cam"}},
  };
  for (const Section& s : sections)
    for (const char* k : s.keys) EXPECT_TRUE(ini.KeyExists(s.name, k)) << "[" << s.name << "] " << k;
}

TEST(GameIni, ReadsAsAFirstDesktopRun) {
  fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "content-settings";
  fs::remove_all(dir);
  fs::create_directories(dir / "Ini");
  std::ofstream(dir / "Ini/Game.ini", std::ios::binary) << Generated("Ini/Game.ini");
  std::ofstream(dir / "Ini/Monster.ini", std::ios::binary) << Generated("Ini/Monster.ini");
  platform::FileSystem files(dir.string() + "/");
  ErrorLog log(files);
  Settings s;
  load_settings(s, files, log);
  EXPECT_EQ(s.Resolution, "1024x768");
  EXPECT_FALSE(s.Fullscreen);
  EXPECT_EQ(bpp_to_format(s.bpp), BackBufferFormat::X8R8G8B8);
  EXPECT_TRUE(s.XScene);
  EXPECT_TRUE(s.Shader);
  EXPECT_TRUE(s.Particles);
  EXPECT_FALSE(s.IgnoreOnline);  // online on, but with no server it stays offline
  EXPECT_EQ(s.ScoreServer, "");
  EXPECT_EQ(s.Lights, 8);
  // Arrows and WASD, space and Alt.
  EXPECT_EQ(s.keyup1, vk_to_scancode(38));
  EXPECT_EQ(s.keyup2, vk_to_scancode('W'));
  EXPECT_EQ(s.keyleft2, vk_to_scancode('A'));
  EXPECT_EQ(s.keyfire1, vk_to_scancode(32));
  EXPECT_EQ(s.keyfire2, vk_to_scancode(18));
  for (int t = 0; t < Settings::kMonsterTypes; ++t) {
    EXPECT_FLOAT_EQ(s.nmonsterwalk[size_t(t)], 1.0f);
    EXPECT_FLOAT_EQ(s.nmonsteranim[size_t(t)], 1.0f);
  }
  fs::remove_all(dir);
}

TEST(MonsterIni, HasWalkAndAnimForAllElevenTypes) {
  IniFile ini = LoadIni("Ini/Monster.ini");
  for (int t = 1; t <= 11; ++t)
    for (const char* k : {"Walk", "Anim"}) EXPECT_TRUE(ini.KeyExists(std::to_string(t), k)) << t << " " << k;
}

TEST(ObjWeltIni, EveryWorldHasAllTwentyObjectsWithNumericScales) {
  for (int w = 1; w <= 8; ++w) {
    std::string rel = "Ini/ObjWelt" + std::to_string(w) + ".ini";
    IniFile ini = LoadIni(rel);
    for (int n = 1; n <= 20; ++n) {
      std::string sec = std::to_string(n);
      for (const char* k : {"LayerFront", "LayerMid", "LayerBack", "Rotate", "Rotalways", "aboveTile", "underTile", "Scale"})
        EXPECT_TRUE(ini.KeyExists(sec, k)) << rel << " [" << n << "] " << k;
      // A "Scale" that is not a comma decimal fails the whole read in the game.
      double scale = -1;
      EXPECT_TRUE(ini::ParseFloat(ini.ReadString(sec, "Scale", ""), scale)) << rel << " [" << n << "]";
      EXPECT_GE(scale, 0.0);
      for (const char* k : {"LayerFront", "LayerMid", "LayerBack", "aboveTile", "underTile"}) {
        std::string v = ini.ReadString(sec, k, "");
        EXPECT_TRUE(v == "0" || v == "1") << rel << " [" << n << "] " << k << "=" << v;
      }
      // An object cannot need a wall both below and above it.
      EXPECT_FALSE(ini.ReadString(sec, "aboveTile", "") == "1" && ini.ReadString(sec, "underTile", "") == "1");
    }
  }
}

TEST(LanguageFiles, KeysFollowTheLookupRule) {
  struct Case {
    const char* text;
    const char* key;
  };
  const Case cases[] = {{"Loading Init Data", "#LoadingInitData"},
                        {"Main Menu", "#MainMenu"},
                        {"MainMenu", "#MainMenu"},
                        {"Name & Statement", "#Name&Statement"},
                        {"Please enter your name.", "#Pleaseenteryourname."}};
  for (const Case& c : cases) EXPECT_EQ(content::LanguageKey(c.text), c.key);
}

TEST(LanguageFiles, EnglishHoldsEveryTextUnderItsKey) {
  IniFile en = LoadIni("Ini/Language_En.ini");
  std::set<std::string> seen;
  for (const auto& t : content::LanguageTexts()) {
    std::string key = content::LanguageKey(t.english);
    ASSERT_TRUE(en.KeyExists("En", key)) << t.english;
    // Where two texts share a key the first one is filed; every other value is the text.
    if (seen.insert(key).second) {
      EXPECT_EQ(en.ReadString("En", key, ""), t.english);
    }
  }
  // Spot checks against texts the game asks for, independent of the table above.
  for (const char* k : {"#LoadingGFX", "#StartGame", "#Warning!LowFPS", "#MayaRuinsofAcanmul", "#ProfofArchaeology",
                        "#MCamerafar", "#6TreasureChamber", "#Youreachednorankintheonlinehighscorelist."})
    EXPECT_TRUE(en.KeyExists("En", k)) << k;
}

// Advice names only what the player has: no text points at a separate program.
TEST(LanguageFiles, NoTextSendsThePlayerToAProgramThatIsNotThere) {
  for (const auto& t : content::LanguageTexts()) {
    EXPECT_EQ(std::string(t.english).find(".exe"), std::string::npos) << t.english;
    EXPECT_EQ(std::string(t.german).find(".exe"), std::string::npos) << t.german;
  }
}

TEST(LanguageFiles, GermanTranslatesEveryEnglishKey) {
  IniFile en = LoadIni("Ini/Language_En.ini");
  IniFile de = LoadIni("Ini/Language_De.ini");
  std::vector<std::string> keys = en.Keys("En");
  ASSERT_GT(keys.size(), 200u);
  for (const std::string& k : keys) {
    ASSERT_TRUE(de.KeyExists("De", k)) << k;
    EXPECT_FALSE(de.ReadString("De", k, "").empty()) << k;
  }
  EXPECT_EQ(de.Keys("De").size(), keys.size());
}

TEST(LanguageFiles, GermanIsWindows1252) {
  IniFile de = LoadIni("Ini/Language_De.ini");
  // "Hauptmenü": the umlaut is one byte 0xFC, not a UTF-8 pair.
  EXPECT_EQ(de.ReadString("De", "#MainMenu", ""), std::string("Hauptmen\xFC"));
  EXPECT_EQ(de.ReadString("De", "#GraveRobber", ""), std::string("Grabr\xE4uber"));
  std::string raw = Generated("Ini/Language_De.ini");
  EXPECT_EQ(raw.find("\xC3"), std::string::npos) << "UTF-8 lead byte in the German file";
}

}  // namespace
