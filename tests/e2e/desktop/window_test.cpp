#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/game_folder.h"
#include <thread>
#include <vector>

#include "platform/image_io.h"
#include "platform/window.h"
#include "support/test_window.h"

// The window on a desktop: Alt+Enter to desktop full screen and back, and the menus taking
// clicks where their buttons are drawn at other window sizes.
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Keys : platform::IWindowListener {
  std::vector<int> down;
  void OnWindowEvent(const platform::WindowEvent& e) override {
    if (e.type == platform::EventType::KeyDown) down.push_back(e.scancode);
  }
};

constexpr int kHidReturn = 40, kHidLAlt = 226;

// Pumps until `done` or a second has passed (the window manager takes its time).
template <class F>
bool PumpUntil(platform::IWindow& w, F done) {
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
       std::chrono::steady_clock::now() < until;) {
    w.Pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TEST(DesktopWindow, AltEnterTogglesDesktopFullScreenAndBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
  std::string error;
  auto window = OpenTestWindow(800, 600, &error, nullptr, /*scripted=*/true);
  ASSERT_NE(window, nullptr) << error;
  Keys keys;
  window->AddListener(&keys);
  auto altEnter = [] {
    ASSERT_TRUE(platform::PushKeyEvent(kHidLAlt, 0x400000E2, true));
    ASSERT_TRUE(platform::PushKeyEvent(kHidReturn, '\r', true));
    ASSERT_TRUE(platform::PushKeyEvent(kHidReturn, '\r', false));
    ASSERT_TRUE(platform::PushKeyEvent(kHidLAlt, 0x400000E2, false));
  };
  EXPECT_FALSE(window->FullScreenDesktop());
  altEnter();
  EXPECT_TRUE(PumpUntil(*window, [&] { return window->FullScreenDesktop(); }));
  // The whole desktop (the test display's screen), and the game never saw the Enter.
  EXPECT_TRUE(PumpUntil(*window, [&] { return window->ClientWidth() != 800; }))
      << window->ClientWidth() << " x " << window->ClientHeight() << ", window " << window->WindowWidth();
  EXPECT_EQ(keys.down, (std::vector<int>{kHidLAlt}));
  altEnter();
  EXPECT_TRUE(PumpUntil(*window, [&] { return !window->FullScreenDesktop(); }));
  EXPECT_TRUE(PumpUntil(*window, [&] { return window->ClientWidth() == 800 && window->ClientHeight() == 600; }))
      << window->ClientWidth() << " x " << window->ClientHeight();
  // Enter alone is the game's.
  ASSERT_TRUE(platform::PushKeyEvent(kHidReturn, '\r', true));
  window->Pump();
  EXPECT_EQ(keys.down.back(), kHidReturn);
  EXPECT_FALSE(window->FullScreenDesktop());
  window->RemoveListener(&keys);
}

// The main menu's Extras button, clicked where the scaled layout draws it, on a screen of
// its own: a 1920 x 1080 window and an 800 x 600 one. (A window switched to full screen is
// not tried here: with no window manager on the test display the X window keeps its size.)
TEST(DesktopWindow, MenuButtonsTakeClicksAtTheirScaledPlaces) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run missing";
  const std::string bin = PELMORA_BIN_DIR, out = std::string(PELMORA_TEST_OUTPUT) + "/desktop/";
  fs::create_directories(out);
  struct Case {
    const char* name;
    const char* size;
    bool altEnter;
    int shotW, shotH;
  };
  for (const Case& c : {Case{"1920x1080", "1920x1080", false, 1920, 1080}, Case{"800x600", "800x600", false, 800, 600}}) {
    SCOPED_TRACE(c.name);
    const std::string shot = out + "menu_" + c.name + ".png", script = out + "menu_" + c.name + ".txt";
    std::ofstream(script) << "menu\n"
                          << (c.altEnter ? "hold 56\ntap return\nrelease 56\nwait 10\n" : "")
                          << "wait 40\n"
                             "shot " << shot << "\n"
                             "click 500 560\n"  // Extras
                             "wait 30\n"
                             "expect state == StateExtras\n";
    const std::string log = out + "menu_" + c.name + ".out";
    const std::string game = e2e::OwnGameFolder(out + "menu_" + c.name + "-game");
    const std::string cmd = "cd '" + out + "' && ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1920x1080x24' '" +
                            bin + "/pelmora-autoplay' --data '" + game + "' --size " + c.size + " --draw-every 5 '" + script + "' > '" + log +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(log);
    const std::string png = Read(shot);
    platform::ImageRGBA img;
    ASSERT_TRUE(platform::DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), img)) << shot;
    EXPECT_EQ(img.width, c.shotW);
    EXPECT_EQ(img.height, c.shotH);
  }
}
