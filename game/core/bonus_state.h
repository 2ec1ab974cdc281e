#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TG2MeshInst;

// The models of the crematory, loaded with its data from the world's folder (the
// temporary managers); a missing one leaves its pieces undrawn.
struct BonusMeshes {
  TG2MeshInst* buttonup = nullptr;     // "schalter_off.x"
  TG2MeshInst* buttondown = nullptr;   // "schalter_on.x"
  TG2MeshInst* sarko = nullptr;        // "sarko.x", the body
  TG2MeshInst* lid = nullptr;          // "sarkodeckel.x", frames 0 (shut) .. 112 (open)
  TG2MeshInst* arch = nullptr;         // "bogen.x"
  TG2MeshInst* wall = nullptr;         // the world's "stein1.x"
  std::vector<std::shared_ptr<TG2MeshInst>> owned;
};

// The level tally and the crematory: the counts, timers and texts of the two screens.
struct BonusState {
  // Tally.
  int32_t ntallyindex = 0;   // the item type being counted
  float ntallytimer = 0;     // seconds since the last item flew out
  float ntallyclock = 0;     // seconds of tally, in update steps
  bool boltallyfadeout = false;
  std::string stitle;        // "Bonus"
  std::string ssavedname;    // "This game is saved with name:"

  // Crematory.
  int32_t nsargcount = 0;    // sarcophagi not yet opened
  float ngatewingleft = 0, ngatewingright = 0;
  float nbonustilt = 0;      // the camera's look-ahead
  float nflameclock = 0;     // drawn time, for the flames of torches and fire bowls
  float nreturnx = 0, nreturny = 0;  // where the hero stood in the tomb, at the door
  bool boltombkey = false;   // the tomb's key, kept while the crematory has its own
  BonusMeshes meshes;
};
