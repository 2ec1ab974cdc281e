#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/g2_lights.h"
#include "game/core/game.h"
#include "game/render/scene_lights.h"
#include "render_fixture.h"

namespace {

class SceneLights : public RenderFixture {
protected:
  TG2Lights& Lights() { return core->Graphics()->Lights; }
  std::vector<float> KeptDistances() {
    std::vector<float> d;
    for (int k = 1; k < game->flow.nlightcount; ++k) d.push_back(game->scenelights.lightsources[size_t(k)].distance);
    std::sort(d.begin(), d.end());
    return d;
  }
};

// Seven torches within four cells of the point, four lights in use: the three nearest
// stay. A source as far as the farthest one kept takes its place.
TEST_F(SceneLights, TheNearestSourcesAreKeptAndATieReplacesTheFarthest) {
  game->flow.nstate = StateAction;
  game->flow.nlightcount = 4;
  const int cols[7] = {13, 11, 9, 10, 14, 12, 7};  // distances 3, 1, 1, 0, 4, 2, 3 from column 10
  for (int c : cols) game->level.levelhinten.set(c, 20, 212);
  set_lights(*game, 10, 20);
  EXPECT_EQ(KeptDistances(), (std::vector<float>{0, 1, 1}));

  // Ties: column 8 and 12 both lie 2 away; the later one in the scan replaces the first.
  game->level.levelhinten.clear();
  for (int c : {10, 11, 8, 12}) game->level.levelhinten.set(c, 20, 212);
  set_lights(*game, 10, 20);
  EXPECT_EQ(KeptDistances(), (std::vector<float>{0, 1, 2}));
  bool has12 = false;
  for (int k = 1; k < 4; ++k) has12 = has12 || game->scenelights.lightsources[size_t(k)].x == 12;
  EXPECT_TRUE(has12);
  // The lit records become device lights 1..3 and light 0 is the lamp.
  for (int k = 1; k < 4; ++k) EXPECT_TRUE(Lights().DeviceLightEnabled(k)) << k;
  EXPECT_EQ(Lights().DeviceLightKind(0), lkSpot);
}

TEST_F(SceneLights, TwoSourcesAtOnePlaceGiveOneLight) {
  game->flow.nlightcount = 8;
  for (auto& r : game->scenelights.lightsources) r.distance = 100;
  add_lightsource(*game, 1, 218, 5, 5, 0.2f, 1);
  add_lightsource(*game, 2, 219, 5.05f, 5.1f, 0.15f, 1);
  EXPECT_EQ(game->scenelights.lightsources[2].distance, 100);  // still free
  add_lightsource(*game, 2, 219, 5.2f, 5, 0.2f, 1);
  EXPECT_EQ(game->scenelights.lightsources[2].code, 219);
}

TEST_F(SceneLights, ShaderOffLeavesTheLightsAsTheyWere) {
  game->settings.Shader = false;
  game->level.levelmitte.set(5, 5, 212);
  Lights().Lights(3).SetPoint(TG2Color(1, 2, 3), 4, {1, 2, 3});
  Lights().Lights(3).SetEnabled(true);
  Lights().Lights(3).Apply();
  const uint64_t rev = Lights().Revision();
  set_lights(*game, 5, 5);
  EXPECT_EQ(Lights().Revision(), rev);
  EXPECT_EQ(game->scenelights.lightsources[1].distance, 100);
}

// (state, next state, code) -> colour, range and offset of the device light.
struct ValueCase {
  uint8_t state, next;
  int32_t code;
  float x;
  TG2Color color;
  float range, dy, dz;
};

TEST_F(SceneLights, LightValuesByStateAndCode) {
  const TG2Color world(230, 195, 185);
  const TG2Color white(255, 255, 255);
  const ValueCase cases[] = {
      {StateBonusLevel, 0, 212, 4, white, 3.2f, 1.85f, 0},
      {StateLevelUp, StateBonusLevel, 212, 4, white, 3.2f, 1.85f, 0},
      {StatePause, StateChallenge, 212, 4, world, 3.2f, 1.85f, 0},
      {StateChallenge, 0, 218, 4, world, 3.4f, 1.4f, 0},
      {StateChallenge, 0, 219, 4, world, 3.5f, 1.2f, 0},
      {StateAction, 0, 212, 4, world, 2.0f, 0.5f, 0},
      {StatePause, StateAction, 218, 4, world, 2.4f, 0.4f, 0},
      {StateLevelUp, StateEditor, 219, 4, world, 2.6f, 0.1f, 0},
      {StatePause, StateMainMenu, 212, 4, world, 2.0f, 0, 0},  // any other case
      {StateEditor, 0, 218, 4, world, 2.0f, 0, 0},
      {StateAction, 0, 161, 7, TG2Color(0, 135, 0), 1.6f, 0.4f, -0.4f},  // 7 mod 3 = 1: green
      {StateAction, 0, 161, 6, TG2Color(135, 0, 0), 1.6f, 0.4f, -0.4f},
      {StateAction, 0, 161, 8, TG2Color(0, 0, 135), 1.6f, 0.4f, -0.4f},
      {StateChallenge, 0, 155, 4, TG2Color(135, 0, 0), 1.2f, 0.4f, -0.4f},
      {StateAction, 0, 150, 4, TG2Color(25, 25, 135), 2.0f, 0.4f, -0.4f},
      {StateAction, 0, 158, 4, TG2Color(115, 130, 0), 2.0f, 0.4f, -0.4f},
      {StateAction, 0, 166, 4, world, 2.0f, 0, 0},
      {StateAction, 0, 244, 4, TG2Color(0, 0, 135), 2.0f, 0, 0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " next " << int(c.next) << " code " << c.code
                                    << " x " << c.x);
    game->flow.nstate = c.state;
    game->flow.nnextstate = c.next;
    LightSource rec;
    rec.x = c.x, rec.y = 3, rec.z = 0.2f, rec.code = c.code;
    const LightValue v = light_value(*game, rec);
    EXPECT_TRUE(v.lit);
    EXPECT_EQ(v.color, c.color);
    EXPECT_FLOAT_EQ(v.range, c.range);
    EXPECT_FLOAT_EQ(v.pos.y, 3 + c.dy);
    EXPECT_FLOAT_EQ(v.pos.z, 0.2f + c.dz);
  }
  // In world 4 the dripping object glows red; a torch flickers by its jitter in the tomb.
  game->progress.nwelt = 4;
  game->flow.nstate = StateAction;
  LightSource rec;
  rec.code = 244;
  EXPECT_EQ(light_value(*game, rec).color, TG2Color(135, 0, 0));
  rec.code = 212;
  rec.jitterx = 0.125f;
  EXPECT_FLOAT_EQ(light_value(*game, rec).pos.x, 0.125f);
}

TEST_F(SceneLights, TheChallengeLightsTheRecordsAtSixTheBonusLevelDoesNot) {
  game->flow.nlightcount = 8;
  game->level.levelbonus.set(16, 10, 212);  // six cells from (10, 10)
  set_bonuslights(*game, 10, 10);
  EXPECT_FALSE(Lights().DeviceLightEnabled(1));
  set_challengelights(*game, 10, 10);  // beyond its 4-cell scan
  EXPECT_FALSE(Lights().DeviceLightEnabled(1));
  game->level.levelbonus.set(14, 10, 212);
  set_challengelights(*game, 10, 10);
  EXPECT_TRUE(Lights().DeviceLightEnabled(1));
  EXPECT_FLOAT_EQ(game->scenelights.lightsources[1].y, 0);  // stored at (i, 0, j)
  EXPECT_FLOAT_EQ(game->scenelights.lightsources[1].z, 10);

  // A source at exactly 6, inside both scans (a point as far from the cell as the scan
  // measures it, in the same float arithmetic): the challenge lights it, the bonus level not.
  game->level.levelbonus.clear();
  game->level.levelbonus.set(14, 14, 212);
  const float x = 14.0f - 4.4f;
  float z = 14.0f - 4.08f;
  for (int k = 0; k < 100000 && std::hypot(x - 14.0f, z - 14.0f) != 6.0f; ++k) z = std::nextafter(z, 14.0f);
  ASSERT_EQ(std::hypot(x - 14.0f, z - 14.0f), 6.0f);
  set_challengelights(*game, x, z);
  ASSERT_FLOAT_EQ(game->scenelights.lightsources[1].distance, 6.0f) << "the challenge's scan finds it";
  EXPECT_TRUE(Lights().DeviceLightEnabled(1));
  set_bonuslights(*game, x, z);
  ASSERT_FLOAT_EQ(game->scenelights.lightsources[1].distance, 6.0f) << "the bonus level's scan finds it";
  EXPECT_FALSE(Lights().DeviceLightEnabled(1));
}

TEST_F(SceneLights, WithoutAPlayerTheLampStandsAtTheMenuFocus) {
  game->scenelights.nfocusx = 12;
  game->scenelights.nfocusy = 4;
  game->flow.nstate = StateMainMenu;
  set_playerlamp(*game);
  const TG2LightRecord& l = Lights().DeviceLight(0);
  EXPECT_EQ(Lights().DeviceLightKind(0), lkSpot);
  EXPECT_FLOAT_EQ(l.Position.z, -8);
  EXPECT_FLOAT_EQ(l.Range, 3);
  EXPECT_FLOAT_EQ(l.Direction.x, 3);       // facing 0: (3 cos 0, y, 3 sin 0)
  EXPECT_FLOAT_EQ(l.Direction.y, 4);       // the lamp's height, as it always was
  game->flow.nstate = StateChallenge;
  set_playerlamp(*game);
  EXPECT_FLOAT_EQ(Lights().DeviceLight(0).Range, 9);
  EXPECT_FLOAT_EQ(Lights().DeviceLight(0).Direction.z, -4);
}

// A patch of level out of the lamp's reach gets no lamp in its light list (it would only
// cost its pixels the lamp's share of the shading); within reach, or for the whole view,
// the lamp is there.
TEST_F(SceneLights, TheLampJoinsOnlyTheLightListsOfBoxesItReaches) {
  game->flow.nstate = StateAction;
  game->scenelights.nfocusx = 4;
  game->scenelights.nfocusy = 4;
  set_playerlamp(*game);  // no player: at (4, 4, -8), range 3
  struct Case {
    const char* what;
    TG2Vec3 lo, hi;
    bool whole;
    int spots;
  } cases[] = {
      {"the three layers, 6.5 behind the lamp", {0, 0, -1.5f}, {8, 8, 1.5f}, false, 0},
      {"a box 2.9 away", {0, 0, -5.1f}, {8, 8, 1.5f}, false, 1},
      {"a box 3.1 away", {0, 0, -4.9f}, {8, 8, 1.5f}, false, 0},
      {"the whole view", {}, {}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TG2AABox box;
    box.Add(c.lo);
    box.Add(c.hi);
    TG2LightParams lp;
    view_light_params(*game, {}, c.whole ? nullptr : &box, 7, lp);
    EXPECT_EQ(lp.LightCountSpot(), c.spots);
  }
}

TEST_F(SceneLights, FarthestIsTheFirstOnATieAndZeroWhenNoneIsAway) {
  game->flow.nlightcount = 4;
  auto& r = game->scenelights.lightsources;
  for (auto& x : r) x.distance = 0;
  EXPECT_EQ(farthest_lightsource(*game), 0);  // the lamp's record: a source there is never lit
  r[2].distance = 3;
  r[3].distance = 3;
  EXPECT_EQ(farthest_lightsource(*game), 2);
}

TEST_F(SceneLights, WorldColoursAndJitter) {
  game->progress.nwelt = 5;
  set_worldcolor(*game);
  EXPECT_EQ(game->scenelights.nworldcolor, TG2Color(195, 190, 230));
  game->progress.nwelt = 9;  // not a world: unchanged
  set_worldcolor(*game);
  EXPECT_EQ(game->scenelights.nworldcolor, TG2Color(195, 190, 230));

  game->flow.nstate = StateCutscene;  // every record flickers in a cutscene
  game->flow.nlightcount = 8;
  jitter_lights(*game);
  bool some = false;
  for (int k = 0; k < 8; ++k) {
    const LightSource& s = game->scenelights.lightsources[size_t(k)];
    for (float j : {s.jitterx, s.jittery, s.jitterz}) {
      EXPECT_GE(j, 0);
      EXPECT_LE(j, 4.0f / 24);
      some = some || j > 0;
    }
  }
  EXPECT_TRUE(some);
}

}  // namespace
