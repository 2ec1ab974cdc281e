#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "game/core/billboards.h"
#include "game/core/game.h"
#include "game/creatures/mesh_player.h"
#include "game/flow/change_scene.h"
#include "game/flow/game_session.h"
#include "game/flow/input_record.h"
#include "game/flow/my_app.h"
#include "game/level/kr_sprite.h"
#include "game/level/level_loading.h"
#include "platform/clock.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/key_codes.h"

// What the round draws in front of what: the hero in a doorway in front of its door, a
// glow behind a wall hidden by the wall. Each case draws the same moment twice, with and
// without the thing in question, and counts the pixels that differ. Frames go to
// test-output/render/door_glow/.
namespace {

namespace fs = std::filesystem;
constexpr int kW = 640, kH = 480;

class DoorAndGlow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    bin = PELMORA_BIN_DIR;
    out = fs::path(PELMORA_TEST_OUTPUT) / "render" / "door_glow";
    fs::create_directories(out);
    {
      // A floor: the start at (2, 5), a wall in front of (5, 5), the exit door at (7, 5).
      Game g(bin + "/");
      LevelState& lv = g.level;
      for (int x = 0; x <= 10; ++x) {
        lv.levelmitte.set(x, 4, 200);
        for (int y = 4; y <= 7; ++y) lv.levelhinten.set(x, y, 200);
      }
      lv.levelmitte.set(0, 5, 200);
      lv.levelmitte.set(9, 5, 200);
      lv.levelmitte.set(2, 5, 255);
      lv.levelvorne.set(5, 5, 200);
      lv.levelvorne.set(7, 5, 221);
      ASSERT_TRUE(save_level(g, "userlevel\\e2e_doorglow").loaded);
    }
    SessionOptions so;
    so.baseDir = bin + "/";
    so.clock = &engineClock;
    so.gameClock = &gameClock;
    so.vsync = false;
    so.width = kW;
    so.height = kH;
    so.noCutscenes = true;
    so.seed = 5;
    so.scripted = true;
    session = std::make_unique<GameSession>(so);
    std::string why;
    ASSERT_TRUE(session->Start(&why)) << why;
    TMyApp& app = session->app();
    if (app.Tmr()) app.Tmr()->SetMode(tmManual);
    app.OnStep = [&] { gameClock.Advance(20000); };
    Game& g = session->game();
    for (int i = 0; i < 3000 && g.flow.nstate != StateMainMenu; ++i) Tick();
    ASSERT_EQ(g.flow.nstate, StateMainMenu);
    g.hooks.before_present = [&] {
      TG2Graphics* gfx = session->app().Gfx();
      frame.width = kW;
      frame.height = kH;
      if (!gfx || !gfx->Device() || !gfx->Device()->ReadPixels({0, 0, kW, kH}, frame.pixels)) frame.pixels.clear();
      for (size_t i = 3; i < frame.pixels.size(); i += 4) frame.pixels[i] = 255;
    };
  }

  void TearDown() override {
    if (!session) return;
    session->game().hooks.before_present = nullptr;
    session->Close();
  }

  void Tick() {
    session->window().Pump();
    engineClock.Advance(20000);
    session->app().Tick();
  }
  void Key(int dik, bool down) {
    platform::WindowEvent e;
    e.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
    e.scancode = platform::DikToSdlScancode(uint8_t(dik));
    inject_event(e);
  }

  // The current moment drawn once more, with `change` made for the drawing only.
  // The fade in or out is left out: it darkens the hero and what covers him alike.
  platform::ImageRGBA Draw(const std::function<void()>& change = {}, const std::function<void()>& undo = {}) {
    FlowVars& f = session->game().flow;
    const float fade = f.nfade;
    const bool in = f.bolfadein;
    f.nfade = 1, f.bolfadein = true;
    // And the camera stands at his height at once rather than gliding down to him.
    ActionState& a = session->game().action;
    const float camy = a.ncamy;
    if (MeshPlayer* p = mesh_player(session->game())) a.ncamy = float(p->yreihe) + 1.0f;
    if (change) change();
    session->app().OnRender();
    if (undo) undo();
    f.nfade = fade, f.bolfadein = in;
    a.ncamy = camy;
    return frame;
  }
  static int Differing(const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
      if (d > 3) ++n;
    }
    return n;
  }
  void Save(const std::string& name, const platform::ImageRGBA& img) {
    platform::WritePNGFile((out / (name + ".png")).string(), img);
  }

  // The hero's pixels as the frame shows them, and as it would with every door of the
  // level open (its leaf sunk, its bars up): the first should be the second.
  void HeroInFrontOfDoors(const std::string& name) {
    Game& g = session->game();
    MeshPlayer* p = mesh_player(g);
    ASSERT_NE(p, nullptr);
    auto hide = [&] { g.round.boltransport = true; };  // his Render draws nothing then
    auto show = [&] { g.round.boltransport = false; };
    std::vector<std::pair<KRSprite*, float>> doors;
    for (TG2GroupItem* item : entities_of(*g.engine, ArtTor)) {
      auto* d = static_cast<KRSprite*>(item);
      doors.push_back({d, d->nanimpos});
    }
    ASSERT_FALSE(doors.empty());
    auto open = [&] {
      for (auto& [d, pos] : doors) d->nanimpos = 1;
    };
    auto back = [&] {
      for (auto& [d, pos] : doors) d->nanimpos = pos;
    };
    const auto shown = Draw(), hidden = Draw(hide, show);
    const auto openShown = Draw(open, back);
    const auto openHidden = Draw([&] { open(), hide(); }, [&] { back(), show(); });
    Save(name, shown);
    Save(name + "_doors_open", openShown);
    const int seen = Differing(shown, hidden), full = Differing(openShown, openHidden);
    std::string where = "hero at " + std::to_string(p->x) + " " + std::to_string(p->y) + " " + std::to_string(p->z);
    for (auto& [d, pos] : doors)
      if (std::fabs(d->x - p->x) < 2 && std::fabs(d->y - p->y) < 2)
        where += "; door at " + std::to_string(d->x) + " " + std::to_string(d->y) + " open " + std::to_string(pos);
    SCOPED_TRACE(name + ": " + where);
    ASSERT_GT(full, 150) << "the hero is not in view";
    EXPECT_GE(double(seen), 0.95 * full) << "of his " << full << " pixels the door covers " << full - seen;
  }

  std::string bin;
  fs::path out;
  platform::ManualClock engineClock{1000000}, gameClock{1000000};
  std::unique_ptr<GameSession> session;
  platform::ImageRGBA frame;
};

TEST_F(DoorAndGlow, TheHeroShowsInFrontOfTheDoorHeComesInByAndTheOneHeLeavesBy) {
  Game& g = session->game();
  // A tomb's entrance: he walks in out of the passage as the door opens.
  enter_level(g, 1, 1);
  for (int i = 0; i < 600 && g.flow.nstate != StateAction; ++i) Tick();
  ASSERT_EQ(g.flow.nstate, StateAction);
  for (int i = 0; i < 12; ++i) Tick();
  ASSERT_GT(mesh_player(g)->z, 0.85f) << "he is out of the passage already";
  HeroInFrontOfDoors("entrance");

  // The exit: he steps back into its passage.
  enter_userlevel(g, "e2e_doorglow");
  for (int i = 0; i < 600 && g.flow.nstate != StateAction; ++i) Tick();
  ASSERT_EQ(g.flow.nstate, StateAction);
  for (int i = 0; i < 80; ++i) Tick();
  Key(205, true);
  for (int i = 0; i < 600 && std::lround(mesh_player(g)->x) != 7; ++i) Tick();
  Key(205, false);
  for (int i = 0; i < 30; ++i) Tick();
  Key(208, true);
  for (int i = 0; i < 200 && mesh_player(g)->z < 0.4f; ++i) Tick();
  Key(208, false);
  ASSERT_GE(mesh_player(g)->z, 0.4f) << "he did not step into the exit";
  HeroInFrontOfDoors("exit");
}

TEST_F(DoorAndGlow, AGlowBehindAWallIsHiddenByIt) {
  Game& g = session->game();
  enter_userlevel(g, "e2e_doorglow");
  for (int i = 0; i < 600 && g.flow.nstate != StateAction; ++i) Tick();
  ASSERT_EQ(g.flow.nstate, StateAction);
  for (int i = 0; i < 100; ++i) Tick();
  // One glow in the open passage, one on the play layer behind the wall in front of (5, 5).
  auto glowAt = [&](float x) {
    const auto level = g.hooks.render_level;
    g.hooks.render_level = [&, level, x](float vx, float vy) {
      level(vx, vy);
      add_billboard(g, x, 5.5f, 0.0f, 0.5f, 0.5f, TG2Color(255, 255, 255, 255), nullptr);
    };
    const auto f = Draw();
    g.hooks.render_level = level;
    return f;
  };
  const auto none = Draw(), open = glowAt(3.0f), walled = glowAt(5.0f);
  Save("glow_open", open);
  Save("glow_walled", walled);
  const int seenOpen = Differing(open, none), seenWalled = Differing(walled, none);
  ASSERT_GT(seenOpen, 100) << "the glow in the open does not show";
  EXPECT_LT(seenWalled, seenOpen / 20) << "the wall lets " << seenWalled << " pixels of the glow through";
}

}  // namespace
