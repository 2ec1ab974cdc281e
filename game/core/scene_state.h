#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/g2_math.h"

// One scene light record. Record k drives device light k; record 0 is the player's lamp
// and is never filled by the scan. A distance of 100 marks a free record (the cutscene
// player uses 500 and keeps a light's range in `spare`).
struct LightSource {
  float x = 0, y = 0, z = 0;
  float spare = 0;
  float distance = 100;
  float jitterx = 0, jittery = 0, jitterz = 0;
  int32_t code = 0;
};

// The scene lights of the tombs, bonus and challenge levels and cutscenes.
struct SceneLightState {
  static constexpr int kRecords = 9;
  std::array<LightSource, kRecords> lightsources{};
  TG2Color nworldcolor{230, 195, 185};  // the world light colour (lamp, torches)
  TG2Color nambientcolor{0, 0, 0};      // the base ambient colour set_ambient chose
  // Where the lamp stands when there is no player: the menus' focus point.
  float nfocusx = 0, nfocusy = 0;
};

// The window of cells drawn around the view centre.
struct ViewRange {
  int32_t nviewleft = 11, nviewright = 11, nviewup = 7, nviewdown = 7;
  // The point the map view looks at, set when the map is picked up.
  float nmapfocusx = 0, nmapfocusy = 0;
};

// What the level renderer keeps between frames (asset slots, batches, composed panels).
// Its type belongs to the render layer; this only holds it, and the renderer's
// release_leveldata frees its GPU objects before the graphics device goes.
struct LevelRenderSlot {
  std::shared_ptr<void> cache;
};

// The cutscene being played. Its type belongs to the cutscene layer; this only holds it.
struct CutsceneSlot {
  std::shared_ptr<void> scene;
};
