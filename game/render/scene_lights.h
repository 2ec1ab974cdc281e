#pragma once
#include <cstdint>
#include <vector>

#include "engine/g2_math.h"

struct Game;
struct LightSource;
class TG2Lights;
struct TG2LightParams;
struct TG2AABox;

// The scene lights: the torches, fire bowls, glowing items and the dripping object near a
// point become the device lights before it is drawn, and light 0 is the player's lamp.
// The records live in game.scenelights; the device lights are those of the graphics the
// game's mesh renderer draws with (nothing is switched while there is none).

// Which table of light values applies, by game state and, while paused or in the level-up
// shop, by the state that follows.
enum class LightStyle : uint8_t { Tomb, Bonus, Challenge, Other };
LightStyle light_style(uint8_t nstate, uint8_t nnextstate);

// A tile code that gives light: 150-169 (glowing items), 212 (torch), 218, 219 (fire
// bowls), 244 (the dripping object).
bool is_light_code(int32_t code);

// What a record becomes as a device light: colour (before the diffuse setting), range and
// position. `lit` is false for a record without a light code.
struct LightValue {
  TG2Color color;
  float range = 0;
  TG2Vec3 pos;
  bool lit = false;
};
LightValue light_value(const Game& game, const LightSource& rec);

// nworldcolor from the world number (1..8; 0 counts as 1; other values keep it).
void set_worldcolor(Game& game);

// Places the scene lights for a tomb point (only with the "Shader" setting on).
void set_lights(Game& game, float x, float y);
// The same for the bonus level's floor (within 10 cells) and the challenge corridor
// (within 4), over levelbonus, a source at cell (i, j) standing at (i, 0, j).
void set_bonuslights(Game& game, float x, float z);
void set_challengelights(Game& game, float x, float z);

// The scan's two helpers, over records 1 .. nlightcount - 1.
void add_lightsource(Game& game, int record, int32_t code, float x, float y, float z, float distance);
int farthest_lightsource(const Game& game);

// Device lights 0 .. "Lights" - 1 off.
void clear_lights(Game& game);
// Record k becomes device light k, a point light, switched on.
void Set_Light_Values(Game& game, int k);
// Light 0 becomes the player's lamp (a spot light in the world colour).
void set_playerlamp(Game& game);

// The flicker: each of the first nlightcount records takes new jitter values when
// Random(3) is 0 (always in a cutscene). The frame loop's dice decides when this runs; the
// game's effects forward their jitter_lights here.
void jitter_lights(Game& game);

// A light source near the view as a world-space point light (colour after the diffuse
// setting), and its distance from the view centre.
struct ViewLight {
  TG2Vec3 pos;
  TG2Color color;
  float range = 0;
  float distance = 0;
};
// Every light source in the cells of x0..x1, y0..y1 (all three layers), nearest to
// (cx, cy) first, at most `max`; sources whose lights coincide within 0.1 count once.
std::vector<ViewLight> gather_view_lights(Game& game, int x0, int x1, int y0, int y1, float cx, float cy, int max);
// The renderer's light list for some of them: the `max` nearest to `box` whose reach meets
// it (all when null), plus the player's lamp and the ambient render state, in view space.
void view_light_params(Game& game, const std::vector<ViewLight>& lights, const TG2AABox* box, int max,
                       TG2LightParams& out);

// The device lights the scene lights drive, or null without a renderer.
TG2Lights* scene_device_lights(Game& game);
