// The movement as a function: fixture grids, held controls and step counts, no game.
#include "game/creatures/player_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/creatures/player_anim.h"
#include "player_fixture.h"

namespace {

struct NoGates : GateLocks {
  bool tor_locked(int32_t, int32_t) const override { return locked; }
  bool locked = false;
};

struct MoveRun {
  LevelState lv;
  NoGates gates;
  PlayerMoveEnv env{lv, gates};
  PlayerMoveState st;
  std::vector<PlayerEvent> events;
  std::vector<TStatus> statuses;  // every status the player went through, in order

  MoveRun(const std::vector<std::string>& rows, TStatus status = Stehen, TRicht richt = rechts) {
    AsciiLevel at = build_level(lv, rows);
    st.x = st.nDestX = at.px;
    st.y = st.nDesty = at.py;
    st.yreihe = int32_t(at.py);
    st.status = status;
    st.richt = richt;
    st.nrotatey = st.nrotateto = richt == links ? 3.14159265f : 0.0f;
    env.nroundtime = 5;
    statuses.push_back(status);
  }
  // One update step and the turning of the frame drawn after it.
  void Step(const PlayerCommands& c) {
    PlayerMoveOut out;
    player_move(st, c, env, out);
    turn_toward(st.nrotatey, st.nrotateto, 0.02f);
    for (int i = 0; i < out.count; ++i) events.push_back(out.events[size_t(i)]);
    if (statuses.back() != st.status) statuses.push_back(st.status);
  }
  // Presses `c` for one step and lets go; the step count at which (x, y) was first
  // reached, or -1.
  int StepsTo(const PlayerCommands& c, float x, float y, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      Step(i == 1 ? c : PlayerCommands{});
      if (st.x == x && st.y == y) return i;
    }
    return -1;
  }
  bool Saw(PlayerEventKind k) const {
    for (const auto& e : events)
      if (e.kind == k) return true;
    return false;
  }
};

PlayerCommands Right() { return {false, true}; }
PlayerCommands Left() { return {true, false}; }
PlayerCommands Up() { return {false, false, true}; }
PlayerCommands Down() { return {false, false, false, true}; }

const std::vector<std::string> kFloor = {
    "          ",
    "   P      ",
    "##########",
};

struct TimingCase {
  const char* name;
  std::vector<std::string> rows;
  TStatus status;
  int nspeedup, nclimbup;
  PlayerCommands cmd;
  float x, y;  // where he ends
  int steps;   // steps it takes
};

TEST(PlayerMove, CrossingAndClimbingTakeTheirSteps) {
  const std::vector<std::string> rope = {
      "   |  ",
      "   |  ",
      "   |  ",
      "######",
  };
  const std::vector<std::string> onRope = {
      "   P  ",
      "   |  ",
      "   |  ",
      "######",
  };
  const TimingCase cases[] = {
      {"walk", kFloor, Stehen, 0, 0, Right(), 4, 1, 35},
      {"walk fast", kFloor, Stehen, 4, 0, Right(), 4, 1, 24},
      {"climb up", rope, Stehen, 0, 0, Up(), 3, 2, 100},
      {"climb down", onRope, klettern, 0, 0, Down(), 3, 2, 75},
  };
  for (const TimingCase& c : cases) {
    MoveRun r(c.rows, c.status);
    if (c.rows == rope) {  // he stands at the foot of the rope
      r.st.x = r.st.nDestX = 3;
      r.st.y = r.st.nDesty = 1;
      r.st.yreihe = 1;
    }
    r.env.nspeedup = c.nspeedup;
    r.env.nclimbup = c.nclimbup;
    if (c.status == klettern) r.lv.levelmitte.set(3, 3, tile::kRopeTop);  // he hangs on the top piece
    EXPECT_EQ(r.StepsTo(c.cmd, c.x, c.y), c.steps) << c.name;
  }
}

TEST(PlayerMove, AGapWithoutARopeBlocks) {
  MoveRun r({
      "          ",
      "   P      ",
      "#### #####",
  });
  for (int i = 0; i < 80; ++i) r.Step(Right());
  EXPECT_EQ(r.st.x, 3.0f);
  EXPECT_EQ(r.st.status, Stehen);
}

TEST(PlayerMove, ARopeOverTheGapIsLeaptAtAndClimbed) {
  MoveRun r({
      "    |     ",
      "   P|     ",
      "#### #####",
  });
  EXPECT_EQ(r.StepsTo(Right(), 4, 1), 35);
  // He sets off and leaps in the same step.
  EXPECT_EQ(r.statuses, (std::vector<TStatus>{Stehen, anspringen, klettern}));
  // Up the rope from there.
  for (int i = 0; i < 100; ++i) r.Step(Up());
  EXPECT_EQ(r.st.y, 2.0f);
  EXPECT_EQ(r.st.status, klettern);
}

TEST(PlayerMove, JumpingOffARopeLandsBesideIt) {
  // He hangs on the rope facing right; left turns him and he jumps to the ledge.
  MoveRun r(
      {
          "    |     ",
          "    P     ",
          "####|  ###",
          "####   ###",
      },
      klettern);
  r.lv.levelmitte.set(4, 2, tile::kRopeMiddle);
  for (int i = 0; i < 80; ++i) r.Step(i < 5 ? Left() : PlayerCommands{});
  EXPECT_EQ(r.st.x, 3.0f);
  EXPECT_EQ(r.st.y, 2.0f);
  ASSERT_GE(r.statuses.size(), 2u);
  EXPECT_EQ(r.statuses[1], abspringen);
}

struct DoorCase {
  const char* name;
  char door;
  double roundtime;
  bool withRecord;
  TStatus status;
  PlayerEventKind sawKind;
  bool saw;
};

TEST(PlayerMove, DownAtADoor) {
  const DoorCase cases[] = {
      {"exit", 'E', 0.5, true, rausgehen, PlayerEventKind::FadeOut, true},
      {"crematory", 'C', 1.5, true, rausgehen, PlayerEventKind::FadeOut, true},
      {"crematory in the first second", 'C', 0.5, true, ducken, PlayerEventKind::FadeOut, false},
      {"transport", 'T', 1.5, true, rausgehen, PlayerEventKind::TransportTo, true},
      // The record was dropped on load: the door is a wall, and nobody ducks in a doorway.
      {"transport without its record", 'T', 1.5, false, Stehen, PlayerEventKind::TransportTo, false},
  };
  for (const DoorCase& c : cases) {
    std::string front = "          ";
    front[3] = c.door;
    MoveRun r({front, "##########"});
    r.st.x = r.st.nDestX = 3, r.st.y = r.st.nDesty = 1, r.st.yreihe = 1;
    r.lv.levelvorne.set(3, 1, uint8_t(c.door == 'E' ? tile::kExit : c.door == 'C' ? tile::kCryptSarcophagus
                                                                                    : tile::kTransportDoor));
    r.lv.levelvorne.set(3, 0, 0);
    if (c.withRecord) r.lv.doortable[0] = {3, 1, 8, 1};
    r.env.nroundtime = c.roundtime;
    r.Step(Down());
    EXPECT_EQ(r.st.status, c.status) << c.name;
    EXPECT_EQ(r.Saw(c.sawKind), c.saw) << c.name;
  }
}

struct StairCase {
  const char* name;
  std::vector<std::string> rows;  // 'P' is where he sets off
  TRicht richt;
  PlayerCommands cmd;
  float x, y;  // the cell he walks to
  int steps;   // steps until he stands on it
};

// Held all the way, the stairs carry him a row up or down per cell without a jump in
// height, as fast as a walk on the flat; going up, each landing holds him one step, the
// step on which he is still between rows. The floor beside the top piece is open: that is
// where he steps down onto the stair.
TEST(PlayerMove, StairsCarryHimAcrossRows) {
  const std::vector<std::string> climbsRight = {
      "            ",
      "####### nN##",
      "   P   nN#  ",
      "############",
  };
  const std::vector<std::string> climbsLeft = {
      "            ",
      "##Ll #######",
      "  #Ll   P   ",
      "############",
  };
  auto from = [](std::vector<std::string> rows, int x, int y) {
    for (auto& r : rows)
      for (auto& c : r)
        if (c == 'P') c = ' ';
    rows[rows.size() - 1 - size_t(y)][size_t(x)] = 'P';
    return rows;
  };
  const StairCase cases[] = {
      {"up to the right", climbsRight, rechts, Right(), 10, 3, 7 * 35 + 2},
      {"down to the left", from(climbsRight, 10, 3), links, Left(), 3, 1, 7 * 35},
      {"up to the left", climbsLeft, links, Left(), 1, 3, 7 * 35 + 2},
      {"down to the right", from(climbsLeft, 1, 3), rechts, Right(), 8, 1, 7 * 35},
  };
  for (const StairCase& c : cases) {
    SCOPED_TRACE(c.name);
    MoveRun r(c.rows, Stehen, c.richt);
    const float y0 = r.st.y, rise = c.y > y0 ? 1.0f : -1.0f;
    float last = y0;
    int reached = -1;
    for (int i = 1; i <= 400 && reached < 0; ++i) {
      r.Step(c.cmd);
      EXPECT_GE((r.st.y - last) * rise, 0.0f) << "step " << i << ": he never turns back on the slope";
      EXPECT_LT(std::fabs(r.st.y - last), 0.1f) << "step " << i << ": nor jumps";
      EXPECT_LE(std::fabs(r.st.y - float(r.st.yreihe)), 1.02f) << "step " << i;
      last = r.st.y;
      if (r.st.x == c.x && r.st.y == c.y) reached = i;
    }
    EXPECT_EQ(reached, c.steps);
    EXPECT_EQ(r.st.yreihe, int32_t(c.y));
    EXPECT_EQ(r.st.nDesty, c.y);
  }
}

}  // namespace
