#pragma once
#include <cstdint>

#include "game/creatures/mesh_player.h"
#include "game/level/kr_sprite.h"

// How a gate moves (opening value per second; the leaf is fully open from 1 on).
namespace tor_clock {
constexpr float kOpenRate = 1.4f;
constexpr float kCloseRate = 0.38f;
constexpr float kOpenTop = 1.7f;     // it starts closing past this
constexpr float kWingRate = 16.0f;   // wing angle per second
constexpr float kWingLeftOpen = 30.0f;
constexpr float kWingRightOpen = 20.0f;
}  // namespace tor_clock

// How far behind its cell's plane a gate's leaf and bars are drawn, inside the door's
// tunnel: the hero stands in a doorway at the start of a level and when he leaves it, and
// the leaf closing after him (or the bars dropping) must not cover him.
constexpr float kGateRecess = 0.8f;

// A gate or door of the tomb (`ntyp` is its front-layer code): the leaf sinks into the
// floor as it opens and rises again as it closes; bars drop in front of it once the player
// has gone through and it is locked behind him; the locked gates (225, 226) have two wings
// that all such gates open and close together.
class MeshTor : public KRSprite, public PlayerGate {
public:
  MeshTor(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;

  void sofortauf(bool bolchange) override;
  void sofortzu(bool bolchange) override;

  bool bolAuf = false;
  bool bolZu = false;
  float nlockpos = 0;  // bars' descent 0..1

private:
  void draw();
};

// A gate for door code `typ` at the cell (nx, ny) in `engine`; `bolaufm`: it is opening
// as it is made (the entrance the player comes in through). Nothing while locked.
MeshTor* add_tor(Game& game, float nx, float ny, int32_t typ, bool bolaufm);
