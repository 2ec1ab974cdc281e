#pragma once
#include <cstdint>

#include "engine/g2_math.h"
#include "game/level/kr_sprite.h"

class TG2Graphics;
class TG2MeshRenderer;

// Monster types (`ntyp`).
enum MonsterTyp : int32_t {
  MonsterSpike = 0,
  MonsterBat = 1,
  MonsterSpider = 2,
  MonsterGhost = 3,
  MonsterFlyer = 4,  // bee, skull or fly demon by world
  MonsterMouse = 5,
  MonsterGoblin = 6,
  MonsterMummy = 7,
  MonsterFrog = 8,
  MonsterBigFrog = 9,
  MonsterWizard = 10,
};
constexpr int32_t kMonsterTypes = 11;

// A tomb enemy: patrols floors and ceilings, flies, drifts through walls as a ghost, falls
// off ledges or casts spells, by type. Update runs once per update step, Render once per
// frame (it also plays the animation, whose end releases the wizard's spells), Hit takes
// a hit of a MonsterHitArt kind.
class MeshMonster : public KRSprite {
public:
  MeshMonster(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;
  void Hit(int32_t nhitArt) override;

  // Plays the animation on by `dt` seconds of frame time and acts on the end of the
  // segment; then poses the shared model in this monster's own frame. Render does this
  // before drawing.
  void advance_anim(float dt);
  // Turns the facing toward nrotateto by `dt` seconds of frame time.
  void turn(float dt);
  // Scale, tumble, facing, position.
  TG2Mat world() const;
  void draw(TG2MeshRenderer& renderer, TG2Graphics& gfx);

  // Chooses the frame segment of the type and status; with boolneu it starts afresh.
  void set_monsteranim(bool boolneu);

  TRicht richtgeh = keine;
  float nrotateto = 0;
  float nAnimSpeed = 1;
  float nwalkspeed = 1;
  float nlastturn = 0;
  float ndietime = 0;
  float nfalltime = 0;
  float nlifetime = 0;
  int32_t nanimstart = 0, nanimend = 0;
  int32_t nart2 = 0;  // death tumble: 0 none, 1 slow, 2 fast

  bool bollinks = false, bolrechts = false, boloben = false, bolunten = false;
  bool bolfliegt = false, bolfallen = false, bolaufboden = false, bolfalling = false;

private:
  // Update parts, in their order.
  bool frozen() const;
  void update_dying(float dt);
  void wizard_spells();
  void update_fall(float dt);
  void walk(float dt);
  void wander_as_ghost(float dt);
  void choose_direction(bool& renew);
  void move();
  void meet_monsters(float dt, bool& renew);
  void calls_and_idles();
  // One step in the crematory: falling in, chasing the hero over the floor, meeting others.
  void chamber_step(float dt);
  void chamber_turn(TRicht to);

  // The ground test of the column the monster would step into.
  bool ground_at(float nx) const;
  // The wizard's bolt or quake when its cast ends.
  void release_spell();
  void death_pose();
  void spill_hurt();
};

// The monster of type `typ` for the cell (nx, ny) in `engine`; nothing while `engine` is
// locked or for a type outside 0..10. Returns it (null when none made).
MeshMonster* add_monster(Game& game, float nx, float ny, int32_t typ);

// A monster of the bonus chamber in `bonusengine`, the nr-th of the chamber's wanderers
// (placed along its far wall), or, `bolausSarko`, a ghost falling in at (nx, 3, ny) out
// of a sarcophagus. Nothing while `bonusengine` is locked or for a type outside 0..10.
MeshMonster* add_bonusmonster(Game& game, int32_t nr, int32_t typ, float ny, float nx, bool bolausSarko);

// The mesh asset base name of a type in world `nwelt` ("spike", "Biene", ...).
const char* monster_asset_name(int32_t typ, int32_t nwelt);

// One type's model and maps into slot `index` (0..19).
void load_monster(Game& game, int32_t index, const char* name);
// Every type's model for the current world; `full` also loads the three that never change
// with the world (bat, mouse, goblin).
void load_monsters(Game& game, bool full);

// Makes add_monster the factory of the monster cells of the level.
void register_monster_factories(Game& game);
