#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"

#include "game/core/ini_file.h"
#include "game/core/language.h"
#include "game/core/sound_effects.h"
#include "game/cutscene/xscene_files.h"
#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs the driver with cutscenes on; returns its exit code and its output.
int RunDriver(const std::string& script, const std::string& name, std::string& out, const char* size = "512x384",
              const std::string& env = "ALSOFT_DRIVERS=null", const char* extra = "") {
  const std::string dir = std::string(PELMORA_TEST_OUTPUT) + "/cutscenes/";
  fs::create_directories(dir);
  const std::string scriptPath = dir + name + ".txt", outPath = dir + name + ".out";
  std::ofstream(scriptPath) << script;
  const std::string game = e2e::OwnGameFolder(dir + name + "-game");
  const std::string cmd = env + " " + PELMORA_BIN_DIR + "/pelmora-autoplay --data '" + game + "' --cutscenes --draw-every 10 " + extra +
                          " --size " + size + " " + scriptPath + " > " + outPath + " 2>&1";
  const int rc = std::system(cmd.c_str());
  out = Read(outPath);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Three frames of the scene playing now, `gap` steps apart, then Escape.
std::string Shots(const std::string& scene, int first, int gap) {
  const std::string dir = std::string(PELMORA_TEST_OUTPUT) + "/cutscenes/";
  std::string s = "wait " + std::to_string(first) + "\n";
  for (int i = 1; i <= 3; ++i) {
    s += "expect state == StateCutscene\nshot " + dir + scene + "-" + std::to_string(i) + ".png\n";
    if (i < 3) s += "wait " + std::to_string(gap) + "\n";
  }
  return s;
}

class CutsceneE2E : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  }
};

// Start-up plays the logo to its end, then the intro (skipped with Escape after three
// frames of it), then the main menu.
TEST_F(CutsceneE2E, StartupPlaysLogoThenIntroThenMenu) {
  std::string out;
  const std::string script = Shots("logo", 40, 80) +
                             "wait 100\n" +  // the logo (5 s) ran out by itself

                             Shots("intro", 300, 600) +
                             "hold escape\nwait 12\nrelease escape\n"
                             "until StateMainMenu within 400\n";
  ASSERT_EQ(RunDriver(script, "startup", out), 0) << out;
}

// "NewGame" plays the first briefing, and the game goes on past it when it is skipped.
TEST_F(CutsceneE2E, NewGamePlaysTheBriefingAndGoesOn) {
  std::string out;
  const std::string script =
      // Escape is held over a drawn frame (the driver draws every tenth step); the logo
      // lets it through only after its first second.
      "wait 60\nhold escape\nwait 12\nrelease escape\n"
      "wait 60\nhold escape\nwait 12\nrelease escape\n"
      "until StateMainMenu within 600\n"
      "wait 30\nclick 500 250\nwait 30\nexpect state == StateGameMenu\n"
      "click 500 250\n"
      "until StateCutscene within 400\n" +
      Shots("vx2-briefing", 200, 400) +
      "hold escape\nwait 12\nrelease escape\n"
      "wait 20\n"
      "expect state != StateCutscene\n"
      "expect state != StateMainMenu\n";
  ASSERT_EQ(RunDriver(script, "newgame", out), 0) << out;
}

// The scenes between worlds and at the end, started the way the scene switches start them
// (the driver's `scene` line), each skipped after three frames: the briefings go on into
// the game, the closing credits out of the cutscene (to the results, which are the
// results screen's own business).
TEST_F(CutsceneE2E, LaterBriefingsAndTheCreditsPlayAndGoOn) {
  std::string out;
  std::string script =
      "wait 60\nhold escape\nwait 12\nrelease escape\n"
      "wait 60\nhold escape\nwait 12\nrelease escape\n"
      "until StateMainMenu within 600\n";
  for (const char* scene : {"vx2-briefing2", "vx2-briefing3"})
    script += std::string("scene ") + scene + ".scn\n" + Shots(scene, 200, 400) +
              "hold escape\nwait 12\nrelease escape\nwait 20\nexpect state != StateCutscene\n";
  script += "scene VX-abspann.scn\n" + Shots("VX-abspann", 200, 500) +
            "hold escape\nwait 12\nrelease escape\nwait 20\nexpect state != StateCutscene\n";
  ASSERT_EQ(RunDriver(script, "later", out), 0) << out;
}

// The loudest sample of each quarter second of a 32-bit float (or 16-bit) WAV, first
// channel; empty when the file is no such WAV.
std::vector<float> Envelope(const std::string& path, float window) {
  const std::string d = Read(path);
  auto u16 = [&](size_t i) { return uint32_t(uint8_t(d[i])) | uint32_t(uint8_t(d[i + 1])) << 8; };
  auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
  uint32_t channels = 0, rate = 0, bits = 0;
  size_t data = 0, bytes = 0;
  for (size_t i = 12; i + 8 <= d.size();) {
    const std::string id = d.substr(i, 4);
    const size_t size = u32(i + 4);
    if (id == "fmt " && i + 24 <= d.size()) channels = u16(i + 10), rate = u32(i + 12), bits = u16(i + 22);
    if (id == "data") {
      data = i + 8;
      bytes = std::min(size, d.size() - data);
      break;
    }
    i += 8 + size + (size & 1);
  }
  std::vector<float> env;
  if (!data || !channels || !rate || (bits != 16 && bits != 32)) return env;
  const size_t frame = channels * bits / 8, frames = bytes / frame, per = size_t(float(rate) * window);
  for (size_t f0 = 0; f0 + per <= frames; f0 += per) {
    float peak = 0;
    for (size_t f = f0; f < f0 + per; ++f) {
      const size_t at = data + f * frame;
      float v = 0;
      if (bits == 16) {
        v = float(int16_t(u16(at))) / 32768.0f;
      } else {
        const uint32_t u = u32(at);
        std::memcpy(&v, &u, 4);
      }
      peak = std::max(peak, std::fabs(v));
    }
    env.push_back(peak);
  }
  return env;
}

// The intro as heard through OpenAL Soft's wave writer (real time, so the driver paces
// its ticks to the wall clock): after the fire's crackle, a silence, then the first voice
// line; the second comes 8.5 s after it, as the scene has them (6.5 s and 15 s).
TEST_F(CutsceneE2E, IntroRecordingHoldsItsVoiceLinesAtTheirTimes) {
  const std::string dir = std::string(PELMORA_TEST_OUTPUT) + "/cutscenes/";
  fs::create_directories(dir);
  const std::string wav = dir + "intro.wav", conf = dir + "wave.conf";
  fs::remove(wav);
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
  std::string out;
  // The logo skipped after its first second; 18 s of the intro.
  const std::string script = "wait 60\nhold escape\nwait 12\nrelease escape\nwait 900\n";
  ASSERT_EQ(RunDriver(script, "record", out, "320x240", "ALSOFT_DRIVERS=wave ALSOFT_CONF=" + conf, "--realtime"), 0)
      << out;
  constexpr float kWindow = 0.25f;
  const std::vector<float> env = Envelope(wav, kWindow);
  ASSERT_GT(env.size(), size_t(15 / kWindow)) << "no recording of the intro in " << wav;
  EXPECT_GT(*std::max_element(env.begin(), env.end()), 0.1f) << "the recording is silent";
  // Onsets: the first sound after at least three quarters of a second of near silence (a
  // voice line fades out through its room's echo), loud within the next half second.
  std::vector<float> onsets;
  int quiet = 0;
  for (size_t i = 0; i < env.size(); ++i) {
    const float ahead = *std::max_element(env.begin() + long(i), env.begin() + long(std::min(i + 3, env.size())));
    if (env[i] >= 0.03f && quiet >= 3 && ahead > 0.1f) onsets.push_back(float(i) * kWindow);
    quiet = env[i] < 0.03f ? quiet + 1 : 0;
  }
  bool found = false;
  // A late tick stretches what is heard a little (never shortens it).
  for (size_t i = 1; i < onsets.size(); ++i) {
    const float gap = onsets[i] - onsets[i - 1];
    found = found || (gap >= 8.0f && gap <= 9.5f);
  }
  std::string list;
  for (float o : onsets) list += std::to_string(o) + " ";
  EXPECT_TRUE(found) << "voice onsets (s): " << list;
}

// The generated scenes as the player reads them: every model, texture and sound they name
// is in the data tree (the voices in both languages), every text has its German line, and
// each runs 20 to 60 seconds (the logo a few).
TEST(CutsceneFilesE2E, GeneratedScenesNameOnlyWhatTheDataTreeHolds) {
  platform::FileSystem files(PELMORA_BIN_DIR);
  IniFile de;
  ASSERT_TRUE(de.Load(files, "Ini\\Language_De.ini"));
  for (const char* scene : {"logo.scn", "intro.scn", "vx2-briefing.scn", "vx2-briefing2.scn", "vx2-briefing3.scn",
                            "VX-abspann.scn"}) {
    const std::string base = std::string("Data\\Cutscenes\\") + scene;
    std::string text;
    ASSERT_TRUE(files.ReadText(base, text)) << scene;
    XSceneScript script;
    ASSERT_TRUE(parse_scene_script(text, script)) << scene;
    if (std::string(scene) == "logo.scn") {
      EXPECT_LE(script.length, 8);
    } else {
      EXPECT_GE(script.length, 20) << scene;
      EXPECT_LE(script.length, 60) << scene;
    }
    for (const XSceneMeshLine& m : script.meshes) {
      EXPECT_TRUE(files.Exists("Data\\" + m.mesh)) << scene << ": " << m.mesh;
      EXPECT_TRUE(files.Exists("Data\\" + m.texture)) << scene << ": " << m.texture;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files.ReadFile(base + ".pos", bytes));
    std::vector<TTimelist> lists;
    EXPECT_TRUE(read_timelists(bytes, script.meshes.size(), lists)) << scene;
    ASSERT_TRUE(files.ReadFile(base + ".sfx", bytes));
    std::array<TXSfxRec, kSfxRecords> sfx{};
    ASSERT_TRUE(read_sfx(bytes, sfx));
    int voices = 0;
    for (const TXSfxRec& r : sfx) {
      if (r.name.empty()) continue;
      EXPECT_TRUE(files.Exists("SoundFX\\" + r.name)) << scene << ": " << r.name;
      EXPECT_TRUE(files.Exists("SoundFX\\" + GameSound::language_file(r.name, 1))) << scene << ": " << r.name;
      voices += r.name.find("_en") != std::string::npos;
    }
    if (std::string(scene) != "logo.scn") {
      EXPECT_GE(voices, 2) << scene;
    }
    ASSERT_TRUE(files.ReadFile(base + ".txt", bytes));
    std::array<TXTextRec, kTextRecords> texts{};
    ASSERT_TRUE(read_texts(bytes, texts));
    for (const TXTextRec& r : texts) {
      if (!r.text.empty() && r.text != "Pelmora II") {
        EXPECT_TRUE(de.KeyExists("De", Language::key_for(r.text))) << scene << ": " << r.text;
      }
    }
  }
}

}  // namespace
