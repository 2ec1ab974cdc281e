#pragma once
#include <string>
#include <unordered_map>

#include "engine/g2_math.h"
#include "engine/g2_mesh_shaders.h"
#include "engine/g2_result.h"
#include "platform/gpu_device.h"

class TG2Graphics;
class TG2Lights;
class TG2MeshGpu;
class TG2MeshInst;
class TG2StaticBatch;
class TG2Texture2DBase;
class TG2Transforms;
struct TG2LightParams;

// Draws mesh instances and static batches: the two mesh programs, the bone palette block
// and the light hand-over. One per graphics device.
//
// Lights reach the lit program as one uniform block ("SceneLights") and the per-vertex
// program as uniforms whose locations are looked up once. Either is uploaded only when the
// light set changed since the last upload (a new revision of the light entries, another
// view or ambient, or a light list handed over with UseLights), so a pass of draws under
// the same lights pays for them once.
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
  bool Initialized() const { return bool(m_Fixed.program) && !m_Lit.empty(); }

  // The engine's shader switch: per-pixel lighting with maps, or the per-vertex path.
  bool Shader = true;
  // Point lights of the static level batches shaded per pixel, the first in the order
  // given; the rest of a batch's point lights are lit per vertex (meshes drawn one by one,
  // the hero and the monsters among them, keep every light per pixel). -1: every light per
  // pixel. On a software renderer each light per pixel costs about as much as a tenth of
  // the textured frame.
  int PixelPointLights = 2;
  // For measuring what the lighting costs (bench_level_render): every light off (the
  // ambient only, the diffuse map alone), and no maps either (flat colour).
  bool MeasureUnlit = false, MeasureFlat = false;

  // Draws every visible geom of `inst` with the applied world (slot 0), view and
  // projection of `xf` and the applied lights of `lights`; geoms outside the view
  // frustum are skipped when the instance culls. Leaves the cull mode as it found it.
  void Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu, const TG2Transforms& xf, const TG2Lights& lights);
  // The same with the graphics engine's own matrices and lights, as the game draws.
  void Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu);

  // Hands over a light list for the batches that follow (view-space, as TG2LightParams
  // holds them; up to kMaxPointLights point lights). The next Draw of an instance goes
  // back to its light entries.
  void UseLights(const TG2LightParams& lights);
  // Draws every bucket of an uploaded batch with the view and projection of `xf` and the
  // lights of the last UseLights. The caller culls the batch as a whole.
  void DrawBatch(const TG2StaticBatch& batch, const TG2Transforms& xf);

  TG2Graphics& Graphics() const { return m_Gfx; }
  // How much the lit program lifts dark tones, 0 (none) .. 100; the next draw uploads it.
  void SetTone(int percent);
  int Tone() const { return m_Tone; }
  // What the lit program was last given (for tests).
  const g2meshshaders::SceneLightBlock& UploadedLights() const { return m_Block; }
  // Light uploads since construction (for tests and the frame statistics).
  int LightUploads = 0;
  // The lit variant of the last draw with "Shader" on, and how many variants were made
  // (for tests).
  g2meshshaders::LitVariant LastVariant;
  size_t LitVariants() const { return m_Lit.size(); }
  // At most this many lit variants are kept compiled: making one more first gives up the
  // one drawn with longest ago. Each costs the software renderer about a megabyte, and
  // the light counts a long game passes through would otherwise pile them up.
  static constexpr size_t kMaxLitVariants = 24;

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
    // The per-vertex lights (only the per-vertex program has them).
    int ffCount = -1, ffPos = -1, ffDir = -1, ffDiffuse = -1, ffAmbient = -1, ffAtt = -1, ffSpot = -1;
    uint64_t matrixSerial = 0;  // the SetMatrices call whose matrices it holds
    uint64_t lastUse = 0;       // of the lit variants: when it was last picked
  };
  // What the lights last uploaded were made from; an upload is skipped while it matches.
  struct LightKey {
    const TG2Lights* lights = nullptr;  // null: a list from UseLights
    uint64_t revision = 0;
    TG2Mat view;
    uint32_t ambient = 0;
    bool valid = false;
    bool operator==(const LightKey&) const = default;
  };

  bool Build(Program& p, const char* vertex, const std::string& fragment, std::string* log);
  // The lit variant `v`, built on first use; null when it does not compile.
  Program* Lit(const g2meshshaders::LitVariant& v, std::string* log = nullptr);
  // Makes `p` current with the render states and the matrices of the last SetMatrices
  // (given to each program once, when it first draws with them).
  void Use(Program& p);
  void SetMatrices(const TG2Mat& wv, const TG2Mat& wvp, int maxWeights);
  void UploadBlock(const TG2LightParams& lp);
  void SetupLights(const TG2Transforms& xf, const TG2Lights& lights);
  void SetupLightsFixed(const TG2Transforms& xf, const TG2Lights& lights);
  void SetupLightsFixed(const TG2LightParams& lp);
  // Picks the lit variant for the maps present and the uploaded light counts ("Shader"
  // on) or the per-vertex program, and draws.
  void DrawSubset(platform::GpuVertexArray array, platform::GpuIndexType type, uint32_t first, uint32_t count,
                  TG2Texture2DBase* diffuse, TG2Texture2DBase* specular, TG2Texture2DBase* normals, bool twoSided);

  TG2Graphics& m_Gfx;
  platform::GpuDevice* m_Device = nullptr;
  std::unordered_map<uint32_t, Program> m_Lit;  // by LitVariant::Key
  bool m_InBatch = false;  // DrawBatch is drawing
  uint64_t m_LitClock = 0;
  Program m_Fixed;
  const Program* m_Current = nullptr;  // in use since the start of this draw
  TG2Mat m_WV, m_WVP;
  int m_MaxWeights = 0;
  uint64_t m_MatrixSerial = 1;
  platform::GpuBuffer m_Palette, m_LightBuffer;
  g2meshshaders::SceneLightBlock m_Block{};
  LightKey m_KeySm3, m_KeyFixed;
  uint64_t m_ListSerial = 0;
  int m_Tone = 0;  // counts UseLights calls, so each list uploads once
};
