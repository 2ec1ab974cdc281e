#pragma once

struct Game;
class TG2Texture2DRT;

// The map of the whole tomb (state 24) and the editor's minimap. The screen routine that
// frames the map (do_map) lives with the screens; these draw its content.

// The middle layer around (x, y) as the map shows it: tiles at depth 0 without per-cell
// lights, panels or effects; the rock filler past the level's edges.
void render_levelmap(Game& game, float x, float y);
// Monsters, gates and doors, each with a point light of its own, and the player; the exit
// door and the player blink.
void render_MapEngine(Game& game);
// Redraws the minimap into the 128 x 128 render target "Map" (made on first use) and
// returns it; null without a renderer.
TG2Texture2DRT* draw_Minimap(Game& game);
