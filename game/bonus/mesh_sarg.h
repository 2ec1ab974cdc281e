#pragma once
#include <cstdint>

#include "game/level/kr_sprite.h"

// A sarcophagus of the crematory's hall: a 2 x 2 block ringed by twelve floor buttons.
// With every button pressed it opens (its lid slides off over frames 0 to 112) and gives
// a reward, the key when the gate still waits for it; now and then a ghost comes out
// first.
class MeshSarg : public KRSprite {
public:
  MeshSarg(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;
  void Hit(int32_t) override {}

  int32_t nanimstart = 0, nanimend = 12;
};

// The sarcophagus at cell (nx, nz), turned a quarter when `boldreh`; one more closed
// sarcophagus counted. Nothing while `bonusengine` is locked.
MeshSarg* add_sarg(Game& game, uint8_t typ, bool boldreh, float nz, float nx);

// All twelve buttons around the block whose corner cell is (x, z) are down.
bool sarg_buttons_down(const Game& game, int32_t x, int32_t z);

// The reward a sarcophagus opened now gives, by the rules of chance (Random) and what the
// hero has: a heart, ammunition, the key or a treasure (item types).
int32_t sarg_reward(Game& game);
// Applies reward `t` at the sarcophagus (x, z): hearts, ammunition, the gate's key, or
// points with their rising number and sound.
void apply_sarg_reward(Game& game, int32_t t, float x, float y, float z);
