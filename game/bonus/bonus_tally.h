#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/core/game_clock.h"

struct Game;

// The level tally: after every finished tomb the treasures of the level fly out of the
// hero's backpack one by one, each worth 50 points, and a row per treasure kind counts
// them. The screen routine (the flow's do_bonus) draws the frame and leaves; the rules of
// the count run here, by update step.

// The treasure kinds the tally counts, in the order of its rows.
inline constexpr std::array<int32_t, 7> kTallyTypes = {1, 2, 4, 6, 7, 10, 11};
// Seconds before the first item flies, between two items, and of the whole tally.
inline constexpr float kTallyStart = 2.0f, kTallyGap = 0.2f;
inline constexpr double kTallyEnd = 11.0, kTallyFadeOut = 10.0;

// Starts the tally (also run on the way into the crematory): the scene time restarts,
// the count at the first kind, the two texts of the screen prepared.
void start_bonus(Game& game);

// One update step of the count: after the first 2 s, every 0.2 s one item of the kind
// being counted flies out of the backpack (flying item, +50 with the score check) and
// moves from the level's collected count into the tally; kinds with none left, and kinds
// that are no treasure, are passed over. (camx, camy): where the camera looks from.
void tally_step(Game& game, const StepTime& step, float camx, float camy);

// The text of a result row: "<count> *100 = <count x 100>".
std::string tally_row_text(int32_t count);

// Whether the tally is over: at 11 s of scene time, or at once on Escape with the quit key
// down.
bool tally_over(const Game& game, bool quitKeyDown);

// The drawn parts of the tally after the tomb: the opening backpack in front of the
// camera at (camx, camy, camz), then the title, the seven rows each with its turning item
// in a viewport of its own, the score and the closing texts.
void draw_tally_backpack(Game& game, float camx, float camy, float camz);
void draw_tally_texts(Game& game);
