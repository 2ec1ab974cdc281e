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

  // One frame as the round draws it: level, entities, then the particles when asked.
  platform::ImageRGBA Draw(bool particles) {
    Game& g = *scene->game;
    scene->Frame(kCamX, kCamY);
    if (g.engine)
      for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) g.engine->Render(pass);
    if (particles) render_particles(g);
    platform::ImageRGBA img = scene->Read();
    window->SwapBuffers();
    return img;
  }
  // One drawn frame, then one update step of 20 ms.
  void Frame() {
    Game& g = *scene->game;
    scene->Frame(kCamX, kCamY);
    if (g.engine)
      for (TG2RenderPass pass : {PassSolid, PassAlpha, PassGlow}) g.engine->Render(pass);
    render_particles(g);
    window->SwapBuffers();
    g.particles.now += 20;
    if (g.engine) g.engine->Update();
    g.fx().update_particles();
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

  // Most of a second of burning torches and bowls.
  for (int i = 0; i < 35; ++i) Frame();
  EXPECT_GT(g.particles.module->ParticleCount(), 5u);

  // A rocket flying right above the floor, a pistol shot that hit by the left wall, a
  // pickup's glitter and its score number right of the fire bowl.
  MeshBullet* rocket = add_bullet(g, 3.0f, 3.0f, BulletRocket, rechts);
  ASSERT_NE(rocket, nullptr);
  // The flying rocket has its skin and maps like every other shot.
  for (const char* map : {"Diffuse", "Normals", "Specular"})
    EXPECT_FALSE(scene->ErrorLogged(std::string("Mesh ") + map + " NIL in add_bullet")) << map;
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
  for (int i = 0; i < 10; ++i) Frame();
  // The same moment drawn without and with its particles.
  const platform::ImageRGBA before = Draw(false);
  const platform::ImageRGBA after = Draw(true);
#ifdef PARTICLES_LSAN
  __lsan_enable();
#endif
  ASSERT_TRUE(platform::WritePNGFile((out / "particles_none.png").string(), before));
  ASSERT_TRUE(platform::WritePNGFile((out / "particles_effects.png").string(), after));

  auto* r = dynamic_cast<TG2Particle3DRenderQuadArr*>(g.particles.module->RenderAt(0));
  ASSERT_NE(r, nullptr);
  EXPECT_GT(r->QuadsDrawn(), 0u);
  EXPECT_GT(g.particles.module->ParticlesRendered(), 0);
  EXPECT_FALSE(scene->ErrorLogged("Error render particles"));

  // Additive light: brighter where the hit smoked, the glitter burst, a torch and the
  // fire bowl burn and the rocket left its trail.
  struct Spot {
    const char* what;
    float x, y, z;
  };
  const float rx = rocket->x;
  for (const Spot& s : {Spot{"hit", 2.0f, 2.6f, 0}, Spot{"glitter", 7.4f, 2.8f, -0.1f},
                        Spot{"torch", 5.0f, 3.7f, 1.3f}, Spot{"fire bowl", 6.0f, 2.6f, 1.0f},
                        Spot{"rocket trail", rx - 0.4f, 3.6f, 0}}) {
    SCOPED_TRACE(s.what);
    int px = 0, py = 0;
    levelscene::ToScreen(s.x, s.y, s.z, kCamX, kCamY + 1, kW, kH, px, py);
    const double lit = Luminance(after, px - 40, py - 40, px + 40, py + 40);
    const double dark = Luminance(before, px - 40, py - 40, px + 40, py + 40);
    EXPECT_GT(lit, dark + 1.0) << "at " << px << "," << py;
  }
}

}  // namespace
