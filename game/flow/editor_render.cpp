/*
 * Draws the level editor's frame. The camera is set over the editing cursor, the level is rendered
 * in 3D with the depth test on, and then the test goes off for the flat overlay on top. Which
 * overlay appears follows from `neditphase`: the opening choices, the size list or the editing
 * display. Layout is planned on a 1024 x 768 screen; rectangles are scaled here by `nscalex` and
 * `nscaley`, while text positions go to draw_text unscaled. What is shown comes from the editor
 * and level state that the editor's key and update code maintains.
 */
#include <cmath>
#include <string>

#include "engine/g2_app.h"
#include "engine/g2_camera.h"
#include "engine/g2_graphics.h"
#include "engine/g2_primitives_2d.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_render_modes.h"
#include "engine/g2_texture_2d_rt.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/flow/editor_screen.h"
#include "game/flow/fade.h"
#include "game/flow/menu_background.h"
#include "game/flow/scene_setup.h"
#include "game/level/editor_rules.h"
#include "game/level/tile_codes.h"
#include "game/render/buttons.h"
#include "game/render/level_map.h"
#include "game/render/level_pieces.h"
#include "game/render/level_render.h"
#include "game/render/level_render_cache.h"
#include "game/render/scene_lights.h"

namespace {

const TG2Color kWhite(255, 255, 255, 255);
const TG2Color kGold(255, 187, 0, 255);
const TG2Color kRed(255, 90, 70, 255);
const TG2Color kGreen(120, 230, 120, 255);

// Indexed by `neditlayer`: 0 is the front layer, 1 the middle, 2 the back, the same order in which
// the layers lie away from the camera.
constexpr const char* kLayerNames[3] = {"Vorne", "Mitte", "Hinten"};

// A world point in back-buffer pixels through the editor's camera.
bool Project(Game& g, TG2Vec3 p, float& sx, float& sy) {
  if (!g.app || !g.app->Cam()) return false;
  TG2Camera* cam = g.app->Cam();
  // View first, then projection, which gives coordinates from -1 to 1. They are mapped to the 1024
  // x 768 layout with y flipped, since screen y grows downwards: (0, 0) lands at 512, 384 and y =
  // 1 at the top edge, before scaling.
  const TG2Vec3 v = G2Vec3TransformCoord(G2Vec3TransformCoord(p, cam->View()), cam->Proj());
  sx = (v.x + 1) * 0.5f * 1024.0f * g.flow.nscalex;
  sy = (1 - v.y) * 0.5f * 768.0f * g.flow.nscaley;
  return true;
}

// Takes back-buffer pixels, so callers scale their layout coordinates first. Project already
// returns scaled ones.
void DrawBox(Game& g, float x, float y, float w, float h, TG2Color c, bool filled) {
  if (!g.app || !g.app->Prim2D()) return;
  if (g.app->RenderModes()) g.app->RenderModes()->BlendModeNormal();
  if (filled) g.app->Prim2D()->DrawRect(x, y, w, h, c);
  else g.app->Prim2D()->DrawRectHollow(x, y, w, h, c);
}

// The cell under the cursor, framed in the layer being edited and turning in brightness
// with the screen time.
void DrawCursor(Game& g) {
  const LevelState& lv = g.level;
  // Layers 0, 1 and 2 lie at depths -1, 0 and 1, so the frame sits in the plane of the layer being
  // edited and shifts with perspective when the layer changes.
  const float depth = float(g.editor.neditlayer) - 1.0f;
  float x0, y0, x1, y1;
  // World y grows upwards, so x - 0.5, y + 0.5 is the cell's upper left corner on screen and x +
  // 0.5, y - 0.5 its lower right one.
  if (!Project(g, {lv.ncursorx - 0.5f, lv.ncursory + 0.5f, depth}, x0, y0) ||
      !Project(g, {lv.ncursorx + 0.5f, lv.ncursory - 0.5f, depth}, x1, y1))
    return;
  // The sine swings the alpha between 50 and 250, which stays inside a byte.
  const uint8_t a = uint8_t(150 + 100 * std::sin(g.clock.nroundtime * 6.0));
  // Three hollow frames, each one pixel further out on every side, make a border three pixels
  // thick.
  for (int i = 0; i < 3; ++i)
    DrawBox(g, x0 - float(i), y0 - float(i), x1 - x0 + 2.0f * float(i), y1 - y0 + 2.0f * float(i),
            TG2Color(255, 220, 60, a), false);
}

// One tile's preview in its own 90 x 90 viewport, turning with the screen time.
void DrawPreview(Game& g, int32_t code, int index, float px, float py) {
  // Code 0 is the entry that removes a tile and has nothing to preview.
  if (code == 0 || !g.app || !g.app->Gfx() || !g.res.meshrenderer) return;
  TG2Graphics& gfx = *g.app->Gfx();
  // Kept so that it can be put back at the end; otherwise the labels and the rest of the overlay
  // would be drawn into this small square.
  const platform::GpuRect old = gfx.ViewPort();
  const float s = g.flow.nscalex;
  gfx.SetViewPort(int(px * s), int(py * g.flow.nscaley), int(90 * s), int(90 * g.flow.nscaley));
  // Codes 150 to 179 are seen from half the distance, 7 instead of 14, so they appear about twice
  // as large.
  const bool item = code >= 150 && code <= 179;
  set_camera(g, {0, 0, item ? -7.0f : -14.0f}, {0, 0, 0});
  LevelRenderCache& cache = level_cache(g);
  std::vector<LevelPiece> pieces;
  // The piece is built for the layer its code would really be placed in, and the same layer gives
  // the depth that is taken out again below before turning.
  const int layer = editor::placement_layer(uint8_t(code), g.editor.neditlayer);
  if (tile_pieces(g, cache, code, 0, 0, layer, pieces)) {
    // Wrapped to one full turn before the cast, so a long session does not cost the angle its
    // float precision.
    const float turn = float(std::fmod(g.clock.nroundtime, 6.2831853));
    for (LevelPiece& p : pieces) {
      // The piece as placed at cell (0, 0), turned about its own centre and enlarged.
      const float depth = float(layer) - 1.0f;
      // The order matters: the depth offset goes first so that the rotation is about the piece's
      // own axis, and scaling comes last. A piece of layer 2 lies at depth 1 and is moved by -1.
      p.world = p.world * G2MatTranslation(0, 0, -depth) * G2MatRotationY(turn) * G2MatScaling(5.0f, 5.0f, 5.0f);
      draw_piece(g, cache, p);
    }
  } else if (g.editor.missingpreview.insert(code).second) {
    // Monsters and items are models of their own, not tiles: their box shows the label.
    g.write_errorlog("Error Rendering cursormesh " + std::to_string(index));
  }
  gfx.SetViewPort(old.x, old.y, old.width, old.height);
}

// Draws in three passes, boxes, then models, then labels, so that the models cover their boxes and
// the labels cover the models. The passes must share the same formula for y and the same cut-off.
void DrawTileBar(Game& g) {
  const EditorState& e = g.editor;
  const auto tiles = editor::scene_tiles(e.neditscene);
  const float s = g.flow.nscalex, sy = g.flow.nscaley;
  for (int i = 0; i < int(tiles.size()); ++i) {
    // The chosen tile stays at y = 120 and the list scrolls past it. With tile 3 chosen, tile 5 is
    // at 120 + 430 - 258 = 292. The limits let through 120, 206, 292, 378 and 464: the chosen tile
    // and up to four after it.
    const float y = 120.0f + 86.0f * float(i) - 86.0f * float(e.nedittile);
    if (y < 100 || y > 520) continue;
    const bool current = i == e.nedittile;
    DrawBox(g, 924 * s, y * sy, 90 * s, 90 * sy, current ? TG2Color(110, 84, 32, 235) : TG2Color(36, 30, 24, 235),
            true);
    DrawBox(g, 924 * s, y * sy, 90 * s, 90 * sy, current ? kGold : TG2Color(120, 110, 90, 255), false);
  }
  set_lights(g, 0, 0);
  for (int i = 0; i < int(tiles.size()); ++i) {
    const float y = 120.0f + 86.0f * float(i) - 86.0f * float(e.nedittile);
    if (y < 100 || y > 520) continue;
    DrawPreview(g, tiles[size_t(i)], i, 924, y);
  }
  for (int i = 0; i < int(tiles.size()); ++i) {
    const float y = 120.0f + 86.0f * float(i) - 86.0f * float(e.nedittile);
    if (y < 100 || y > 520) continue;
    std::string label = i == 0 ? get_text(g, "0 Remove Tile") : editor::tile_label(e.neditscene, i);
    draw_text(g, label, 928, y + 72, 0.3f, false, i == e.nedittile ? kGold : kWhite);
  }
}

void DrawMinimap(Game& g) {
  TG2Texture2DRT* map = draw_Minimap(g);
  if (!map || !g.app || !g.app->Render2D()) return;
  const float s = g.flow.nscalex, sy = g.flow.nscaley;
  if (g.app->RenderModes()) g.app->RenderModes()->BlendModeNormal();
  // 138 is the map's 128 plus a margin of 10 to the right and bottom edges.
  g.app->Render2D()->DrawRect((1024 - 138) * s, (768 - 138) * sy, 128 * s, 128 * sy, kWhite, map, 0, 1, 1, false,
                              false);
}

void DrawChoosing(Game& g) {
  draw_buttons(g);
  draw_text(g, get_text(g, "Level editor"), -1, 40, 0.6f, false, kGold);
  if (g.editor.autosaveoffered)
    draw_text(g, get_text(g, "A level you were editing was saved on the side: 5 restores it"), -1, 520, 0.3f);
}

void DrawSize(Game& g) {
  static constexpr const char* kChoices[6] = {"1 21x21", "2 31x31", "3 41x41", "4 51x51", "5 61x61",
                                              "6 Treasure Chamber"};
  // Must match the list in SizeKey entry by entry, because the X is placed by comparing values.
  // While `nsize` is 0 no row is marked.
  static constexpr int32_t kSizes[6] = {21, 31, 41, 51, 61, 71};
  draw_text(g, get_text(g, "Creating a new level"), 100, 40, 0.6f, false, kGold);
  draw_text(g, get_text(g, "Please enter the size"), 100, 80, 0.6f);
  for (int i = 0; i < 6; ++i) {
    draw_text(g, get_text(g, kChoices[i]), 100, 160.0f + 80.0f * float(i), 0.6f);
    if (g.editor.nsize == kSizes[i]) draw_text(g, "X", 300 + 200, 160.0f + 80.0f * float(i), 0.6f, false, kGold);
  }
  draw_text(g, get_text(g, "Press Fire (Space) to Begin"), 100, 640, 0.6f);
  draw_buttons(g);
}

void DrawEditing(Game& g) {
  const EditorState& e = g.editor;
  const LevelState& lv = g.level;
  if (g.settings.FPS) draw_text(g, "FPS: " + std::to_string(engine_fps(g)), false, 0.5f, 10, 10);
  draw_text(g, e.neditscene == 0 ? get_text(g, "Choose Editscene!") : get_text(g, editor::scene_name(e.neditscene)),
            -1, 40, 0.6f, false, kGold);
  if (e.neditscene == editor::kFillMenu) {
    // The leading digits are the keys FillMenuKey acts on, so label and key must change together.
    static constexpr const char* kFill[8] = {"1 Set back and front walls", "2 Set monster", "3 Set torches",
                                             "4 Set traps", "5 Set items", "6 Set obj", "7 Set objvorne", "8 Back"};
    for (int i = 0; i < 8; ++i) draw_text(g, get_text(g, kFill[i]), 30, 100.0f + 60.0f * float(i), 0.35f);
    draw_text(g, get_text(g, e.boleditdelete ? "9 Delete existing tiles: ON" : "9 Delete existing tiles: OFF"), 30,
              580, 0.35f);
    draw_text(g, get_text(g, "0 Repair known errors"), 30, 640, 0.35f);
  } else {
    draw_text(g, get_text(g, "L Load"), 30, 100, 0.35f);
    draw_text(g, get_text(g, "P Save"), 30, 160, 0.35f);
    // The clamp keeps the index within the three layer names.
    draw_text(g, get_text(g, "0 Remove Tile") + " " + get_text(g, kLayerNames[std::clamp(e.neditlayer, 0, 2)]), 30, 220,
              0.35f);
    static constexpr const char* kKeys[] = {"SPACE Set Tile",     "1 Next Tile",          "2 Prev Tile",
                                            "3 Next TileSet",     "4 Prev TileSet",       "5 Change Layer",
                                            "X Automatic fill mode", "C Delete Front and Back", "N Camera near",
                                            "M Camera far",       "Ctrl+Z Undo  Ctrl+Y Redo", "F5 Play-test"};
    for (size_t i = 0; i < std::size(kKeys); ++i) draw_text(g, get_text(g, kKeys[i]), 30, 280.0f + 36.0f * float(i), 0.35f);
    DrawTileBar(g);
  }
  // Q resets the scene time when it loads the statistics, which opens this window of 10 again.
  if (g.clock.nroundtime < 10.0 && !e.sstat.empty()) draw_text(g, e.sstat, 250, 284, 0.3f);

  // The cursor may be between two cells while it moves; the nearest one counts, so 4.6 reads cell
  // 5.
  const int cx = int(std::lround(lv.ncursorx)), cy = int(std::lround(lv.ncursory));
  draw_text(g, "Level3:" + std::to_string(lv.levelhinten.at(cx, cy)), 420, 120, 0.35f);
  draw_text(g, "Level2:" + std::to_string(lv.levelmitte.at(cx, cy)), 420, 140, 0.35f);
  draw_text(g, "Level1:" + std::to_string(lv.levelvorne.at(cx, cy)), 420, 160, 0.35f);
  draw_text(g, "Pos X:" + std::to_string(cx), 420, 180, 0.35f);
  draw_text(g, "POS Y:" + std::to_string(cy), 420, 200, 0.35f);
  const uint8_t front = lv.levelvorne.at(cx, cy);
  if (front == tile::kTransportDoor || front == tile::kTransportArrived)
    draw_text(g,
              get_text(g, lv.boltransportdoor ? "Press T to add transport target for this door"
                                              : "Press T to set transport target"),
              -1, 580, 0.3f);
  std::string file = lv.nlevelname;
  // Either kind of slash ends the folder part, so only the file name is shown.
  const size_t sep = file.find_last_of("\\/");
  if (sep != std::string::npos) file = file.substr(sep + 1);
  draw_text(g, get_text(g, "Loaded level:") + file, 520, 10, 0.3f);
  // A negative `checkok` stands for no result to show; editor_update sets 1 for a passed check and
  // 0 for a failed one.
  if (e.checkok >= 0) draw_text(g, e.checktext, 30, 740, 0.3f, false, e.checkok ? kGreen : kRed);
  if (g.clock.nroundtime - e.infotime < 4.0 && !e.sinfo.empty()) draw_text(g, e.sinfo, -1, 680, 0.35f, false, kGold);
  DrawMinimap(g);
  draw_buttons(g);
}

}  // namespace

// Needs the camera draw_editor has set, since DrawCursor projects its frame through it. An error
// is logged by the guard, and the overlay is still drawn.
void render_leveledit(Game& game, float viewx, float viewy) {
  guard(game.errorlog, "Error rendering Level", [&] {
    render_level(game, viewx, viewy);
    render_leveleffects(game, viewx, viewy);
    DrawCursor(game);
  });
}

void draw_editor(Game& game) {
  const EditorState& e = game.editor;
  const LevelState& lv = game.level;
  // With `ncamdist` 0 the camera stands at -15.5, at 10 it stands at -5.5. The target is 20
  // further along z at the same x and y, so the view is straight on at any distance.
  const float z = e.ncamdist - 15.5f;
  set_ambient(game, StateEditor);
  set_camera(game, {lv.ncursorx, lv.ncursory, z}, {lv.ncursorx, lv.ncursory, z + 20});
  if (TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr) gfx->RenderStates.SetZEnable(true);
  render_leveledit(game, lv.ncursorx, lv.ncursory);
  // The overlay relies on drawing order, so the depth left by the level must not hide it.
  if (TG2Graphics* gfx = game.app ? game.app->Gfx() : nullptr) gfx->RenderStates.SetZEnable(false);
  if (e.neditphase == 0) DrawChoosing(game);
  else if (e.neditphase == 2) DrawSize(game);
  else DrawEditing(game);
  // The mouse cursor goes over the overlay, and the fade comes last so that it darkens everything.
  draw_cursor(game);
  draw_FadeRect(game);
}
