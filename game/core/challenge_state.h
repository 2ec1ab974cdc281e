#pragma once
#include <memory>
#include <string>

class TG2MeshInst;

// The run at the start of every world: its start prompt, the spoken instructions, the
// name prompt's warning, and the track's own models (the floor plate, the arch over the
// side walls, the rolling stone).
struct ChallengeState {
  // "Start" while the run waits for fire; empty once it has begun. No rolling stone comes
  // while it is set.
  std::string schallengestart;
  bool bolvoice1 = false, bolvoice2 = false;  // the two spoken instructions were started
  bool bolsaveexists = false;                 // the name typed so far has a saved game
  std::shared_ptr<TG2MeshInst> floorplate, arch, rollingstone, roller;
};
