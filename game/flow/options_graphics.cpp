/*
 * Draws the graphics page and turns clicks on it into new values. Drawing and clicking share one
 * row numbering and the layout constants, so a row's label, value text and action must change
 * together. Resolution, full screen and shaders are altered only in game.menu, while render scale,
 * particles, frame rate and brightness are written directly to game.settings. Positions are
 * virtual units, which the pictures need multiplied by the screen scale.
 */
#include "game/flow/options_graphics.h"

#include <algorithm>
#include <cmath>

#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/flow/options_screen.h"
#include "game/flow/scene_setup.h"
#include "game/render/draw_text.h"
#include "game/render/menu_pictures.h"

namespace {

constexpr float kRowY = 250, kRowStep = 48;
constexpr float kLabelX = 250, kValueX = 600;
constexpr int kRows = 6;
constexpr const char* kRowLabels[kRows] = {"Resolution", "Full screen", "Render scale",
                                           "Shaders", "Particles", "Show frame rate"};
// The brightness slider sits where the lights page has its last one.
constexpr float kBarY = 540, kBarLabelY = 570;

const char* kSizes[] = {"640x480", "800x600", "1024x768", "1280x720", "1280x1024", "1366x768", "1600x900", "1920x1080"};

std::string on_off(Game& game, bool on) { return get_text(game, on ? "On" : "Off"); }

std::string scale_text(Game& game) {
  // 0 stands for automatic scaling, which shows the scale in force as a percentage: 0.75 becomes
  // 75.
  const int32_t s = game.settings.RenderScale;
  if (s != 0) return std::to_string(s) + " %";
  // Auto says what it chose, so the player sees it work.
  const int now = int(std::lround(game.renderscale.Scale() * 100.0f));
  return get_text(game, "Auto") + " (" + std::to_string(now) + " %)";
}

std::string row_value(Game& game, int row) {
  const Settings& s = game.settings;
  const MenuState& m = game.menu;
  switch (row) {
    case 0: return m.sgfxresolution;
    case 1: return on_off(game, m.bolgfxfullscreen);
    case 2: return scale_text(game);
    case 3: return on_off(game, m.bolgfxshader);
    case 4: return on_off(game, s.Particles);
    default: return on_off(game, s.FPS);
  }
}

int row_at(float vx, float vy) {
  if (vx < kLabelX - 20 || vx > 860) return -1;
  // Each row's band starts 8 above its text and is 48 high: y 242 up to 290 is row 0, and y 300
  // gives floor(58 / 48) = 1. The floor keeps a y just above the first row negative, where a plain
  // cast would make it 0.
  const int row = int(std::floor((vy - kRowY + 8) / kRowStep));
  return row >= 0 && row < kRows ? row : -1;
}

bool change_value(Game& game, float vx, float vy);

}  // namespace

std::vector<std::string> graphics_resolutions(const std::string& current) {
  std::vector<std::string> list(std::begin(kSizes), std::end(kSizes));
  // An unusual size goes in front, so the returned list contains the current one in either case.
  if (std::find(list.begin(), list.end(), current) == list.end()) list.insert(list.begin(), current);
  return list;
}

int graphics_next_renderscale(int percent) {
  if (percent <= 0) return 50;
  if (percent >= 100) return 0;
  // Goes to the next higher multiple of ten: 50 gives 60, 55 also gives 60, 95 gives 100.
  return std::min(100, (percent / 10 + 1) * 10);
}

void draw_graphics_page(Game& game) {
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  for (int row = 0; row < kRows; ++row) {
    const float y = kRowY + float(row) * kRowStep;
    draw_text(game, get_text(game, kRowLabels[row]), false, 0.4f, y, kLabelX);
    draw_textcolor(game, row_value(game, row), false, TG2Color(255, 187, 0, 255), 0.4f, y, kValueX);
  }
  draw_text(game, get_text(game, "Brightness"), true, 0.4f, kBarLabelY, 0);
  draw_menupicture(game, menupic::bar_empty, 256 * sx, kBarY * sy, 512 * sx, 32 * sy, TG2Color(187, 187, 187, 187));
  // The knob is 32 wide, so 240 + 5.12 * value puts its centre at 256 for 0 and at 768 for 100,
  // the range slider_value reads.
  const float knobx = 240.0f + float(game.settings.Brightness) * 5.12f;
  draw_menupicture(game, menupic::icons[3], knobx * sx, (kBarY - 16) * sy, 32 * sx, 32 * sy,
                   TG2Color(255, 255, 255, 255));
  draw_text(game, get_text(game, "Resolution, full screen and shaders change at the next start"), true, 0.3f, 212, 0);
}

bool graphics_page_click(Game& game, float vx, float vy) {
  const bool changed = change_value(game, vx, vy);
  if (changed) game.settings.GraphicsChosen = true;
  return changed;
}

namespace {

bool change_value(Game& game, float vx, float vy) {
  Settings& s = game.settings;
  MenuState& m = game.menu;
  // Tested before the rows because the bands overlap: y 520 to 530 lies in the slider's and in the
  // last row's. The x is already virtual, hence the scale of 1.
  if (vy > kBarY - 20 && vy < kBarY + 10) {
    s.Brightness = slider_value(vx, 1.0f);
    set_ambient(game, StateMainMenu);
    return true;
  }
  switch (row_at(vx, vy)) {
    case 0: {
      const std::vector<std::string> list = graphics_resolutions(m.sgfxresolution);
      const auto at = std::find(list.begin(), list.end(), m.sgfxresolution);
      m.sgfxresolution = (at == list.end() || at + 1 == list.end()) ? list.front() : *(at + 1);
      return true;
    }
    case 1: m.bolgfxfullscreen = !m.bolgfxfullscreen; return true;
    case 2:
      s.RenderScale = graphics_next_renderscale(s.RenderScale);
      game.renderscale.SetFixed(s.RenderScale);
      return true;
    case 3: m.bolgfxshader = !m.bolgfxshader; return true;
    case 4: s.Particles = !s.Particles; return true;
    case 5: s.FPS = !s.FPS; return true;
    default: return false;
  }
}

}  // namespace
