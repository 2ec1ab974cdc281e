#include "game/core/game_clock.h"

#include "game/core/game.h"
#include "platform/clock.h"

void pick_tick_source(Game& game) {
  ClockValues& c = game.clock;
  // The period is the counter's own whether or not it is a high-resolution one: a coarse
  // counter that does not tick in milliseconds would otherwise run the clocks off.
  if (game.counter) {
    uint64_t f = game.counter->Frequency();
    c.tickperiod = 1.0 / double(f ? f : 1);
  } else {
    c.tickperiod = 0.001;
  }
  c.lastframestamp = read_ticks(game);
}

uint64_t read_ticks(const Game& game) { return game.counter ? game.counter->Counter() : 0; }

void reset_scenetime(Game& game) {
  game.clock.scenestamp = read_ticks(game);
  game.clock.nroundtime = 0.0;
}

void reset_leavetime(Game& game) {
  game.clock.leavestamp = read_ticks(game);
  game.clock.nleavetime = 0.0;
}

namespace {
double Since(uint64_t now, uint64_t stamp, double period) {
  return now >= stamp ? double(now - stamp) * period : 0.0;
}
}  // namespace

void frame_clock(Game& game) {
  ClockValues& c = game.clock;
  const uint64_t now = read_ticks(game);
  c.nframetime = Since(now, c.lastframestamp, c.tickperiod);
  if (!(c.nframetime <= c.nmaxframetime)) c.nframetime = c.nmaxframetime;
  c.nroundtime = Since(now, c.scenestamp, c.tickperiod);
  c.nleavetime = game.flow.bolleaving ? Since(now, c.leavestamp, c.tickperiod) : 0.0;
  c.lastframestamp = now;
  c.nbillboardcount = 0;
}

void adapt_activerange(ClockValues& c, int32_t fps) {
  if (c.nactiverange > 8 && fps < 40) --c.nactiverange;
  if (c.nactiverange < 15 && fps > 50) ++c.nactiverange;
}
