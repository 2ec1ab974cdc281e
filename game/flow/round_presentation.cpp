/*
 * Loads what a world needs to be drawn, and finishes a round's frame once the entities are drawn.
 */
#include "game/flow/round_presentation.h"

#include "game/core/game.h"
#include "game/creatures/mesh_falle.h"
#include "game/creatures/mesh_monster.h"
#include "game/render/billboards.h"
#include "game/render/hud.h"
#include "game/render/level_render.h"
#include "game/render/particle_effects.h"
#include "game/render/scene_target.h"

void load_world_presentation(Game& game, const std::string&) {
  load_leveldata(game);
  load_monsters(game, true);  // the shared kinds are kept by name, so this loads them once
  load_fixture_meshes(game, true);
  set_viewrange(game, false);
}

void render_round_overlay(Game& game) {
  render_particles(game);
  render_billboards(game);
  // Ends the scaled scene before the HUD, so the render scale affects the tomb, particles and
  // billboards but not the HUD.
  end_scaled_scene(game);
  draw_actiongui(game);
}
