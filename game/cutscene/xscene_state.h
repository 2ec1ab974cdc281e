#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/cutscene/xscene_files.h"
#include "game/cutscene/xview_mesh.h"

struct Game;
class TSound;

// The cutscene being played: its meshes, the camera's timeline, the sound events with the
// sound each plays, the flying texts and the speaker labels.
struct XSceneState {
  std::vector<std::unique_ptr<TXViewMeshDid2>> meshes;
  TTimelist camera = default_timelist();
  std::array<TXSfxRec, kSfxRecords> sfx{};
  std::array<TXTextRec, kTextRecords> texts{};
  std::vector<uint8_t> par;
  int32_t xscenelength = 0;
  // Event k's own sound (null for an event without one); the sounds are the sound
  // system's, kept listed for as long as the scene plays.
  std::array<TSound*, kSfxRecords> sounds{};
  // The speaker labels: shown while the time is above 0.
  struct Speaker {
    float time = 0;
    std::string line1, line2;
  } nxspeaker;
};

// The game's cutscene state, made on first use.
XSceneState& xscene(Game& game);
