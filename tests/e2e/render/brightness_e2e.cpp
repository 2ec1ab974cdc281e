/*
 * Runs the autoplay program once per level with a small generated script, then judges the picture
 * it leaves by its mean brightness and its share of dark pixels. The child process and the test
 * share nothing but files, so each script must be complete before the launch and each shot is read
 * only after a clean exit.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "support/game_folder.h"
#include <vector>

#include "platform/image_io.h"

// World 1's five levels as a player first sees them, at the settings a first run writes:
// the tombs must read, not drown in black. Frames in test-output/render/brightness/.
namespace {

namespace fs = std::filesystem;

struct Measure {
  double mean = 0;      // of (r + g + b) / 3, 0..255
  double darkShare = 0;  // pixels below 30
};

// Returns false and leaves m untouched when the file is missing, empty or undecodable.
bool Measured(const fs::path& png, Measure& m) {
  std::ifstream f(png, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  platform::ImageRGBA img;
  if (bytes.empty() || !platform::DecodeImage(bytes.data(), bytes.size(), img) || img.width == 0) return false;
  double sum = 0;
  size_t dark = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.at(x, y);
      // Dividing by 3.0 keeps the fraction: (20, 30, 39) gives 29.67 and counts as dark, (20, 30,
      // 40) gives 30 and does not.
      const double l = (p[0] + p[1] + p[2]) / 3.0;
      sum += l;
      dark += l < 30;
    }
  const double n = double(img.width) * img.height;
  m = {sum / n, double(dark) / n};
  return true;
}

TEST(Brightness, EveryWorld1LevelReadsAtDefaultSettings) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = PELMORA_BIN_DIR;
  ASSERT_TRUE(fs::exists(bin + "/pelmora-autoplay"));
  const fs::path out = fs::path(PELMORA_TEST_OUTPUT) / "render" / "brightness";
  fs::create_directories(out);
  const std::string game = e2e::OwnGameFolder((out / "game").string());
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const fs::path script = out / ("tomb01-" + std::to_string(n) + ".txt");
    const fs::path shot = out / ("tomb01-" + std::to_string(n) + ".png");
    // A picture left by an earlier run would otherwise pass for this one's.
    fs::remove(shot);
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(script) << "level 1 " << n << "\nwait 60\nshot " << shot.string() << "\n";
    const std::string cmd = "ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                            "/pelmora-autoplay' --data '" + game + "' --size 640x480 --seed 1 --draw-every 10 '" + script.string() +
                            "' > '" + (out / "driver.out").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    // system() returns a wait status, so the exit code counts only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    Measure m;
    ASSERT_TRUE(Measured(shot, m)) << shot;
    EXPECT_GE(m.mean, 60.0);
    // At 640x480 this allows 61440 of 307200 pixels.
    EXPECT_LE(m.darkShare, 0.2);
  }
}

}  // namespace
