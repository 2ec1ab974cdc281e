#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "game/scores/online_form.h"
#include "game/scores/saved_game.h"
#include "platform/http_client.h"

// The online list end to end on loopback: the real game (pelmora-autoplay) in a folder of
// its own, with "ScoreServer" pointing at a pelmora-scoreserver this test starts. Frames
// land in test-output/online/.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSecret = "k3Y9z";

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

double Field(const std::string& json, const std::string& name) {
  const size_t at = json.rfind("\"" + name + "\":");
  return at == std::string::npos ? -9999 : std::atof(json.c_str() + at + name.size() + 3);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A score server in a child process on a port of its own choosing.
class ScoreServer {
public:
  explicit ScoreServer(const std::string& dir) : m_Dir(dir) {
    fs::create_directories(dir);
    fs::remove(dir + "port");
    m_Pid = fork();
    if (m_Pid == 0) {
      setenv("PELMORA_SCORE_SECRET", kSecret, 1);
      const std::string log = dir + "server.log";
      freopen(log.c_str(), "a", stderr);
      const std::string bin = std::string(PELMORA_BIN_DIR) + "/pelmora-scoreserver";
      const std::string db = dir + "scores.db", port = dir + "port";
      execl(bin.c_str(), bin.c_str(), "--port", "0", "--port-file", port.c_str(), "--sqlite", db.c_str(),
            "--rate", "1000", "--burst", "1000", (char*)nullptr);
      _exit(127);
    }
    for (int i = 0; i < 500 && !fs::exists(dir + "port"); ++i) std::this_thread::sleep_for(10ms);
    port = std::atoi(Read(dir + "port").c_str());
  }
  ~ScoreServer() { Stop(); }
  void Stop() {
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGTERM);
    waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
  // Requests the server has logged (one line each).
  size_t Requests() const { return Count(Read(m_Dir + "server.log"), "\"method\":"); }
  std::string Log() const { return Read(m_Dir + "server.log"); }

  int port = 0;

private:
  std::string m_Dir;
  pid_t m_Pid = -1;
};

platform::HttpReply Fetch(platform::HttpRequest req) {
  platform::HttpClient c;
  const uint64_t id = c.Submit(std::move(req));
  for (int i = 0; i < 1000; ++i) {
    for (platform::HttpReply& r : c.TakeFinished())
      if (r.id == id) return r;
    std::this_thread::sleep_for(5ms);
  }
  return {};
}

platform::HttpReply Submit(const ScoreServer& s, const ScoreForm& f, const std::string& secret = kSecret) {
  platform::HttpRequest req;
  req.url = s.Base() + "/highscore/newscore.php";
  req.post = true;
  req.body = score_form_body(f, secret);
  return Fetch(req);
}

std::string List(const ScoreServer& s) {
  platform::HttpRequest req;
  req.url = s.Base() + "/highscore/requestscoresall.php?ModeID=2";
  return Fetch(req).body;
}

class Online : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    bin = PELMORA_BIN_DIR;
    if (!fs::exists(bin + "/pelmora-scoreserver")) GTEST_SKIP() << "pelmora-scoreserver not built";
    out = std::string(PELMORA_TEST_OUTPUT) + "/online/";
    fs::create_directories(out);
    data = out + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::remove_all(data);
    fs::create_directories(data);
    for (const char* d : {"Data", "Level", "SoundFX", "Musix", "viruzav.png"})
      fs::create_symlink(bin + "/" + d, data + d);
    fs::copy(bin + "/Ini", data + "Ini", fs::copy_options::recursive);
  }

  // The game's settings with these online keys.
  void Configure(const std::string& server, const std::string& secret, bool ignore) {
    std::istringstream in(Read(bin + "/Ini/Game.ini"));
    std::string text;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("IgnoreOnline=", 0) == 0 || line.rfind("ScoreServer=", 0) == 0 ||
          line.rfind("ScoreSecret=", 0) == 0)
        continue;
      text += line + "\n";
      if (line.rfind("[Pelmora2]", 0) == 0)
        text += "IgnoreOnline=" + std::string(ignore ? "1" : "0") + "\nScoreServer=" + server +
                "\nScoreSecret=" + secret + "\n";
    }
    std::ofstream(data + "Ini/Game.ini") << text;
  }

  std::string Run(const std::string& name, const std::string& script, const std::string& options,
                  int* wallMs = nullptr) {
    const std::string path = data + name + ".txt", log = data + name + ".out";
    std::ofstream(path) << script;
    const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 '" + bin +
                            "/pelmora-autoplay' --data '" + data + "' " + options + " '" + path + "' > '" + log +
                            "' 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    if (wallMs)
      *wallMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                        .count());
    const std::string text = Read(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ":\n" << text;
    const size_t at = text.rfind("{\"state\"");
    return at == std::string::npos ? std::string() : text.substr(at);
  }

  std::string bin, out, data;
};

constexpr const char* kToGameMenu =
    "menu\n"
    "wait 30\n"
    "click 500 250\n"
    "wait 30\n"
    "expect state == StateGameMenu\n";
constexpr const char* kEscape = "hold escape\nwait 25\nrelease escape\n";

// Three games on the server; the player's saved game of 2500 points is ended from the
// pause: it is sent, stored at the third place, and the results and the online screen
// show that place. The list file beside the game holds it.
TEST_F(Online, AFinishedGameIsStoredAndItsPlaceShown) {
  ScoreServer server(data + "server/");
  ASSERT_GT(server.port, 0);
  for (auto [name, score] : {std::pair{"Ammon", 9000}, {"Bastet", 5000}, {"Chons", 100}})
    ASSERT_TRUE(Submit(server, make_score_form(name, "First!", "Pathfinder", 1, 7, 2, score)).ok);
  Configure(server.Base(), kSecret, false);

  SavedGame g;
  g.score = 48611 + 2500;
  g.hearts = 1;
  g.level = 2;
  g.maxhearts = 1;
  g.maxammo = 8;
  g.maxrockets = 2;
  g.rank = 1;
  const auto bytes = encode_savedgame(g);
  std::ofstream(data + "INDY.sav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 48);

  const std::string run = Run("finished",
                              std::string(kToGameMenu) +
                                  "online\n"
                                  "expect onlinerows == 3\n"
                                  "expect onlineplace == 0\n"
                                  "click 500 490\n"  // LoadGame
                                  "wait 30\n"
                                  "click 25 112\n"
                                  "wait 2\n"
                                  "click 450 660\n"
                                  "until StateAction within 600\n"
                                  "expect score == 2500\n"
                                  "wait 150\n"
                                  "tap escape\n"
                                  "expect state == StatePauseQuit\n"
                                  "tap escape\n"
                                  "until StateResults within 300\n"
                                  "online\n"
                                  "expect onlineplace == 3\n"
                                  "expect onlinerows == 4\n"
                                  "wait 40\n"
                                  "shot " + out + "results_online_place.png\n" + kEscape +
                                  "until StateMainMenu within 300\n"
                                  "wait 40\n"
                                  "click 500 470\n"  // Highscores
                                  "wait 40\n"
                                  "expect state == StateHighscores\n"
                                  "shot " + out + "local_with_online_button.png\n"
                                  "click 210 660\n"  // ONLINE HIGH
                                  "online\n"
                                  "wait 40\n"
                                  "expect state == StateOnlineHighscores\n"
                                  "expect onlineplace == 3\n"
                                  "shot " + out + "online_page1.png\n"
                                  "click 160 660\n"  // Prev: from the first page to the last
                                  "wait 20\n"
                                  "shot " + out + "online_page10.png\n"
                                  "click 430 660\n"  // Next: back to the first
                                  "wait 20\n"
                                  "click 700 660\n"  // MainMenu
                                  "wait 20\n"
                                  "expect state == StateMainMenu\n",
                              // Every frame drawn (the pause screen reads its keys while
                              // drawing), so a small one.
                              "--size 640x480");
  EXPECT_EQ(Field(run, "onlineplace"), 3) << run;
  const std::string list = List(server);
  EXPECT_NE(list.find("Bastet_COL_First!_COL_Pathfinder_COL_5000_COL_2_COL_7_COL_1_COL_"), std::string::npos);
  const size_t indy = list.find("INDY_COL_");
  ASSERT_NE(indy, std::string::npos) << list;
  EXPECT_LT(list.find("Bastet"), indy);
  EXPECT_LT(indy, list.find("Chons"));
  EXPECT_EQ(Count(list, "_ROW_"), 4u) << "the start-up test entry is answered, never listed";
  EXPECT_NE(Read(data + "Highscoreliste.html").find("INDY_COL_"), std::string::npos);
  EXPECT_EQ(server.Log().find(kSecret), std::string::npos);
  EXPECT_EQ(Read(data + "Errorlog.txt").find(kSecret), std::string::npos);
}

// A game holding the wrong secret is refused, and nothing of it is stored; the game
// logs the failure and plays on.
TEST_F(Online, AWrongHashIsRefusedAndStoredNowhere) {
  ScoreServer server(data + "server/");
  ASSERT_GT(server.port, 0);
  ASSERT_TRUE(Submit(server, make_score_form("Ammon", "", "Pathfinder", 1, 7, 2, 9000)).ok);
  const platform::HttpReply wrong = Submit(server, make_score_form("Mallory", "", "x", 1, 7, 2, 99999), "wrong");
  EXPECT_EQ(wrong.status, 403);
  Configure(server.Base(), "wrong", false);
  const std::string run = Run("wronghash", "level 1 2\nonline\nwait 50\nexpect state == StateAction\n",
                              "--size 320x240 --draw-every 10");
  EXPECT_GE(Field(run, "onlinerequests"), 2) << run;
  EXPECT_EQ(Count(List(server), "_ROW_"), 1u);
  EXPECT_EQ(List(server).find("Mallory"), std::string::npos);
  EXPECT_NE(server.Log().find("\"bad_hash\""), std::string::npos);
  EXPECT_NE(Read(data + "Errorlog.txt").find("Error setting online hiscores"), std::string::npos);
}

// A server that takes the connection and never answers, and one that is gone: the game
// starts, reaches a level and plays, no tick near the time-out; the list from before
// stays on disk.
TEST_F(Online, ADeadOrSilentServerHoldsNothingUp) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 16), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const int silentPort = ntohs(addr.sin_port);
  // Accepts and reads, answers after 30 s at the earliest (never, within this test).
  std::atomic<bool> stop{false};
  std::thread silent([&] {
    std::vector<int> held;
    while (!stop) {
      timeval tv{0, 100000};
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(listener, &fds);
      if (select(listener + 1, &fds, nullptr, nullptr, &tv) > 0) held.push_back(accept(listener, nullptr, nullptr));
    }
    for (int fd : held) close(fd);
  });
  const std::string before = "Ammon_COL_x_COL_y_COL_4000_COL_1_COL_2_COL_1_COL_v_COL_0_COL_20270101_COL__ROW_\n";
  std::ofstream(data + "Highscoreliste.html") << before;

  const char* script =
      "menu\n"
      "expect onlinerows == 1\n"  // the list on disk, at once
      "wait 30\n"
      "click 500 250\n"
      "wait 30\n"
      "expect state == StateGameMenu\n"
      "level 1 2\n"
      "hold right\nwait 200\nrelease right\n"
      "expect state == StateAction\n"
      // A tick that waited for the silent server would last its whole 10 s time-out; the
      // longest honest tick is the level's loading, seconds on a loaded sanitizer build.
      "expect maxtickms < 9000\n";
  int silentMs = 0, deadMs = 0;
  Configure("http://127.0.0.1:" + std::to_string(silentPort), kSecret, false);
  const std::string s1 = Run("silent", script, "--size 320x240 --draw-every 10", &silentMs);
  stop = true;
  silent.join();
  close(listener);
  EXPECT_GE(Field(s1, "onlinepending"), 1) << "still waiting for the silent server: " << s1;
  EXPECT_LT(silentMs, 30000);

  Configure("http://127.0.0.1:" + std::to_string(silentPort), kSecret, false);  // nobody listens now
  const std::string s2 = Run("dead", script, "--size 320x240 --draw-every 10", &deadMs);
  EXPECT_EQ(Read(data + "Highscoreliste.html"), before) << "a failed download keeps the list";
  EXPECT_NE(Read(data + "Errorlog.txt").find("Error downloading Hi-Score"), std::string::npos);
  auto longest = [&](const char* name) {
    const std::string log = Read(data + name + ".out");
    const size_t at = log.rfind("longest tick ");
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + 13);
  };
  EXPECT_GE(longest("silent"), 0);
  // Start-up runs before the first tick: waiting there would show as the silent run taking
  // far longer than the dead one, whose refusals come at once.
  EXPECT_LT(silentMs, deadMs + 8000);
  std::printf("silent server: run %d ms, longest tick %d ms; dead server: run %d ms, longest tick %d ms\n",
              silentMs, longest("silent"), deadMs, longest("dead"));
}

// "IgnoreOnline" on, or no "ScoreServer": the server sees no request at all, through
// start-up, the high-score screen and its dimmed "ONLINE HIGH", and a level.
TEST_F(Online, OfflineSendsNothing) {
  ScoreServer server(data + "server/");
  ASSERT_GT(server.port, 0);
  const char* script =
      "menu\n"
      "wait 30\n"
      "click 500 470\n"
      "wait 40\n"
      "expect state == StateHighscores\n"
      "click 210 660\n"
      "wait 10\n"
      "expect state == StateHighscores\n";
  std::string s = std::string(script) + kEscape + "wait 20\nlevel 1 2\nwait 50\n";
  Configure(server.Base(), kSecret, true);
  const std::string a = Run("ignore", s, "--size 320x240 --draw-every 10");
  EXPECT_EQ(Field(a, "onlinerequests"), 0) << a;
  Configure("", kSecret, false);
  const std::string b = Run("noserver", s, "--size 320x240 --draw-every 10");
  EXPECT_EQ(Field(b, "onlinerequests"), 0) << b;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(server.Requests(), 0u) << server.Log();
}

}  // namespace
