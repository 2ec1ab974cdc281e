#pragma once
#include <cstdint>
#include <string_view>

#include "engine/g2_math.h"

struct Game;
struct Settings;

// The ambient colour a state is lit with before "AmbLight" is applied: white in the
// editor, grey 238 on the map (and whenever "Shader" is off), grey 187 in the crematory,
// dark grey 50 with alpha 221 everywhere else.
TG2Color ambient_for_state(const Settings& s, uint8_t state);
// The renderer's ambient colour for a state.
void set_ambient(Game& game, uint8_t state);

// The menus' camera: at (5.4, 2.7, -7) looking 16 units ahead along z, up (0, 1, 0).
void set_menucamera(Game& game);
// The camera at `pos` looking at `target`, loaded into the view and projection transforms.
void set_camera(Game& game, const TG2Vec3& pos, const TG2Vec3& target);

// Text in the virtual 1024 x 768 space with the game's font (font2: the smaller one), at
// height `y`, centred when `x` is negative. Nothing without a font.
void draw_text(Game& game, std::string_view text, float x, float y, float scale, bool font2 = false,
               TG2Color color = TG2Color(255, 255, 255, 255));
