#pragma once
#include <cstdint>

struct Game;

// The 2D overlays of play, drawn over the 3D scene in the 1024 x 768 layout scaled to the
// window. Layouts come from hud_layout.h; these only draw them. They do not catch
// failures themselves: the calling screen's guard does.

// The HUD: portrait, hearts, bullets, rockets, key, rune and the score or notice line.
// Counts the notice's time down by the frame time.
void draw_actiongui(Game& game);
// The four control pictures, when "Joystick.png" is there.
void draw_controls(Game& game);
// The level-up screen's four boxes: name, rank, score, next level-up.
void draw_playerdata(Game& game);
// The loading screen's and the tally's rank, name and score bar.
void draw_playerdataloading(Game& game);
// The world map of the round's first seconds, with the marker of the level's place
// (1..5) when `markerVisible`.
void render_worldmap(Game& game, int32_t place, bool markerVisible);
