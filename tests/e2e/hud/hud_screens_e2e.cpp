#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_timer.h"
#include "game/core/game.h"
#include "game/creatures/mesh_player.h"
#include "game/flow/change_scene.h"
#include "game/flow/game_session.h"
#include "game/flow/loading_screen.h"
#include "game/flow/map_screen.h"
#include "game/flow/menu_input.h"
#include "game/render/hud_layout.h"
#include "game/render/level_map.h"
#include "engine/g2_texture_2d_rt.h"
#include "game/flow/my_app.h"
#include "game/level/level_loading.h"
#include "platform/clock.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"

// The HUD, the level-up shop and the map view on the running game: a small user level with
// a shrine, played through the game session the program runs, at 1024 x 768 and at
// 1920 x 1080. Frames go to test-output/hud/.
namespace {

namespace fs = std::filesystem;

struct Size {
  int w, h;
};

class HudScreens : public ::testing::TestWithParam<Size> {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    out = fs::path(PELMORA_TEST_OUTPUT) / "hud";
    fs::create_directories(out);
    bin = PELMORA_BIN_DIR;
    WriteLevel();
  }

  // A floor from x 0 to 14 at row 4, walls at both ends, the start at (3, 5), the shrine
  // at (6, 5), a rope, a monster start and the exit at (12, 5).
  void WriteLevel() {
    Game g(bin + "/");
    LevelState& lv = g.level;
    for (int x = 0; x <= 14; ++x) lv.levelmitte.set(x, 4, 200);
    for (int y = 5; y <= 9; ++y) {
      lv.levelmitte.set(0, y, 200);
      lv.levelmitte.set(14, y, 200);
    }
    for (int x = 0; x <= 14; ++x) lv.levelmitte.set(x, 10, 200);
    for (int x = 6; x <= 9; ++x) lv.levelmitte.set(x, 7, 201);
    lv.levelmitte.set(10, 7, 1);
    lv.levelmitte.set(10, 6, 2);
    lv.levelmitte.set(10, 5, 3);
    lv.levelmitte.set(3, 5, 255);
    lv.levelmitte.set(6, 5, 229);
    lv.levelvorne.set(12, 5, 221);
    for (int x = 0; x <= 14; ++x)
      for (int y = 4; y <= 10; ++y) lv.levelhinten.set(x, y, 200);
    lv.levelhinten.set(4, 7, 212);
    lv.levelhinten.set(11, 7, 212);
    ASSERT_TRUE(save_level(g, "userlevel\\e2e_hud").loaded);
  }

  void Tick() {
    session->window().Pump();
    engineClock.Advance(20000);
    session->app().Tick();
  }
  // Drawing is nearly all of a tick's cost at 1920 x 1080 on the software renderer, and
  // only the shots are looked at: in between, a frame every tenth tick and on the last
  // (screens such as the map end while drawing), its frame clock covering the steps since.
  void Ticks(int n) {
    int left = n;
    session->app().FrameDue = [&left] { return --left % 10 == 0; };
    const double cap = session->game().clock.nmaxframetime;
    session->game().clock.nmaxframetime = std::max(cap, 10.0 * Game::step().dt);
    for (int i = 0; i < n; ++i) Tick();
    session->app().FrameDue = nullptr;
    session->game().clock.nmaxframetime = cap;
  }
  // The next frame drawn, written to test-output/hud/<name>_<w>x<h>.png.
  platform::ImageRGBA Shot(const std::string& name) {
    platform::ImageRGBA img;
    Game& g = session->game();
    g.hooks.before_present = [&] {
      TG2Graphics* gfx = session->app().Gfx();
      img.width = gfx->Width();
      img.height = gfx->Height();
      gfx->Device()->ReadPixels({0, 0, img.width, img.height}, img.pixels);
    };
    Tick();
    g.hooks.before_present = nullptr;
    const Size s = GetParam();
    platform::WritePNGFile((out / (name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png")).string(),
                           img);
    return img;
  }

  std::string bin;
  fs::path out;
  platform::ManualClock engineClock{1000000}, gameClock{1000000};
  std::unique_ptr<GameSession> session;
};

// Pixels near a colour inside a rectangle given in the 1024 x 768 layout.
int CountNear(const platform::ImageRGBA& img, Size s, float x0, float y0, float x1, float y1, int r, int g, int b,
              int tol = 60) {
  int n = 0;
  const int ax = int(x0 * float(s.w) / 1024), bx = int(x1 * float(s.w) / 1024);
  const int ay = int(y0 * float(s.h) / 768), by = int(y1 * float(s.h) / 768);
  for (int y = std::max(0, ay); y < std::min(img.height, by); ++y)
    for (int x = std::max(0, ax); x < std::min(img.width, bx); ++x) {
      const uint8_t* p = img.at(x, y);
      if (std::abs(p[0] - r) < tol && std::abs(p[1] - g) < tol && std::abs(p[2] - b) < tol) ++n;
    }
  return n;
}

struct Diff {
  int changed = 0;
};
// Pixels that differ clearly between two frames inside a rectangle of the 1024 x 768 layout.
Diff Differ(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Size s, float x0, float y0, float x1,
            float y1) {
  Diff d;
  const int ax = int(x0 * float(s.w) / 1024), bx = int(x1 * float(s.w) / 1024);
  const int ay = int(y0 * float(s.h) / 768), by = int(y1 * float(s.h) / 768);
  for (int y = std::max(0, ay); y < std::min(a.height, by); ++y)
    for (int x = std::max(0, ax); x < std::min(a.width, bx); ++x) {
      int sum = 0;
      for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
      if (sum > 60) ++d.changed;
    }
  return d;
}

TEST_P(HudScreens, TheHudTheShopAndTheMapAreOnScreen) {
  const Size s = GetParam();
  SessionOptions so;
  so.baseDir = bin + "/";
  so.clock = &engineClock;
  so.gameClock = &gameClock;
  so.vsync = false;
  so.width = s.w;
  so.height = s.h;
  so.noCutscenes = true;
  so.seed = 5;
  session = std::make_unique<GameSession>(so);
  std::string why;
  ASSERT_TRUE(session->Start(&why)) << why;
  TMyApp& app = session->app();
  if (app.Tmr()) app.Tmr()->SetMode(tmManual);
  app.OnStep = [this] { gameClock.Advance(20000); };
  Game& g = session->game();
  for (int i = 0; i < 3000 && (g.flow.nstate == StateCutscene || g.flow.nstate == StateLoading ||
                               g.flow.nstate == StateSwitching);
       ++i)
    Tick();
  enter_userlevel(g, "e2e_hud");
  Ticks(60);  // past the round's fade-in
  ASSERT_EQ(g.flow.nstate, StateAction);
  MeshPlayer* player = mesh_player(g);
  ASSERT_NE(player, nullptr);

  // The HUD: 3 of 5 hearts, 4 of 8 bullets, 1 of 2 rockets, the key and the rune.
  PlayerProgress& p = g.progress;
  p.nmaxhearts = 5, p.nhearts = 3, p.nmaxammo = 8, p.nammo = 4, p.nmaxrockets = 2, p.nrockets = 1;
  p.bolkey = p.bolrune = true;
  p.nscore.set_shown(5100);
  const platform::ImageRGBA hud = Shot("hud_action");
  // Something bright where the hearts stand, and the score line at the right.
  EXPECT_GT(CountNear(hud, s, 78, 16, 78 + 18 * 5 + 40, 56, 200, 40, 40, 90) +
                CountNear(hud, s, 78, 16, 78 + 18 * 5 + 40, 56, 255, 255, 255, 90),
            20);
  EXPECT_GT(CountNear(hud, s, 760, 18, 1000, 60, 255, 255, 255, 80), 10);

  // The shop: the hero stands on the shrine; one rank to spend.
  p.nrank = 1;
  call_hook(g, g.hooks.start_levelup);
  g.flow.nnextstate = StateAction;
  g.flow.nstate = StateLevelUp;
  reset_scenetime(g);
  Ticks(60);  // the buttons home (0.7 s) and past the first second, when Escape may leave
  const platform::ImageRGBA shop = Shot("levelup_shop");
  EXPECT_EQ(g.flow.nstate, StateLevelUp);
  ASSERT_EQ(g.buttons.nbuttons.size(), 5u);
  for (const TButtonRec& b : g.buttons.nbuttons) EXPECT_TRUE(b.enabled);
  // The buttons have flown in to their places under the data boxes.
  EXPECT_FLOAT_EQ(g.buttons.nbuttons[2].y, 590);
  EXPECT_FLOAT_EQ(g.buttons.nbuttons[4].x, 680);
  // One purchase with the mouse, then every button dims and a second click buys nothing.
  const TButtonRec& hearts = g.buttons.nbuttons[0];
  const float cx = (hearts.x + 128) * g.flow.nscalex, cy = (hearts.y + 50) * g.flow.nscaley;
  form_mouse_move(g, cx, cy);
  form_mouse_down(g, cx, cy);
  form_mouse_down(g, cx, cy);
  EXPECT_EQ(p.nrank, 2);
  EXPECT_EQ(p.nmaxhearts, 6);
  for (const TButtonRec& b : g.buttons.nbuttons) EXPECT_FALSE(b.enabled);
  Shot("levelup_shop_spent");

  // Leaving: Escape after the first second puts the hero off the shrine.
  g.flow.bolescheld = true;
  Tick();
  EXPECT_EQ(g.flow.nstate, StateAction);

  // The loading screen between levels: rank, name and the score bar at the upper right;
  // before a new game's first level, the four control pictures instead.
  g.progress.splayername = "RIVAV";
  p.nrank = 1;
  p.nscore.set_shown(100000);  // past the next level-up: a full bar
  auto loading = [&](const std::string& name) {
    platform::ImageRGBA img;
    g.hooks.before_present = [&] {
      TG2Graphics* gfx = session->app().Gfx();
      img.width = gfx->Width();
      img.height = gfx->Height();
      gfx->Device()->ReadPixels({0, 0, img.width, img.height}, img.pixels);
    };
    draw_loading(g);
    g.hooks.before_present = nullptr;
    platform::WritePNGFile((out / (name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png")).string(),
                           img);
    return img;
  };
  const int savedLevel = g.progress.nlevel;
  g.progress.nlevel = 2;
  g.flow.nnextstate = StateAction;
  const platform::ImageRGBA between = loading("loading_level");
  // The name's white letters where the data box stands.
  EXPECT_GT(CountNear(between, s, 820, 118, 1000, 140, 255, 255, 255, 80), 20);
  g.progress.nlevel = 1;
  g.flow.nnextstate = StateChallenge;
  g.level.bolUserLevel = false;
  const platform::ImageRGBA first = loading("loading_newgame");
  // The bar, full, on the page between levels and not on the first.
  EXPECT_GT(Differ(between, first, s, 825, 148, 995, 172).changed, 1500) << "the score bar is missing";
  // The controls: the gamepad's picture at (716, 460.8), 67 x 71.
  const Diff pad = Differ(between, first, s, 716, 461, 783, 532);
  EXPECT_GT(pad.changed, 400) << "the gamepad picture is missing from the first level's page";
  g.progress.nlevel = savedLevel;
  g.level.bolUserLevel = true;
  g.flow.nnextstate = 0;
  g.flow.nstate = StateAction;

  // The map view, and its end after its time.
  start_map(g, 7, 7);
  Ticks(10);
  Shot("map_view");
  EXPECT_EQ(g.flow.nstate, StateMap);
  gameClock.Advance(16 * 1000000ull);
  Ticks(2);
  EXPECT_EQ(g.flow.nstate, StateAction);

  // The minimap of a 3-cell fixture read back from "Map": 8 x 8 pixels a cell.
  LevelState& lv = g.level;
  lv.levelmitte.clear();
  lv.levelvorne.clear();
  lv.nmapmaxx = lv.nmapmaxy = 16;
  lv.levelmitte.set(2, 3, 1);    // rope
  lv.levelmitte.set(4, 3, 200);  // block
  lv.levelmitte.set(6, 3, 255);  // start
  lv.levelmitte.set(8, 3, 52);   // monster
  lv.levelvorne.set(10, 3, 221); // exit
  TG2Texture2DRT* rt = draw_Minimap(g);
  ASSERT_NE(rt, nullptr);
  TG2Graphics* gfx = app.Gfx();
  platform::ImageRGBA mini;
  mini.width = mini.height = 128;
  gfx->SetRenderTargetTexture2D(rt);
  ASSERT_TRUE(gfx->Device()->ReadPixels({0, 0, 128, 128}, mini.pixels));
  gfx->SetRenderTargetDefault();
  platform::WritePNGFile((out / ("minimap_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png")).string(),
                         mini);
  struct Probe {
    int x, y;
    TG2Color c;
  };
  const int row = 127 - 8 * 3 + 4;  // the middle of row 3
  const Probe probes[] = {
      {1, 1, kMinimapBack},           {22, row, kMinimapRope},     {23, row, kMinimapRope},
      {21, row, kMinimapBack},        {16, row, kMinimapBack},     {36, row, kMinimapBlock},
      {52, row, kMinimapStart},       {68, row, kMinimapMonster},  {84, row, kMinimapExit},
  };
  for (const Probe& pr : probes) {
    const uint8_t* px = mini.at(pr.x, pr.y);
    EXPECT_NEAR(px[0], pr.c.r(), 3) << pr.x << "," << pr.y;
    EXPECT_NEAR(px[1], pr.c.g(), 3) << pr.x << "," << pr.y;
    EXPECT_NEAR(px[2], pr.c.b(), 3) << pr.x << "," << pr.y;
  }
  session->Close();
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudScreens, ::testing::Values(Size{1024, 768}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
