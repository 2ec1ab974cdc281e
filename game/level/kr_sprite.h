#pragma once
#include <cstdint>
#include <string>

#include "engine/g2_group.h"
#include "engine/g2_mesh_rig.h"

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
// Hit kinds passed to a monster's Hit: a player shot, the player's touch in the bonus
// level, the unshielded player's touch in a tomb (two energy; a ghost dies at once).
enum MonsterHitArt : int32_t { MonsterHitShot = 0, MonsterHitBonusPlayer = 1, MonsterHitPlayer = 4 };
// Hit kinds passed to a trap's Hit (any other kind is a shot striking the wall it sits in).
enum TrapHitArt : int32_t { TrapHitRocket = 1, TrapHitHurtPlayer = -1 };
// Hit kinds the contact checks give an item the player touches: the item's Hit applies
// the tomb or the bonus pickup rules (which take it when they do). Any other kind takes
// the item without the rules.
enum ItemHitArt : int32_t { ItemTouchedTomb = 100, ItemTouchedBonus = 101 };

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

  // Poses the shared model at this entity's own animation frame and keeps the box of that
  // pose, so the contact checks see this entity as it stands even after another entity
  // sharing the model has been drawn in a different pose.
  void pose_mesh(const std::string& anim, float frame);
  // The box of this entity's own pose in model space (empty without a model). Taken
  // from the model when it is first asked for or when `mesh` has been replaced since;
  // from then on only pose_mesh changes it.
  const TG2AABox& own_box();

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
  // Where the entity stood before the last update step, and how far from its position
  // the frame being drawn shows it (see drawn_positions.h); only drawing reads them. The
  // rules' x, y, z are never moved for a frame: a shot fired from a drawn pose starts
  // where the hero stands.
  float xstep = 0, ystep = 0, zstep = 0;
  bool hasstep = false;
  float drawdx = 0, drawdy = 0, drawdz = 0;
  float drawn_x() const { return x + drawdx; }
  float drawn_y() const { return y + drawdy; }
  float drawn_z() const { return z + drawdz; }
  float minboundsx = 0, minboundsy = 0, minboundsz = 0;
  float maxboundsx = 0, maxboundsy = 0, maxboundsz = 0;
  TRicht richt = oben;
  TRicht lastricht = oben;
  int32_t ntyp = 0;

  // Fields of single kinds that the contact checks read, kept on the base so the checks
  // reach every kind through this class and a new kind only adds its own class.
  float nrotatez = 0;     // a trap's own z-angle (nrotatex is its x-angle)
  float nYmove = 0;       // a trap's moving part: -0.7 retracted .. 0 out
  float nnohurt = 0;      // seconds a trap stays harmless after a hit
  bool bolgeist = false;  // a ghost: other monsters pass through it
  bool bolfly = false;    // a bonus item still rising out of its sarcophagus
  // Set through set_art, so the group files the entity under its new kind.
  EntityArt nart = ArtBullet;

  void set_art(EntityArt art) {
    nart = art;
    if (Group()) Group()->KindChanged();
  }
  int32_t Kind() const override { return nart; }

private:
  TG2AABox box_;
  const TG2MeshInst* boxmesh_ = nullptr;  // the model box_ was taken from
};

// The live entities of one kind in `group`, in list order (the order every check finds
// them in). Valid until the group's list changes.
inline const std::vector<TG2GroupItem*>& entities_of(TG2Group& group, EntityArt art) {
  return group.ItemsOfKind(art);
}
