#pragma once
#include <functional>
#include <string>

struct Game;

// The frame every screen routine draws: fade-in on the screen's first frame, then clear
// (black, depth 1), begin the scene, `draw`, the fade overlay, end the scene, present.
// When the renderer cannot draw, writes "Can not render in " + `name` and draws nothing.
// Returns false when nothing was drawn.
bool screen_frame(Game& game, const std::string& name, const std::function<void()>& draw);

class TG2Render;
// Ends the scene and shows it, letting `before_present` see the finished frame first.
void end_frame(Game& game, TG2Render& render);
