#pragma once
#include <cstdint>
#include <string>

struct Game;

// The options screen: ambient and diffuse light, effect and music volume as sliders, the
// joystick switch and "Save settings"; "Keys" turns to the page of key bindings (both
// bindings of each direction, fire, second fire, pause): click one, press the new key;
// "Graphics" turns to the graphics page (options_graphics.h).
void start_options(Game& game);
// "DO_extras" / "Can not render in Options".
void do_options(Game& game);
// Every click on the screen, hovered or not, at (mx, my) in client pixels: the sliders,
// then the button under the mouse.
void options_click(Game& game, float mx, float my);
// On the key page, while a binding waits for its key: `key` (a scan code) becomes the
// binding, Escape leaves it as it was. True when the key was taken.
bool options_bind_key(Game& game, uint8_t key);
// A key's name as the key page shows it: "Up", "Space", "A", ...
std::string key_name(uint8_t scancode);
// The slider value a click at client x `mx` gives: virtual 256 is 0, 768 is 100, clamped.
int32_t slider_value(float mx, float nscalex);
