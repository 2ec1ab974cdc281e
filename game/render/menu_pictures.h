#pragma once
#include <string_view>

#include "engine/g2_math.h"

struct Game;
class TG2Texture2DBase;

// The menu pictures, named in this one place. They live in the main texture manager once
// the menu data is loaded.
namespace menupic {
inline constexpr std::string_view button = "button.png";
inline constexpr std::string_view button_shadow = "button_shadow.png";
inline constexpr std::string_view upgradebutton = "upgradebutton.png";
inline constexpr std::string_view upgradebutton_shadow = "upgradebutton_shadow.png";
inline constexpr std::string_view infofeld = "infofeld.png";
inline constexpr std::string_view infofeld_shadow = "infofeld_shadow.png";
inline constexpr std::string_view mauszeiger = "mauszeiger.png";
inline constexpr std::string_view bar_empty = "bar_empty.png";
inline constexpr std::string_view bar1_full = "bar1_full.png";
inline constexpr std::string_view pause = "pause.png";
inline constexpr std::string_view gameover = "gameover.png";
inline constexpr std::string_view info = "info.jpg";
inline constexpr std::string_view credits1 = "credits1.jpg";
inline constexpr std::string_view credits2 = "credits2.jpg";
inline constexpr std::string_view portrait1 = "portrait1.png";
inline constexpr std::string_view portrait2 = "portrait2.png";
inline constexpr std::string_view cursorkeys = "cursorkeys.png";
inline constexpr std::string_view wasdkeys = "WASDkeys.png";
inline constexpr std::string_view altspacekeys = "AltSpacekeys.png";
inline constexpr std::string_view joystick = "Joystick.png";
inline constexpr std::string_view logo = "pelmora2.png";
// The icon table of the icon buttons; icon 3 is also the options sliders' knob.
inline constexpr std::string_view icons[4] = {"heart_interface.png", "bullet_interface.png", "interfacerocket.png",
                                              "iconsmith.png"};
}  // namespace menupic

// A loaded menu picture by name, or null.
const TG2Texture2DBase* menu_picture(const Game& game, std::string_view name);

// Draws a menu picture in back-buffer pixels (rectangle, tint, turn and scale about its
// centre). A picture that is not there yet is drawn as a plain quad of the same size in
// the tint over a bronze base, and reported once, so a screen never fails for a picture.
void draw_menupicture(Game& game, std::string_view name, float x, float y, float w, float h, TG2Color tint,
                      float rotation = 0.0f, float scale = 1.0f);
