/*
 * Chooses the text of the loading screen and leaves it in game.menu, where the drawing code picks
 * it up. set_loadhelp is the way in: newgame_loading sends it to the fixed control lines,
 * otherwise it waits out the time limit and lets gameplay_tip draw one. The table strings are keys
 * for get_text, so rewording one here also changes its lookup.
 */
#include "game/flow/loading_tips.h"

#include "game/core/game.h"
#include "game/core/game_text.h"

namespace {

struct Tip {
  const char* line1;
  const char* line2;
};

// The size must match the Random(17) in gameplay_tip. With fewer entries the rest would hold null
// pointers, which text_or_empty reads through.
constexpr Tip kTips[17] = {
    {"Spiders can not be shot. It could help to cower down!", ""},
    {"unlocked doors can be entered using the cower/down button.", ""},
    {"active or hidden switches can be used using the cower/down button.", ""},
    {"If you can not find a way out, a rocket might be useful.", ""},
    {"score can be used to advance your skills and arming.", ""},
    {"Mice cannot be shot. Jump over them to avoid damage.", ""},
    {"You can avoid hitting bats on ropes changing your rope climbing side with left and right.", ""},
    {"A rocket is useful for destroying trapps, walls or fallen rocks.", ""},
    {"Press and hold the fire button, release it to exactly control the time you shoot.", ""},
    {"If you want to play in darkness, use the configuration tool to turn on darkness mode.", ""},
    {"There is a manual included, you can open it from windows start menu or configuration tool.", ""},
    {"If you encounter problems, sent a email with errorlog to the support with the configuration tool.", ""},
    {"You can change lighting settings under Extras / Options if it is too bright or too dark for you.", ""},
    {"If you want the game very dark and make it harder you can change lighting settings under Extras / Options.",
     ""},
    {"If you collect enough treasures and find a LevelUp Sphere you can improve stuff like running speed, hearts etc.",
     ""},
    {"The evil magician must be hit several times. You should jump when he jumps to avoid earthquake damage.", ""},
    {"You can archieve these ranks: Grave Robber, Pathfinder, Cave tourist, Cave explorer, Cave expert,",
     "Archaeology novice, Archaeology expert, Archaeology master, Dr. of Archaeology, Prof of Archaeology"},
};

// The order matters: line i is drawn at the i-th height of the new-game page, around the key
// pictures.
constexpr const char* kNewGameLines[6] = {
    "Use cursor keys or WASD keys to move Dr. Rivav.",
    "Run left or right, climb up or down, duck or jump with these.",
    "Use space to fire a bullet and Alt/Menu to fire a rocket.",
    "You can change these keys with the configuration tool from windows startmenu.",
    "The goal is to reach the exit and collect as much treasures as possible.",
    "You can improve Dr. Rivav from time to time if you collected enough treasures.",
};

// An empty second line skips the lookup. The key itself must not be null.
std::string text_or_empty(Game& game, const char* key) { return *key ? get_text(game, key) : std::string(); }

// The hall of fame speaks only from a downloaded online list; this build keeps none, so
// the draw falls through to a gameplay tip.
void hall_of_fame_tip(Game& game) { (void)game.Random(6); }

void gameplay_tip(Game& game) {
  MenuState& m = game.menu;
  // Below level 4 the big table is always used and Random(3) is not called at all. From level 4
  // on, one time in three goes on to the short list below.
  if (game.progress.nlevel < 4 || game.Random(3) != 0) {
    const int32_t draw = game.Random(17);
    game.clock.nupdatedice = draw;
    m.sloadtip1 = text_or_empty(game, kTips[draw].line1);
    m.sloadtip2 = text_or_empty(game, kTips[draw].line2);
    return;
  }
  const int32_t draw = game.Random(3);
  game.clock.nupdatedice = draw;
  // A draw of 2 sets no line, so both tips stay empty as set_loadhelp left them until its next
  // turn.
  if (draw == 0) m.sloadtip1 = get_text(game, "try to find collect all treasures to get a higher score.");
  if (draw == 1)
    m.sloadtip1 = get_text(
        game, "there are monster bases which throw out lots of monsters. destroy them with a rocket or 3 bullets.");
}

}  // namespace

bool newgame_loading(const Game& game) {
  // Level 0 counts as the first level as well; a user level never shows the controls page.
  return game.flow.nnextstate == StateChallenge && game.progress.nlevel <= 1 && !game.level.bolUserLevel;
}

void set_loadhelp(Game& game) {
  MenuState& m = game.menu;
  // This branch returns before the clock is looked at, so the control lines have no 7 s limit and
  // the tips stay untouched.
  if (newgame_loading(game)) {
    for (int i = 0; i < 6; ++i) m.snewgame[i] = get_text(game, kNewGameLines[i]);
    return;
  }
  // Brings the clock up to date first, because this may be called between long loading steps and
  // not once per frame.
  frame_clock(game);
  // At 3 s the old lines stay, even empty ones; at 7.5 s a new tip is drawn and the scene time
  // restarts, so the next one has to wait again.
  if (game.clock.nroundtime < 7.0) return;
  reset_scenetime(game);
  m.sloadtip1.clear();
  m.sloadtip2.clear();
  // hall_of_fame_tip leaves sloadtip1 empty, so the test after it still leads to gameplay_tip.
  if (game.Random(3) == 0) hall_of_fame_tip(game);
  if (m.sloadtip1.empty()) gameplay_tip(game);
}
