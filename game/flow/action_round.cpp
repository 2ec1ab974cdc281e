/*
 * Runs a level's round: prepares it, draws its frames and takes it to game over. start_action
 * settles the level's world, loads it when it changed, and either hands over to the challenge or
 * builds the level. do_action checks first whether the round is ending and calls change_scene
 * before a frame is opened; otherwise it opens the frame and leaves the drawing to draw_round,
 * which draw_action_scene shares. Camera position, zoom and shake live in game.action and carry
 * over from frame to frame.
 */
#include "game/flow/action_round.h"
#include "game/render/hud.h"
#include "game/flow/round_presentation.h"

#include <cmath>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_group.h"
#include "engine/g2_input.h"
#include "engine/g2_render.h"
#include "game/core/game.h"
#include "game/render/scene_target.h"
#include "game/core/game_input.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/action_hints.h"
#include "game/flow/change_scene.h"
#include "game/flow/fade.h"
#include "game/flow/my_app.h"
#include "game/flow/scene_setup.h"
#include "game/flow/screen_frame.h"
#include "game/level/construction.h"
#include "game/level/drawn_positions.h"
#include "game/level/grid_queries.h"
#include "game/level/level_files.h"
#include "game/creatures/mesh_player.h"
#include "game/level/tile_codes.h"
#include "game/render/draw_text.h"
#include "game/render/scene_lights.h"

namespace {

constexpr double kFreezeHandOver = 0.29;

// res.sWelt names the loaded world, so a call for the same world costs nothing. Clearing the name,
// as end_cutscene does after the logo, forces the next call to load again.
void load_world(Game& game, const std::string& sWelt) {
  if (sWelt == game.res.sWelt) return;
  game.res.sWelt = sWelt;
  set_worldcolor(game);
  game.flow.sloadheadline = get_text(game, "Loading GFX");
  LoadingScope loading(game);
  if (!load_objsettings(game.settings, game.files, sWelt)) game.write_errorlog("Error loading objsettings");
  load_world_presentation(game, sWelt);
}

std::string welt_name(int32_t nwelt) { return "Welt" + std::to_string(nwelt); }

void prepare_texts(Game& game) {
  game.action.sworldname = get_text(game, world_name(game.progress.nwelt));
  game.action.slevelword = get_text(game, "Level");
}

void draw_hints(Game& game, MeshPlayer* player) {
  const double t = game.clock.nroundtime;
  ActionState& a = game.action;
  if (t < 6.0 && a.bollevelstart) {
    const int32_t lv = game.progress.nlevel;
    draw_text(game, get_text(game, exit_hint(lv)), true, 0.3f, 506.0f, 0.0f);
    draw_text(game, a.sworldname + " " + a.slevelword + " " + std::to_string(level_place(lv)) + "/5", true, 0.3f, 730.0f,
              0.0f);
    // The flag goes up before the sound is tested, so the welcome gets one chance: if the sound is
    // already playing, it is not started again later.
    if (lv == 1 && t > 2.0 && !a.bolwelcomeplayed) {
      a.bolwelcomeplayed = true;
      if (!game.fx().sfx_playing(Sfx(48))) game.fx().play_sfx(Sfx(48), player ? player->x : 0, 0, 0);
    }
    guard(game.errorlog, "Error rendering levelmap", [&] {
      const bool visible = std::fmod(t, 1.0) < 0.5;
      render_worldmap(game, level_place(lv), visible);
    });
  } else if (player) {
    const int cx = cell_of(player->x), cy = cell_of(player->y);
    const uint8_t front = game.level.levelvorne.at(cx, cy);
    const bool locked = tor_locked(game, cx, cy);
    if (const char* hint = door_hint(front, game.level.levelmitte.at(cx, cy), locked))
      draw_text(game, get_text(game, hint), true, 0.4f, 504.0f, 0.0f);
  }
  if (t > 6.0) a.bollevelstart = false;
}

void draw_round(Game& game, MeshPlayer* player) {
  ActionState& a = game.action;
  const float dt = float(game.clock.nframetime);
  // The camera follows the hero where he is drawn, so the tomb scrolls as evenly as he walks.
  DrawnPositions drawn(game.engine.get(), step_fraction(game));
  if (player) {
    a.ndrawnx = player->drawn_x();
    a.ndrawny = player->drawn_y();
    a.ncamx = player->drawn_x();
    // On a transport the camera sticks to his height; otherwise it glides to one above his row.
    // start_action leaves it 6 above, so 5 units remain, which at 16 per second take about 0.3 s.
    a.ncamy = a.boltransport ? player->drawn_y()
                             : camera_follow_y(a.ncamy, float(player->yreihe) + 1.0f, dt, game.clock.nroundtime);
  } else {
    game.write_errorlog("Player Nil in Do_Action");
  }
  // The target lies 16 in front of the camera at any zoom: with ncamdist 4 the camera is at z -4
  // and the target at 12.
  TG2Vec3 target{a.ncamx, a.ncamy, 16.0f - a.ncamdist};
  if (a.nshaketime > 0) {
    a.nshaketime -= dt;
    // The shake fades with its time: 0.5 s left gives n = 5, and below 0.05 s n rounds to 0 and
    // the picture is still. Only the target is moved, so the view swings while the camera stays in
    // place.
    const int32_t n = int32_t(std::lround(std::max(0.0f, a.nshaketime) * 10.0f));
    if (n > 0) {
      target.x += float(game.Random(n)) / 16.0f;
      target.y += float(game.Random(n)) / 16.0f;
    }
  }
  set_camera(game, TG2Vec3{a.ncamx, a.ncamy, -a.ncamdist}, target);
  begin_scaled_scene(game);  // ended by the overlay, before the HUD

  // The cells drawn around him follow the rules' position: the tomb's effects draw the
  // game's random numbers cell by cell, and the rules must draw the same ones either way.
  const float viewx = player ? player->x : a.ncamx;
  const float viewy = player ? float(player->yreihe) : a.ncamy;
  call_hook(game, game.hooks.render_level, viewx, viewy);
  if (!game.engine) {
    game.engine = std::make_unique<TG2Group>();
    game.write_errorlog("engine is nil");
  }
  for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) game.engine->Render(pass);
  render_round_overlay(game);
  if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 120, 10);

  if (!game.level.bolUserLevel) draw_hints(game, player);
  if (engine_fps(game) < 25 && game.clock.nroundtime > 5.0 && engine_fps(game) > 0) {
    draw_text(game, get_text(game, "Warning! Low FPS"), true, 0.4f, 580.0f, 0.0f);
    draw_text(game,
              get_text(game, "Use the graphics options (Extras, Options, Graphics) to draw faster: a lower render "
                             "scale, shaders or particles off, or a lower resolution"),
              true, 0.3f, 640.0f, 0.0f);
  }
}

}  // namespace

void start_action(Game& game, bool bolLoadGame) {
  guard(game.errorlog, "Error start action", [&] {
    ActionState& a = game.action;
    PlayerProgress& pr = game.progress;
    FlowVars& f = game.flow;
    a.bolfirstframe = false;
    std::string sWelt = game.res.sWelt;

    // Both scenes come back to a world that is already set. Without this test level 6 would be
    // sent to the challenge again as soon as its challenge was done, since 6 % 5 is 1.
    const bool fromLevelLike = f.nprevstate == StateChallenge || f.nprevstate == StateBonusLevel;
    if ((pr.nlevel <= 1 && !fromLevelLike) || bolLoadGame) {
      if (!game.level.bolUserLevel && pr.nlevel > 1) {
        // Five levels to a world, rounded up: level 5 gives 9 / 5 = 1, level 6 gives 10 / 5 = 2,
        // level 40 gives 44 / 5 = 8.
        pr.nwelt = (pr.nlevel + 4) / 5;
      } else if (!game.level.bolUserLevel) {
        pr.nwelt = 1;
      } else if (!bolLoadGame) {
        // A user level is drawn with the data of the world it is set in.
        pr.nwelt = user_level_world(game.files, game.level.nlevelfile, pr.nwelt);
      }
      load_world(game, welt_name(pr.nwelt));
    }
    f.bolleaving = false;

    // Levels 6, 11, 16 and so on open a new world. After level 5 nwelt goes from 1 to 2 here; a
    // loaded game already has 2 from the division above and must not be raised twice. After world
    // 8 comes world 1.
    if (pr.nlevel > 1 && pr.nlevel % 5 == 1 && !fromLevelLike) {
      if (!bolLoadGame) pr.nwelt = pr.nwelt >= 8 ? 1 : pr.nwelt + 1;
      load_world(game, welt_name(pr.nwelt));
      a.bolnewgame = false;
      f.nnextstate = StateChallenge;
      // The challenge takes over inside this call, so nothing of the level is built yet; that
      // happens when the challenge hands over and start_action runs again.
      change_scene(game);
      return;
    }

    prepare_texts(game);

    // Coming out of the crematory the tomb must be found as it was left, so it is not rebuilt.
    if (f.nnextstate == StateAction && f.nprevstate != StateBonusLevel) {
      GridLayer& mitte = game.level.levelmitte;
      mitte.clear();
      for (int i = 0; i < GridLayer::kSize; ++i) {
        mitte.set(i, 0, tile::kWall);
        mitte.set(i, 99, tile::kWall);
        mitte.set(0, i, tile::kWall);
        mitte.set(99, i, tile::kWall);
      }
      init_level(game);
      if (MeshPlayer* p = mesh_player(game)) mitte.set(cell_of(p->x), cell_of(p->y), 0);
    }

    if (game.level.bolLoadFailed) return;
    static constexpr const char* kMusic[] = {"Level1", "Level2", "Level3", "Level4", "Level5"};
    game.fx().stop_music();
    // Adding 5 keeps the index within 0..4 even for a negative level. Level 1 plays "Level2";
    // level 5 and a user level's 0 play "Level1".
    game.fx().play_music(kMusic[((pr.nlevel % 5) + 5) % 5]);
    if (MeshPlayer* p = mesh_player(game)) {
      a.ncamx = p->x;
      a.ncamy = float(p->yreihe) + 6.0f;
      set_camera(game, TG2Vec3{a.ncamx, a.ncamy, -4.0f}, TG2Vec3{a.ncamx, a.ncamy, 12.0f});
    }
  });
}

void do_action(Game& game) {
  guard(game.errorlog, "Fehler Do_action", [&] {
    FlowVars& f = game.flow;
    ActionState& a = game.action;
    MeshPlayer* player = mesh_player(game);
    // start_action clears bolfirstframe, so the fade-in runs once per start, and not while the
    // round is already on its way out.
    if (!a.bolfirstframe && !f.bolleaving && !(player && player->status == rausgehen)) {
      a.bolfirstframe = true;
      fade_in(game);
    }
    // The player froze the round (exit, crematory, death): the scene changes once the
    // freeze has lasted its hand-over time, counted in update steps.
    const bool frozenOver = game.round.bolfrozen && game.round.nfreezetime >= kFreezeHandOver;
    // nnextstate is not set here and must have been chosen by now. Both freeze values are cleared,
    // or the next round would hand over on its first frame.
    if (frozenOver || (f.bolleaving && game.clock.nleavetime >= kFreezeHandOver)) {
      game.round.bolfrozen = false;
      game.round.nfreezetime = 0.0f;
      f.nprevstate = StateAction;
      change_scene(game);
      return;
    }
    TG2Render* render = game.app ? game.app->Render() : nullptr;
    if (!render || !render->GetCanRender()) {
      game.write_errorlog("Can not render in Action");
      return;
    }
    render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
    render->RenderStart();
    // The tomb's layers, its panels and the creatures in front of them meet in the depth
    // buffer. The device starts with the test off: without it every layer of the level is
    // shaded and blended over the one in front, which costs the software renderer many
    // times the frame and shows the back walls through the front.
    if (TG2Graphics* gfx = game.app->Gfx()) gfx->RenderStates.SetZEnable(true);
    // end_frame runs from the destructor, so the frame that RenderStart opened is closed on every
    // way out, an exception from draw_round included.
    struct Closer {
      Game& g;
      TG2Render* r;
      ~Closer() { end_frame(g, *r); }
    } closer{game, render};
    // Zoom: the plus and minus keys of the main keyboard and of the keypad.
    if (const TG2Input* in = engine_input(game)) {
      const uint8_t* k = in->KeyState();
      action_zoom(game, k[13] || k[78], k[12] || k[74]);
    }
    draw_round(game, player);
    draw_FadeRect(game);
  });
}

void draw_action_scene(Game& game) { draw_round(game, mesh_player(game)); }

// The timer stays off until the new state is complete. nprevstate must be taken before nstate is
// overwritten.
void end_action(Game& game) {
  guard(game.errorlog, "Error end action", [&] {
    set_timer_enabled(game, false);
    game.fx().stop_music();
    game.progress.nhearts -= 1;
    game.flow.nprevstate = game.flow.nstate;
    game.flow.nnextstate = StateGameOver;
    game.fx().stop_music();
    game.fx().play_music("GameOver");
    reset_scenetime(game);
    reset_leavetime(game);
    game.flow.bolleaving = true;
    game.flow.nstate = StateGameOver;
    set_timer_enabled(game, true);
  });
}

// Ignored outside StateAction. At 3 per second the full way between 4 and 10 takes 2 s.
void action_zoom(Game& game, bool nearer, bool farther) {
  if (game.flow.nstate != StateAction) return;
  game.action.ncamdist = camera_zoom(game.action.ncamdist, nearer, farther, float(game.clock.nframetime));
}
