// The real game, through the menus into world 1's first level, with a shot and a pickup:
// every effect of the list is loaded (the engine log names each file), and what OpenAL
// Soft's wave writer records of the run, with the music off, is not silence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Every "FileName" of the effect list.
std::set<std::string> EffectFiles(const fs::path& ini) {
  std::set<std::string> out;
  std::istringstream lines(Read(ini));
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.rfind("FileName=", 0) == 0 && l.size() > 9) out.insert(l.substr(9));
  }
  return out;
}

// The loudest sample of a WAV file (16-bit integer or 32-bit float), 0..1; -1 when the
// file is no WAV.
double PeakOfWav(const std::string& b, size_t* samples) {
  *samples = 0;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
  };
  int format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    size_t len = u32(at + 4);
    if (id == "fmt " && at + 24 <= b.size()) {
      format = u16(at + 8);
      bits = u16(at + 22);
    } else if (id == "data") {
      // The writer fills the sizes in when it closes; an unfinished file runs to its end.
      if (len == 0 || at + 8 + len > b.size()) len = b.size() - at - 8;
      const char* p = b.data() + at + 8;
      double peak = 0;
      if ((format == 1 || format == 0xFFFE) && bits == 16) {
        for (size_t i = 0; i + 2 <= len; i += 2, ++*samples) {
          int16_t s;
          std::memcpy(&s, p + i, 2);
          peak = std::max(peak, std::abs(double(s)) / 32768.0);
        }
      } else if ((format == 3 || format == 0xFFFE) && bits == 32) {
        for (size_t i = 0; i + 4 <= len; i += 4, ++*samples) {
          float s;
          std::memcpy(&s, p + i, 4);
          if (std::isfinite(s)) peak = std::max(peak, double(std::fabs(s)));
        }
      } else {
        return -1;
      }
      return peak;
    }
    at += 8 + len + (len & 1);
  }
  return -1;
}

TEST(EffectsInPlay, EveryEffectLoadsAndTheRunIsHeard) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const fs::path bin = PELMORA_BIN_DIR;
  const fs::path out = fs::path(PELMORA_TEST_OUTPUT) / "sound" / "in_play";
  fs::remove_all(out);
  const fs::path data = out / "data";
  fs::create_directories(data / "Ini");
  // The game's data, with its own settings (music off) and its own logs.
  for (const char* dir : {"Data", "Level", "Musix", "SoundFX", "userlevel"}) fs::create_directory_symlink(bin / dir, data / dir);
  for (const auto& e : fs::directory_iterator(bin / "Ini")) fs::copy_file(e.path(), data / "Ini" / e.path().filename());
  {
    std::istringstream lines(Read(bin / "Ini" / "Game.ini"));
    std::string ini;
    bool set = false;
    for (std::string l; std::getline(lines, l);) {
      if (l.rfind("VolMusic=", 0) == 0) l = "VolMusic=0" + std::string(l.back() == '\r' ? "\r" : ""), set = true;
      ini += l + "\n";
    }
    ASSERT_TRUE(set) << "no VolMusic in Game.ini";
    std::ofstream(data / "Ini" / "Game.ini", std::ios::binary | std::ios::trunc) << ini;
  }
  const fs::path wav = out / "run.wav", conf = out / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";

  const std::string script =
      "menu\n"
      "expect state == StateMainMenu\n"
      "wait 30\n"
      "click 500 250\n"  // StartGame
      "wait 30\n"
      "expect state == StateGameMenu\n"
      "click 500 250\n" +  // NewGame: the name prompt and world 1's run come first
      Read(fs::path(PELMORA_SOURCE_DIR) / "tests" / "e2e" / "challenge" / "newgame_to_level1.txt") +
      "until StateAction within 2000\n"
      "wait 150\n"
      "tap fire\n"
      "wait 30\n"
      "hold right\n"     // to the gold six cells on
      "wait 300\n"
      "release right\n"
      "wait 30\n"
      "expect level == 1\n"
      "expect score >= 50\n";
  std::ofstream(out / "script.txt") << script;
  const std::string cmd = "ALSOFT_CONF='" + conf.string() + "' SDL_VIDEODRIVER=x11 '" + (bin / "pelmora-autoplay").string() +
                          "' --data '" + data.string() + "' --size 320x240 --draw-every 4 '" + (out / "script.txt").string() +
                          "' > '" + (out / "stdout.txt").string() + "' 2> '" + (out / "stderr.txt").string() + "'";
  const int status = unsetenv("ALSOFT_DRIVERS") == 0 ? std::system(cmd.c_str()) : -1;
  setenv("ALSOFT_DRIVERS", "null", 1);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(out / "stderr.txt") << Read(out / "stdout.txt");

  const std::string log = Read(data / "G2Log.txt");
  const std::set<std::string> files = EffectFiles(bin / "SoundFX" / "SoundFX.ini");
  EXPECT_GE(files.size(), 40u);
  for (const std::string& f : files)
    EXPECT_NE(log.find("Sound loaded: SoundFX\\" + f), std::string::npos) << f << " never loaded";

  size_t samples = 0;
  const double peak = PeakOfWav(Read(wav), &samples);
  ASSERT_GE(peak, 0.0) << wav << " is no WAV the test reads";
  EXPECT_GT(samples, 44100u) << "less than a second recorded";
  EXPECT_GT(peak, 0.01) << "the run was silent";
}

}  // namespace
