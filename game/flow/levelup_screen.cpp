/*
 * Runs two screens with one frame routine: the shop, drawn over the tomb or the challenge track,
 * and the name prompt, drawn over the track. start_levelup builds the buttons in the order of
 * kShopChoices, so a button's index is also the index of its choice. levelup_click buys through
 * the rules in levelup_shop.h and then refreshes all buttons. do_levelup draws until Escape or
 * bolleaving ends the screen, and leave puts the player into the state the next screen needs.
 */
#include "game/flow/levelup_screen.h"
#include "game/flow/round_presentation.h"

#include <cmath>
#include <string>

#include "engine/g2_group.h"
#include "engine/g2_input.h"
#include "game/bonus/challenge_render.h"
#include "game/core/game.h"
#include "game/core/game_input.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_player.h"
#include "game/flow/action_hints.h"
#include "game/flow/levelup_shop.h"
#include "game/flow/my_app.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/hud.h"
#include "game/render/hud_textures.h"

namespace {

// True for an empty name as well, since the search finds nothing there either.
bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The name prompt belongs to the challenge at all times; the shop does only when the challenge is
// the next state. The answer depends on nstate, so it has to be asked before nstate changes.
bool from_challenge(const Game& game) {
  return game.flow.nstate == StateNameEntry || game.flow.nnextstate == StateChallenge;
}

// Goes over all choices, not just the one bought: a purchase uses up a rank, which can end the
// offer for the others too.
void enable_choices(Game& game) {
  for (int32_t i = 0; i < int32_t(kShopChoices.size()); ++i) set_buttonenabled(game, i, choice_offered(game.progress, i));
}

// Prepares the return to play. A name of nothing but blanks becomes "Player 1", and the held flags
// are cleared so the Escape that closed this screen does not act again in the next state. The
// challenge hero goes on running; the tomb hero is moved off the shrine, standing still.
void leave(Game& game) {
  FlowVars& f = game.flow;
  if (blank(game.progress.splayername)) game.progress.splayername = "Player 1";
  f.bolescheld = false;
  f.bolleaving = false;
  f.bolpauseheld = false;
  MeshPlayer* player = mesh_player(game);
  if (from_challenge(game)) {
    if (player) player->status = rennen;
    // Has to come before nstate is overwritten below, or the test for the name prompt would never
    // hold.
    if (f.nstate == StateNameEntry) set_buttonvisible(game, 1, false);
    set_ambient(game, StateChallenge);
    f.nstate = StateChallenge;
  } else {
    if (player) {
      // Works on a copy of the move state; the step aside and the new status reach the player only
      // through set_move_state.
      PlayerMoveState st = player->move_state();
      step_off_shrine(game.level, st);
      st.status = Stehen;
      player->set_move_state(st);
    }
    f.nstate = StateAction;
  }
  if (player)
    player->set_playeranim(true);
  else
    game.write_errorlog("Player Nil in Do_Levelup");
  reset_scenetime(game);
}

// The tomb as the round draws it, the camera catching up with the hero sixteen times
// faster during the screen's first two seconds.
void draw_tomb(Game& game, MeshPlayer* player) {
  ActionState& a = game.action;
  if (player) {
    // Sideways the camera sits on the hero at once; only its height glides, through
    // camera_follow_y.
    a.ncamx = player->x;
    a.ncamy = camera_follow_y(a.ncamy, float(player->yreihe) + 1.0f, float(game.clock.nframetime),
                              game.clock.nroundtime);
  }
  set_camera(game, {a.ncamx, a.ncamy, -a.ncamdist}, {a.ncamx, a.ncamy, 16.0f - a.ncamdist});
  call_hook(game, game.hooks.render_level, player ? player->x : a.ncamx, player ? float(player->yreihe) : a.ncamy);
  if (!game.engine) {
    game.engine = std::make_unique<TG2Group>();
    game.write_errorlog("engine is nil in levelup");
  }
  // Solid parts go first so that the blended passes have something behind them to mix with.
  for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) game.engine->Render(pass);
  render_round_overlay(game);
}

// The challenge track's entities seen from just behind and above the hero.
void draw_challenge(Game& game, MeshPlayer* player) {
  if (player) {
    // The camera looks at the hero from 1 higher and 3 further along z. Without a player the
    // camera and the track are left out, but the passes and the overlay are still drawn.
    set_camera(game, {player->x, player->y + 1, player->z + 3}, {player->x, player->y, player->z});
    render_challengelevel(game, player->z, player->x);
  }
  if (!game.bonusengine) {
    game.bonusengine = std::make_unique<TG2Group>();
    game.write_errorlog("bonusengine is nil in levelup");
  }
  for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) game.bonusengine->Render(pass);
  render_round_overlay(game);
}

void draw_nameprompt(Game& game) {
  draw_hudrect(game, {HudPic::InfoBox, 212, 120, 600, 320, TG2Color(255, 255, 255, 170)});
  draw_hudrect(game, {HudPic::InfoBox, 390, 284, 280, 56, TG2Color(255, 255, 255, 230)});
  draw_text(game, get_text(game, "Please enter your name."), true, 0.3f, 162, 0);
  draw_text(game, get_text(game, "Press Return or Escape to confirm."), true, 0.3f, 184, 0);
  // The cursor changes every tenth of a second: at 0.05 s the floor is 0, even, and it shows; at
  // 0.15 s it is 1 and it is hidden.
  const bool cursor = int64_t(std::floor(game.clock.nroundtime * 10)) % 2 == 0;
  draw_text(game, game.progress.splayername + (cursor ? "|" : ""), false, 0.3f, 298, 410);
  if (game.challenge.bolsaveexists)
    draw_text(game, get_text(game, "Attention: A saved game with that name already exists"), true, 0.3f, 394, 0);
  draw_text(game, get_text(game, "Press ESC to exit"), true, 0.3f, 720, 0);
}

}  // namespace

void start_levelup(Game& game) {
  guard(game.errorlog, "Error start levelup", [&] {
    // The list has to be empty before the choices are added, or the button indices would no longer
    // match kShopChoices.
    clear_buttons(game);
    for (const ShopChoice& c : kShopChoices)
      add_button(game, get_text(game, c.label), c.icon, true, false, 1, 1, c.x, c.y);
    enable_choices(game);
    game.flow.nhoverbutton = -1;
  });
}

bool levelup_click(Game& game, int32_t button) {
  // The name prompt shares this screen but has no shop, so clicks count only in StateLevelUp and
  // only for indices that have a choice.
  if (game.flow.nstate != StateLevelUp || button < 0 || button >= int32_t(kShopChoices.size())) return false;
  const bool bought = buy_choice(game.progress, button);
  enable_choices(game);
  return bought;
}

void do_levelup(Game& game) {
  guard(game.errorlog, "Fehler Do_Levelup", [&] {
    FlowVars& f = game.flow;
    // In the first second the flags are ignored but not cleared here, so one that is still set
    // after that second closes the screen then.
    if ((f.bolescheld || f.bolleaving) && game.clock.nroundtime > 1.0) {
      leave(game);
      return;
    }
    MeshPlayer* player = mesh_player(game);
    // A missing player is logged and the frame goes on; both background routines accept null.
    if (!player) game.write_errorlog("Player Nil in Do_Levelup");
    screen_frame(game, "Levelup", [&] {
      set_ambient(game, f.nstate);
      if (from_challenge(game))
        draw_challenge(game, player);
      else
        draw_tomb(game, player);
      if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 10, 70);
      if (f.nstate == StateNameEntry) {
        draw_nameprompt(game);
      } else {
        draw_playerdata(game);
        draw_buttons(game);
        draw_text(game, get_text(game, "Press ESC to exit"), true, 0.5f, 720, 0);
      }
      // Drawn last so the pointer lies on top of the texts and buttons.
      if (const TG2Input* in = engine_input(game)) {
        const TG2Point m = in->CursorPos();
        draw_mouse(game, float(m.X), float(m.Y));
      }
    });
  });
}
