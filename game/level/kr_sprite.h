#pragma once
#include <cstdint>
#include <string>

#include "engine/g2_group.h"

struct Game;
class TG2MeshInst;

// Facing or moving direction.
enum TRicht : uint8_t { oben = 0, unten = 1, links = 2, rechts = 3, keine = 4 };

// Action state of the player and the monsters.
enum TStatus : uint8_t {
  Gehen = 0,
  rennen,
  losGehen,
  Stehen,
  stehen2,
  stehenbleiben,
  keiner,
  sterben,
  ducken,
  entducken,
  ziehen,
  anlegen,
  feuern,
  feuern2,
  wegstecken,
  wegstehen,
  springen,
  abspringen,
  anspringen,
  klettern,
  reinkommen,
  rakete,
  rausgehen,
  schmerz,
  gewehrziehen,
  gewehrfeuern,
  gewehrnochmal,
  gewehrweg,
  schalter1,
  schalter2,  // 29
};

// The kinds of entity (`nart`); callers pick what to do with an entity by its kind.
enum EntityArt : int32_t {
  ArtBullet = 0,    // MeshBullet
  ArtMonster = 1,   // MeshMonster
  ArtItem = 2,      // MeshItem, MeshFlyItem
  ArtSarg = 3,      // MeshSarg
  ArtPlayer = 4,    // MeshPlayer
  ArtStatue = 5,    // MeshStatue
  ArtTor = 6,       // MeshTor
  ArtFalle = 7,     // MeshFalle
  ArtFallStein = 8, // MeshFallStein, MeshRollingStone
};

// Hit kinds passed to the player's Hit.
enum PlayerHitArt : int32_t { HitContact = 0, HitMonster = 1, HitTrap = 7 };

// Base of everything that moves, can be picked up, shot or triggered in a level. Lives in
// one of the game's two groups, which frees it when it is dead at a sweep or when the
// group is emptied at a level change.
class KRSprite : public TG2GroupItem {
public:
  // Joins `group` (parked when the group is walking).
  KRSprite(Game& game, TG2Group* group);
  ~KRSprite() override;

  // Kinds that can be hit override this; the argument is the hit kind where the kind
  // has one and is ignored otherwise.
  virtual void Hit(int32_t nhitArt);

  // True when the entity has a model to draw; Render of every kind skips drawing without.
  bool has_mesh() const { return mesh != nullptr; }

  Game& game;

  float x = 0, y = 0, z = 0;           // cell units; z is depth, 0 on the play layer
  float nscx = 1, nscy = 1, nscz = 1;  // model scale per axis
  TG2MeshInst* mesh = nullptr;         // shared model instance, not owned
  int32_t ntarget = 0;
  int32_t nenergy = 0;
  float nrotatey = 0;  // radians about the vertical axis
  float nrotatex = 0;  // radians about the horizontal axis
  float nRadius = 0;
  float npauseroll = 0;
  float nanimpos = 0;
  float nhittime = 0;
  std::string sanim;  // current animation name ("NoName" for single-animation models)
  TStatus status = Gehen;
  bool boldead = false;  // the kind's own dead flag; the group's is Dead()
  float xlast = 0, ylast = 0;
  float minboundsx = 0, minboundsy = 0, minboundsz = 0;
  float maxboundsx = 0, maxboundsy = 0, maxboundsz = 0;
  TRicht richt = oben;
  TRicht lastricht = oben;
  int32_t ntyp = 0;
  // Set through set_art, so the group files the entity under its new kind.
  EntityArt nart = ArtBullet;

  void set_art(EntityArt art) {
    nart = art;
    if (Group()) Group()->KindChanged();
  }
  int32_t Kind() const override { return nart; }
};

// The live entities of one kind in `group`, in list order (the order every check finds
// them in). Valid until the group's list changes.
inline const std::vector<TG2GroupItem*>& entities_of(TG2Group& group, EntityArt art) {
  return group.ItemsOfKind(art);
}
