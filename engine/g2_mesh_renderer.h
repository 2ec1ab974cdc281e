#pragma once
#include <string>

#include "engine/g2_result.h"
#include "platform/gpu_device.h"

class TG2Graphics;
class TG2Lights;
class TG2MeshGpu;
class TG2MeshInst;
class TG2Transforms;

// Draws mesh instances: the two mesh programs, the bone palette block and the light
// hand-over. One per graphics device.
class TG2MeshRenderer {
public:
  explicit TG2MeshRenderer(TG2Graphics& gfx) : m_Gfx(gfx) {}
  ~TG2MeshRenderer();
  TG2MeshRenderer(const TG2MeshRenderer&) = delete;
  TG2MeshRenderer& operator=(const TG2MeshRenderer&) = delete;

  // Compiles both programs. grFail with the compiler's words in `log` when either fails.
  TG2Result Initialize(std::string* log = nullptr);
  void Finalize();
  // The device went down without us (the core was torn down after a failure): drop the
  // handles without calling it, as it no longer exists.
  void Forget();
  bool Initialized() const { return bool(m_Sm3.program) && bool(m_Fixed.program); }

  // The engine's shader switch: per-pixel lighting with maps, or the per-vertex path.
  bool Shader = true;

  // Draws every visible geom of `inst` with the applied world (slot 0), view and
  // projection of `xf` and the applied lights of `lights`; geoms outside the view
  // frustum are skipped when the instance culls. Leaves the cull mode as it found it.
  void Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu, const TG2Transforms& xf, const TG2Lights& lights);
  // The same with the graphics engine's own matrices and lights, as the game draws.
  void Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu);

  // Geoms drawn and skipped by the frustum since the last reset (for tests and the
  // frame statistics).
  int GeomsDrawn = 0;
  int GeomsCulled = 0;

private:
  struct Program {
    platform::GpuProgram program;
    int wv = -1, wvp = -1, maxWeights = -1;
    int texDiffuse = -1, texSpecular = -1, texNormals = -1;
    int hasDiffuse = -1, hasSpecular = -1, hasNormals = -1;
  };

  bool Build(Program& p, const char* vertex, const char* fragment, std::string* log);
  void SetupLightsSm3(const TG2Transforms& xf, const TG2Lights& lights);
  void SetupLightsFixed(const TG2Transforms& xf, const TG2Lights& lights);

  TG2Graphics& m_Gfx;
  platform::GpuDevice* m_Device = nullptr;
  Program m_Sm3, m_Fixed;
  platform::GpuBuffer m_Palette;
};
