#include <gtest/gtest.h>

#include <memory>

#include "engine/g2_group.h"
#include "game/core/game.h"
#include "game/level/drawn_positions.h"
#include "game/level/kr_sprite.h"

namespace {

// A kind that notes where it is drawn and what its rules' position reads meanwhile.
class Mover : public KRSprite {
public:
  using KRSprite::KRSprite;
  float seenx = 0, seeny = 0;   // drawn at
  float rulex = 0, ruley = 0;   // x, y while drawn
  void Render(int32_t) override {
    seenx = drawn_x(), seeny = drawn_y();
    rulex = x, ruley = y;
  }
};

struct Drawn : ::testing::Test {
  Game game{"/tmp/"};
  TG2Group group;
  ~Drawn() override { group.FreeItems(); }
  Mover* Add(float x, float y) {
    auto* m = new Mover(game, &group);
    m->x = x, m->y = y;
    return m;
  }
};

TEST_F(Drawn, BlendsTheLastTwoStepsWhileTheRulesKeepTheirPosition) {
  Mover* m = Add(2.0f, 5.0f);
  Mover* fresh = Add(7.0f, 5.0f);
  remember_step_positions(group);
  m->x = 2.4f, m->y = 5.2f;
  new Mover(game, &group);  // joined after the step: nothing to blend from
  struct Case {
    float f, x, y;
  } cases[] = {{0.0f, 2.0f, 5.0f}, {0.25f, 2.1f, 5.05f}, {0.5f, 2.2f, 5.1f}, {0.999f, 2.3996f, 5.1998f}, {1.0f, 2.4f, 5.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    {
      DrawnPositions drawn(&group, c.f);
      group.Render(PassSolid);
    }
    EXPECT_NEAR(m->seenx, c.x, 1e-4f);
    EXPECT_NEAR(m->seeny, c.y, 1e-4f);
    // What the drawing sets off (a shot from its pose) starts where the rules have it.
    EXPECT_EQ(m->rulex, 2.4f);
    EXPECT_EQ(m->ruley, 5.2f);
    EXPECT_EQ(m->drawn_x(), 2.4f) << "the frame's offset is gone after it";
    EXPECT_EQ(fresh->seenx, 7.0f);
  }
}

TEST_F(Drawn, AJumpDrawsWhereItLandedAtOnce) {
  Mover* m = Add(2.0f, 5.0f);
  remember_step_positions(group);
  m->x = 30.0f;  // a transport door
  EXPECT_EQ(drawn_at(*m, 0.5f).x, 30.0f);
  m->x = 3.0f;   // a quick fall stays a motion
  EXPECT_EQ(drawn_at(*m, 0.5f).x, 2.5f);
  Mover* later = new Mover(game, &group);
  later->x = 9.0f;
  EXPECT_EQ(drawn_at(*later, 0.0f).x, 9.0f);
}

TEST_F(Drawn, AnEntityFreedWhileDrawnIsLeftAlone) {
  Mover* m = Add(2.0f, 5.0f);
  Mover* other = Add(3.0f, 5.0f);
  remember_step_positions(group);
  m->x = 2.5f, other->x = 3.5f;
  {
    DrawnPositions drawn(&group, 0.5f);
    group.Render(PassSolid);
    ASSERT_EQ(group.Remove(m), grOk);
    delete m;  // a sanitized build sees a write into it
  }
  EXPECT_EQ(other->drawn_x(), 3.5f);
}

}  // namespace
