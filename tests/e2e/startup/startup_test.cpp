#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      out.push_back(text.substr(pos));
      break;
    }
    out.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& suffix) {
  for (const auto& l : lines)
    if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0) return true;
  return false;
}

// Starts the real game from a working directory other than its own, waits for the timer
// to run, asks it to stop with SIGTERM and checks that it shuts down in order.
TEST(Startup, RunsFromAnyFolderAndEndsCleanlyOnSigterm) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  const std::string bin = std::string(PELMORA_BIN_DIR) + "/pelmora";
  const std::string log = std::string(PELMORA_BIN_DIR) + "/G2Log.txt";
  ASSERT_TRUE(std::filesystem::exists(bin)) << bin;
  std::filesystem::remove(log);
  // A previous run's error log would let the checks below pass on old lines.
  std::filesystem::remove(std::string(PELMORA_BIN_DIR) + "/Errorlog.txt");
  const std::string cwd = std::string(PELMORA_TEST_OUTPUT) + "/startup_cwd";
  std::filesystem::create_directories(cwd);

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // Up to 20 s for start-up: a sanitizer build on a busy machine is slow.
  bool started = false;
  int status = 0;
  bool exitedEarly = false;
  for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
    if (Contains(Lines(ReadFile(log)), "[===Timer====] - Timer Started.")) {
      started = true;
      break;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exitedEarly = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!started && !exitedEarly) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_FALSE(exitedEarly) << "the game ended by itself, status " << status;
  ASSERT_TRUE(started) << "no \"Timer Started.\" in " << log;

  // Let it run a few frames, then ask it to stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const auto asked = Clock::now();
  bool ended = false;
  // A hang still fails; the time the shutdown takes belongs to the start-up benchmark, and a
  // loaded machine may be slow to schedule it.
  while (Clock::now() - asked < std::chrono::seconds(10)) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "did not end within 10 s of SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  const auto lines = Lines(ReadFile(log));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Did2 v1.1 Log");
  for (const char* entry : {"] Application started.", "[====Core====] - Initialization Started.",
                            "[===Timer====] - Timer Started.", "[===Timer====] - Timer Stoped.",
                            "[====Core====] - Finalization Started.", "[==Graphics==] - Finalization Finished.",
                            "[===Timer====] - Finalization Finished.", "[====Core====] - Finalization Finished."})
    EXPECT_TRUE(Contains(lines, entry)) << entry;
  const std::string& last = lines.back();
  EXPECT_EQ(last.substr(last.size() >= 19 ? last.size() - 19 : 0), "Application closed.");
  EXPECT_EQ(last.rfind("[", 0), 0u) << "the last line is a time-stamped entry";
  EXPECT_FALSE(std::filesystem::exists(cwd + "/G2Log.txt")) << "the log goes beside the game, not the working folder";

  const std::string errorlog = ReadFile(std::string(PELMORA_BIN_DIR) + "/Errorlog.txt");
  EXPECT_EQ(errorlog.rfind("[Pelmora2]", 0), 0u);
  EXPECT_NE(errorlog.find("Program starting...="), std::string::npos);
  // A clean start says nothing else; a close request during loading says only that. The
  // parts still being built (the statistics, the cutscene player) leave their hooks empty,
  // and each one called is named once; this list empties as they land.
  const std::set<std::string> notBuiltYet = {"load_statistics", "save_statistics", "play_cutscene_frame",
                                             "release_cutscene", "render_stop", "present"};
  std::istringstream entries(errorlog);
  for (std::string line; std::getline(entries, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == "[Pelmora2]") continue;
    const std::string hook = "Empty hook called: ";
    if (line.rfind(hook, 0) == 0 && line.back() == '=' &&
        notBuiltYet.count(line.substr(hook.size(), line.size() - hook.size() - 1)))
      continue;
    EXPECT_TRUE(line == "Program starting...=" || line == "Loading stopped: the game is closing=") << line;
  }
}

}  // namespace

// With no display to open (an ssh session, say) the game says so at once rather than
// running unseen on an off-screen fallback.
TEST(Startup, WithoutADisplayEndsAtOnceWithCodeOneAndSaysWhy) {
  const std::string bin = std::string(PELMORA_BIN_DIR) + "/pelmora";
  const std::string log = std::string(PELMORA_BIN_DIR) + "/G2Log.txt";
  const std::string err = std::string(PELMORA_TEST_OUTPUT) + "/startup_nodisplay.stderr";
  std::filesystem::remove(log);
  const auto began = Clock::now();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!freopen(err.c_str(), "w", stderr)) _exit(126);
    execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool ended = false;
  while (Clock::now() - began < std::chrono::seconds(5)) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "still running after 5 s without a display";
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(1));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = ReadFile(err);
  EXPECT_NE(said.find("no display to open a window on"), std::string::npos) << said;
  EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
  EXPECT_NE(ReadFile(log).find("(E) Cannot open the window: no display"), std::string::npos);
}
