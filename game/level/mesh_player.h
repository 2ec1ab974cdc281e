#pragma once
#include <cstdint>

#include "game/level/kr_sprite.h"

// The player, in the tomb, bonus and challenge levels. Its controller and animation fill
// Update, Render and Hit; this holds the state they share.
class MeshPlayer : public KRSprite {
public:
  MeshPlayer(Game& game, TG2Group* group) : KRSprite(game, group) {}

  void Update() override;
  void Render(int32_t pass) override;
  void Hit(int32_t nhitArt) override;

  // Chooses the frame range of the current status; with boolneu the animation starts
  // over. Without an animation table yet the range is the first frame.
  void set_playeranim(bool boolneu);

  float nDestX = 0, nDesty = 0;  // the cell the player is moving to
  float nrotateto = 0;           // target of nrotatey
  float nyto = 0;
  float ntimeskull = 0;   // seconds of the skull potion left
  float ntimeshield = 0;  // seconds of the shield potion left
  float nrotatecam = 0;
  int32_t nanimstart = 0, nanimend = 0;  // frame range of the current animation
  int32_t yreihe = 0;                    // the row the player belongs to
  int32_t nMeshindex = 0;
  TRicht richtgeh = keine;  // direction input of this step
  bool bolfeuert = false;

  // Set on the player the game currently plays with (see mesh_player).
  bool bolcurrent = false;
};

// The current player: the one the last add_player or add_bonusplayer made, while it is
// still in one of the groups; null when there is none. The game keeps no pointer to it
// but finds it among the live entities, so once the groups have freed it nothing can
// reach it any more. A dead player not yet swept is still found, as before the sweep.
MeshPlayer* mesh_player(Game& game);
// Makes `player` the current one (null: none).
void set_mesh_player(Game& game, MeshPlayer* player);
