#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "game/scores/local_scores.h"

// The installed game: `cmake --install` into a prefix that is then made read-only, run by
// a player (nobody, when the tests run as root, since root writes anywhere) from another
// folder. Everything it writes lands in the player's XDG folders, and the next start
// finds it there. The driver copied beside the installed binary stands in for the
// player's hands; the last start is the installed `pelmora` itself.
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Read(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

int Field(const std::string& json, const std::string& name) {
  const size_t at = json.rfind("\"" + name + "\":");
  return at == std::string::npos ? -9999 : std::atoi(json.c_str() + at + name.size() + 3);
}

constexpr uid_t kNobody = 65534;

class Install : public ::testing::Test {
protected:
  fs::path root, prefix, home, elsewhere, data, config, logs;
  bool asNobody = false;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    root = fs::path(PELMORA_TEST_OUTPUT) / "install";
    std::system(("chmod -R u+w '" + root.string() + "' 2> /dev/null").c_str());
    fs::remove_all(root);
    prefix = root / "prefix";
    home = root / "home";
    elsewhere = root / "elsewhere";
    data = home / ".local/share/pelmora2";
    config = home / ".config/pelmora2";
    fs::create_directories(home);
    fs::create_directories(elsewhere);
    logs = root / "logs";
    fs::create_directories(logs);
    asNobody = geteuid() == 0;
    if (asNobody) {
      ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(chown(logs.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(chown(elsewhere.c_str(), kNobody, kNobody), 0);
      // The display's key, readable by the player.
      if (const char* xa = std::getenv("XAUTHORITY")) {
        fs::copy_file(xa, home / "xauth");
        ASSERT_EQ(chown((home / "xauth").c_str(), kNobody, kNobody), 0);
      }
    }
  }

  // Runs `cmd` through the shell as the player, in `elsewhere`, with the player's HOME;
  // with `waitForStart`, stops the program with SIGTERM once its engine log says the timer
  // runs. The exit status.
  int RunAsPlayer(const std::string& cmd, const fs::path& out, bool waitForStart = false) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      setpgid(0, 0);
      if (asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(125);
      if (chdir(elsewhere.c_str()) != 0) _exit(126);
      setenv("HOME", home.c_str(), 1);
      unsetenv("XDG_DATA_HOME");
      unsetenv("XDG_CONFIG_HOME");
      if (asNobody && fs::exists(home / "xauth")) setenv("XAUTHORITY", (home / "xauth").c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("ALSOFT_DRIVERS", "null", 1);
      // A sanitizer build: the system libraries' own leftovers are not ours.
      setenv("LSAN_OPTIONS", "suppressions=" PELMORA_SOURCE_DIR "/tests/lsan.supp", 0);
      // The installed copy's runs check where files go. LeakSanitizer's stop-the-world
      // tracer crashed in them ("Tracer caught signal 11", twice in a row on a loaded
      // 2-core run) and in no other test; every other end-to-end test checks the same
      // game for leaks, so these runs leave that check to them.
      const char* asan = std::getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0").c_str(), 1);
      const std::string line = "exec " + cmd + " > '" + out.string() + "' 2>&1";
      execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    const auto until = Clock::now() + std::chrono::seconds(300);
    bool stopped = false;
    while (Clock::now() < until) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      if (waitForStart && !stopped && Read(data / "G2Log.txt").find("Timer Started.") != std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(-pid, SIGTERM);
        stopped = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -2;
  }

  std::string Drive(const std::string& name, const std::string& script, const std::string& options) {
    const fs::path path = root / (name + ".txt"), out = logs / (name + ".out");
    std::ofstream(path) << script;
    const fs::path driver = prefix / "share/pelmora2/pelmora-autoplay";
    const int status = RunAsPlayer("'" + driver.string() + "' " + options + " '" + path.string() + "'", out);
    const std::string text = Read(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ":\n" << text;
    const size_t at = text.rfind("{\"state\"");
    return at == std::string::npos ? std::string() : text.substr(at);
  }
};

}  // namespace

TEST_F(Install, AReadOnlyInstalledCopyKeepsThePlayersFilesInTheirFolders) {
  const fs::path build = fs::path(PELMORA_BIN_DIR).parent_path();
  ASSERT_EQ(std::system(("cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "' > '" +
                         (root / "install.out").string() + "' 2>&1")
                            .c_str()),
            0)
      << Read(root / "install.out");
  const fs::path desktop = prefix / "share/applications/pelmora2.desktop";
  const fs::path metainfo = prefix / "share/metainfo/io.pelmora.pelmora2.metainfo.xml";
  ASSERT_TRUE(fs::is_symlink(prefix / "bin/pelmora"));
  ASSERT_TRUE(fs::exists(desktop));
  ASSERT_TRUE(fs::exists(metainfo));
  EXPECT_EQ(Read(prefix / "share/icons/hicolor/256x256/apps/pelmora2.png").substr(1, 3), "PNG");
  if (Have("desktop-file-validate"))
    EXPECT_EQ(std::system(("desktop-file-validate '" + desktop.string() + "'").c_str()), 0);
  else
    ADD_FAILURE() << "desktop-file-validate missing (package desktop-file-utils)";
  if (Have("appstreamcli"))
    EXPECT_EQ(std::system(("appstreamcli validate --no-net --pedantic '" + metainfo.string() + "' > /dev/null").c_str()), 0);
  else
    ADD_FAILURE() << "appstreamcli missing (package appstream)";

  fs::copy_file(fs::path(PELMORA_BIN_DIR) / "pelmora-autoplay", prefix / "share/pelmora2/pelmora-autoplay");
  ASSERT_EQ(std::system(("chmod -R a-w '" + prefix.string() + "'").c_str()), 0);
  const std::string shippedIni = Read(prefix / "share/pelmora2/Ini/Game.ini");

  // Options: the ambient light to 75 and "Save settings".
  Drive("options",
        "menu\n"
        "wait 30\n"
        "click 500 560\n"  // Extras
        "wait 30\n"
        "click 500 250\n"  // Options
        "wait 2\n"
        "expect state == StateOptions\n"
        "click 640 265\n"  // the ambient light slider
        "wait 28\n"
        "click 710 660\n"  // Save settings
        "wait 5\n",
        "--size 320x240 --draw-every 10");
  const std::string ini = Read(config / "Game.ini");
  EXPECT_NE(ini, shippedIni) << "the settings were not saved";
  EXPECT_EQ(Read(prefix / "share/pelmora2/Ini/Game.ini"), shippedIni);
  EXPECT_TRUE(fs::is_symlink(data / "Ini"));

  // A game: level 1 to the door (saved at level 2), then ended from the pause; its score
  // enters the table.
  const std::string level1 = Read(std::string(PELMORA_SOURCE_DIR) + "/tests/e2e/levels/tomb01-1.txt");
  ASSERT_FALSE(level1.empty());
  const std::string played = Drive("game",
                                   level1 +
                                       "until StateAction within 3000\n"
                                       "expect level == 2\n"
                                       "wait 150\n"
                                       "tap escape\n"
                                       // The pause reads its keys while it draws.
                                       "hold escape\nwait 25\nrelease escape\n"
                                       "until StateResults within 300\n",
                                   "--size 320x240 --seed 1 --draw-every 20");
  const int score = Field(played, "score");
  EXPECT_EQ(Read(data / "Player 1.sav").size(), 48u);

  // The installed game itself, started from elsewhere, finds all of it and keeps it.
  const int status = RunAsPlayer("'" + (prefix / "bin/pelmora").string() + "'", logs / "pelmora.out", true);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << Read(logs / "pelmora.out");
  const std::string log = Read(data / "G2Log.txt");
  EXPECT_NE(log.find("Application closed."), std::string::npos) << log.substr(0, 2000);
  EXPECT_EQ(Read(config / "Game.ini"), ini);
  EXPECT_NE(Read(data / "Stats.ini").find("Lastgame=Player 1"), std::string::npos) << Read(data / "Stats.ini");
  const std::string b = Read(data / "Pelmora.HSC");
  const auto table = decode_scoretable(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
  ASSERT_TRUE(table);
  bool found = false;
  for (const auto& e : *table) found = found || (e.score == score && e.name == "Player 1");
  EXPECT_TRUE(found) << "score " << score << " not in the table";
  // Nothing was written into the installed tree.
  EXPECT_FALSE(fs::exists(prefix / "share/pelmora2/G2Log.txt"));
  EXPECT_FALSE(fs::exists(prefix / "share/pelmora2/Pelmora.HSC"));
}
