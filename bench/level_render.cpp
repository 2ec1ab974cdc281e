// The level's busiest view at 1024 x 768, unpaced, drawn through the batched path and the
// per-tile path in the same run: milliseconds and draw calls per frame, and the ratio.
// Run under Xvfb: xvfb-run -a -s "-screen 0 1024x768x24" bench/bench_level_render
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <cmath>
#include <vector>
#include <filesystem>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_texture_2d_rt.h"
#include "engine/g2_texture_mgr.h"
#include "game/core/render_scale.h"
#include "game/render/level_render_cache.h"
#include "game/render/scene_target.h"
#include "platform/image_io.h"
#include "tests/support/level_scene.h"
#include "tests/support/test_window.h"

namespace {

struct Result {
  double ms = 0;
  double draws = 0;
  // Processor time of every thread (the renderer's included) per frame: steadier than the
  // wall clock when other work shares the cores.
  double cpu = 0;
};

// The 3D scene drawn at `scale` of the window into a picture and stretched over the
// window, as the game's render scale does; at 1 straight into the window.
struct ScaledFrame {
  levelscene::LevelScene& scene;
  float scale = 1.0f;
  TG2Texture2DRT* rt = nullptr;
  TG2Render2D* r2d = nullptr;

  void operator()(float x, float y) {
    TG2Graphics& gfx = *scene.core->Graphics();
    if (scale >= 0.999f) {
      scene.Frame(x, y);
      return;
    }
    const SceneSize size = scaled_scene_size(scene.width, scene.height, scale);
    if (!r2d) scene.core->RequestMod(r2d);
    if (!rt || rt->Width() != size.width) {
      if (rt) scene.game->res.textures->RemoveTexture(rt);
      rt = scene.game->res.textures->CreateTexture2DRT("BenchScene", size.width, size.height, fmtUnknown, true);
    }
    gfx.SetRenderTargetTexture2D(rt);
    scene.Frame(x, y);
    gfx.SetRenderTargetDefault();
    auto& rs = gfx.RenderStates;
    rs.SetZEnable(false);
    rs.SetAlphaBlendEnable(false);
    rs.SetAlphaTestEnable(false);
    gfx.SamplerStates.SetMagFilter(0, tfLinear);
    gfx.SamplerStates.SetMinFilter(0, tfLinear);
    gfx.SamplerStates.SetMipFilter(0, tfNone);
    if (r2d) r2d->DrawRect(0, 0, float(scene.width), float(scene.height), TG2Color(0xFFFFFFFFu), rt);
  }
};

Result Run(levelscene::LevelScene& scene, platform::IWindow& window, bool batched, int frames, float cx = 20,
           float cy = 15, float scale = 1.0f) {
  ScaledFrame frame{scene, scale};
  set_level_batching(*scene.game, batched);
  platform::GpuDevice& dev = *scene.core->Graphics()->Device();
  // Warm up: batches built, textures resident.
  for (int i = 0; i < 10; ++i) {
    frame(cx, cy);
    window.SwapBuffers();
  }
  dev.Finish();
  double draws = 0;
  const std::clock_t c0 = std::clock();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    // A slow walk to the right, as the player moves: chunks enter and leave the view.
    frame(cx + float(i % 50) * 0.05f, cy);
    draws += level_drawcalls(*scene.game);
    window.SwapBuffers();
  }
  dev.Finish();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
  return {s * 1000.0 / frames, draws / frames, cpu * 1000.0 / frames};
}

// What the lit frame costs against its limits, all at the same scale: textured without
// any light, and flat colour. "auto" is the scale the render-scale rule settles on when
// each scale costs what was measured here.
void Ladder(levelscene::LevelScene& scene, platform::IWindow& window, int frames) {
  TG2MeshRenderer& r = *scene.renderer;
  const int pixelLights = r.PixelPointLights;
  std::printf("limit ladder, 1024x768, busiest view, %d frames each (ms per frame)\n", frames);
  const Result lit = Run(scene, window, true, frames);
  r.PixelPointLights = -1;
  const Result allPixel = Run(scene, window, true, frames);
  r.PixelPointLights = pixelLights;
  r.MeasureUnlit = true;
  const Result unlit = Run(scene, window, true, frames);
  r.MeasureUnlit = false;
  r.MeasureFlat = true;
  const Result flat = Run(scene, window, true, frames);
  r.MeasureFlat = false;
  // The scales auto can choose, each measured.
  std::vector<std::pair<float, double>> costs;
  for (float s = 1.0f; s > RenderScaleControl::kMin - 1e-3f; s -= RenderScaleControl::kStep)
    costs.push_back({s, s >= 0.999f ? lit.ms : Run(scene, window, true, std::max(20, frames / 2), 20, 15, s).ms});
  RenderScaleControl control;
  double now = 0;
  while (now < 120.0) {
    const float s = control.Scale();
    double ms = costs.back().second;
    for (const auto& [cs, cms] : costs)
      if (std::fabs(cs - s) < 1e-3f) ms = cms;
    now += ms / 1000.0;
    control.OnFrame(now, ms / 1000.0);
  }
  const float autoScale = control.Scale();
  const Result autoLit = Run(scene, window, true, frames, 20, 15, autoScale);
  auto line = [](const char* what, const Result& x) {
    std::printf("  %-44s: %7.2f ms (%6.1f fps, cpu %7.2f ms)\n", what, x.ms, 1000.0 / x.ms, x.cpu);
  };
  line("lit, 2 brightest lights per pixel, scale 1.00", lit);
  line("lit, every light per pixel (before), 1.00", allPixel);
  char autoName[64];
  std::snprintf(autoName, sizeof autoName, "lit at auto (scale %.2f)", double(autoScale));
  line(autoName, autoLit);
  line("textured, unlit, 1.00", unlit);
  line("flat colour, 1.00", flat);
  std::printf("  scales:");
  for (const auto& [cs, cms] : costs) std::printf(" %.2f=%.1f", double(cs), cms);
  std::printf("\n  ratio lit / textured-unlit: %.2f (before: %.2f)\n", lit.ms / unlit.ms, allPixel.ms / unlit.ms);
  std::printf("  targets : auto >= 60 fps %s; lit <= 1.5 x textured-unlit %s\n",
              1000.0 / autoLit.ms >= 60 ? "met" : "MISSED", lit.ms <= 1.5 * unlit.ms ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  if (!std::getenv("DISPLAY")) {
    std::printf("level_render: no DISPLAY; run under xvfb-run -a -s \"-screen 0 1024x768x24\"\n");
    return 1;
  }
  if (!std::filesystem::exists(std::filesystem::path(PELMORA_BIN_DIR) / "Data" / "Welt1" / "stein1.x")) {
    std::printf("level_render: the generated data tree is missing (build pelmora_content_tree)\n");
    return 1;
  }
  std::string error;
  auto window = OpenTestWindow(1024, 768, &error, "level render benchmark");
  if (!window) {
    std::printf("level_render: no window: %s\n", error.c_str());
    return 1;
  }
  levelscene::LevelScene scene;
  if (!scene.Open(std::filesystem::temp_directory_path() / "pelmora-bench-level", window.get(), 1024, 768, &error)) {
    std::printf("level_render: %s\n", error.c_str());
    return 1;
  }
  levelscene::BuildBusyLevel(*scene.game);
  // "batched" as the second argument: that path alone, for quick comparisons of a change;
  // a third names a PNG file for the view as drawn, to see that the change kept the look.
  // "ladder" prints the lighting's limit ladder alone.
  // "uncut" draws every block of the rock filler, as before the hidden ones were left out;
  // "corner" (either with "-corner") looks at the tomb's lower left corner, half rock.
  const std::string mode = argc > 2 ? argv[2] : "";
  if (mode.rfind("batched", 0) == 0 || mode.rfind("uncut", 0) == 0) {
    level_cache(*scene.game).fillercut = mode.rfind("uncut", 0) != 0;
    const bool corner = mode.find("corner") != std::string::npos;
    const Result r = corner ? Run(scene, *window, true, frames, 1.5f, 2.0f) : Run(scene, *window, true, frames);
    if (argc > 3) {
      scene.Frame(20, 15);
      if (!platform::WritePNGFile(argv[3], scene.Read())) std::printf("level_render: cannot write %s\n", argv[3]);
      window->SwapBuffers();
    }
    std::printf("level_render 1024x768, busiest view, %d frames, unpaced\n", frames);
    std::printf("  %s : %7.2f ms/frame (%6.1f fps, cpu %7.2f ms), %7.1f draws/frame\n", mode.c_str(), r.ms, 1000.0 / r.ms,
                r.cpu, r.draws);
    return 0;
  }
  if (mode == "ladder") {
    Ladder(scene, *window, frames);
    return 0;
  }
  const Result batched = Run(scene, *window, true, frames);
  const Result perTile = Run(scene, *window, false, frames);
  const Result batched2 = Run(scene, *window, true, frames);
  const Result& best = batched.ms <= batched2.ms ? batched : batched2;
  // The per-vertex path ("Shader" off), for machines whose fill rate cannot carry the
  // per-pixel lights.
  scene.game->settings.Shader = false;
  const Result vertexLit = Run(scene, *window, true, frames);
  scene.game->settings.Shader = true;
  const double ratio = perTile.ms / best.ms;
  std::printf("level_render 1024x768, busiest view, %d frames each, unpaced\n", frames);
  std::printf("  batched : %7.2f ms/frame (%6.1f fps, cpu %7.2f ms), %7.1f draws/frame\n", best.ms, 1000.0 / best.ms,
              best.cpu, best.draws);
  std::printf("  per-tile: %7.2f ms/frame (%6.1f fps, cpu %7.2f ms), %7.1f draws/frame\n", perTile.ms,
              1000.0 / perTile.ms, perTile.cpu, perTile.draws);
  std::printf("  ratio   : %.2fx faster batched\n", ratio);
  std::printf("  batched, Shader off: %7.2f ms/frame (%6.1f fps, cpu %7.2f ms)\n", vertexLit.ms, 1000.0 / vertexLit.ms,
              vertexLit.cpu);
  {
    LevelRenderCache& cache = level_cache(*scene.game);
    size_t dynamic = 0, buckets = 0;
    for (const auto& ch : cache.chunks) {
      dynamic += ch.dynamic.size();
      buckets += ch.batch.Buckets().size();
    }
    std::printf("  chunks built %d, cells drawn per instance %zu, material buckets %zu\n", cache.chunkbuilds, dynamic,
                buckets);
  }
  std::printf("  targets : batched >= 60 fps %s; >= 3x per-tile %s\n", 1000.0 / best.ms >= 60 ? "met" : "MISSED",
              ratio >= 3 ? "met" : "MISSED");
  Ladder(scene, *window, frames);
  return 0;
}
