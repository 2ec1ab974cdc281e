#pragma once
#include <cstdint>

struct Game;

// The screen comes out of black.
void fade_in(Game& game);
// The screen goes to black.
void fade_out(Game& game);
// Advances the fade by the frame's time (a drawn effect, so nframetime, not the update
// step) and draws the black overlay; every screen calls it last in its frame.
void draw_FadeRect(Game& game);
// Alpha of the black overlay for a fade level: 255 at 0 (black), 0 at 1.
uint8_t fade_alpha(float nfade);
