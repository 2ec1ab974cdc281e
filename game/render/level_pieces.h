#pragma once
#include <cstdint>
#include <vector>

#include "engine/g2_math.h"

struct Game;
struct LevelRenderCache;
class TG2Texture2DBase;

// The meshes one cell shows, placed: what both the per-tile drawing and the batch
// builder work from, so the two paths cannot drift apart.
struct LevelPiece {
  int slot = -1;
  TG2Mat world;
  TG2Texture2DBase* diffuse = nullptr;  // instead of the slot's own, when set
  float frame = -1;                     // animation frame; below 0 the mesh stands still
};

// The code a layer shows at a cell: with "OneLayer" on or in the map view, front and back
// show only their doors.
int32_t shown_code(const Game& game, int L, int c, int r);

// Appends the pieces of tile `code` at (c, r) on layer L. False when the code has a look
// but its mesh or texture is missing ("Error in Level rendering mesh <code>" is then the
// caller's to write).
bool tile_pieces(Game& game, LevelRenderCache& cache, int32_t code, int c, int r, int L, std::vector<LevelPiece>& out);
// The back-wall panel of a cell whose column and row are multiples of 4 (value 0 outside
// the grid), with the second, mirrored one of the "Cam" setting 3.
void panel_pieces(Game& game, LevelRenderCache& cache, int c, int r, std::vector<LevelPiece>& out);
// The rock filler of a cell past the level's extent, one per layer.
void filler_pieces(Game& game, LevelRenderCache& cache, int c, int r, std::vector<LevelPiece>& out);

// Draws one piece as an instance with the scene lights in force.
void draw_piece(Game& game, LevelRenderCache& cache, const LevelPiece& p);

// Flames, smoke, splinters, drops and the fire and water sounds of a drawn cell.
void cell_effects(Game& game, int32_t code, int c, int r, int L);
// A code whose cell has effects.
bool has_cell_effects(int32_t code);
