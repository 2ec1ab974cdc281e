#pragma once
#include <string>
#include <vector>

struct Game;

// The options screen's graphics page: resolution, full screen, render scale, shaders,
// particles and the frame-rate display as rows clicked through their values, and the
// brightness as a slider. "Save settings" writes them to "Game.ini"; the resolution, full
// screen and shaders are taken at the next start, the rest at once.
void draw_graphics_page(Game& game);
// A click at virtual (vx, vy) on the page: true when it changed a value.
bool graphics_page_click(Game& game, float vx, float vy);

// The resolutions the page offers, the current one among them when it is not a usual size.
std::vector<std::string> graphics_resolutions(const std::string& current);
// The value after `percent` in the render-scale cycle auto, 50, 60, ... 100, auto.
int graphics_next_renderscale(int percent);
