#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/g2_group.h"
#include "engine/g2_particles.h"
#include "engine/g2_particles_render.h"
#include "game/core/game.h"
#include "game/creatures/mesh_bullet.h"
#include "game/render/level_render.h"
#include "game/render/particle_effects.h"
#include "platform/image_io.h"
#include "support/level_scene.h"
#include "support/test_window.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define PARTICLES_LSAN 1
#endif

// The fixture tomb under Xvfb with its torches and fire bowl burning, a rocket in flight,
// a shot that hit and a pickup's glitter: frames in test-output/particles/.
namespace {

namespace fs = std::filesystem;
constexpr int kW = 1024, kH = 768;
constexpr float kCamX = 4.0f, kCamY = 2.5f;

// The running game's effects as they reach the particles, at a steady 60 frames a second
// (the test has no engine timer to read the rate from).
struct SteadyEffects : GameEffects {
  Game& game;
  explicit SteadyEffects(Game& g) : game(g) {}
  void spawn_particle(const ParticleSpawn& p) override { ::spawn_particle(game, p, 60); }
  void emit_dust(int x, int y, int n) override { ::emit_dust(game, x, y, n, 60); }
  void emit_debris(int x, int y, int n) override { ::emit_debris(game, x, y, n, 60); }
  void update_particles() override { ::update_particles(game); }
  void clear_particles() override { ::clear_particles(game); }
};

double Luminance(const platform::ImageRGBA& img, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x, ++n) {
      const uint8_t* p = img.at(x, y);
      sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    }
  return n ? sum / n : 0;
}

class ParticlesE2E : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (./test.sh does)";
    if (!fs::exists(fs::path(PELMORA_BIN_DIR) / "Data" / "particles" / "smoke.png"))
      GTEST_SKIP() << "the generated data tree is missing: build pelmora_content_tree first";
    out = fs::path(PELMORA_TEST_OUTPUT) / "particles";
    fs::create_directories(out);
    std::string error;
    window = OpenTestWindow(kW, kH, &error, "particles test");
    ASSERT_NE(window, nullptr) << error;
    scene = std::make_unique<levelscene::LevelScene>();
    ASSERT_TRUE(scene->Open(out / "game", window.get(), kW, kH, &error)) << error;
  }
  void TearDown() override {
    if (scene && scene->game) {
      Game& g = *scene->game;
      if (g.engine) g.engine->FreeItems();
      g.engine.reset();
      g.bulletmeshes = BulletMeshes{};
      stop_particles(g);
      g.set_effects(nullptr);
    }
    scene.reset();
    window.reset();
  }

  // One drawn frame as the round draws it (level, entities, particles), then one update
  // step of 20 ms.
  platform::ImageRGBA Frame(bool read) {
    Game& g = *scene->game;
    scene->Frame(kCamX, kCamY);
    if (g.engine)
      for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) g.engine->Render(pass);
    render_particles(g);
    platform::ImageRGBA img;
    if (read) img = scene->Read();
    window->SwapBuffers();
    g.particles.now += 20;
    if (g.engine) g.engine->Update();
    g.fx().update_particles();
    return img;
  }

  fs::path out;
  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<levelscene::LevelScene> scene;
};

TEST_F(ParticlesE2E, TorchesFireBowlsShotsHitsAndPickupsShowTheirEffects) {
  Game& g = *scene->game;
  levelscene::BuildFixtureLevel(g);
  g.set_effects(std::make_unique<SteadyEffects>(g));
  start_particles(g, *scene->core);
  ASSERT_NE(g.particles.module, nullptr);
  for (size_t i = 0; i < g.particles.sprites.size(); ++i)
    EXPECT_NE(g.particles.sprites[i], nullptr) << particle_sprite_name(ParticleSprite(i));
  g.engine = std::make_unique<TG2Group>();
  load_bullet_meshes(g);
#ifdef PARTICLES_LSAN
  __lsan_disable();
#endif
  const platform::ImageRGBA before = Frame(true);
  EXPECT_EQ(g.particles.module->ParticleCount(), 0u) << "the first frame spawns its flames after the level";

  // A second of burning torches and bowls.
  for (int i = 0; i < 50; ++i) Frame(false);
  const size_t flames = g.particles.module->ParticleCount();
  EXPECT_GT(flames, 5u);

  // A rocket flying right above the floor, a pistol shot that hit at (2, 2.4), a pickup's
  // glitter and its score number over the fire bowl's right.
  MeshBullet* rocket = add_bullet(g, 7.0f, 2.6f, BulletRocket, rechts);
  ASSERT_NE(rocket, nullptr);
  if (MeshBullet* shot = add_bullet(g, 2.0f, 2.4f, BulletPistol, links)) shot->Hit(BulletHitTomb);
  for (int i = 0; i < 17; ++i) {
    ParticleSpawn p;
    p.kind = ParticleKind::Spark;
    p.sprite = ParticleSprite::Glitter;
    p.small = true;
    p.moving = true;
    p.x = 7.4f;
    p.y = 2.6f;
    p.z = -0.1f;
    g.fx().spawn_particle(p);
  }
  ParticleSpawn score;
  score.kind = ParticleKind::Riser;
  score.sprite = ParticleSprite::Score50;
  score.small = true;
  score.x = 7.5f;
  score.y = 3.0f;
  g.fx().spawn_particle(score);
  for (int i = 0; i < 12; ++i) Frame(false);
  const platform::ImageRGBA after = Frame(true);
#ifdef PARTICLES_LSAN
  __lsan_enable();
#endif
  ASSERT_TRUE(platform::WritePNGFile((out / "particles_before.png").string(), before));
  ASSERT_TRUE(platform::WritePNGFile((out / "particles_effects.png").string(), after));

  auto* r = dynamic_cast<TG2Particle3DRenderQuadArr*>(g.particles.module->RenderAt(0));
  ASSERT_NE(r, nullptr);
  EXPECT_GT(r->QuadsDrawn(), 0u);
  EXPECT_GT(g.particles.module->ParticlesRendered(), 0);
  EXPECT_FALSE(scene->ErrorLogged("Error render particles"));

  // Additive light: brighter where the hit smoked, the glitter burst and a torch burns.
  int hx = 0, hy = 0, gx = 0, gy = 0, tx = 0, ty = 0;
  levelscene::ToScreen(2.0f, 2.6f, 0, kCamX, kCamY + 1, kW, kH, hx, hy);
  levelscene::ToScreen(7.4f, 2.7f, 0, kCamX, kCamY + 1, kW, kH, gx, gy);
  levelscene::ToScreen(5.0f, 3.9f, 1.0f, kCamX, kCamY + 1, kW, kH, tx, ty);
  EXPECT_GT(Luminance(after, hx - 40, hy - 40, hx + 40, hy + 40), Luminance(before, hx - 40, hy - 40, hx + 40, hy + 40) + 3);
  EXPECT_GT(Luminance(after, gx - 40, gy - 40, gx + 40, gy + 40), Luminance(before, gx - 40, gy - 40, gx + 40, gy + 40) + 3);
  EXPECT_GT(Luminance(after, tx - 50, ty - 70, tx + 50, ty + 30), Luminance(before, tx - 50, ty - 70, tx + 50, ty + 30));
}

}  // namespace
