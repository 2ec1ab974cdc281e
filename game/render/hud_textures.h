#pragma once
#include "engine/g2_math.h"
#include "game/render/hud_layout.h"

struct Game;
class TG2Texture2DBase;

// The HUD's pictures: named in hud_textures.cpp and nowhere else, looked up once in the
// main texture manager (again after a new start), kept in game.hud.tex.
void load_hud_textures(Game& game);
// The picture, or null while it is not there.
TG2Texture2DBase* hud_texture(Game& game, HudPic pic);
// The pictures' own sizes: the texture's image size, or a stand-in size while the
// picture is missing.
HudPicSizes hud_picture_sizes(Game& game);

// Draws one layout rectangle, scaled from the 1024 x 768 layout to the back buffer. A
// missing picture is drawn as a plain box of the same size in its own colour times the
// tint, so the screen keeps its shape until the picture arrives.
void draw_hudrect(Game& game, const HudRect& r);
// Texts of the HUD and the boxes (second font).
void draw_hudtext(Game& game, const HudText& t);
void draw_hudframe(Game& game, const HudFrame& f);
