#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/event_injection.h"
#include "platform/window.h"

namespace {

struct Recorder : platform::IWindowListener {
  std::vector<platform::WindowEvent> events;
  void OnWindowEvent(const platform::WindowEvent& e) override { events.push_back(e); }
};

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    window = platform::CreateSdlWindow(platform::WindowDesc{}, &error);
    ASSERT_NE(window, nullptr) << error;
  }
  std::unique_ptr<platform::IWindow> window;
};

TEST_F(WindowTest, OpensTheGameWindowWithItsContext) {
  EXPECT_EQ(window->ClientWidth(), 1024);
  EXPECT_EQ(window->ClientHeight(), 768);
  EXPECT_TRUE(window->ContextValid());
  EXPECT_FALSE(window->Minimized());
  const platform::GLInfo gl = window->GetGLInfo();
  EXPECT_FALSE(gl.renderer.empty());
  EXPECT_NE(gl.version.find("Core Profile"), std::string::npos) << gl.version;
  EXPECT_EQ(gl.alphaBits, 0) << "the default framebuffer has no alpha";
  EXPECT_GE(gl.depthBits, 24);
  EXPECT_EQ(gl.stencilBits, 8);
}

// The game hides the desktop's pointer over its window and draws its own; a window
// opened after it (a tool, a test) shows the pointer again.
TEST_F(WindowTest, TheDesktopPointerHidesOnlyWhenAsked) {
  EXPECT_TRUE(window->CursorShown());
  window.reset();
  platform::WindowDesc game;
  game.showCursor = false;
  std::string error;
  window = platform::CreateSdlWindow(game, &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_FALSE(window->CursorShown());
  window.reset();
  window = platform::CreateSdlWindow(platform::WindowDesc{}, &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_TRUE(window->CursorShown());
}

// The X keyboard focus as the display sees it, through the X library SDL already loaded
// (0 is None: no window gets keys).
unsigned long DisplayFocus() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return ~0ul;
  using Open = void* (*)(const char*);
  using GetFocus = int (*)(void*, unsigned long*, int*);
  using Close = int (*)(void*);
  auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
  auto get = reinterpret_cast<GetFocus>(dlsym(x11, "XGetInputFocus"));
  auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
  void* dpy = open ? open(nullptr) : nullptr;
  if (!dpy || !get || !close) return ~0ul;
  unsigned long focus = ~0ul;
  int revert = 0;
  get(dpy, &focus, &revert);
  close(dpy);
  return focus;
}

// A window that took the keyboard focus gives it back when it closes, so the next
// program on the display (a game started after the autoplay driver) gets keys.
TEST_F(WindowTest, ClosingTheWindowLeavesTheFocusToTheDesktop) {
  platform::WindowDesc scripted;
  scripted.scripted = true;
  for (platform::WindowDesc desc : {platform::WindowDesc{}, scripted}) {
    window.reset();
    std::string error;
    window = platform::CreateSdlWindow(desc, &error);
    ASSERT_NE(window, nullptr) << error;
    window->Pump();
    // Full screen on a display without a window manager: SDL focuses the window itself.
    platform::SetCurrentWindowFullScreen(true, 1024, 768);
    window->Pump();
    window.reset();
    EXPECT_NE(DisplayFocus(), 0ul) << "the focus is left at None";
  }
}

TEST_F(WindowTest, PumpDeliversQueuedKeysAndKeepsTheirState) {
  Recorder rec;
  window->AddListener(&rec);
  ASSERT_TRUE(platform::PushKeyEvent(41 /* Escape */, 27, true));
  window->Pump();
  EXPECT_TRUE(window->KeyHeld(41)) << "pushed events do not reach SDL's own key state; ours must follow them";
  ASSERT_TRUE(platform::PushKeyEvent(41, 27, false));
  window->Pump();
  EXPECT_FALSE(window->KeyHeld(41));
  std::vector<platform::EventType> keys;
  for (const auto& e : rec.events)
    if (e.scancode == 41) keys.push_back(e.type);
  EXPECT_EQ(keys, (std::vector<platform::EventType>{platform::EventType::KeyDown, platform::EventType::KeyUp}));

  EXPECT_FALSE(window->QuitRequested());
  ASSERT_TRUE(platform::PushQuitEvent());
  window->Pump();
  EXPECT_TRUE(window->QuitRequested()) << "the close button ends the loop";
  window->RemoveListener(&rec);
}

// A scripted window (the autoplay driver, replays) shares the display with other windows:
// a focus change or a key from the desktop must not let go of, or press, its keys.
TEST_F(WindowTest, AScriptedWindowTakesOnlyInjectedInput) {
  window.reset();
  platform::WindowDesc desc;
  desc.scripted = true;
  std::string error;
  window = platform::CreateSdlWindow(desc, &error);
  ASSERT_NE(window, nullptr) << error;
  window->Pump();  // whatever mapping the window brought
  Recorder rec;
  window->AddListener(&rec);
  ASSERT_TRUE(platform::PushKeyEvent(79 /* Right */, 0x4000004F, true));
  ASSERT_TRUE(platform::PushFocusLost(/*fromDesktop=*/true));
  ASSERT_TRUE(platform::PushKeyEvent(44 /* Space */, ' ', true, /*fromDesktop=*/true));
  window->Pump();
  EXPECT_TRUE(window->KeyHeld(79)) << "a desktop focus change let go of an injected key";
  EXPECT_FALSE(window->KeyHeld(44)) << "a desktop key reached a scripted window";
  ASSERT_EQ(rec.events.size(), 1u);
  EXPECT_EQ(rec.events[0].type, platform::EventType::KeyDown);
  ASSERT_TRUE(platform::PushFocusLost());
  window->Pump();
  EXPECT_FALSE(window->KeyHeld(79)) << "an injected focus loss is the script's own";
  window->RemoveListener(&rec);
}

TEST_F(WindowTest, PacingHoldsTheLoopNearSixtyPassesPerSecond) {
  // Without a swap there is no vsync to wait on: the pace alone limits the loop.
  window->PaceFrame();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) window->PaceFrame();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(s, 0.4) << "30 passes should take about half a second";
}

}  // namespace
