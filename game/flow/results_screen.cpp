/*
 * Ends a game whose score qualifies and shows its results. enterscore checks and stores the score,
 * sends it to the online list and calls start_success, which sets up the camera, the button and
 * the state. From then on do_success draws the screen once a frame from the progress and the
 * menu's place numbers, until bolescheld is set or the time runs out. leave_success then saves the
 * game if it can be continued and goes back to the main menu.
 */
#include "game/flow/results_screen.h"

#include <algorithm>
#include <string>

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/action_hints.h"
#include "game/flow/loading_screen.h"
#include "game/flow/main_menu.h"
#include "game/flow/online_scores.h"
#include "game/flow/menu_background.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/level_render.h"
#include "game/scores/local_scores.h"
#include "game/scores/rank_table.h"
#include "game/scores/saved_game.h"
#include "game/scores/score_check.h"

namespace {
constexpr TG2Color kOrange{255, 187, 0, 255};
}

const char* rank_name(int rank) {
  static constexpr const char* kRanks[11] = {
      "No rank yet",        "Grave Robber",       "Pathfinder",         "Cave tourist",
      "Cave explorer",      "Cave expert",        "Archaeology novice", "Archaeology expert",
      "Archaeology master", "Dr. of Archaeology", "Prof of Archaeology"};
  // Out-of-range ranks are clamped to the table: -1 gives "No rank yet" and 12 gives "Prof of
  // Archaeology". A longer table needs a new upper limit here. The names are also the keys that
  // do_success passes to get_text.
  return kRanks[std::clamp(rank, 0, 10)];
}

void start_success(Game& game) {
  FlowVars& f = game.flow;
  set_menucamera(game);
  clear_buttons(game);
  // Both flags must be false for screen_frame to start the fade-in on the first frame.
  f.bolscreenstarted = false;
  f.bolleaving = false;
  set_timer_enabled(game, true);
  const bool online = online_on(game);
  add_rowbutton(game, get_text(game, "Main Menu"), 400, online);
  f.nstate = StateResults;
  reset_scenetime(game);
}

void leave_success(Game& game) {
  const PlayerProgress& p = game.progress;
  // Saves only a campaign game that got past its start and is not finished: level 1 of world 1
  // saves nothing, level 2 does, and kLastLevel or a user level does not.
  if ((p.nlevel > 1 || p.nwelt > 1) && p.nlevel < PlayerProgress::kLastLevel && !game.level.bolUserLevel) {
    save_lastgame(game);
  }
  start_loading(game);
  back_to_mainmenu(game);
  // `p` refers to the live progress, so this test sees nlevel as back_to_mainmenu left it, not as
  // it was on entry.
  if (p.nlevel >= PlayerProgress::kLastLevel) {
    game.flow.sloadheadline = get_text(game, "Loading SFX");
    game.sound.load_soundfx(GameSound::kEffectFile, GameSound::kEffectCount);
  }
}

void do_success(Game& game) {
  guard(game.errorlog, "Do_Success", [&] {
    FlowVars& f = game.flow;
    if (f.bolescheld || game.clock.nroundtime > (f.bolattract ? 20.0 : 40.0)) {
      // Cleared before leaving, so that the next screen does not take the same key press as its
      // own. The return then skips drawing for this frame.
      f.bolescheld = false;
      leave_success(game);
      return;
    }
    screen_frame(game, "Success", [&] {
      const PlayerProgress& p = game.progress;
      const MenuState& m = game.menu;
      set_menucamera(game);
      render_levelback(game);
      draw_buttons(game);
      draw_textcolor(game, get_text(game, "Results"), true, kOrange, 0.5f, 190, 0);
      // Turns the running level number into its place among the world's five: 5 gives 5, 6 gives
      // 1, 10 gives 5. Levels below 2 are taken as 1, since 0 would come out as 0.
      const int32_t place = p.nlevel < 2 ? 1 : (p.nlevel - 1) % 5 + 1;
      draw_text(game,
                get_text(game, world_name(p.nwelt)) + " " + get_text(game, "Level") + " " +
                    std::to_string(place) + "/5",
                true, 0.3f, 260, 0);
      draw_textcolor(game, p.splayername, true, kOrange, 0.5f, 310, 0);
      draw_text(game, get_text(game, "Your final score is:") + " " + std::to_string(p.nscore.shown()), true, 0.3f,
                360, 0);
      draw_text(game,
                m.nlocalplace > 0
                    ? get_text(game, "You placed in the local high score list:") + " " + std::to_string(m.nlocalplace)
                    : get_text(game, "You reached no new rank in the local high score list."),
                true, 0.3f, 410, 0);
      // The place is read again each frame, so this line changes by itself if the number arrives
      // while the screen is up.
      draw_text(game,
                m.nonlineplace > 0 ? get_text(game, "You placed in the online high score list:") + " " +
                                         std::to_string(m.nonlineplace)
                                   : get_text(game, "You reached no rank in the online high score list."),
                true, 0.3f, 460, 0);
      draw_text(game, get_text(game, "You reached the rank:") + " " + get_text(game, rank_name(p.nrank)), true, 0.3f,
                510, 0);
      draw_cursor(game);
    });
  });
}

void enterscore(Game& game) {
  check_score(game);
  insert_score(game);
  // Sent before the results show; its place appears there when the server answers.
  const PlayerProgress& p = game.progress;
  // The rank_name with the game as its first argument is a different function from the one above.
  // The score sent is the same shown() value that the results print.
  submit_score(game, p.splayername, "", rank_name(game, p.nrank), 1, p.nlevel, p.nrank, p.nscore.shown());
  game.flow.nnextstate = StateResults;
  start_success(game);
  game.flow.nstate = StateResults;
}
