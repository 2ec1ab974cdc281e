/*
 * Checks what one frame does and in which order, with recording hooks standing in for drawing,
 * sound and cutscene playback. Most tests call StartApp, set the state in game->flow, and let
 * TickAfter move the clock and run the tick; the fade and screen frame tests call their routines
 * directly. Several hooks throw on purpose, and Errorlog.txt then shows that the failure was
 * caught where it belongs.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "support/recording_effects.h"
#include "game/flow/fade.h"
#include "game/flow/update_step.h"

namespace {

TEST_F(FlowTest, FadeAdvancesByFrameTimeAndDrawsWhileAnythingIsDark) {
  std::vector<int> drawn;
  game->hooks.draw_fade_overlay = [&](uint8_t a) { drawn.push_back(a); };
  game->clock.nframetime = 0.8;  // half of the 1.6 s fade
  fade_in(*game);
  // The fade goes from 0 to 0.5, so the overlay alpha is 0.5 * 255 = 127.5. The second call
  // reaches 1.0 and draws nothing, the third must not run past it.
  draw_FadeRect(*game);
  EXPECT_FLOAT_EQ(game->flow.nfade, 0.5f);
  draw_FadeRect(*game);
  draw_FadeRect(*game);
  EXPECT_FLOAT_EQ(game->flow.nfade, 1.0f) << "clamped";
  EXPECT_EQ(drawn, (std::vector<int>{128}));  // 127.5 rounds to even; nothing at full view

  drawn.clear();
  fade_out(*game);
  game->clock.nframetime = 1.0;
  // One second takes 1 / 1.6 = 0.625 off the fade, which leaves 0.375 and an alpha of 0.625 * 255,
  // about 159. The second call would go below zero and is held at 0, giving 255.
  draw_FadeRect(*game);
  draw_FadeRect(*game);
  EXPECT_FLOAT_EQ(game->flow.nfade, 0.0f);
  // A finished fade-out stays black rather than showing the scene again.
  EXPECT_EQ(drawn, (std::vector<int>{159, 255}));

  game->hooks.draw_fade_overlay = [](uint8_t) { throw std::runtime_error("no quad"); };
  // The fade starts dark again so that the overlay hook is really called. Its exception has to end
  // inside draw_FadeRect, or this test would fail on it.
  fade_in(*game);
  draw_FadeRect(*game);
  EXPECT_TRUE(ErrorLogged("Error rendering faderect"));
}

TEST_F(FlowTest, EscapeAndPauseKeysSetTheirHeldFlags) {
  StartApp();
  // The pause key is read from the settings, while code 1 always counts as Escape here. Code 57 is
  // neither and must leave both flags alone.
  game->settings.keypause = 25;
  app->OnKeyDown(57);
  EXPECT_FALSE(game->flow.bolescheld || game->flow.bolpauseheld);
  app->OnKeyDown(1);
  app->OnKeyDown(25);
  EXPECT_TRUE(game->flow.bolescheld && game->flow.bolpauseheld);
  app->OnKeyUp(1);
  EXPECT_FALSE(game->flow.bolescheld);
  EXPECT_TRUE(game->flow.bolpauseheld);
  app->OnKeyUp(25);
  EXPECT_FALSE(game->flow.bolpauseheld);
  // Keys arrive through the engine's input plug.
  app->PlugInput()->OnKeyDown(1);
  EXPECT_TRUE(game->flow.bolescheld);
}

TEST_F(FlowTest, EachStateRunsItsRoutineAndUnknownStatesDrawNothing) {
  StartApp();
  std::vector<int> calls;
  game->screens.Set(StateAction, [&](Game&) { calls.push_back(StateAction); });
  auto menu = [&](Game& g) { calls.push_back(g.flow.nstate); };
  game->screens.Set(StateMainMenu, menu);
  game->screens.Set(StateGameMenu, menu);
  // The last four states have no recording routine, so the tick has to get through them without
  // adding to the calls.
  for (uint8_t s : {uint8_t(StateAction), uint8_t(StateMainMenu), uint8_t(StateGameMenu), uint8_t(StateSwitching),
                    uint8_t(StateHelp), uint8_t(4), uint8_t(200)}) {
    game->flow.nstate = s;
    TickAfter(20);
  }
  EXPECT_EQ(calls, (std::vector<int>{StateAction, StateMainMenu, StateGameMenu}));
}

TEST_F(FlowTest, NoFrameIsDrawnWhileMinimised) {
  StartApp();
  int frames = 0;
  game->screens.Set(StateMainMenu, [&](Game&) { ++frames; });
  game->flow.nstate = StateMainMenu;
  // Minimising holds back the screen routine only; the fixed update steps still move the game
  // time.
  window.minimized = true;
  const float t0 = game->clock.ntotaltime;
  TickAfter(100);
  EXPECT_EQ(frames, 0);
  EXPECT_GT(game->clock.ntotaltime, t0) << "updates go on";
  window.minimized = false;
  TickAfter(20);
  EXPECT_EQ(frames, 1);
}

TEST_F(FlowTest, AFailureInAScreenIsLoggedAndTheEngineRunsOn) {
  StartApp();
  game->screens.Set(StateMainMenu, [](Game&) { throw std::runtime_error("Access violation at address 0"); });
  game->flow.nstate = StateMainMenu;
  // The second tick matters: it shows that the first failure did not stop the timer or the core.
  TickAfter(20);
  TickAfter(20);
  EXPECT_FALSE(app->EngineStopped());
  EXPECT_TRUE(app->Tmr()->Enabled());
  EXPECT_TRUE(ErrorLogged("Access violation at address 0"));
}

// Lists the cutscene calls in the order they arrive and plays the part of the switch from logo to
// intro. Of the sound effects only stop_music is kept, so other effect calls cannot disturb the
// expected order.
struct CutsceneRecorder {
  std::vector<std::string> calls;
  void Attach(Game& g) {
    g.hooks.play_cutscene_frame = [this] { calls.push_back("frame"); };
    g.hooks.release_cutscene = [this](bool keep) { calls.push_back(keep ? "release-keep" : "release"); };
    auto fx = std::make_unique<RecordingEffects>();
    fx->onCall = [this](const std::string& c) {
      if (c == "stop_music") calls.push_back(c);
    };
    g.set_effects(std::move(fx));
    g.hooks.render_stop = [this] { calls.push_back("render_stop"); };
    g.hooks.end_cutscene = [this, &g] {
      // The timer state is taken at the moment of the call, which proves that the scene is
      // switched while the timer is stopped.
      calls.push_back(std::string("end:") + (g.app->Tmr()->Enabled() ? "timer-on" : "timer-off"));
      if (g.flow.scutscene == "logo.scn") {
        g.flow.scutscene = "intro.scn";
        // Without clearing the flag the intro would count as over before its first frame.
        g.flow.bolsceneover = false;
      }
    };
  }
};

TEST_F(FlowTest, EscapeEndsACutsceneOnlyAfterItsFirstSecond) {
  StartApp();
  CutsceneRecorder rec;
  rec.Attach(*game);
  ASSERT_EQ(game->flow.nstate, StateCutscene);
  ASSERT_EQ(game->flow.scutscene, "logo.scn");
  game->flow.bolescheld = true;
  // Escape is held from the start, but at 0.5 s the scene still plays a frame. The next tick
  // brings the round time to 1.1 s, and only then does the key end it.
  TickAfter(500);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"frame"});
  rec.calls.clear();
  TickAfter(600);
  // The logo is released with keep set, the intro further down without it. The order is part of
  // the check: music and cutscene go before rendering stops, and the next scene is chosen last.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"stop_music", "release-keep", "render_stop", "end:timer-off"}));
  EXPECT_TRUE(app->Tmr()->Enabled());
  EXPECT_EQ(game->flow.scutscene, "intro.scn");
  EXPECT_FALSE(game->flow.bolsceneover) << "the intro that follows the logo must play";
  // The round time starts again with the new scene, so Escape has to wait out a full second there
  // too.
  EXPECT_NEAR(game->clock.nroundtime, 0.0, 1e-9);

  // The intro is not the logo: its end leaves the cutscene flagged over.
  rec.calls.clear();
  // With this setting off a cutscene ends by itself on its next frame, even inside the first
  // second and without Escape.
  game->settings.XScene = false;
  game->flow.bolescheld = false;
  TickAfter(20);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"stop_music", "release", "render_stop", "end:timer-off"}));
  EXPECT_TRUE(game->flow.bolsceneover);
}

// A group item that fails on demand.
struct Item : TG2GroupItem {
  Item(TG2Group* g, bool* fail) : TG2GroupItem(g), fail(fail) {}
  void Update() override {
    if (*fail) throw std::runtime_error("item failed");
  }
  // A pointer, so that one flag in the test can make items fail that are already in the group.
  bool* fail;
};

TEST_F(FlowTest, AFailingGroupUpdateFreesTheGroupWhichStaysUsable) {
  StartApp();
  game->flow.nstate = StateAction;
  bool fail = false;
  // The constructor enters the item in the group, which then owns it; the test never deletes one
  // itself.
  new Item(game->engine.get(), &fail);
  new Item(game->engine.get(), &fail);
  EXPECT_TRUE(update_entity_group(*game, false));
  fail = true;
  // The failure empties the whole group, including the item that was not at fault, and is reported
  // by the return value instead of an exception.
  EXPECT_FALSE(update_entity_group(*game, false));
  EXPECT_EQ(game->engine->Count(), 0);
  EXPECT_FALSE(game->engine->Updating()) << "a failed walk must not leave the group locked";
  fail = false;
  new Item(game->engine.get(), &fail);
  EXPECT_EQ(game->engine->Count(), 1);
  EXPECT_TRUE(update_entity_group(*game, false));

  game->engine->FreeItems();
  TickAfter(20);
  EXPECT_TRUE(ErrorLogged("Engine Count 0"));
  // The log only grows, so this absence has to be checked before the state changes to the bonus
  // level.
  EXPECT_FALSE(ErrorLogged("Bonusengine Count 0"));
  game->flow.nstate = StateBonusLevel;
  TickAfter(20);
  EXPECT_TRUE(ErrorLogged("Bonusengine Count 0"));
}

TEST_F(FlowTest, GroupsAreLeftAloneWhileLeaving) {
  StartApp();
  game->flow.nstate = StateAction;
  game->flow.bolleaving = true;
  // An item set to fail makes any update visible: one walk would empty the group, so a count of 1
  // proves that none took place.
  bool fail = true;
  new Item(game->engine.get(), &fail);
  TickAfter(100);
  EXPECT_EQ(game->engine->Count(), 1);
}

TEST_F(FlowTest, UpdateServicesRunInOrderAndFailuresAreContained) {
  StartApp();
  std::vector<std::string> calls;
  auto fx = std::make_unique<RecordingEffects>();
  fx->onCall = [&](const std::string& c) {
    if (c == "jitter") return;  // the lights flicker at random; not part of this order
    calls.push_back(c);
    if (c == "sound" || c == "particles") throw std::runtime_error(c);
  };
  game->set_effects(std::move(fx));
  game->hooks.advance_buttons = [&](const StepTime& s) { calls.push_back("buttons " + std::to_string(s.dt)); };
  game->flow.nstate = StateMainMenu;
  // 20 ms is exactly one update step, so each service appears once in the list.
  TickAfter(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"sound", "particles", "clear", "buttons 0.020000"}));
  EXPECT_TRUE(ErrorLogged("Error sfx update"));
  EXPECT_TRUE(ErrorLogged("Error particles update"));
  // Each failing service is caught on its own. Had the exception reached the outer handler, the
  // later clear and button calls would be missing.
  EXPECT_FALSE(ErrorLogged("Error in App.OnUpdate"));
}

TEST_F(FlowTest, ShutdownEndsTheLogWithApplicationClosed) {
  StartApp();
  TickAfter(20);
  // The log gets its last line while the application is destroyed, so it can be read only
  // afterwards.
  app.reset();
  std::ifstream f(dir + "G2Log.txt", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string text = ss.str();
  EXPECT_EQ(text.substr(0, 15), "Did2 v1.1 Log\r\n");
  EXPECT_NE(text.find("[===Timer====] - Timer Stoped.\r\n"), std::string::npos);
  const std::string last = "Application closed.\r\n";
  // A shorter text would make the subtraction below wrap around, so the test stops here first.
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

}  // namespace

namespace {

TEST_F(FlowTest, InitializeEndsInTheLogoWithTheTimerRunning) {
  game->flow.bolstartup = true;
  // The flags are set the wrong way round beforehand, so the checks below show that start-up
  // itself clears them.
  game->flow.bolenginelock = game->flow.bolbonuslock = true;
  StartApp();
  EXPECT_EQ(game->flow.nstate, StateCutscene);
  EXPECT_EQ(game->flow.nnextstate, StateCutscene);
  EXPECT_EQ(game->flow.scutscene, "logo.scn");
  EXPECT_FALSE(game->flow.bolstartup);
  EXPECT_FALSE(game->flow.bolleaving);
  EXPECT_FALSE(spawn_locked(*game, false) || spawn_locked(*game, true));
  ASSERT_TRUE(game->engine && game->bonusengine);
  EXPECT_FALSE(app->AppClose);
  EXPECT_EQ(game->app, app.get());
  app.reset();
  EXPECT_EQ(game->app, nullptr);
  EXPECT_FALSE(game->engine) << "the groups go with the application";
}

}  // namespace

#include "game/flow/screen_frame.h"

namespace {

TEST_F(FlowTest, ScreenFrameFadesInOnceAndSkipsWhenItCannotRender) {
  StartApp();
  // Start-up has shown its loading screen already.
  const int swaps0 = window.swaps;
  const size_t draws0 = gpu.Draws().size();
  int drawn = 0;
  game->flow.bolscreenstarted = false;
  EXPECT_TRUE(screen_frame(*game, "Menu", [&] { ++drawn; }));
  EXPECT_TRUE(game->flow.bolscreenstarted);
  EXPECT_TRUE(game->flow.bolfadein);
  EXPECT_EQ(window.swaps, swaps0 + 1);
  ASSERT_EQ(gpu.Draws().size(), draws0 + 1) << "the black overlay over the still dark screen";
  EXPECT_TRUE(gpu.Draws()[draws0].state.blend);
  EXPECT_EQ(gpu.Draws()[draws0].state.srcColor, platform::GpuBlendFactor::SrcAlpha);
  // With a frame time of zero the fade cannot move by itself; a change from 0.7 could only come
  // from starting it again.
  game->flow.nfade = 0.7f;
  game->clock.nframetime = 0.0;
  screen_frame(*game, "Menu", [&] { ++drawn; });
  EXPECT_FLOAT_EQ(game->flow.nfade, 0.7f) << "the fade starts only on the first frame";

  window.minimized = true;
  EXPECT_FALSE(screen_frame(*game, "Menu", [&] { ++drawn; }));
  EXPECT_EQ(drawn, 2);
  EXPECT_TRUE(ErrorLogged("Can not render in Menu"));

  window.minimized = false;
  EXPECT_THROW(screen_frame(*game, "Menu", [] { throw std::runtime_error("x"); }), std::runtime_error);
  // The two good frames and the one that throws each swap once, the minimised one does not. The
  // exception is passed on, but only after the frame has been closed.
  EXPECT_EQ(window.swaps, swaps0 + 3) << "a failed frame is still closed and shown";
}

}  // namespace
