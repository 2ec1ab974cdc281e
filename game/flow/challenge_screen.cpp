/*
 * Runs the obstacle run that opens a world. start_challenge rebuilds track and runner, then
 * do_challenge settles the state once per frame (name prompt, end of prompt, end of run) before it
 * draws. The end of the run is seen through game.round.bolfrozen, which becomes bolleaving and,
 * with hearts left, a change_scene into the tomb. schallengestart doubles as the waiting flag:
 * text means the run waits for fire, empty means it is on.
 */
#include "game/flow/round_presentation.h"
#include "game/flow/challenge_screen.h"

#include "engine/g2_group.h"
#include "engine/g2_input.h"
#include "game/bonus/challenge_level.h"
#include "game/bonus/challenge_render.h"
#include "game/core/game.h"
#include "game/core/game_input.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_player.h"
#include "game/flow/change_scene.h"
#include "game/flow/my_app.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/render/buttons.h"
#include "game/render/draw_text.h"
#include "game/render/hud.h"
#include "game/level/drawn_positions.h"

namespace {

// The name prompt opens over the track (drawn and typed by the level-up screen's part).
void open_nameprompt(Game& game) {
  FlowVars& f = game.flow;
  f.nstate = StateNameEntry;
  game.challenge.bolsaveexists = false;
  add_button(game, get_text(game, "Please enter your name."), -1, false, true, 1, 1, 390, 630);
  // Clearing the request makes the prompt open once. bolescheld goes too, since do_challenge
  // closes the prompt on it and an old key press would end it on the next frame.
  f.bolnameprompt = false;
  f.bolescheld = false;
}

void voices(Game& game) {
  ChallengeState& c = game.challenge;
  GameEffects& fx = game.fx();
  // The first voice waits until the name prompt is gone, and is not started above level 1.
  if (!game.flow.bolnameprompt && !c.bolvoice1 && game.flow.nstate != StateNameEntry && game.progress.nlevel <= 1) {
    fx.play_sfx(SfxVoice1, 0, 0, 0);
    c.bolvoice1 = true;
  }
  // The second voice starts when the first has fallen silent; while either sounds, the controls
  // are pictured.
  if (c.bolvoice1 && !c.bolvoice2 && !fx.sfx_playing(SfxVoice1)) {
    fx.play_sfx(SfxVoice2, 0, 0, 0);
    c.bolvoice2 = true;
  } else if (fx.sfx_playing(SfxVoice1) || fx.sfx_playing(SfxVoice2)) {
    draw_controls(game);
  }
}

}  // namespace

bool challenge_prompt(const Game& game) { return !game.challenge.schallengestart.empty(); }

void start_challenge(Game& game) {
  guard(game.errorlog, "Error start challenge", [&] {
    FlowVars& f = game.flow;
    f.bolscreenstarted = false;
    if (game.settings.Particles) game.fx().clear_particles();
    clear_challenge_group(game);
    clear_buttons(game);
    game.challenge.schallengestart = get_text(game, "Start");
    add_button(game, game.challenge.schallengestart, -1, false, true, 1, 1, 400, 330);
    load_challengedata(game);
    init_challengelevel(game);
    // do_challenge reads a frozen round as the end of the track, so a leftover freeze would finish
    // the run at once.
    game.round.bolfrozen = false;
    add_challengeplayer(game);
    pump(game);
    set_ambient(game, StateChallenge);
    f.nstate = StateChallenge;
    f.bolleaving = false;
  });
}

void do_challenge(Game& game) {
  guard(game.errorlog, "Fehler Do_challenge", [&] {
    FlowVars& f = game.flow;
    ChallengeState& c = game.challenge;
    if (f.bolnameprompt) {
      open_nameprompt(game);
    } else if (f.bolescheld && f.nstate == StateNameEntry) {
      f.bolescheld = false;
      reset_scenetime(game);
      set_ambient(game, StateChallenge);
      set_buttonvisible(game, 1, false);
      f.nstate = StateChallenge;
    } else if (f.nstate == StateChallenge && game.round.bolfrozen && !f.bolleaving) {
      // Through the end of the track.
      f.bolleaving = true;
    }
    // Without a heart left the scene is not handed over here and the frame is drawn as usual.
    if (f.bolleaving && game.progress.nhearts > 0) {
      // The run's end froze the game; the tomb starts moving.
      game.round.bolfrozen = false;
      // switch_body goes by this pair to build the world's first tomb.
      f.nprevstate = StateChallenge;
      f.nnextstate = StateAction;
      change_scene(game);
      return;
    }
    MeshPlayer* player = mesh_player(game);
    screen_frame(game, "Challenge", [&] {
      DrawnPositions drawn(game.bonusengine.get(), step_fraction(game));
      if (player) {
        const float px = player->drawn_x(), py = player->drawn_y(), pz = player->drawn_z();
        // The camera uses the drawn position, so it moves evenly between steps; the track is
        // rendered around the rules' position.
        set_camera(game, {px, py + 1, pz + 3}, {px, py, pz});
        render_challengelevel(game, player->z, player->x);
      } else {
        game.write_errorlog("Player Nil in Do_Challenge");
      }
      if (!game.bonusengine) {
        game.bonusengine = std::make_unique<TG2Group>();
        game.write_errorlog("bonusengine is nil");
      }
      for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) game.bonusengine->Render(pass);
      if (!c.schallengestart.empty() && f.nstate != StateNameEntry) {
        draw_buttons(game);
        if (const TG2Input* in = engine_input(game)) {
          const TG2Point m = in->CursorPos();
          draw_mouse(game, float(m.X), float(m.Y));
        }
        // Emptying the text starts the run; the voices are cut so they do not talk over it.
        if (key_fire(game)) {
          c.schallengestart.clear();
          game.fx().stop_sfx(SfxVoice1);
          game.fx().stop_sfx(SfxVoice2);
          game.fx().play_sfx(SfxChallengeStart, 0, 0, 0);
        }
      }
      render_round_overlay(game);
      voices(game);
      if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 10, 70);
      if (game.clock.nroundtime < 5) {
        draw_text(game, get_text(game, "Move left right to avoid obstacles"), true, 0.5f, 580, 0);
        draw_text(game, get_text(game, "press fire to jump and down to duck"), true, 0.5f, 640, 0);
      }
    });
  });
}
