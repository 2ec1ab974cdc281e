/*
 * Runs the hero from step to step and carries out what his movement asks of the game. Update calls
 * step, which works by game state: the tomb's doors, the bonus level's floor or the challenge run
 * come first, then the flight between transport doors, the keys, and last the move itself. The
 * move works on a copied PlayerMoveState; the result is copied back, the animation is restarted if
 * the status changed, and the reported events are applied in order. State changes go through
 * game.flow and game.round, so a step has to stop once one of its stages has taken over. The free
 * functions find the current player and the gates among the live entities.
 */
#include "game/creatures/mesh_player.h"
#include "engine/g2_mesh.h"
#include "game/core/asset_loaders.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_mesh_inst.h"
#include "game/core/game.h"
#include "game/core/game_clock.h"
#include "game/core/game_input.h"
#include "game/core/engine_input_reader.h"
#include "game/core/guard.h"
#include "game/creatures/collision.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/player_anim.h"
#include "game/level/entity_factory.h"
#include "game/level/grid_queries.h"
#include "game/level/tile_codes.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kDoorDust = 20;  // a transport door's seal breaking

// Visits the tomb group and the bonus group, skipping one that does not exist. Count is read again
// on each turn of the loop, so the walk follows a list that changes length.
template <class Fn>
void for_each_player(Game& game, Fn&& fn) {
  for (TG2Group* group : {game.engine.get(), game.bonusengine.get()}) {
    if (!group) continue;
    for (int32_t i = 0; i < group->Count(); ++i)
      if (auto* p = dynamic_cast<MeshPlayer*>(group->Items(i))) fn(*p);
    // A player added during a walk is parked until the walk ends, yet it is already the
    // one the game plays with.
    for (int32_t i = 0; i < group->PendingCount(); ++i)
      if (auto* p = dynamic_cast<MeshPlayer*>(group->PendingItem(i))) fn(*p);
  }
}

// Calls fn on each gate whose rounded position is the given cell, so several gates in one cell all
// answer. The dynamic_cast crosses from the group item to the PlayerGate base, and an item of this
// kind without that base is passed over.
template <class Fn>
void for_each_gate_at(Game& game, int32_t x, int32_t y, Fn&& fn) {
  if (!game.engine) return;
  for (TG2GroupItem* item : entities_of(*game.engine, ArtTor)) {
    auto* sprite = static_cast<KRSprite*>(item);
    auto* gate = dynamic_cast<PlayerGate*>(item);
    if (gate && cell_of(sprite->x) == x && cell_of(sprite->y) == y) fn(*gate);
  }
}

// The gates' locks as the movement asks for them.
class GameGateLocks : public GateLocks {
public:
  explicit GameGateLocks(Game& game) : m_Game(game) {}
  // The leading :: is needed: inside the class the plain name finds this two-argument member and
  // hides the free function.
  bool tor_locked(int32_t x, int32_t y) const override { return ::tor_locked(m_Game, x, y); }

private:
  Game& m_Game;
};

}  // namespace

// --- the current player -------------------------------------------------------------

MeshPlayer* mesh_player(Game& game) {
  MeshPlayer* found = nullptr;
  for_each_player(game, [&](MeshPlayer& p) {
    // The first match wins, with the tomb group searched before the bonus group.
    if (p.bolcurrent && !found) found = &p;
  });
  return found;
}

void set_mesh_player(Game& game, MeshPlayer* player) {
  // The flag is cleared on all players before it is set on one, so at most one stays current. A
  // null player leaves none.
  for_each_player(game, [&](MeshPlayer& p) { p.bolcurrent = false; });
  if (player) player->bolcurrent = true;
}

MeshPlayer* add_player(Game& game, const PlayerMeshes& meshes) {
  return spawn_entity<MeshPlayer>(game, EntityGroup::Engine, "Error adding player", [&](MeshPlayer& p) {
    set_mesh_player(game, &p);
    p.sanim = "NoName";
    p.set_art(ArtPlayer);
    p.nhittime = 0;
    p.meshes = meshes;
    p.mesh = meshes.body;
    check_entity_mesh(game, p.mesh, "player");
    // The status has to be set before set_playeranim below, which picks the frame range from it.
    p.status = reinkommen;
    p.richt = unten;
    p.nrotatey = p.nrotateto = -1.5707964f;
    // The entry counts z down by dt in tomb_doors, so from 1.3 he needs about 1.3 seconds to reach
    // the play layer at 0.
    p.z = 1.3f;
    p.nscx = p.nscy = p.nscz = 0.11f;
    p.set_playeranim(true);
    p.nanimpos = static_cast<float>(p.nanimstart) * 10.0f;
  });
}

// The other models stay null, and draw skips null models, so he appears without backpack or
// weapons.
MeshPlayer* add_player(Game& game, TG2MeshInst* body) {
  PlayerMeshes m;
  m.body = body;
  return add_player(game, m);
}

void load_player_meshes(Game& game) {
  guard(game.errorlog, "Error loading player", [&] {
    PlayerAssets& a = game.player;
    // Starts from empty assets, so a model that fails to load is null rather than left over from
    // an earlier load. The meshes are plain pointers into what `owned` keeps alive; the two must
    // be replaced together.
    a = PlayerAssets{};
    auto load = [&](const char* mesh, const char* texture) -> TG2MeshInst* {
      auto inst = load_mesh_instance(game, mesh, texture);
      if (!inst) return nullptr;
      a.owned.push_back(inst);
      return inst.get();
    };
    a.meshes.body = load("viruzav.x", "viruzav.png");
    a.meshes.backpack = load("backpack.x", "backpack.jpg");
    a.meshes.rakbody = load("viruzavrak.x", "viruzav.png");
    a.meshes.rakbackpack = load("rucksackrak.x", "backpack.jpg");
    a.meshes.pistol = load("pistole.x", "waffen.jpg");
    a.meshes.launcher = load("raketenwerferrak.x", "raketenwerfer.png");
    a.meshes.rifle = load("gewehrrak.x", "gewehrrak.jpg");
  });
}

void register_player_factories(Game& game) {
  game.spawns.Register(ArtPlayer, [](Game& g, const SpawnRequest& r) {
    MeshPlayer* p = add_player(g, g.player.meshes);
    if (!p) return;
    // Position, destination and last position all start on the same cell, so the first move sees
    // him at rest instead of on his way from (0, 0).
    p->x = p->nDestX = p->xlast = float(r.x);
    p->y = p->nDesty = p->ylast = float(r.y);
    p->yreihe = r.y;
  });
}

// --- gates --------------------------------------------------------------------------

void tor_lock(Game& game, int32_t x, int32_t y) {
  for_each_gate_at(game, x, y, [](PlayerGate& g) { g.bollocked = true; });
}

void tor_sofort(Game& game, int32_t x, int32_t y, bool bolchange, bool bolopen) {
  for_each_gate_at(game, x, y, [&](PlayerGate& g) {
    if (bolopen) g.sofortauf(bolchange);
    else g.sofortzu(bolchange);
  });
}

bool tor_locked(Game& game, int32_t x, int32_t y) {
  bool locked = false;
  // Each gate overwrites the answer of the one before, and a cell without a gate counts as
  // unlocked.
  for_each_gate_at(game, x, y, [&](PlayerGate& g) { locked = g.bollocked; });
  return locked;
}

// --- state --------------------------------------------------------------------------

PlayerMoveState MeshPlayer::move_state() const {
  PlayerMoveState st;
  st.x = x, st.y = y, st.z = z;
  st.nDestX = nDestX, st.nDesty = nDesty;
  st.xlast = xlast, st.ylast = ylast;
  st.yreihe = yreihe;
  st.nrotatey = nrotatey, st.nrotateto = nrotateto;
  st.richt = richt, st.richtgeh = richtgeh;
  st.status = status;
  st.bolfeuert = bolfeuert;
  return st;
}

// Writes the status without touching the animation; the caller has to call set_playeranim
// afterwards if the status changed.
void MeshPlayer::set_move_state(const PlayerMoveState& st) {
  x = st.x, y = st.y, z = st.z;
  nDestX = st.nDestX, nDesty = st.nDesty;
  xlast = st.xlast, ylast = st.ylast;
  yreihe = st.yreihe;
  nrotatey = st.nrotatey, nrotateto = st.nrotateto;
  richt = st.richt, richtgeh = st.richtgeh;
  status = st.status;
  bolfeuert = st.bolfeuert;
}

PlayerCommands MeshPlayer::commands() const {
  // The engine reader is a named local because `in` may refer to it until the last key has been
  // read.
  const EngineInputReader engineInput(engine_input(game));
  const InputReader& in = input ? *input : engineInput;
  const Settings& s = game.settings;
  PlayerCommands c;
  c.left = key_left(s, in);
  c.right = key_right(s, in);
  c.up = key_up(s, in);
  c.down = key_down(s, in);
  c.fire = key_fire(s, in);
  c.fire2 = key_fire2(s, in);
  return c;
}

// --- update -------------------------------------------------------------------------

void MeshPlayer::Update() {
  guard(game.errorlog, "Error updating player", [&] { step(); });
}

// The state is read once at the start and used for the whole step, so a change made on the way can
// be noticed by comparing with it.
void MeshPlayer::step() {
  KRSprite::Update();
  const float dt = Game::step().dt;
  // Both timers keep running below zero; the code that uses them tests for greater than 0.
  ntimeskull -= dt;
  ntimeshield -= dt;
  const uint8_t state = game.flow.nstate;

  if (state == StateBonusLevel) {
    // A locked gate of the crypt stays shut without the key.
    const int bx = cell_of(x), bz = cell_of(z - 1);
    // The bonus level lies in the x/z plane, and z - 1 is the cell ahead. Once the tile is set to
    // locked this test fails, so the sound plays once per gate and not on every step.
    if (game.level.levelbonus.at(bx, bz) == tile::kUnlockedGate && !game.progress.bolkey) {
      game.level.levelbonus.set(bx, bz, tile::kLockedGate);
      game.fx().play_sfx(SfxGateUnlocks, x, y, z);
    }
    if (game.round.bolcrumble) crumble(dt);
  } else if (state == StateChallenge) {
    if (game.progress.nhearts > 0) {
      // While the prompt hook returns true the rest of the step is skipped, so he neither runs nor
      // steers.
      if (game.hooks.challenge_prompt && game.hooks.challenge_prompt()) return;
      challenge_run(dt);
    }
  } else if (!tomb_doors(dt)) {
    return;
  }

  // The flight comes before keys and action, so he cannot quit, pause or walk until it has landed.
  if (state == StateAction && game.round.boltransport) {
    transport(dt);
    return;
  }
  if (keys()) return;

  // Taken before action, so it is the status he had at the start of this step's move.
  const bool dying = status == sterben || status == schmerz;
  if (state == StateChallenge) {
    challenge_steer(dt);
  } else {
    // Camera and item checks are skipped if the move ended the step, an event such as LevelUp
    // changed the state, or the round was frozen.
    if (!action() || game.flow.nstate != state || game.round.bolfrozen) return;
  }
  auto& r = game.round;
  PlayerMoveState st = move_state();
  player_camera_sway(r.ncamyaw, r.ncampitch, st, dt, game.clock.nlevelstep,
                     state == StateAction || state == StateBonusLevel, game.settings.Cam == 0, dying);
  if (state == StateAction) check_player(game);
  else if (state == StateBonusLevel) CheckItemsBonus(game);
}

// Gates, door passages and the doorway (tomb only). False ends the step.
bool MeshPlayer::tomb_doors(float dt) {
  LevelState& lv = game.level;
  auto& pr = game.progress;
  const int cx = cell_of(x), cy = cell_of(y);
  // Only the cell to his right is tested: standing in cell 5, he opens a gate in cell 6. Clearing
  // the front and middle layers there removes the barrier and also keeps this from running again
  // for the same gate.
  if ((pr.bolkey || pr.bolrune)) {
    const uint8_t right = lv.levelvorne.at(cx + 1, cy);
    if (right == tile::kLockedGate || right == tile::kUnlockedGate) {
      lv.levelvorne.set(cx + 1, cy, tile::kEmpty);
      lv.levelmitte.set(cx + 1, cy, tile::kEmpty);
      if (game.engine)
        for (TG2GroupItem* item : entities_of(*game.engine, ArtTor)) {
          auto* gate = static_cast<KRSprite*>(item);
          if (gate->ntyp != tile::kLockedGate && gate->ntyp != tile::kUnlockedGate) continue;
          gate->ntyp = tile::kUnlockedGate;
          game.fx().play_sfx(SfxGateUnlocks, gate->x, gate->y, gate->z);
        }
    }
  }
  // Walking in from the doorway. Returning false keeps keys and movement out until he stands at z
  // 0, and then the door behind him is locked.
  if (status == reinkommen && z > 0) {
    z -= dt;
    if (z < 0) {
      z = 0;
      status = Stehen;
      set_playeranim(true);
      lock_gate_here();
    }
    return false;
  }
  // Walking into a doorway ends at exactly z 1. The step still returns false, so the door he
  // stands in is looked at on the next step.
  if (status == rausgehen && z < 1) {
    z += dt;
    if (z >= 1) {
      z = 1;
      status = Stehen;
      set_playeranim(true);
    }
    return false;
  }
  // A depth between layers belongs only to the two walks above and to dying. If another status
  // takes over halfway, say at z 0.4, he is put back to 0, standing, with the door locked.
  if (z != whole(z) && status != sterben) {
    z = 0;
    status = Stehen;
    set_playeranim(true);
    lock_gate_here();
  }
  // The flight between transport doors passes over other doors at doorway depth: none of
  // them may take him in (an exit there would end the level, a crypt open the crematory).
  if (z >= 1 && !game.round.boltransport && game.flow.nstate != StateMainMenu) {
    const uint8_t door = lv.levelvorne.at(cx, cy);
    if (door == tile::kExit) {
      game.flow.nprevstate = StateAction;
      game.round.bolfirstframe = false;
      game.flow.nnextstate = StateBonusTally;
      game.round.freeze();
    } else if (door == tile::kCryptSarcophagus || door == tile::kCryptFalling) {
      // A door locked behind him does not take him back in, and none does until the round time has
      // passed 2.
      if (!tor_locked(game, cx, cy) && game.clock.nroundtime > 2) {
        // Remembers which kind of door he took; in the bonus level this flag decides whether step
        // calls crumble.
        game.round.bolcrumble = door == tile::kCryptFalling;
        game.flow.nnextstate = StateBonusLevel;
        game.round.freeze();
      }
    } else if (door == tile::kTransportDoor || door == tile::kTransportArrived) {
      status = rausgehen;
      set_playeranim(true);
      // The target cell was stored earlier by the TransportTo event. In the action state, step
      // goes straight on to transport in this same step.
      game.round.boltransport = true;
    }
  }
  return true;
}

// The crumbling crematory floor gives way under the hero, and here and there around him
// faster where it has already broken through.
void MeshPlayer::crumble(float dt) {
  auto& r = game.round;
  auto inside = [&](float cx, float cz) {
    return cx > r.nbonusminx && cx < r.nbonusmaxx && cz > r.nbonusminz && cz < r.nbonusmaxz;
  };
  if (!inside(x, z)) return;
  CrackLayer& crack = game.level.levelcrack;
  GameEffects& fx = game.fx();
  auto dust = [&](int cx, int cz) {
    ParticleSpawn p;
    p.kind = ParticleKind::PuffTimed;
    p.sprite = ParticleSprite::Dirt;
    p.small = true;
    p.lifetime = 1000;
    // Scatters the dust around the middle of the cell: a draw of 0 gives -0.5, a draw of 10 gives
    // +0.5.
    p.x = float(cx) + float(game.Random(11) - 5) / 10.0f;
    p.y = y;
    p.z = float(cz) + float(game.Random(11) - 5) / 10.0f;
    fx.spawn_particle(p);
  };
  const int cx = cell_of(x), cz = cell_of(z);
  // Standing on a sound cell adds a quarter per second, so it passes 1 and drops him after about
  // four seconds.
  crack.add(cx, cz, dt / 4);
  if (game.clock.nupdatedice < 40) {
    dust(cx, cz);
    if (!fx.sfx_playing(SfxRocketLaunch)) fx.play_sfx(SfxStoneFalls, x, y, z);
  }
  // The status test lets the fall start once; otherwise each later step would restart the
  // animation and freeze again.
  if (crack.at(cx, cz) > 1 && status != sterben) {
    status = sterben;
    set_playeranim(true);
    r.freeze();
  }
  for (int i = 0, n = game.Random(5) + 6; i < n; ++i) {
    const int kx = game.Random(99), kz = game.Random(99);
    if (!inside(float(kx), float(kz)) || game.level.levelbonus.at(kx, kz) != 0) continue;
    // With dt 0.02 a hit adds 0.24 to a cell still holding, so the fifth hit takes it past 1. From
    // then on a hit adds a full 1.0.
    crack.add(kx, kz, crack.at(kx, kz) >= 1 ? dt * 50 : dt * 12);
    for (int j = 0; j < 3; ++j) dust(kx, kz);
    fx.play_sfx(SfxStoneFalls, float(kx), y, float(kz));
  }
}

// Called when he has come in through a doorway. The lock is what tor_locked later reports, so a
// crypt door he came out of will not take him again. Doors of other kinds, transport doors among
// them, are left as they are.
void MeshPlayer::lock_gate_here() {
  const int cx = cell_of(x), cy = cell_of(y);
  const uint8_t door = game.level.levelvorne.at(cx, cy);
  if (door == tile::kEntranceDoor || door == tile::kCryptSarcophagus || door == tile::kCryptFalling ||
      door == tile::kLockedGate)
    tor_lock(game, cx, cy);
}

// One step of the flight at 8 cells per second, first along x, then along y, then the arrival.
// Five cells take about 0.63 seconds.
void MeshPlayer::transport(float dt) {
  auto& r = game.round;
  const float tx = float(r.ntransportx), ty = float(r.ntransporty);
  const float v = 8 * dt;
  auto travel = [&](float& pos, float target) {
    if (!game.fx().sfx_playing(SfxSwitch)) game.fx().play_sfx(SfxTransportTravel, x, y, z);
    // Within one step's reach he is set to the target itself, so the exact comparisons below do
    // become equal. With dt 0.02 a step is 0.16, and a remaining 0.1 lands on the target without
    // overshooting.
    pos = std::fabs(target - pos) <= v ? target : pos + (target > pos ? v : -v);
  };
  if (x != tx) {
    nDestX = tx;
    travel(x, tx);
  } else if (y != ty) {
    nDesty = ty;
    travel(y, ty);
    yreihe = int32_t(whole(y));
  } else {
    LevelState& lv = game.level;
    // The seal breaks on the first arrival only: the tile becomes kTransportArrived, so later
    // flights here raise no dust.
    if (lv.levelvorne.at(r.ntransportx, r.ntransporty) == tile::kTransportDoor) {
      game.fx().emit_dust(r.ntransportx, r.ntransporty, kDoorDust);
      game.fx().play_sfx(SfxTransportDoor, tx, ty, -1);
      lv.levelvorne.set(r.ntransportx, r.ntransporty, tile::kTransportArrived);
    }
    tor_sofort(game, r.ntransportx, r.ntransporty, false, true);
    // The flight ends and the normal entry begins, with the same depth, facing and status as in
    // add_player. The flag must be off, since Render draws nothing while it is set.
    r.boltransport = false;
    z = 1.3f;
    richt = unten;
    nrotatey = nrotateto = -kPi / 2;
    nDestX = x;
    nDesty = y;
    yreihe = int32_t(whole(y));
    status = reinkommen;
    set_playeranim(true);
  }
}

// Quit, pause and the developer's jump to the shrine. True ends the step.
bool MeshPlayer::keys() {
  const EngineInputReader engineInput(engine_input(game));
  const InputReader& in = input ? *input : engineInput;
  auto& f = game.flow;
  const uint8_t state = f.nstate;
  if (in.KeyDown(game.settings.keyquit) && state != StateMainMenu && state != StateNameEntry && state != StateMap &&
      game.clock.nroundtime > 2 && f.bolescheld) {
    // The flag is cleared with the key press, so holding the key does not open the quit screen
    // again until the flag is set anew.
    f.bolescheld = false;
    // Both the previous and the next state are set to the present one before nstate changes, so
    // the quit screen knows where it came from.
    f.nprevstate = f.nnextstate = state;
    f.nstate = StatePauseQuit;
    set_playeranim(false);
    return true;
  }
  if (in.KeyDown(game.settings.keypause) && f.bolpauseheld && status != sterben && state != StateMap) {
    f.nprevstate = state;
    f.bolpauseheld = false;
    f.nstate = StatePause;
    return true;
  }
  if (in.KeyDown(game.settings.keydigit[0])) {
    for (int cx = 0; cx < GridLayer::kSize; ++cx)
      for (int cy = 0; cy < GridLayer::kSize; ++cy)
        if (game.level.levelvorne.at(cx, cy) == tile::kLevelUp) {
          // Position and destination move together, or the movement would walk him back towards
          // the old cell. The first level-up cell in column order is taken; without one the step
          // goes on normally.
          x = nDestX = float(cx);
          y = nDesty = float(cy);
          yreihe = cy;
          status = Stehen;
          set_playeranim(true);
          return true;
        }
  }
  return false;
}

bool MeshPlayer::action() {
  GameGateLocks locks(game);
  PlayerMoveEnv env{game.level, locks};
  env.s = game.clock.nlevelstep;
  env.nstate = game.flow.nstate;
  env.nroundtime = game.clock.nroundtime;
  env.nspeedup = game.progress.nspeedup;
  env.nclimbup = game.progress.nclimbup;
  env.nammo = game.progress.nammo;
  env.nrockets = game.progress.nrockets;
  env.bolgewehr = game.progress.bolgewehr;
  PlayerMoveState st = move_state();
  PlayerMoveOut out;
  player_move(st, commands(), env, out);
  // The state goes back before the animation is chosen and the events run, because set_playeranim
  // reads the new status and the events use the new position.
  set_move_state(st);
  if (out.statusChanged) set_playeranim(true);
  apply(out);
  return !out.stepEnded;
}

// Carries out the events in the order the movement reported them, which matters where one changes
// the flow state and a later one reads it.
void MeshPlayer::apply(const PlayerMoveOut& out) {
  GameEffects& fx = game.fx();
  auto& f = game.flow;
  for (int i = 0; i < out.count; ++i) {
    const PlayerEvent& e = out.events[size_t(i)];
    switch (e.kind) {
      case PlayerEventKind::Sound: fx.play_sfx(e.sfx, e.x, e.y, e.z); break;
      case PlayerEventKind::EmptyClick:
        if (!fx.sfx_playing(SfxMouseCall)) fx.play_sfx(SfxEmptyClick, x, y, z);
        break;
      case PlayerEventKind::Dust: fx.emit_dust(cell_of(e.x), cell_of(e.y), kDoorDust); break;
      case PlayerEventKind::FadeOut:
        f.nfade = 1.0f;
        f.bolfadein = false;
        break;
      case PlayerEventKind::OpenGateNow: tor_sofort(game, int32_t(e.x), int32_t(e.y), false, true); break;
      case PlayerEventKind::LeaveByCrypt:
        tor_sofort(game, int32_t(e.x), int32_t(e.y), false, true);
        f.nprevstate = f.nstate;
        f.nnextstate = StateAction;
        game.round.freeze();
        break;
      case PlayerEventKind::TransportTo:
        // Only stores the target; the flight starts when tomb_doors finds him deep enough in the
        // transport door.
        game.round.ntransportx = int32_t(e.x);
        game.round.ntransporty = int32_t(e.y);
        break;
      case PlayerEventKind::LevelUp:
        reset_scenetime(game);
        f.nnextstate = StateAction;
        // The hook runs while nstate still holds the old state; the change comes after it.
        call_hook(game, game.hooks.start_levelup);
        f.nstate = StateLevelUp;
        break;
      case PlayerEventKind::BonusExit:
        f.nprevstate = StateBonusTally;
        f.nnextstate = StateAction;
        game.round.freeze();
        break;
    }
  }
}

void MeshPlayer::challenge_run(float dt) {
  // Running straight, at -pi/2, he covers 4 units per second. Turned to -pi/4 the offset is about
  // 0.79, which slows him to about 3.2.
  z -= (4.0f - std::fabs(nrotatey + kPi / 2)) * dt;
  if (z < 4 && game.flow.bolfadein) {
    game.flow.nfade = 1.0f;
    game.flow.bolfadein = false;
  }
  if (z < 1) game.round.freeze();
}

// The keys move only the target angle, roughly between -3pi/4 and -pi/4; animate turns him towards
// it. The sideways drift follows the angle reached, up to about 1.6 units per second.
void MeshPlayer::challenge_steer(float dt) {
  const PlayerCommands c = commands();
  if (c.left && nrotateto < -kPi / 4) nrotateto += 3 * dt;
  if (c.right && nrotateto > -3 * kPi / 4) nrotateto -= 3 * dt;
  x += (nrotatey + kPi / 2) * dt * 2;
  // Keeps 0.35 clear of both edges. std::clamp needs the lower bound not to exceed the upper, so
  // the track must be at least 0.7 wide.
  x = std::clamp(x, game.round.nbonusminx + 0.35f, game.round.nbonusmaxx - 0.35f);
  if ((c.up || c.fire) && status != springen) {
    status = springen;
    set_playeranim(true);
    game.fx().play_sfx(SfxJump, x, y, z);
  }
  check_playerchallenge(game);
}

// --- hits ---------------------------------------------------------------------------

void MeshPlayer::Hit(int32_t nhitArt) {
  if (ntimeskull > 0 || ntimeshield > 0) return;
  // What still touches a dying hero changes nothing: his hearts, the statistics and the
  // death he is playing stay as the hit that killed him left them.
  if (status == sterben) return;
  // Also the time of the hurt tint: animate counts it down, so the tint lasts about a second.
  nhittime = 1;
  auto& pr = game.progress;
  --pr.nhearts;
  if (nhitArt == HitMonster) ++game.round.stats.nstatplayerharmedmonster;
  if (nhitArt == HitTrap) ++game.round.stats.nstatplayerharmedtrap;
  GameEffects& fx = game.fx();
  Sfx cry = SfxHeroHurt;
  // Two draws: half the hits give the first cry, and the other two share the rest, a quarter each.
  if (game.Random(2) == 0) cry = game.Random(2) == 0 ? SfxHeroHurt3 : SfxHeroHurt2;
  fx.play_sfx(cry, x, y, z);
  if (pr.nhearts > 0) {
    // In the air or on the rope he loses the heart but keeps his animation, since the hurt one
    // ends in standing or walking and would break off the jump or climb.
    if (status != springen && status != abspringen && status != anspringen && status != klettern) {
      status = schmerz;
      set_playeranim(true);
    }
  } else {
    fx.play_sfx(SfxHeroDeath, x, y, z);
    // Only starts the dying animation; end_action is called by check_playeranim when it has played
    // out.
    status = sterben;
    set_playeranim(true);
  }
  for (int i = 0; i < 9; ++i) {
    ParticleSpawn p;
    p.kind = ParticleKind::PuffShort;
    p.sprite = ParticleSprite::Hurt;
    p.small = true;
    p.mode = 1;  // sinking
    p.x = x + float(game.Random(10)) / 50.0f;
    p.y = y + 0.5f + float(game.Random(10)) / 50.0f;
    p.z = z - 0.5f;
    fx.spawn_particle(p);
  }
}
