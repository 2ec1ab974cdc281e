/*
 * Picks the texts for the loading screen and leaves them in game.menu, where the drawing code
 * reads them. set_loadhelp is the way in: for a new game it fills six fixed lines, otherwise it
 * changes the tip at most every seven seconds. A tip comes from the online hall of fame or from
 * the gameplay list, and an empty first line is the sign that the hall of fame had nothing to say.
 * The strings here are language keys, so changing one also changes what get_text looks up.
 */
#include "game/flow/loading_tips.h"

#include "game/core/game.h"
#include "game/core/game_text.h"

namespace {

struct Tip {
  const char* line1;
  const char* line2;
};

// The size has to agree with the Random(17) in gameplay_tip: a larger draw would read past the
// end, a smaller one would never show the last tips.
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
    {"If you want to play in darkness, turn the light sliders down under Extras, Options.", ""},
    {"There is a manual included: the README tells how everything works.", ""},
    {"If you encounter problems, the file Errorlog.txt tells what went wrong.", ""},
    {"You can change lighting settings under Extras / Options if it is too bright or too dark for you.", ""},
    {"If you want the game very dark and make it harder you can change lighting settings under Extras / Options.",
     ""},
    {"If you collect enough treasures and find a LevelUp Sphere you can improve stuff like running speed, hearts etc.",
     ""},
    {"The evil magician must be hit several times. You should jump when he jumps to avoid earthquake damage.", ""},
    {"You can archieve these ranks: Grave Robber, Pathfinder, Cave tourist, Cave explorer, Cave expert,",
     "Archaeology novice, Archaeology expert, Archaeology master, Dr. of Archaeology, Prof of Archaeology"},
};

// Six lines, matching the loops in set_loadhelp and the six heights on the new-game page.
constexpr const char* kNewGameLines[6] = {
    "Use cursor keys or WASD keys to move Dr. Rivav.",
    "Run left or right, climb up or down, duck or jump with these.",
    "Use space to fire a bullet and Alt/Menu to fire a rocket.",
    "You can change these keys under Extras, Options, Keys.",
    "The goal is to reach the exit and collect as much treasures as possible.",
    "You can improve Dr. Rivav from time to time if you collected enough treasures.",
};

// An empty key gives an empty line without a lookup, for the tips that have no second line.
std::string text_or_empty(Game& game, const char* key) { return *key ? get_text(game, key) : std::string(); }

// The hall of fame speaks only from a downloaded online list (whatever list is there:
// start-up never waits for a fresh one); without one the draw falls through to a gameplay
// tip.
void hall_of_fame_tip(Game& game) {
  MenuState& m = game.menu;
  const OnlineTips& t = game.online.tips;
  // A player with a place of his own, from level 2 on, gets this message whenever the hall of fame
  // is chosen; no draw is made then.
  if (m.nonlineplace > 0 && game.progress.nlevel >= 2) {
    m.sloadtip1 = get_text(game, "Your adventurer is now mentioned in the historical databases.");
    m.sloadtip2 = get_text(game, "You can take a look in the hall of fame at his position:") + " " +
                  std::to_string(m.nonlineplace);
    return;
  }
  // Drawn before the list is checked, so the random sequence moves on by one whether or not there
  // is a list.
  const int32_t draw = game.Random(6);
  if (!game.online.haslist) return;
  // The first three cases name the leader, so they need at least one entry in the list.
  const bool first = !t.names[0].empty();
  switch (draw) {
    case 0:
      if (!first) return;
      m.sloadtip1 = get_text(game, "The legendary All-Time adventurer is") + " " + t.names[0] + " " +
                    get_text(game, "with an unbelievable Score of") + " " + std::to_string(t.scores[0]);
      m.sloadtip2 = get_text(game, "Try to beat him and become the legend yourself.");
      return;
    case 1:
      if (!first) return;
      // When the list gives no lowest score above zero, 50 is named as the score to reach.
      m.sloadtip1 = get_text(game, "To get into the Database of the legendary top 1000 adventurers you need a Score of") +
                    " " + std::to_string(t.lowest > 0 ? t.lowest : 50);
      // The three names are shown only when the second and third exist as well; a shorter list
      // gets the good luck wish.
      m.sloadtip2 = !t.names[1].empty() && !t.names[2].empty()
                        ? get_text(game, "Do it just like these legendary adventurers") + " " + t.names[0] + ", " +
                              t.names[1] + ", " + t.names[2] + "..."
                        : get_text(game, "Good luck adventurer!");
      return;
    case 2:
      if (!first) return;
      m.sloadtip1 = get_text(game, "Mankind was saved by brave heroes, one name always mentioned is the legendary") +
                    " " + t.names[0] + ".";
      m.sloadtip2 =
          get_text(game, "But there are also other legendary adventurers, their names shall not be forgotten. Names like") +
          " " + t.names[1] + ", " + t.names[2] + "...";
      return;
    case 3:
      if (t.further[0].empty()) return;
      m.sloadtip1 = get_text(game, "Some adventurers names are not often mentioned in the historical Databases.");
      m.sloadtip2 =
          get_text(game, "But sometimes you still read their names in more detailed documents. Names like") + " " +
          t.further[0] + ", " + t.further[1] + ", " + t.further[2] + "...";
      return;
    case 4:
      if (t.newestname.empty()) return;
      m.sloadtip1 = get_text(game, "The latest adventurer who got mentioned in the historical databases is") + " " +
                    t.newestname + ".";
      m.sloadtip2 = get_text(game, "Congratulations to him! He got a great Score of") + " " +
                    std::to_string(t.newestscore);
      return;
    // A draw of 5 has no text on purpose of the range: like a case whose names are missing, it
    // leaves the first line empty and a gameplay tip follows.
    default:
      return;
  }
}

void gameplay_tip(Game& game) {
  MenuState& m = game.menu;
  // Below level 4 the general list is always used, and Random(3) is not even called. From level 4
  // on about two of three tips still come from it, and the rest from the short list further down.
  if (game.progress.nlevel < 4 || game.Random(3) != 0) {
    const int32_t draw = game.Random(17);
    game.clock.nupdatedice = draw;
    // Both lines are written, so a tip with one line also sets the second one to empty.
    m.sloadtip1 = text_or_empty(game, kTips[draw].line1);
    m.sloadtip2 = text_or_empty(game, kTips[draw].line2);
    return;
  }
  const int32_t draw = game.Random(3);
  game.clock.nupdatedice = draw;
  // Only the first line is set here; the second relies on set_loadhelp having cleared it.
  if (draw == 0) m.sloadtip1 = get_text(game, "try to find collect all treasures to get a higher score.");
  if (draw == 1)
    m.sloadtip1 = get_text(
        game, "there are monster bases which throw out lots of monsters. destroy them with a rocket or 3 bullets.");
}

}  // namespace

// All three conditions count: the challenge comes next, the level is 1 or lower, and it is no user
// level. Level 2, or a user level at level 1, gets the ordinary page with tips.
bool newgame_loading(const Game& game) {
  return game.flow.nnextstate == StateChallenge && game.progress.nlevel <= 1 && !game.level.bolUserLevel;
}

void set_loadhelp(Game& game) {
  MenuState& m = game.menu;
  // Returns before the clock is touched, so the new-game lines are filled at once and are not held
  // back by the seven seconds.
  if (newgame_loading(game)) {
    for (int i = 0; i < 6; ++i) m.snewgame[i] = get_text(game, kNewGameLines[i]);
    return;
  }
  // The clock is advanced first so that the comparison uses the present time. Under 7 seconds the
  // old tip stays: a call at 3 s changes nothing, while one at 7.5 s starts the time again and
  // picks a new tip.
  frame_clock(game);
  if (game.clock.nroundtime < 7.0) return;
  reset_scenetime(game);
  // Both lines must be empty here, because the test after the hall of fame takes an empty first
  // line to mean that no tip was found.
  m.sloadtip1.clear();
  m.sloadtip2.clear();
  // The hall of fame gets about one turn in three; when it stays silent, the gameplay list steps
  // in during the same call.
  if (game.Random(3) == 0) hall_of_fame_tip(game);
  if (m.sloadtip1.empty()) gameplay_tip(game);
}
