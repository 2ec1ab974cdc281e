/*
 * Works out where the overlays and the minimap go, as plain lists of rectangles and texts, without
 * touching the renderer or changing the game state. The game's numbers come in as arguments, and
 * hud.cpp passes the finished frames to draw_hudframe. List order is paint order: a later
 * rectangle lies over an earlier one, which the icon rows, the loading bar and the minimap cells
 * rely on.
 */
#include "game/render/hud_layout.h"

#include <algorithm>
#include <cmath>

#include "game/core/level_state.h"
#include "game/core/progress.h"
#include "game/core/score_state.h"
#include "game/scores/rank_table.h"

namespace {

// Delphi's Round: to the nearest, halves to even.
int32_t nearest(double v) { return int32_t(std::nearbyint(v)); }

// Stores the texture's pixel size with ownsize set, so that draw_hudrect scales the position but
// leaves the size alone.
void own(HudFrame& f, HudPic pic, float x, float y, const HudPicSizes& sizes) {
  const TG2Vec2 s = sizes[size_t(pic)];
  f.rects.push_back({pic, x, y, s.x, s.y, kHudWhite, true});
}

// A row of `max` dark slots with the first `have` drawn again in white over them.
void row(HudFrame& f, HudPic pic, float first, float step, float y, float size, int32_t max, int32_t have) {
  // Slots count from 1, so the first icon sits one step after `first`: hearts with first 60 and
  // step 18 start at 78, then 96. A count of 0 or less adds nothing.
  for (int32_t i = 0; i < max; ++i) f.rects.push_back({pic, first + step * float(i + 1), y, size, size, kHudDark});
  for (int32_t i = 0; i < have; ++i) f.rects.push_back({pic, first + step * float(i + 1), y, size, size, kHudWhite});
}

}  // namespace

HudFrame hud_layout(const PlayerProgress& p, const ScoreState& s, std::string_view scoreWord, const HudPicSizes& sizes) {
  HudFrame f;
  own(f, HudPic::Portrait, 10, 10, sizes);
  row(f, HudPic::Heart, 60, 18, 16, 40, p.nmaxhearts, p.nhearts);
  // The start moves right by the full width of the rows before it, counted by maximum and not by
  // what is held, so icons stay put as ammo is spent. With 3 hearts it is 128 + 54 = 182, and the
  // first bullet lands at 194.
  row(f, HudPic::Bullet, float(128 + 18 * p.nmaxhearts), 12, 24, 24, p.nmaxammo, p.nammo);
  row(f, HudPic::Rocket, float(180 + 18 * p.nmaxhearts + 12 * p.nmaxammo), 16, 16, 32, p.nmaxrockets, p.nrockets);
  // The width of all three rows: 3 hearts, 10 bullets and 3 rockets give 54 + 120 + 48 = 222,
  // which puts the key at 442 and the rune at 502. The rune keeps its place when there is no key.
  const float c = float(18 * p.nmaxhearts + 12 * p.nmaxammo + 16 * p.nmaxrockets);
  if (p.bolkey) own(f, HudPic::Key, 220 + c, 14, sizes);
  if (p.bolrune) own(f, HudPic::Rune, 280 + c, 14, sizes);
  // Notice and score exclude each other. The notice starts further left, at 580 instead of 760,
  // and would run into the score.
  if (s.nnoticetime > 0)
    f.texts.push_back({s.nnotice, 580, 16, 0.3f});
  else
    f.texts.push_back({std::string(scoreWord) + " " + std::to_string(p.nscore.shown()), 760, 20, 0.3f});
  return f;
}

HudFrame controls_layout() {
  HudFrame f;
  constexpr float k = 1.5f;
  f.rects.push_back({HudPic::CursorKeys, 236, 480, 89 / k, 62 / k, kHudWhite});
  f.rects.push_back({HudPic::WasdKeys, 376, 480, 88 / k, 55 / k, kHudWhite});
  f.rects.push_back({HudPic::AltSpaceKeys, 502, 487.2f, 217 / k, 31 / k, kHudWhite});
  f.rects.push_back({HudPic::Joystick, 716, 460.8f, 100 / k, 106 / k, kHudWhite});
  return f;
}

HudFrame playerdata_layout(const PlayerProgress& p, std::string_view rankName, std::string_view scoreWord,
                           std::string_view nextWord) {
  HudFrame f;
  constexpr TG2Color kBox{255, 255, 255, 170};
  constexpr float w = 256, h = 51.2f;
  // Left and right box of the upper row, then of the lower one. The texts below are placed by hand
  // about 20 right and 10 down from their box's corner, so both must be moved together.
  for (auto [x, y] : {std::pair{108.f, 130.f}, {668.f, 130.f}, {108.f, 200.f}, {668.f, 200.f}})
    f.rects.push_back({HudPic::InfoBox, x, y, w, h, kBox});
  f.texts.push_back({p.splayername, 130, 140, 0.3f});
  if (!rankName.empty()) f.texts.push_back({std::string(rankName), 688, 140, 0.3f});
  f.texts.push_back({std::string(scoreWord) + " " + std::to_string(p.nscore.shown()), 130, 210, 0.3f});
  f.texts.push_back({std::string(nextWord) + " " + std::to_string(rank_threshold(p.nrank)), 688, 210, 0.3f});
  return f;
}

// Scales the full width by score over threshold, capped at 1: a score of 250 against a threshold
// of 1000 gives 179.2 * 0.25 = 44.8. rank_threshold must be above 0 for the division. kFull has to
// match the width of the BarEmpty rectangle in playerdataloading_layout.
float loading_bar_width(int32_t shownScore, int32_t nrank) {
  constexpr float kFull = 256 * 0.7f;
  if (shownScore < 1) return 0;
  const int32_t threshold = rank_threshold(nrank);
  return kFull * float(std::min(threshold, shownScore)) / float(threshold);
}

HudFrame playerdataloading_layout(const PlayerProgress& p, std::string_view rankName) {
  HudFrame f;
  const int32_t score = p.nscore.shown();
  if (p.splayername.empty() && score <= 0) return f;
  f.texts.push_back({std::string(rankName), 820, 100, 0.3f});
  f.texts.push_back({p.splayername, 820, 122, 0.3f});
  constexpr TG2Color kBar{187, 187, 187, 187};
  f.rects.push_back({HudPic::BarEmpty, 820, 144, 256 * 0.7f, 32, kBar});
  // Comes after the empty bar to lie over it. The whole picture is squeezed to the width, not cut
  // off.
  if (score >= 1) f.rects.push_back({HudPic::BarFull, 820, 144, loading_bar_width(score, p.nrank), 32, kBar});
  return f;
}

WorldMapLook worldmap_look(int32_t place) {
  constexpr float kHalfPi = 1.5707964f;
  // These starting values are the look of place 5, and also the answer for any number outside
  // 1..5.
  WorldMapLook l{70, 20, 300, 180, 292, 54, 32, -kHalfPi};
  switch (place) {
    case 1: l.markerx = 110, l.markery = 52, l.rotation = kHalfPi; break;
    case 2: l.markerx = 112, l.markery = 136, l.rotation = kHalfPi; break;
    case 3: l.markerx = 208, l.markery = 154, l.rotation = 0; break;
    case 4: l.markerx = 290, l.markery = 132, l.rotation = -kHalfPi; break;
    default: break;
  }
  return l;
}

// The division drops the remainder: level 12 gives 2 + 15 = 17 seconds, and at exactly 17.0 the
// view is still on.
bool map_time_over(double nroundtime, int32_t nlevel) { return nroundtime > double(nlevel / 5 + 15); }

// The time is rounded, not cut, so the hidden second lies around 2, 5, 8: 1.4 gives 1 and shows,
// 1.6 gives 2 and hides, 2.6 gives 3 and shows again.
bool map_blink_visible(double nroundtime) { return nearest(nroundtime) % 3 != 2; }

std::vector<MinimapRect> minimap_layout(const LevelState& lv) {
  std::vector<MinimapRect> out{{0, 0, 128, 128, kMinimapBack}};
  if (lv.nmapmaxx <= 0 || lv.nmapmaxy <= 0) return out;
  // Whole pixels per cell, so the cells need not fill the target exactly: 30 columns give 4.27,
  // rounded to 4, and cover 120 of the 128 pixels.
  const int32_t w = nearest(128.0 / lv.nmapmaxx), h = nearest(128.0 / lv.nmapmaxy);
  const int32_t bar = nearest(w / 4.0);
  for (int i = 0; i < GridLayer::kSize; ++i)
    for (int j = 0; j < GridLayer::kSize; ++j) {
      const int32_t code = lv.levelmitte.at(i, j);
      // Grid rows count upwards while the target's y runs down: with h = 4, row 0 is at 127 and
      // row 10 at 87.
      const float x = float(w * i), y = float(127 - h * j), fw = float(w), fh = float(h);
      auto cell = [&](TG2Color c) { out.push_back({x, y, fw, fh, c}); };
      // A rope is a thin bar at the right edge of its cell: with w = 4 the bar is 1 wide, and in
      // column 2 it stands at x = 11.
      if (code >= 1 && code <= 3) out.push_back({float(w * (i + 1) - bar), y, float(bar), fh, kMinimapRope});
      if ((code >= 200 && code <= 211) || code == 213 || (code >= 218 && code <= 234) || code == 254)
        cell(kMinimapBlock);
      if (code == 255) cell(kMinimapStart);
      // Read from the front layer, so it can meet a middle layer block in the same cell; being
      // added later, it covers the block.
      if (lv.levelvorne.at(i, j) == 221) cell(kMinimapExit);
      if (code >= 50 && code <= 59) cell(kMinimapMonster);
    }
  return out;
}
