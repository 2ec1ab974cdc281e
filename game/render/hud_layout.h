#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/g2_math.h"

struct PlayerProgress;
struct ScoreState;
struct LevelState;

// Where the HUD, the control pictures, the data boxes, the loading bar and the minimap go,
// worked out without drawing: each routine returns its rectangles and texts, and the
// drawing in hud.cpp / level_map.cpp only puts them on screen. Positions are in the
// 1024 x 768 layout unless a routine says otherwise.

enum class HudPic : uint8_t {
  Portrait, Heart, Bullet, Rocket, Key, Rune,
  CursorKeys, WasdKeys, AltSpaceKeys, Joystick,
  InfoBox, BarEmpty, BarFull,
  Count
};

// A picture drawn at (x, y): stretched to w x h, or at the texture's own pixel size when
// `ownsize` (w and h then hold that size, unscaled).
struct HudRect {
  HudPic pic;
  float x, y, w, h;
  TG2Color tint;
  bool ownsize = false;
};
struct HudText {
  std::string text;
  float x, y, size;
};
struct HudFrame {
  std::vector<HudRect> rects;
  std::vector<HudText> texts;
};

inline constexpr TG2Color kHudWhite{255, 255, 255, 255};
// An empty slot: the icon darkened.
inline constexpr TG2Color kHudDark{0, 0, 0, 153};

// The pictures' own sizes in pixels, for those drawn at their own size.
using HudPicSizes = std::array<TG2Vec2, size_t(HudPic::Count)>;

// The HUD rows: portrait, hearts, bullets, rockets, key and rune, then the notice (while
// its time lasts) or "Score" + the displayed score. `scoreWord` is the "Score" text.
HudFrame hud_layout(const PlayerProgress& p, const ScoreState& s, std::string_view scoreWord, const HudPicSizes& own);

// The four control pictures of the loading screen and the challenge start.
HudFrame controls_layout();

// The four data boxes of the level-up screen: name, rank, score and the next level-up's
// score. Texts: the language's words and names are passed in.
HudFrame playerdata_layout(const PlayerProgress& p, std::string_view rankName, std::string_view scoreWord,
                           std::string_view nextWord);

// The width of the loading screen's full bar: 179.2 times the score's share of the next
// level-up's threshold, full at or above it, empty below 1.
float loading_bar_width(int32_t shownScore, int32_t nrank);
// Rank, name and the bar; empty when there is no player to show (no name and no score).
HudFrame playerdataloading_layout(const PlayerProgress& p, std::string_view rankName);

// The world map of a round's first seconds: the picture, and the blinking marker of the
// level's place (1..5), its top-left corner at the place's point, turned towards the
// next place.
struct WorldMapLook {
  float mapx, mapy, mapw, maph;
  float markerx, markery, markersize, rotation;
};
WorldMapLook worldmap_look(int32_t place);

// The map view ends after nlevel div 5 + 15 seconds.
bool map_time_over(double nroundtime, int32_t nlevel);
// The exit door and the player on the map: hidden in every third second, shown the other
// two.
bool map_blink_visible(double nroundtime);

// One box of the editor's minimap, in pixels of the 128 x 128 render target.
struct MinimapRect {
  float x, y, w, h;
  TG2Color color;
};
inline constexpr TG2Color kMinimapBack{136, 187, 136, 136};
inline constexpr TG2Color kMinimapRope{255, 255, 255, 255};
inline constexpr TG2Color kMinimapBlock{136, 136, 136, 255};
inline constexpr TG2Color kMinimapStart{0, 255, 255, 255};
inline constexpr TG2Color kMinimapExit{255, 0, 0, 255};
inline constexpr TG2Color kMinimapMonster{255, 187, 187, 255};
// The background, then the middle layer's cells (ropes, blocks, the start, the exit door
// of the front layer, monster starts). An empty level (nmapmaxx or nmapmaxy 0) has no cell
// size: only the background.
std::vector<MinimapRect> minimap_layout(const LevelState& lv);
