#pragma once
#include <cstdint>
#include <string>

#include "game/core/level_state.h"

class ErrorLog;
class GameEffects;
class TG2Group;

// The cell of a position: nearest integer, ties to even (0.5 -> 0, 1.5 and 2.5 -> 2), as
// every grid read of the game rounds. Values far outside the grid (or NaN) give a cell
// that is outside too, without overflowing.
int cell_of(double v);

// Middle layer. Outside the grid everything is free: shots and falls leave the level.
bool check_free(const LevelState& lv, float x, float y, bool noStairs);
bool check_stand(const LevelState& lv, float x, float y, bool noStairs);
// Solid ground directly below (below = true) or above the cell of (x, y).
bool check_solid(const LevelState& lv, bool below, float x, float y);
// The bonus level runs in the x-z plane on levelbonus.
bool check_bonusfree(const LevelState& lv, float x, float z);

// Whether a shot of kind hitKind (1 = rocket) at (x, y) hits something. A rocket breaks a
// wall; the first trap or falling stone of `engine` (list order) standing in the wall
// cell takes the hit. `engine` may be null (no entities).
bool check_bulletlevel(LevelState& lv, GameEffects& fx, ErrorLog& log, TG2Group* engine, int32_t hitKind, float x,
                       float y);

// Gives Hit(hitKind) to the first trap or falling stone of `engine`, in list order, whose
// rounded position is the cell (x, y); true when there was one.
bool hit_trap_or_stone(TG2Group* engine, int32_t x, int32_t y, int32_t hitKind);

// Clears a middle-layer cell (and the back-layer occupied marker there), with sound 29,
// dust and debris.
void destroy_wall(LevelState& lv, GameEffects& fx, int32_t x, int32_t y);

// The target of the transport door at (x, y), or (x, y) itself when no record has it.
void transport_target(const LevelState& lv, int32_t x, int32_t y, int32_t& targetx, int32_t& targety);

// nlevelmaxx / nlevelmaxy from the wall cells of the three stored layers.
void calc_levelsize(LevelState& lv, int nwelt);

// Top, middle and bottom rope pieces, so each is drawn with its own mesh.
void recode_ropes(GridLayer& mitte);

bool has_edited_marker(const LevelState& lv);
void set_edited_marker(LevelState& lv);

// "Hearts:2 Treasures:1 Monster: 1 Bonus:0 LevelUp:0" for a middle layer.
std::string level_statistics(const GridLayer& mitte);
