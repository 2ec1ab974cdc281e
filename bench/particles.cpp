// 5,000 live particles of mixed classes, textures and blends over the whole view, updated
// and drawn at 1024 x 768, unpaced: milliseconds and draw calls per frame.
// Run under Xvfb: xvfb-run -a -s "-screen 0 1024x768x24" bench/bench_particles
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_particles.h"
#include "engine/g2_particles_render.h"
#include "engine/g2_texture_2d.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/game_random.h"
#include "game/render/particle_effects.h"
#include "tests/support/test_window.h"

namespace {

constexpr int kW = 1024, kH = 768;
// Both the drawn frames and the update-only loop refill to this count after each update, so deaths
// never thin out the load being measured.
constexpr size_t kLive = 5000;

// A second particle class beside the game's: a glowing ember that only sinks.
struct Ember : TG2Particle3DBillboard {
  // Counted in Update calls, not clock time: an ember given 60 dies in its 60th update, having
  // sunk 0.12 units. Left at 0 it would die in its first.
  int life = 0;
  void Update() override {
    SetPos(m_X, m_Y - 0.002f, m_Z);
    if (--life <= 0) Die();
  }
};

// State that AddOne and the loops in main share. The core is owned here; the two module pointers
// are borrowed from it and handed back before it is destroyed.
struct Scene {
  std::unique_ptr<TG2Core> core;
  TG2TextureMgr* textures = nullptr;
  TG2Particles3D* particles = nullptr;
  std::vector<TG2Texture2D*> sprites;
  // The fixed seed makes each start of the program draw the same sequence of positions, sprites
  // and sizes, so results can be compared between builds.
  GameRandom rnd{12345};
  // Simulated time, advanced by 20 per update however long the frame really took. TParticle
  // receives its address, so the scene must stay in place while such particles live.
  uint32_t now = 0;
  float size = 1;  // scales every new particle
};

// Returns null for a missing or empty file, since a stream that failed to open yields no bytes;
// main leaves such sprites out.
TG2Texture2D* LoadSprite(Scene& s, const std::string& file) {
  const std::filesystem::path path = std::filesystem::path(PELMORA_BIN_DIR) / "Data" / "particles" / file;
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return nullptr;
  return s.textures->CreateTexture2DFromBuffer(file, bytes.data(), bytes.size(), 0);
}

// Spawns one particle, a TParticle or an Ember with about equal chance. The sprite list must not
// be empty, because the texture index is drawn from its size.
void AddOne(Scene& s) {
  // Hundredths shifted to centre on the view: a draw of 400 gives x = -4. Drawing into named
  // variables also fixes the order of the draws, which function arguments would leave open.
  const float x = float(s.rnd.Random(1600)) / 100 - 8, y = float(s.rnd.Random(1000)) / 100 - 5;
  const float z = float(s.rnd.Random(300)) / 100 - 1;
  TG2Texture2D* tex = s.sprites[size_t(s.rnd.Random(int32_t(s.sprites.size())))];
  if (s.rnd.Random(2) == 0) {
    auto p = std::make_unique<TParticle>(tex, &s.now, s.rnd);
    p->SetPos(x, y, z);
    // The sizes the game's small spawns take (0.2 .. 0.65).
    p->SetScale((0.2f + float(s.rnd.Random(45)) / 100) * s.size);
    p->LifeLength = 1500 + uint32_t(s.rnd.Random(2500));
    // A few water drops, alpha-blended and kept in order, as a dripping tomb has.
    if (s.rnd.Random(250) == 0) p->BlendMode = kG2BlendNormal;
    // Ownership moves to the particle system here, so every property has to be set before this
    // call.
    s.particles->AddParticle(std::move(p));
  } else {
    auto e = std::make_unique<Ember>();
    e->Texture = tex;
    e->SetPos(x, y, z);
    // The scene's size is applied only at spawn: a draw of 10 gives 0.3 at size 1 and 0.015 at
    // size 0.05.
    e->SetScale((0.2f + float(s.rnd.Random(20)) / 100) * s.size);
    e->SetColor(TG2Color(255, 160, 80, 255));
    // About half the embers ask for distance sorting, so sorted and unsorted particles are mixed
    // in one frame.
    e->SetDistanceSorted(s.rnd.Random(2) == 0);
    // The random spread staggers the deaths, so the refill work is shared out over many frames
    // instead of arriving in one.
    e->life = 60 + s.rnd.Random(200);
    s.particles->AddParticle(std::move(e));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Text that is not a number becomes 0 and is raised to 10, which also keeps the per-frame
  // divisions away from zero.
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  if (!std::getenv("DISPLAY")) {
    std::printf("particles: no DISPLAY; run under xvfb-run -a -s \"-screen 0 1024x768x24\"\n");
    return 1;
  }
  std::string error;
  auto window = OpenTestWindow(kW, kH, &error, "particles benchmark");
  if (!window) {
    std::printf("particles: no window: %s\n", error.c_str());
    return 1;
  }
  Scene s;
  TG2CoreSetup cs;
  cs.logPath = (std::filesystem::temp_directory_path() / "pelmora-bench-particles.log").string();
  s.core = std::make_unique<TG2Core>(cs);
  s.core->SetHandle(window.get());
  s.core->Graphics()->InitParams.m_Width = kW;
  s.core->Graphics()->InitParams.m_Height = kH;
  if (s.core->Initialize() != grOk || s.core->RequestMod(s.textures) != grOk ||
      s.core->RequestMod(s.particles) != grOk) {
    std::printf("particles: the core did not start\n");
    return 1;
  }
  // A sprite that fails to load is skipped; the run stops only when none of the four is there.
  for (const char* f : {"feuer.png", "smoke.png", "glitter.png", "dirt.png"})
    if (TG2Texture2D* t = LoadSprite(s, f)) s.sprites.push_back(t);
  if (s.sprites.empty()) {
    std::printf("particles: the generated sprites are missing (build pelmora_content_tree)\n");
    return 1;
  }
  TG2Graphics& gfx = *s.core->Graphics();
  platform::GpuDevice& dev = *gfx.Device();
  gfx.Transforms.SetV(G2MatLookAtLH({0, 0, -6}, {0, 0, 10}, {0, 1, 0}));
  // The camera sits at z = -6, so particles spawn 5 to 8 units ahead. At depth 8 the view reaches
  // about 4.4 units up and down, so spawns at y = -5 or near 5 lie past its edge.
  gfx.Transforms.SetP(G2MatPerspectiveFovLH(1.0f, float(kW) / float(kH), 1.0f, 200.0f));
  gfx.Transforms.ApplyV();
  gfx.Transforms.ApplyP();
  auto& rs = gfx.RenderStates;
  rs.SetZEnable(true);
  // Depth writes stay off so that a blended quad does not hide the ones drawn behind it later.
  rs.SetZWriteEnable(false);
  rs.SetAlphaTestEnable(true);
  rs.SetAlphaRef(16);
  rs.SetAlphaFunc(cmpGreaterEqual);

  // One complete frame. The refill sits between update and render, so what is drawn starts from a
  // full population; draws is added to, not overwritten.
  auto frame = [&](double& draws) {
    dev.Clear(true, 0xFF101018u, true, 1.0f, false, 0);
    s.now += 20;
    s.particles->Update();
    while (s.particles->ParticleCount() < kLive) AddOne(s);
    // The device's counter keeps running, so the difference around Render gives the draw calls of
    // the particles alone.
    const uint64_t d0 = dev.Stats().drawCalls;
    s.particles->Render();
    draws += double(dev.Stats().drawCalls - d0);
    window->SwapBuffers();
  };
  struct Result {
    double ms = 0, draws = 0, drawn = 0;
  };
  // Measures one particle size. Clearing first matters because live particles keep the size they
  // were spawned with.
  auto run = [&](float size) {
    s.particles->Clear();
    s.size = size;
    while (s.particles->ParticleCount() < kLive) AddOne(s);
    double warm = 0;
    // Warm-up frames stay outside the timing, and their draw count is dropped.
    for (int i = 0; i < 20; ++i) frame(warm);
    dev.Finish();
    Result r;
    size_t rendered = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      frame(r.draws);
      rendered += size_t(s.particles->ParticlesRendered());
    }
    // Waiting for the device before the clock is read charges the work still queued to the frames
    // that caused it.
    dev.Finish();
    r.ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1000.0 / frames;
    r.draws /= frames;
    r.drawn = double(rendered) / frames;
    return r;
  };
  const Result full = run(1.0f);
  // The same particles a twentieth of the size: what the frame costs besides filling
  // pixels (update, sort, streaming, draw calls).
  const Result tiny = run(0.05f);
  const double ms = full.ms;

  // The update walk alone, without drawing.
  s.size = 1;
  // Refilling is timed here as well, as it is in the drawn frames.
  const auto u0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    s.now += 20;
    s.particles->Update();
    while (s.particles->ParticleCount() < kLive) AddOne(s);
  }
  const double ums =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - u0).count() * 1000.0 / frames;
  // Stays 0 where the file cannot be read; otherwise it is the one-minute average, a hint of how
  // far other work disturbed the timings.
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }

  std::printf("particles 1024x768, %zu live (TParticle and Ember, %zu textures, additive and alpha), %d frames, "
              "load average %.1f\n",
              kLive, s.sprites.size(), frames, load);
  std::printf("  update+draw: %7.2f ms/frame (%6.1f fps), %6.1f draw calls/frame, %7.1f particles drawn/frame\n", ms,
              1000.0 / ms, full.draws, full.drawn);
  std::printf("  tiny quads : %7.2f ms/frame (%6.1f fps), %6.1f draw calls/frame (all but the pixel filling)\n",
              tiny.ms, 1000.0 / tiny.ms, tiny.draws);
  std::printf("  update only: %7.2f ms/step, %zu groups\n", ums, s.particles->GroupCount());
  std::printf("  target: >= 60 fps %s\n", 1000.0 / ms >= 60 ? "met" : "MISSED");
  // The modules go back while the core still exists; the window, declared before the scene,
  // outlives both.
  s.core->ReleaseMod(s.particles);
  s.core->ReleaseMod(s.textures);
  s.core.reset();
  return 0;
}
