#pragma once
#include <cstdint>

#include "game/core/scene_state.h"

struct Game;
class TG2Texture2DBase;
class TG2Texture2DRT;

// Drawing a tomb: its three tile layers as a lit side view, the back-wall panels, the rock
// filler around the level, the cell effects, and the level's background for the menus.
//
// For the screens that show a tomb (the action round, the shop, the map, the menus):
//
//   load_leveldata(game);           // once per world: the world's meshes and textures
//   set_viewrange(game, false);     // at start-up and when the map view ends
//   ... the caller sets the camera: view and projection applied to the graphics'
//       transforms (Transforms.SetV/SetP, ApplyV/ApplyP), the ambient render state ...
//   render_level(game, x, y);       // places its own scene lights (scene_lights.h)
//   render_leveleffects(game, x, y);
//   ... entities draw themselves, calling set_lights(x, y) first ...
//   render_billboards(game);        // billboards.h
//
// The static geometry is kept in batches per chunk of 8 x 8 cells and material, rebuilt
// only when a cell of the chunk changes (a wall destroyed, a gate, the editor: nothing to
// call, the chunk notices), culled per chunk, lit per pixel by every light source near the
// view at once. Animated tiles draw per instance. Every routine catches its own failures
// and writes its message to the error log.

// The view extents for a window of `width` x `height` pixels, or for the whole level (the
// map view) of the given size.
ViewRange view_extents(int width, int height, bool wholelevel, int32_t nlevelmaxx, int32_t nlevelmaxy);
// Sets game.view from the game window's size (the graphics' default framebuffer).
void set_viewrange(Game& game, bool wholelevel);

// The world's level data (world folder game.res.sWelt) into the temporary managers, after
// clear_GFX; the first call also loads the level-drawing part of the permanent data. The
// caller shows its loading screen around it and loads the world's monsters after it.
void load_leveldata(Game& game);
// Frees the batches and composed panels; must run before the graphics device goes down.
void release_leveldata(Game& game);

// One light more while the frame rate is above 50 (up to the "Lights" setting), one less
// below 35 (down to 3); every level drawing starts with it.
void adapt_lightcount(Game& game);
// Draws the tomb around (x, y).
void render_level(Game& game, float x, float y);
// Shrines, decoration object 18 and the cloud planes around (x, y), after render_level.
void render_leveleffects(Game& game, float x, float y);
// The whole back wall: the menus' and information screens' background.
void render_levelback(Game& game);

// Composes `overlay` at alpha 0x88 over `base` in the 256 x 256 render target "Back" and
// returns it. A missing texture gives one empty target, made once, and one log line.
TG2Texture2DRT* copy_Texture(Game& game, TG2Texture2DBase* base, TG2Texture2DBase* overlay, int x, int y);

// A burst of dust and board splinters.
void create_dirt(Game& game, float x, float y, float z);

// Batches (true, the default) or one draw per tile as before batching; for comparison.
void set_level_batching(Game& game, bool on);
// Draw calls of the last render_level.
int level_drawcalls(Game& game);
