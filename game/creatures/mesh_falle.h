#pragma once
#include <cstdint>

#include "engine/g2_math.h"
#include "game/level/kr_sprite.h"

class TG2MeshInst;

// Trap types (`ntyp`): the middle-layer code less 180.
enum FalleTyp : int32_t {
  FalleSpikesUp = 0,
  FalleSpikesDown = 1,
  FalleCobraLeft = 2,
  FalleCobraRight = 3,
  FalleSawUp = 4,
  FalleSawDown = 5,
  FalleIslandLeft = 6,
  FalleIslandRight = 7,
  FalleTwinLeft = 8,
  FalleTwinRight = 9,
  FalleDragon = 10,
  FalleMonsterBase = 11,
};
constexpr int32_t kFalleTypes = 12;

// The trap clock (seconds) and what happens on it.
namespace falle_clock {
constexpr float kRetracted = 1.2f;       // a moving part waits this long retracted
constexpr float kPartOut = 0.0f;         // nYmove fully out
constexpr float kPartIn = -0.7f;         // nYmove fully retracted
constexpr float kHarmless = -0.3f;       // at or below this the part cannot hurt
constexpr float kRiseRate = 2.0f;        // nYmove per second rising
constexpr float kSinkRate = 0.5f;        // nYmove per second sinking
constexpr float kShooterFires = 5.0f;    // cobras, island heads, twin snakes
constexpr float kShooterShakes = 4.0f;   // ... and shake in the second before
constexpr float kDragonFires = 3.0f;
constexpr float kDragonShakes = 2.0f;
constexpr float kBaseSpawns = 3.8f;      // an open monster base lets its mummy out
constexpr float kBaseCloses = 5.0f;
constexpr float kBaseCloseSlowdown = 1.8f;  // a closed base's clock runs back this much slower
constexpr float kBaseAnimFrom = 3.4f;    // its lid moves from here on
constexpr float kBaseAnimRate = 75.0f;   // frames per second of clock
constexpr int32_t kMummiesPerBase = 12;
}  // namespace falle_clock

// Dirt particles a hit throws: one more than the frame rate, but never more than this, so
// an uncapped frame rate cannot bury the level in hundreds of them.
constexpr int32_t kHitDirtMax = 30;
int32_t hit_dirt_count(int32_t fps);

// A trap of the tomb: spikes and saws that come out and sink back on their clock, shooters
// that shake and fire, the dragon breathing toward the viewer, and the monster base that
// lets mummies out. Update runs per update step, Render per frame, Hit takes a TrapHitArt
// kind (a rocket destroys it; anything else costs one energy).
class MeshFalle : public KRSprite {
public:
  MeshFalle(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;
  void Hit(int32_t nhitArt) override;

  // Scale, the trap's own angles, position: where the trap's body is drawn (without the
  // shake).
  TG2Mat world() const;
  // Where the moving part is drawn this frame (spikes and saws), before the shake.
  TG2Vec3 part_position() const;

  float xbase = 0, ybase = 0;
  float nXmove = 0;
  TG2MeshInst* mesh2 = nullptr;  // the saw blade
  float xorig = 0, yorig = 0;
  bool bolwackel = false;
  bool bolMonsterCreated = false;
  bool bolhochrunter = false;
  bool bolshoot = false;
  bool bolhoch = false;
  bool bolaufmachen = false;

private:
  bool frozen() const;
  void move_part(float dt);
  void base_spawns();
  void fire();
  void destroy();
  void draw_body();
};

// A trap of type `typ` for the cell (nx, ny) in `engine`; nothing while `engine` is locked
// or for a type outside 0..11.
MeshFalle* add_falle(Game& game, float nx, float ny, int32_t typ);

// A trap of the challenge track in `bonusengine` at lane nx, depth nz: spikes, saws and
// shooters as in the tombs, and for type 10 (and above) a roller (`roller`, its model)
// lying across the lane. Nothing while `bonusengine` is locked.
MeshFalle* add_challengefalle(Game& game, int32_t typ, float nz, float nx, TG2MeshInst* roller);

// The fixtures' models: the game data (`world` false), or the pieces of the current world
// (island head, monster base, breakable wall, rune), which replace the last world's.
void load_fixture_meshes(Game& game, bool world);

// Makes add_falle, add_tor and add_FallStein the factories of their cells, and answers the
// round's question whether the gate at a cell is locked.
void register_trap_factories(Game& game);
