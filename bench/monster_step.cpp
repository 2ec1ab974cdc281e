// One 20 ms update step of a busy tomb without drawing: every monster kind several times
// over, wizard bolts and pistol shots in flight, the player, everything inside the active
// range. Prints microseconds per step and per entity; the goal is 200 us or less per step
// (1% of the step's budget).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_rig.h"
#include "game/core/game.h"
#include "game/creatures/mesh_bullet.h"
#include "game/creatures/mesh_monster.h"
#include "game/level/entity_factory.h"
#include "game/creatures/mesh_player.h"
#include "tests/support/mesh_fixture.h"

namespace {

constexpr int kCopies = 5;            // of each monster kind
constexpr int kStepsPerLevel = 200;   // then the level is built afresh, untimed
constexpr int kShots = 12;

// A player that stands still: the step measured is the monsters' and the shots'.
struct StillPlayer : MeshPlayer {
  StillPlayer(Game& g, TG2Group* group) : MeshPlayer(g, group) {}
  void Update() override {}
  void Render(int32_t) override {}
  void Hit(int32_t) override {}
};

struct Level {
  std::unique_ptr<Game> game;
  std::unique_ptr<TG2MeshInst> model;

  Level() {
    const auto dir = std::filesystem::temp_directory_path() / "pelmora_bench_monsters";
    std::filesystem::create_directories(dir);
    game = std::make_unique<Game>(dir.string() + "/");
    Game& g = *game;
    g.flow.nstate = StateAction;
    g.level.nlevelmaxx = 40;
    g.level.nlevelmaxy = 30;
    g.clock.nactiverange = 15;
    model = std::make_unique<TG2MeshInst>(
        std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(meshfixture::MakeFigure())));
    for (auto& m : g.monsters.meshes) m = model.get();
    for (auto& b : g.bulletmeshes.byTyp) b = model.get();
    // Floors every third row with walls at their ends, and a ceiling row for the spiders.
    for (int y = 4; y <= 22; y += 3) {
      for (int x = 4; x <= 36; ++x) g.level.levelmitte.set(x, y, 200);
      g.level.levelmitte.set(4, y + 1, 200);
      g.level.levelmitte.set(36, y + 1, 200);
    }
    auto* p = spawn_entity<StillPlayer>(g, EntityGroup::Engine, "Error adding player", [&](StillPlayer& s) {
      s.set_art(ArtPlayer);
      s.x = 20;
      s.y = 14;
      s.status = Stehen;
      s.mesh = model.get();
    });
    set_mesh_player(g, p);
    int n = 0;
    for (int c = 0; c < kCopies; ++c)
      for (int32_t typ = 0; typ < kMonsterTypes; ++typ, ++n) {
        const float x = float(6 + (n * 7) % 29);
        const float y = float(5 + 3 * (n % 6));
        MeshMonster* m = add_monster(g, x, y, typ);
        m->nlastturn = 2;  // past the first wait: every monster walks
        m->z = 0;
      }
    for (int i = 0; i < kShots; ++i)
      add_bullet(g, float(6 + 2 * i), float(5 + 3 * (i % 6)) + 0.3f, i % 2 ? BulletMagic : BulletPistol,
                 i % 3 ? links : rechts);
  }

  void Step() {
    ClockValues& c = game->clock;
    c.nlevelstep = 0.04f;
    c.nupdatedice = int32_t(std::nearbyint(double(game->Random(2048)) * 0.04));
    game->engine->Update();
  }

  int Entities() const { return game->engine->Count(); }
};

void BM_MonsterUpdateStep(benchmark::State& state) {
  auto level = std::make_unique<Level>();
  int steps = 0;
  double entities = 0;
  int64_t counted = 0;
  for (auto _ : state) {
    if (steps == kStepsPerLevel) {
      state.PauseTiming();
      level = std::make_unique<Level>();
      steps = 0;
      state.ResumeTiming();
    }
    level->Step();
    ++steps;
    entities += level->Entities();
    ++counted;
  }
  const double mean = counted ? entities / double(counted) : 0;
  state.counters["entities"] = mean;
  // Time per entity in one step.
  state.counters["per_entity"] =
      benchmark::Counter(mean, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MonsterUpdateStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
