#pragma once
#include <cstdint>

#include "engine/g2_math.h"
#include "game/level/kr_sprite.h"

class TG2Graphics;
class TG2MeshRenderer;

// Shot types (`ntyp` of a shot). Pistol bullets and rockets are the player's; the rest
// hurt the player.
enum BulletTyp : int32_t {
  BulletPistol = 0,
  BulletRocket = 1,
  BulletAcid = 2,      // cobra and twin-snake traps
  BulletFireRock = 3,  // island-head and dragon traps
  BulletMagic = 4,     // the wizard's bolt
};
constexpr int32_t kBulletTypes = 5;

// Hit kinds a shot is told by the checks (it reacts the same to both).
enum BulletHitArt : int32_t { BulletHitTomb = 0, BulletHitBonus = 1 };

// Every projectile: flies straight in its direction (a magic bolt also drifts toward the
// height the player had when it was fired) until the level stops it or it hits something.
class MeshBullet : public KRSprite {
public:
  MeshBullet(Game& game, TG2Group* group);

  void Update() override;
  void Render(int32_t pass) override;
  // Smoke and hurt particles where it hit; every shot but a rocket dies.
  void Hit(int32_t nhitArt) override;

  // Draws the shot with `renderer` and the matrices and lights of `gfx`, and queues its
  // glow. Render does this with the game's renderer.
  void draw(TG2MeshRenderer& renderer, TG2Graphics& gfx);
  // Scale, tilt, facing, position.
  TG2Mat world() const;

  float nyplus = 0;     // vertical rate of a magic bolt, 0 for every other type
  float nrotateto = 0;  // facing at creation

private:
  void update_bonus();
  void update_tomb();
  void shed_trail();
};

// A tomb shot in `engine` at (nx, ny, 0) flying `xricht` (links, rechts, or keine toward
// the viewer). Nothing while `engine` is locked. Returns the shot (null when none made).
MeshBullet* add_bullet(Game& game, float nx, float ny, int32_t typ, TRicht xricht);
// A bonus-level shot in `bonusengine` at (nx, ny, nz), flying in the x-z plane.
MeshBullet* add_bonusbullet(Game& game, float nx, float ny, float nz, int32_t typ, TRicht xricht);

// Loads the five shot models (with their maps when the Shader setting asks for them) and
// the glow texture into game.bulletmeshes; part of loading the game data.
void load_bullet_meshes(Game& game);

// The vertical rate a magic bolt fired from (bx, by) gets toward a player at (px, py):
// 0 when they share the row (less than 1 apart in height); otherwise the rate that brings
// the bolt to the player's height by the time it has covered the distance between them.
float magic_bolt_rate(float bx, float by, float px, float py);
