#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/g2_math.h"
#include "game/core/game_state.h"

struct Game;

// One menu button. Positions are in the virtual 1024 x 768 layout; the button flies from
// where it is to its target.
struct TButtonRec {
  float x = 0, y = 0;
  float targetx = 0, targety = 0;
  float scale = 1.0f, targetscale = 1.0f;
  std::string text1, text2;  // text2 is empty unless the text was split
  int32_t icon = -1;         // -1: a text button; else an index into the icon table
  bool split = false;
  bool enabled = true;
  bool visible = true;
  TG2Color highlight;        // the hover colour while hovered, the same with alpha 0 otherwise
};

// The buttons of the current screen, numbered in the order they were added (clicks use
// these numbers). The hovered index is FlowVars::nhoverbutton.
struct ButtonState {
  static constexpr size_t kMaxButtons = 20;
  std::vector<TButtonRec> nbuttons;
  TG2Color nhovercolor{255, 170, 0, 255};
  // What a click on button `index` does, per game state; the screen that owns a state
  // registers it. A click with nothing registered does nothing.
  std::array<std::function<void(Game&, int32_t index)>, kStateCount> onclick{};
  // Menu pictures already reported missing, so each is logged once per run.
  std::set<std::string> missingpictures;
};
