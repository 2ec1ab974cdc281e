#pragma once
#include "game/core/player_assets.h"
#include <cstdint>

#include "engine/g2_math.h"
#include "game/core/game_effects.h"
#include "game/creatures/player_move.h"
#include "game/level/kr_sprite.h"

class InputReader;
class TG2Graphics;
class TG2MeshInst;
class TG2MeshRenderer;

// The models the hero is drawn with; all of them share one skeleton and one timeline, so
// they are posed at the same frame. `body` is the entity's own `mesh`.

// What the hero asks of a gate or door entity. The gates' own class derives from this
// next to KRSprite, so the player opens and locks them without knowing that class.
class PlayerGate {
public:
  virtual ~PlayerGate() = default;
  // Opens or closes at once, without the gate's animation; `bolchange` also swaps the
  // look it is drawn with.
  virtual void sofortauf(bool bolchange) = 0;
  virtual void sofortzu(bool bolchange) = 0;
  bool bollocked = false;  // shut behind the player; a locked crematory door stays shut
};

// The player, in the tomb, bonus and challenge levels: the controller (Update, Hit) and
// the animation (Render, set_playeranim, check_playeranim).
class MeshPlayer : public KRSprite {
public:
  MeshPlayer(Game& game, TG2Group* group) : KRSprite(game, group) {}

  void Update() override;
  void Render(int32_t pass) override;
  // Hearts and the hurt or dying animation. Ignored under the shield or the skull, and
  // while dying: the dying hero is not hurt again by what still touches him.
  void Hit(int32_t nhitArt) override;

  // Chooses the frame range of the current status; with boolneu the animation starts
  // over, otherwise it keeps its place relative to the new start.
  void set_playeranim(bool boolneu);
  // What happens when the current animation has played to its end.
  void check_playeranim();
  // The per-frame part of Render that is not drawing: the hurt timer, the dying motion,
  // turning, and playing the animation on by `dt` seconds (ending it when it is over).
  void animate(float dt);

  // Draws the hero as he stands now with `renderer` on the view, projection and lights
  // of `gfx`: the models of his status posed at his frame, with his lamp and tint.
  void draw(TG2MeshRenderer& renderer, TG2Graphics& gfx);
  // Where and how the hero is drawn now: his scale, turn and the place his status puts
  // him (on the rope, in the air, sunk into a crumbling floor).
  TG2Mat world_matrix() const;

  // The movement's view of the player, and back.
  PlayerMoveState move_state() const;
  void set_move_state(const PlayerMoveState& st);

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

  PlayerMeshes meshes;
  // The controls, when something other than the game's input engine drives the hero
  // (a test's script, a replay); null reads the player's bindings from the input engine.
  const InputReader* input = nullptr;

  // Set on the player the game currently plays with (see mesh_player).
  bool bolcurrent = false;

private:
  void step();
  bool tomb_doors(float dt);
  void transport(float dt);
  void crumble(float dt);
  bool keys();
  // False when a door took over the step.
  bool action();
  void apply(const PlayerMoveOut& out);
  void challenge_run(float dt);
  void challenge_steer(float dt);
  void fire_shot();
  void fire_rocket();
  void pull_switch();
  void step_sounds();
  void lock_gate_here();
  PlayerCommands commands() const;
  bool sideways_facing() const;
  void effects();

  // The colour the hero is washed with this frame.
  enum Tint : uint8_t { TintNone, TintHurt, TintSkull, TintShield };
  Tint tint = TintNone;
};

// The current player: the one the last add_player or add_bonusplayer made, while it is
// still in one of the groups; null when there is none. The game keeps no pointer to it
// but finds it among the live entities, so once the groups have freed it nothing can
// reach it any more. A dead player not yet swept is still found, as before the sweep.
MeshPlayer* mesh_player(Game& game);
// Makes `player` the current one (null: none).
void set_mesh_player(Game& game, MeshPlayer* player);

// The tomb-level player, in `engine`, entering through the doorway. Becomes the current
// player. `body` missing is logged and the player draws nothing.
MeshPlayer* add_player(Game& game, const PlayerMeshes& meshes);
MeshPlayer* add_player(Game& game, TG2MeshInst* body);

// Loads the hero's models into `game.player` (the permanent data).
void load_player_meshes(Game& game);
// Registers the player's factory: the start cell of a level gets the hero with his models.
void register_player_factories(Game& game);

// The gates and doors at cell (x, y): every one there is marked locked; opened or closed
// at once; and whether the last one there (in `engine`'s order) is locked.
void tor_lock(Game& game, int32_t x, int32_t y);
void tor_sofort(Game& game, int32_t x, int32_t y, bool bolchange, bool bolopen);
bool tor_locked(Game& game, int32_t x, int32_t y);
// The colour of the hero's lamp (light 0): the world's light colour through the light
// setting.
TG2Color player_lamp_colour(const Game& game);
