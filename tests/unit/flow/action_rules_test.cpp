/*
 * Checks small rule functions of the game flow with plain values and no running game: hints and
 * places by level, camera movement, start parameters from Settings, and the ambient colour of each
 * state. Most tests are tables of inputs and wanted results, so a changed rule shows up as the row
 * that no longer fits.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/settings.h"
#include "game/core/game_state.h"
#include "game/flow/action_hints.h"
#include "game/flow/scene_setup.h"
#include "game/flow/start_params.h"

namespace {

TEST(ActionHints, ExitHintAndPlaceByLevel) {
  struct {
    int level, place;
    const char* hint;
  } cases[] = {
      {1, 1, "bottom"}, {2, 2, "bottom"}, {3, 3, "right direction"}, {4, 4, "top"},
      {5, 5, "top"},    {6, 1, "bottom"}, {12, 2, "bottom"},         {40, 5, "top"},
  };
  // Places repeat every five levels and count from 1: level 12 gives (12 - 1) % 5 + 1 = 2, and
  // level 40 gives 5. world_name below counts from 0 instead.
  for (auto& c : cases) {
    EXPECT_EQ(level_place(c.level), c.place) << c.level;
    EXPECT_NE(std::string(exit_hint(c.level)).find(c.hint), std::string::npos) << c.level;
  }
  EXPECT_STREQ(world_name(0), "Maya Ruins of Acanmul");
  EXPECT_STREQ(world_name(3), "Ancient Dripstone Caves");
  EXPECT_STREQ(world_name(12), "Chinese Temple Tombs");
}

TEST(ActionHints, DoorHintsByTheCellInFront) {
  EXPECT_STREQ(door_hint(220, 0, false), "Press down to enter the crematory");
  EXPECT_STREQ(door_hint(224, 0, false), "Press down to enter the crematory");
  // The null result means there is nothing to show, so a caller has to test for it before using
  // the text.
  EXPECT_EQ(door_hint(220, 0, true), nullptr);  // locked: no hint
  EXPECT_STREQ(door_hint(221, 0, false), "Press down to enter the next tomb");
  EXPECT_STREQ(door_hint(222, 0, false), "Press down to use the transportdoor");
  EXPECT_STREQ(door_hint(223, 0, false), "Press down to use the transportdoor");
  EXPECT_STREQ(door_hint(0, 193, false), "Press down to activate the switch");
  EXPECT_EQ(door_hint(211, 0, false), nullptr);
  EXPECT_EQ(map_marker(1).x, 110);
  EXPECT_EQ(map_marker(3).rotation, 0);
  EXPECT_LT(map_marker(5).rotation, 0);
}

TEST(ActionCamera, FollowsFastForTwoSecondsThenSlowly) {
  // Over a gap of 10, a frame of 0.02 s moves the camera 0.32 early on, or 16 units a second, and
  // 0.02 after two seconds, or 1 unit a second.
  EXPECT_FLOAT_EQ(camera_follow_y(0, 10, 0.02f, 0.5), 0.32f);
  EXPECT_FLOAT_EQ(camera_follow_y(0, 10, 0.02f, 2.5), 0.02f);
  EXPECT_FLOAT_EQ(camera_follow_y(10, 0, 0.02f, 2.5), 9.98f);
  EXPECT_FLOAT_EQ(camera_follow_y(9.9f, 10, 0.02f, 0.5), 10);  // lands when closer
}

TEST(ActionCamera, ZoomStaysWithinFourAndTen) {
  float d = 6;
  // Zoom moves 3 units a second, so a step of 0.05 s is 0.15. From 6 the limit 4 is reached after
  // 14 steps; the remaining steps show that it holds.
  for (int i = 0; i < 200; ++i) d = camera_zoom(d, true, false, 0.05f);
  EXPECT_FLOAT_EQ(d, 4);
  for (int i = 0; i < 300; ++i) d = camera_zoom(d, false, true, 0.05f);
  EXPECT_FLOAT_EQ(d, 10);
  EXPECT_FLOAT_EQ(camera_zoom(6, true, false, 0.1f), 5.7f);
}

TEST(StartParams, ResolutionFormatAndAntialiasing) {
  Settings s;
  // A missing height falls back to 768 alone, but a missing width or a stray second x discards
  // both numbers and gives 1024x768.
  struct {
    const char* res;
    int w, h;
  } cases[] = {{"1280x1024", 1280, 1024}, {"800x", 800, 768}, {"abc", 1024, 768}, {"x600", 1024, 768},
               {"640x480x", 1024, 768}};
  for (auto& c : cases) {
    s.Resolution = c.res;
    const StartParams p = start_params(s, {});
    EXPECT_EQ(p.width, c.w) << c.res;
    EXPECT_EQ(p.height, c.h) << c.res;
  }
  s.bpp = "a8r8g8b8";
  EXPECT_EQ(start_params(s, {}).format, fmtA8R8G8B8);
  s.bpp = "bbX8R8G8B8";
  EXPECT_EQ(start_params(s, {}).format, fmtX8R8G8B8);
  s.bpp = "16";
  EXPECT_EQ(start_params(s, {}).format, fmtR5G6B5);

  // The setting is a position in this list counted from 1, with 0 for off: 2 picks 4 samples, and
  // 9 is cut to the last entry, 8. With an empty list antialiasing is off, yet the clamped flag is
  // still set.
  const std::vector<int> offer{2, 4, 8};
  s.Antialiasing = 0;
  EXPECT_FALSE(start_params(s, offer).antialiasing);
  s.Antialiasing = 2;
  EXPECT_EQ(start_params(s, offer).samples, 4);
  EXPECT_FALSE(start_params(s, offer).antialiasingClamped);
  s.Antialiasing = 9;  // past the list: the largest offered, and said so
  EXPECT_EQ(start_params(s, offer).samples, 8);
  EXPECT_TRUE(start_params(s, offer).antialiasingClamped);
  EXPECT_FALSE(start_params(s, {}).antialiasing);
  EXPECT_TRUE(start_params(s, {}).antialiasingClamped);
}

TEST(StartParams, LightCount) {
  EXPECT_EQ(clamp_lightcount(5, 8), 5);
  EXPECT_EQ(clamp_lightcount(2, 8), 2);
  // Two lights are the minimum, whatever the setting asks for.
  EXPECT_EQ(clamp_lightcount(1, 8), 2);
  EXPECT_EQ(clamp_lightcount(9, 8), 8);
  EXPECT_EQ(clamp_lightcount(9, 4), 4);
}

TEST(SceneSetup, AmbientByState) {
  Settings s;
  EXPECT_EQ(ambient_for_state(s, StateEditor), TG2Color(255, 255, 255, 255));
  EXPECT_EQ(ambient_for_state(s, StateMap), TG2Color(238, 238, 238, 255));
  EXPECT_EQ(ambient_for_state(s, StateBonusLevel), TG2Color(187, 187, 187, 255));
  EXPECT_EQ(ambient_for_state(s, StateAction), TG2Color(50, 50, 50, 221));
  s.Shader = false;
  EXPECT_EQ(ambient_for_state(s, StateEditor), TG2Color(238, 238, 238, 255));
}

}  // namespace

TEST(StartParams, ResolutionIsClampedToTheDesktopAndTo640x480) {
  struct Case {
    int w, h, deskW, deskH, wantW, wantH;
    bool changed;
  } cases[] = {
      {16384, 16384, 1920, 1080, 1920, 1080, true},  // larger than the desktop
      {1, 1, 1920, 1080, 640, 480, true},            // too small to show anything
      {1024, 768, 1920, 1080, 1024, 768, false},
      {2560, 600, 1920, 1080, 1920, 600, true},
      {1024, 768, 800, 600, 800, 600, true},
      {1024, 768, 0, 0, 1024, 768, false},           // desktop unknown: only the minimum
      {100, 5000, 0, 0, 640, 5000, true},
      {1024, 768, 320, 240, 640, 480, true},         // a desktop below the minimum
  };
  // Width and height are limited separately, first to the desktop and then up to 640x480. The
  // minimum wins when they conflict, so a 320x240 desktop still gives 640x480.
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    EXPECT_EQ(clamp_resolution(w, h, c.deskW, c.deskH), c.changed) << c.w << "x" << c.h;
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
  }
}
