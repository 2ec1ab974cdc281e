#pragma once
#include <cstdint>

struct Game;

// The options screen: ambient and diffuse light, effect and music volume as sliders, the
// joystick switch and "Save settings".
void start_options(Game& game);
// "DO_extras" / "Can not render in Options".
void do_options(Game& game);
// Every click on the screen, hovered or not, at (mx, my) in client pixels: the sliders,
// then the button under the mouse.
void options_click(Game& game, float mx, float my);
// The slider value a click at client x `mx` gives: virtual 256 is 0, 768 is 100, clamped.
int32_t slider_value(float mx, float nscalex);
