/*
 * Puts the play overlays on screen. The first four routines fetch a HudFrame from hud_layout.h,
 * with words and rank names passed in, and hand it to draw_hudframe, which loads pictures on
 * demand, scales and draws. The world map skips the frame: it reads game.hud.tex and scales its
 * rectangles itself with nscalex and nscaley.
 */
#include "game/render/hud.h"

#include "engine/g2_app.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_render_modes.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/render/hud_layout.h"
#include "game/render/hud_textures.h"
#include "game/scores/rank_table.h"

void draw_actiongui(Game& game) {
  const HudFrame f = hud_layout(game.progress, game.score, get_text(game, "Score"), hud_picture_sizes(game));
  draw_hudframe(game, f);
  // Counted down after drawing, so a notice is still shown in the frame that uses up its time:
  // 0.01 left and a frame of 0.016 draws it once more, and the next frame shows the score.
  if (game.score.nnoticetime > 0) game.score.nnoticetime -= float(game.clock.nframetime);
}

void draw_controls(Game& game) {
  // This one picture decides for all four; if another is missing, draw_hudrect puts its plain box
  // there.
  if (!hud_texture(game, HudPic::Joystick)) return;
  draw_hudframe(game, controls_layout());
}

void draw_playerdata(Game& game) {
  const PlayerProgress& p = game.progress;
  draw_hudframe(game, playerdata_layout(p, rank_name(game, p.nrank), get_text(game, "Score"),
                                        get_text(game, "NextLevelUp")));
}

void draw_playerdataloading(Game& game) {
  HudFrame f = playerdataloading_layout(game.progress, rank_name(game, game.progress.nrank));
  // The bars only where their pictures are: a stand-in box would read as progress.
  std::erase_if(f.rects, [&](const HudRect& r) { return !hud_texture(game, r.pic); });
  draw_hudframe(game, f);
}

void render_worldmap(Game& game, int32_t place, bool markerVisible) {
  TG2App* app = game.app;
  if (!app || !app->Render2D()) return;
  // The slots are read directly below, without hud_texture, which would have loaded them.
  load_hud_textures(game);
  const HudTextures& t = game.hud.tex;
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  if (app->RenderModes()) app->RenderModes()->BlendModeNormal();
  // The map picture spans the five places; the marker is centred on its place.
  const WorldMapLook look = worldmap_look(place);
  if (t.worldmap) {
    app->Render2D()->DrawRect(look.mapx * sx, look.mapy * sy, look.mapw * sx, look.maph * sy,
                              TG2Color(255, 255, 255, 220), t.worldmap);
  } else if (app->Prim2D()) {
    if (app->Render()) app->Render()->TextureClear();
    app->Prim2D()->DrawRect(look.mapx * sx, look.mapy * sy, look.mapw * sx, look.maph * sy,
                            TG2Color(120, 96, 60, 200));
  }
  // worldmap_look answers any place with usable marker values, so numbers outside 1..5 have to be
  // stopped here.
  if (!markerVisible || place < 1 || place > 5) return;
  if (t.maparrow) {
    app->Render2D()->DrawRect(look.markerx * sx, look.markery * sy, look.markersize * sx, look.markersize * sy,
                              TG2Color(255, 255, 255, 255), t.maparrow, look.rotation, 1, 1, false, false);
  } else if (app->Prim2D()) {
    if (app->Render()) app->Render()->TextureClear();
    app->Prim2D()->DrawRect(look.markerx * sx, look.markery * sy, look.markersize * sx, look.markersize * sy,
                            TG2Color(220, 40, 30, 255));
  }
}
