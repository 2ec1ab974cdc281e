/*
 * Draws mesh instances and world-space batches through either a family of lit programs compiled on
 * demand or one fixed per-vertex program, as Shader selects. Initialize must succeed before
 * anything is drawn. A draw first settles the lights, then publishes matrices with SetMatrices,
 * and DrawSubset picks a program, which Use brings up to date before the indexed draw. Light keys
 * and a matrix serial record what the GPU already holds, so unchanged data is not sent again. The
 * light counts left in m_Block by the last upload also decide which lit variant is compiled and
 * used.
 */
#include "engine/g2_mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/g2_effect.h"
#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh_gpu.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_shaders.h"
#include "engine/g2_static_batch.h"
#include "engine/g2_texture_2d_base.h"
#include "engine/g2_transforms.h"

using namespace platform;

namespace {
// The binding points are common to all programs built here, so a buffer bound once per Draw stays
// in place while subsets switch between lit variants.
constexpr uint32_t kPaletteBinding = 3;
constexpr uint32_t kLightBinding = 4;
// Build stores these units in the samplers and DrawSubset binds textures to them, so both must use
// the same numbers.
constexpr int kUnitDiffuse = 0, kUnitSpecular = 1, kUnitNormals = 2;
}  // namespace

// Calls into the device when one is still held, so the device must outlive this object unless
// Finalize or Forget ran earlier.
TG2MeshRenderer::~TG2MeshRenderer() { Finalize(); }

// Joins the shared shader text with the given parts, links the program and looks up its locations.
// On failure the device's message is appended to the log, when there is one, and p has no valid
// program. On success the new program is left in use without m_Current knowing, so callers go
// through Use before drawing.
bool TG2MeshRenderer::Build(Program& p, const char* vertex, const std::string& fragment, std::string* log) {
  GpuProgramSource src;
  src.vertex = std::string(g2meshshaders::SkinnedVertexCommon()) + vertex;
  src.fragment = std::string(TG2Effect::FragmentCommon()) + fragment;
  src.attribs = g2meshshaders::Attribs();
  std::string words;
  p.program = m_Device->CreateProgram(src, &words);
  if (!p.program) {
    if (log) *log += words;
    return false;
  }
  GpuDevice& d = *m_Device;
  p.wv = d.UniformLocation(p.program, "WV");
  p.wvp = d.UniformLocation(p.program, "WVP");
  p.maxWeights = d.UniformLocation(p.program, "MaxBoneWeights");
  p.texDiffuse = d.UniformLocation(p.program, "TexDiffuse");
  p.texSpecular = d.UniformLocation(p.program, "TexSpecular");
  p.texNormals = d.UniformLocation(p.program, "TexNormals");
  p.hasDiffuse = d.UniformLocation(p.program, "HasDiffuse");
  p.hasSpecular = d.UniformLocation(p.program, "HasSpecular");
  p.hasNormals = d.UniformLocation(p.program, "HasNormals");
  p.ffCount = d.UniformLocation(p.program, "FFLightCount");
  p.ffPos = d.UniformLocation(p.program, "FFLightPos");
  p.ffDir = d.UniformLocation(p.program, "FFLightDir");
  p.ffDiffuse = d.UniformLocation(p.program, "FFLightDiffuse");
  p.ffAmbient = d.UniformLocation(p.program, "FFLightAmbient");
  p.ffAtt = d.UniformLocation(p.program, "FFLightAtt");
  p.ffSpot = d.UniformLocation(p.program, "FFLightSpot");
  d.BindUniformBlock(p.program, "SkinPallete", kPaletteBinding);
  d.BindUniformBlock(p.program, "SceneLights", kLightBinding);
  // The uniform setters take a location but no program, so the program has to be in use first. The
  // sampler units never change afterwards and are set just this once.
  d.UseProgram(p.program);
  d.SetUniformInt(p.texDiffuse, kUnitDiffuse);
  d.SetUniformInt(p.texSpecular, kUnitSpecular);
  d.SetUniformInt(p.texNormals, kUnitNormals);
  return true;
}

// Can be called again: whatever an earlier call made is released first. Any failure ends in
// Finalize, so a half-built renderer never reports itself as initialized.
TG2Result TG2MeshRenderer::Initialize(std::string* log) {
  Finalize();
  m_Device = m_Gfx.Device();
  if (!m_Device) return grNotInitialized;
  // One lit variant with every kind of light and map proves the lit code compiles; the
  // others are made when first drawn with.
  g2meshshaders::LitVariant all;
  all.directional = all.point = all.spot = 1;
  // When the lit variant fails, the fixed program is not attempted. Lit leaves an empty entry in
  // m_Lit even then, which is why a non-empty map alone does not prove success.
  const bool ok = Lit(all, log) && Build(m_Fixed, g2meshshaders::FixedVertex(), g2meshshaders::FixedFragment(), log);
  m_Palette = m_Device->CreateBuffer(GpuBufferKind::Uniform, sizeof(TG2Mat) * g2meshshaders::kMaxPalette, nullptr,
                                     GpuBufferUsage::Stream);
  m_LightBuffer = m_Device->CreateBuffer(GpuBufferKind::Uniform, sizeof(g2meshshaders::SceneLightBlock), nullptr,
                                         GpuBufferUsage::Stream);
  // Fresh buffers and programs hold no lights yet. Default keys have valid false and so match no
  // real key, which forces the first upload on either path.
  m_KeySm3 = m_KeyFixed = LightKey{};
  if (!ok || !m_Palette || !m_LightBuffer) {
    Finalize();
    return grFail;
  }
  return grOk;
}

// Does nothing beyond clearing m_Current when no device is held, so a second call, or one after
// Forget, is harmless. The device pointer goes last because the destroy calls need it.
void TG2MeshRenderer::Finalize() {
  m_Current = nullptr;
  if (!m_Device) return;
  for (auto& [key, p] : m_Lit)
    if (p.program) m_Device->DestroyProgram(p.program);
  m_Lit.clear();
  if (m_Fixed.program) m_Device->DestroyProgram(m_Fixed.program);
  m_Fixed = Program{};
  if (m_Palette) m_Device->DestroyBuffer(m_Palette);
  if (m_LightBuffer) m_Device->DestroyBuffer(m_LightBuffer);
  m_Palette = m_LightBuffer = {};
  m_Device = nullptr;
}

// Drops the same handles as Finalize but makes no device call. With m_Device null, the
// destructor's later Finalize returns early.
void TG2MeshRenderer::Forget() {
  m_Lit.clear();
  m_Fixed = Program{};
  m_Current = nullptr;
  m_Palette = m_LightBuffer = {};
  m_Device = nullptr;
}

void TG2MeshRenderer::Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu) {
  Draw(inst, gpu, m_Gfx.Transforms, m_Gfx.Lights);
}

// Looks the variant up by its key, compiles it on a miss and stamps it as most recently used. The
// returned pointer stays good while other entries are added, since unordered_map keeps its
// elements in place, and ends when this entry is evicted.
TG2MeshRenderer::Program* TG2MeshRenderer::Lit(const g2meshshaders::LitVariant& v, std::string* log) {
  const uint32_t key = v.Key();
  auto it = m_Lit.find(key);
  // Making room comes before the insert: with 24 entries held, one is erased and the new one
  // brings the count back to 24. The entry m_Current points at is spared, because Use compares
  // addresses, and a new entry placed at a freed address would pass for the program in use.
  if (it == m_Lit.end() && m_Lit.size() >= kMaxLitVariants) {
    auto oldest = m_Lit.end();
    for (auto o = m_Lit.begin(); o != m_Lit.end(); ++o)
      if (&o->second != m_Current && (oldest == m_Lit.end() || o->second.lastUse < oldest->second.lastUse)) oldest = o;
    if (oldest != m_Lit.end()) {
      if (oldest->second.program) m_Device->DestroyProgram(oldest->second.program);
      m_Lit.erase(oldest);
    }
  }
  if (it == m_Lit.end()) {
    // A variant that fails stays empty: it is not compiled again for every draw.
    it = m_Lit.emplace(key, Program{}).first;
    std::string words;
    const std::string vertex = g2meshshaders::Sm3Vertex(v);
    if (!Build(it->second, vertex.c_str(), g2meshshaders::Sm3Fragment(v), &words)) {
      it->second = Program{};
      if (log) *log += words;
    }
  }
  // Failed variants are stamped too, so they age and are evicted like the others.
  it->second.lastUse = ++m_LitClock;
  return it->second.program ? &it->second : nullptr;
}

// Program switch and matrix upload are checked separately, because uniforms stay with their
// program. Two subsets of one geom with the same variant upload once; if another variant draws
// between them, switching back costs a program change but no matrices.
void TG2MeshRenderer::Use(Program& p) {
  GpuDevice& d = *m_Device;
  if (m_Current != &p) {
    m_Current = &p;
    d.UseProgram(p.program);
    m_Gfx.ApplyShaderState(p.program);
  }
  // A new Program starts at serial 0 while m_MatrixSerial starts at 1, so its first use always
  // uploads.
  if (p.matrixSerial == m_MatrixSerial) return;
  p.matrixSerial = m_MatrixSerial;
  d.SetUniformMat4(p.wv, &m_WV.m[0][0]);
  d.SetUniformMat4(p.wvp, &m_WVP.m[0][0]);
  d.SetUniformInt(p.maxWeights, m_MaxWeights);
}

// Touches no program: the new serial makes every program stale, and Use refreshes those that
// actually draw.
void TG2MeshRenderer::SetMatrices(const TG2Mat& wv, const TG2Mat& wvp, int maxWeights) {
  m_WV = wv;
  m_WVP = wvp;
  m_MaxWeights = maxWeights;
  ++m_MatrixSerial;
}

void TG2MeshRenderer::SetTone(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == m_Tone) return;
  m_Tone = percent;
  // The tone travels inside the light block, so the lit key is voided to make the next SetupLights
  // on the lit path upload it even under unchanged lights. The per-vertex uniforms carry no tone
  // and keep their key.
  m_KeySm3 = LightKey{};
  ++m_ListSerial;
}

// Rebuilds m_Block from zero and sends it whole. Lights beyond the block's limits are dropped from
// the end of their list. DrawSubset reads the counts from m_Block later, so it must go on
// describing what the buffer holds.
void TG2MeshRenderer::UploadBlock(const TG2LightParams& lp) {
  using namespace g2meshshaders;
  SceneLightBlock& b = m_Block;
  b = SceneLightBlock{};
  auto put = [](float* dst, const TG2Vec4& v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
    dst[3] = v.w;
  };
  // A zero-length direction stays zero instead of becoming NaN through the division.
  auto unit = [](const TG2Vec4& v) {
    const TG2Vec3 d{v.x, v.y, v.z};
    const float len = G2Vec3Len(d);
    return len > 0 ? TG2Vec4{d.x / len, d.y / len, d.z / len, 0} : TG2Vec4{0, 0, 0, 0};
  };
  put(b.Ambient, lp.LightAmbient);
  const int nd = std::min<int>(lp.LightCountDirectional(), kMaxLightsPerKind);
  for (int i = 0; i < nd; ++i) {
    put(b.DirDirectional[i], unit(lp.LightDirDirectional[size_t(i)]));
    put(b.ColorDirectional[i], lp.LightColorDirectional[size_t(i)]);
  }
  // A point light without range lights nothing: it is left out rather than shaded.
  int np = 0;
  // Usable lights are packed without gaps: i walks the list while np counts the slots filled. A
  // missing range counts as zero, and the negated test also drops NaN. A squared range of 400 is
  // stored as 1 / 400 = 0.0025 in the position's fourth component.
  for (int i = 0; i < lp.LightCountPoint() && np < kMaxPointLights; ++i) {
    const float range2 = size_t(i) < lp.LightRangePoint.size() ? lp.LightRangePoint[size_t(i)] : 0.0f;
    if (!(range2 > 0)) continue;
    put(b.PosPoint[np], lp.LightPosPoint[size_t(i)]);
    b.PosPoint[np][3] = 1.0f / range2;
    put(b.ColorPoint[np], lp.LightColorPoint[size_t(i)]);
    ++np;
  }
  const int ns = std::min<int>(lp.LightCountSpot(), kMaxLightsPerKind);
  for (int i = 0; i < ns; ++i) {
    put(b.PosSpot[i], lp.LightPosSpot[size_t(i)]);
    put(b.DirSpot[i], unit(lp.LightDirSpot[size_t(i)]));
    put(b.ColorSpot[i], lp.LightColorSpot[size_t(i)]);
    // (attenuation 0 squared, range squared, cos inner / 2, cos outer / 2) as handed over.
    const TG2Vec4& r = lp.LightRangeSpot[size_t(i)];
    const float range = std::sqrt(std::max(r.y, 0.0f));
    // The roots undo the squaring, and the floors keep the divisions finite. For r = (0.25, 100,
    // 0.9, 0.7) the curve is (0.5, 0.1, 10, 0.5), and the cone below is (0.7, 5), the 5 being 1 /
    // (0.9 - 0.7). Equal inner and outer cosines give about 10000, a hard edge.
    put(b.CurveSpot[i], {std::sqrt(std::max(r.x, 0.0f)), 1.0f / std::max(range, 1e-4f), range,
                         1.0f / std::max(0.2f * range, 1e-4f)});
    put(b.ConeSpot[i], {r.w, 1.0f / (std::max(r.z, r.w + 1e-4f) - r.w), 0, 0});
  }
  b.Counts[0] = nd;
  b.Counts[1] = np;
  b.Counts[2] = ns;
  b.Counts[3] = m_Tone;
  m_Device->UpdateBuffer(m_LightBuffer, 0, sizeof(SceneLightBlock), &b);
  ++LightUploads;
}

// The view is part of the key because the lights are uploaded in view space, so a camera move
// alone calls for a new upload. The two paths have separate keys since the block and the fixed
// program's uniforms are separate storage: flipping Shader leaves the other side's record true.
void TG2MeshRenderer::SetupLights(const TG2Transforms& xf, const TG2Lights& lights) {
  const LightKey key{&lights, lights.Revision(), xf.AppliedV(), m_Gfx.RenderStates.Ambient().argb, true};
  if (Shader) {
    if (key == m_KeySm3) return;
    TG2LightParams lp;
    lights.GatherForMesh(lp, xf.AppliedV(), m_Gfx.RenderStates.Ambient());
    UploadBlock(lp);
    m_KeySm3 = key;
  } else {
    if (key == m_KeyFixed) return;
    SetupLightsFixed(xf, lights);
    m_KeyFixed = key;
  }
}

// Uploads at once, without comparing. The null lights pointer in the key can never equal one made
// by SetupLights, so the next Draw on the same path sends its own lights again. Shader should
// already have the value the following batches draw with, as only that path receives the list.
void TG2MeshRenderer::UseLights(const TG2LightParams& lp) {
  if (!Initialized()) return;
  const LightKey key{nullptr, ++m_ListSerial, TG2Mat(), 0, true};
  if (Shader) {
    UploadBlock(lp);
    m_KeySm3 = key;
  } else {
    m_Device->UseProgram(m_Fixed.program);
    // The program was changed behind Use's back, so m_Current is cleared to make the next Use
    // select its program and apply the render states.
    m_Current = nullptr;
    SetupLightsFixed(lp);
    m_KeyFixed = key;
  }
}

// Needs the fixed program in use. Directional lights of the list are not taken over. With six
// point lights and four spots, all six points and the first two spots fit.
void TG2MeshRenderer::SetupLightsFixed(const TG2LightParams& lp) {
  // A handed-over list as the per-vertex lights: point lights first, then spots, at most
  // eight; ranges arrive squared, and a point light fades as SetPoint makes it.
  TG2Vec4 pos[8], dir[8], diff[8], amb[8], att[8], spot[8];
  int n = 0;
  for (int i = 0; i < lp.LightCountPoint() && n < 8; ++i, ++n) {
    const TG2Vec4& p = lp.LightPosPoint[size_t(i)];
    const float range = std::sqrt(std::max(0.0f, lp.LightRangePoint[size_t(i)]));
    pos[n] = {p.x, p.y, p.z, 2};
    dir[n] = {0, 0, 1, 0};
    diff[n] = lp.LightColorPoint[size_t(i)];
    amb[n] = {0, 0, 0, 0};
    // A range of 10, arriving as 100, gives a linear factor of 5 / 10 = 0.5. Range zero gets a
    // huge factor instead of a division by zero.
    att[n] = {0, range > 0 ? 5.0f / range : 9999.0f, 0, range};
    spot[n] = {1, 0, 1, 0};
  }
  for (int i = 0; i < lp.LightCountSpot() && n < 8; ++i, ++n) {
    const TG2Vec4& p = lp.LightPosSpot[size_t(i)];
    const TG2Vec4& r = lp.LightRangeSpot[size_t(i)];
    const float range = std::sqrt(std::max(0.0f, r.y));
    pos[n] = {p.x, p.y, p.z, 3};
    dir[n] = lp.LightDirSpot[size_t(i)];
    diff[n] = lp.LightColorSpot[size_t(i)];
    amb[n] = {0, 0, 0, 0};
    att[n] = {std::sqrt(std::max(0.0f, r.x)), range > 0 ? 5.0f / range : 9999.0f, 0, range};
    spot[n] = {r.z, r.w, 1, 0};
  }
  GpuDevice& d = *m_Device;
  const Program& p = m_Fixed;
  d.SetUniformInt(p.ffCount, n);
  if (n == 0) return;
  d.SetUniformVec4(p.ffPos, &pos[0].x, n);
  d.SetUniformVec4(p.ffDir, &dir[0].x, n);
  d.SetUniformVec4(p.ffDiffuse, &diff[0].x, n);
  d.SetUniformVec4(p.ffAmbient, &amb[0].x, n);
  d.SetUniformVec4(p.ffAtt, &att[0].x, n);
  d.SetUniformVec4(p.ffSpot, &spot[0].x, n);
  ++LightUploads;
}

// Also needs the fixed program in use. The kind goes into the position's w: 1 directional, 2
// point, 3 spot, matching the 2 and 3 of the other overload.
void TG2MeshRenderer::SetupLightsFixed(const TG2Transforms& xf, const TG2Lights& lights) {
  // The device of old lit with the lights as they were applied, in view space.
  TG2Vec4 pos[8], dir[8], diff[8], amb[8], att[8], spot[8];
  int n = 0;
  const TG2Mat& view = xf.AppliedV();
  for (int i = 0; i < lights.LightCount(); ++i) {
    if (!lights.DeviceLightEnabled(i)) continue;
    const TG2LightRecord& l = lights.DeviceLight(i);
    const TG2LightKind kind = lights.DeviceLightKind(i);
    float w = 0;
    if (kind == lkDirectional) w = 1;
    if (kind == lkPoint) w = 2;
    if (kind == lkSpot) w = 3;
    // Positions take the view's translation, directions just its rotation part.
    const TG2Vec3 p = G2Vec3TransformCoord(l.Position, view);
    const TG2Vec3 dv = G2Vec3TransformNormal(l.Direction, view);
    pos[n] = {p.x, p.y, p.z, w};
    dir[n] = {dv.x, dv.y, dv.z, 0};
    diff[n] = l.Diffuse;
    amb[n] = l.Ambient;
    att[n] = {l.Attenuation0, l.Attenuation1, l.Attenuation2, l.Range};
    // Theta and Phi are full cone angles, while the cosine is taken from the axis, hence the
    // halving: a Theta of 90 degrees gives cos 45, about 0.707.
    spot[n] = {std::cos(l.Theta * 0.5f), std::cos(l.Phi * 0.5f), l.Falloff, 0};
    ++n;
  }
  GpuDevice& d = *m_Device;
  const Program& p = m_Fixed;
  d.SetUniformInt(p.ffCount, n);
  ++LightUploads;
  if (n == 0) return;
  d.SetUniformVec4(p.ffPos, &pos[0].x, n);
  d.SetUniformVec4(p.ffDir, &dir[0].x, n);
  d.SetUniformVec4(p.ffDiffuse, &diff[0].x, n);
  d.SetUniformVec4(p.ffAmbient, &amb[0].x, n);
  d.SetUniformVec4(p.ffAtt, &att[0].x, n);
  d.SetUniformVec4(p.ffSpot, &spot[0].x, n);
}

void TG2MeshRenderer::Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu, const TG2Transforms& xf,
                           const TG2Lights& lights) {
  // A device other than the one Initialize saw means the handles belong elsewhere, so nothing is
  // drawn.
  if (!Initialized() || !inst.Rig() || m_Gfx.Device() != m_Device) return;
  const TG2MeshRig& rig = *inst.Rig();
  GpuDevice& d = *m_Device;
  const uint32_t savedCull = m_Gfx.RenderStates.CullMode();

  // The render states may have changed since the last draw: the first program used
  // takes them again.
  m_Current = nullptr;
  // The per-vertex lights are uniforms of their program: it must be in use to take them.
  if (!Shader) d.UseProgram(m_Fixed.program);
  SetupLights(xf, lights);
  d.BindUniformBuffer(kLightBinding, m_LightBuffer, 0, sizeof(g2meshshaders::SceneLightBlock));

  const TG2Mat& world = xf.AppliedW(0);
  const TG2Mat wv = world * xf.AppliedV();
  const TG2Mat& proj = xf.AppliedP();
  // Rig and GPU geoms are paired by index; the smaller count keeps both lookups in range.
  const size_t geomCount = std::min(rig.Geoms.size(), gpu.Geoms().size());
  for (size_t g = 0; g < geomCount; ++g) {
    const TG2MeshRig::Geom& geom = rig.Geoms[g];
    const TG2MeshGpu::Geom& gg = gpu.Geoms()[g];
    if (!inst.GeomProperties[g].Visible || !gg.Array) continue;
    if (inst.AutoFrustumCull) {
      const TG2AABox box = inst.GeomBox(g).Transformed(world);
      // The test is made in world space. An empty box says nothing about where the geom is, so
      // such a geom is drawn rather than culled.
      if (!box.Empty && !xf.Frustum().IsVisible(box.Min, box.Max)) {
        ++GeomsCulled;
        continue;
      }
    }
    TG2Mat modelView = wv;
    int maxWeights = 0;
    if (geom.Skinned) {
      const std::vector<TG2Mat>& bones = inst.SkinTransforms(g);
      const size_t n = std::min<size_t>(bones.size(), g2meshshaders::kMaxPalette);
      // Just the bones present are uploaded, cut at kMaxPalette, yet the whole buffer is bound to
      // cover the full block.
      if (n > 0) d.UpdateBuffer(m_Palette, 0, n * sizeof(TG2Mat), bones.data());
      d.BindUniformBuffer(kPaletteBinding, m_Palette, 0, sizeof(TG2Mat) * g2meshshaders::kMaxPalette);
      maxWeights = gg.MaxWeights;
    } else {
      // Products apply left to right, so the node's transform acts before world and view. A
      // negative NodeID means no node, and the geom sits directly in the instance's space.
      if (geom.NodeID >= 0) modelView = inst.NodeTransforms[static_cast<size_t>(geom.NodeID)].TransformRen * wv;
    }
    SetMatrices(modelView, modelView * proj, maxWeights);

    for (size_t s = 0; s < gg.Subsets.size(); ++s) {
      const TG2MeshGeometry::TSubset& sub = gg.Subsets[s];
      if (sub.IndexCount == 0) continue;
      const TG2MeshInst::Material* mat = nullptr;
      // A subset whose material index is out of range is still drawn, with no maps and one-sided.
      if (s < geom.Materials.size() && geom.Materials[s] < inst.Materials.size())
        mat = &inst.Materials[geom.Materials[s]];
      DrawSubset(gg.Array, gg.IndexType, sub.FirstIndex, sub.IndexCount, mat ? mat->MapDiffuse : nullptr,
                 mat ? mat->MapSpecular : nullptr, mat ? mat->MapNormals : nullptr, mat && mat->TwoSided);
    }
    ++GeomsDrawn;
  }
  m_Gfx.RenderStates.SetCullMode(static_cast<TG2Cull>(savedCull));
}

// Relies on SetMatrices and a light upload having come before. It changes the cull mode and leaves
// restoring it to Draw and DrawBatch.
void TG2MeshRenderer::DrawSubset(GpuVertexArray array, GpuIndexType type, uint32_t first, uint32_t count,
                                 TG2Texture2DBase* diffuse, TG2Texture2DBase* specular, TG2Texture2DBase* normals,
                                 bool twoSided) {
  GpuDevice& d = *m_Device;
  auto tex = [](TG2Texture2DBase* t) { return t ? t->Texture() : GpuTexture{}; };
  const GpuTexture td = tex(diffuse);
  if (Shader) {
    const GpuTexture ts = tex(specular), tn = tex(normals);
    g2meshshaders::LitVariant v;
    v.directional = m_Block.Counts[0];
    v.point = m_Block.Counts[1];
    v.spot = m_Block.Counts[2];
    // The point count stays the total and vertexpoint says how many of those are lit per vertex:
    // five lights with PixelPointLights at 2 give point 5 and vertexpoint 3.
    if (PixelPointLights >= 0 && m_InBatch) v.vertexpoint = std::max(0, v.point - PixelPointLights);
    v.diffuse = bool(td) && !MeasureFlat;
    v.specular = bool(ts) && !MeasureUnlit && !MeasureFlat;
    v.normals = bool(tn) && !MeasureUnlit && !MeasureFlat;
    if (MeasureUnlit || MeasureFlat) v.directional = v.point = v.spot = v.vertexpoint = 0;
    // The test can be left out only when every texel is opaque and alpha 255 passes the current
    // test. Without a diffuse map it stays in.
    v.alphatest = !(diffuse && diffuse->Opaque() && m_Gfx.RenderStates.AlphaTestPasses(255));
    Program* p = Lit(v);
    // A variant that did not compile skips the subset, leaving the rest of the mesh to draw.
    if (!p) return;
    Use(*p);
    LastVariant = v;
    if (td) d.BindTexture(kUnitDiffuse, td);
    if (ts) d.BindTexture(kUnitSpecular, ts);
    if (tn) d.BindTexture(kUnitNormals, tn);
  } else {
    Use(m_Fixed);
    d.BindTexture(kUnitDiffuse, td);
    d.SetUniformInt(m_Fixed.hasDiffuse, td ? 1 : 0);
  }
  m_Gfx.RenderStates.SetCullMode(twoSided ? cullNone : cullCCW);
  d.DrawIndexed(array, GpuPrimitive::Triangles, type, first, count);
}

// Uploads no lights itself: it draws with whatever was sent last, so UseLights has to come after
// any Draw that would replace the list.
void TG2MeshRenderer::DrawBatch(const TG2StaticBatch& batch, const TG2Transforms& xf) {
  if (!Initialized() || m_Gfx.Device() != m_Device || batch.Empty()) return;
  GpuDevice& d = *m_Device;
  const uint32_t savedCull = m_Gfx.RenderStates.CullMode();
  m_Current = nullptr;
  d.BindUniformBuffer(kLightBinding, m_LightBuffer, 0, sizeof(g2meshshaders::SceneLightBlock));
  // The vertices are in world space already.
  const TG2Mat& view = xf.AppliedV();
  // A weight count of 0 marks the vertices as unskinned, as for rigid geoms in Draw.
  SetMatrices(view, view * xf.AppliedP(), 0);
  // Set just around the bucket loop, so that PixelPointLights affects batches and not instances.
  m_InBatch = true;
  for (const TG2StaticBatch::Bucket& b : batch.Buckets()) {
    if (!b.Array || b.IndexCount == 0) continue;
    DrawSubset(b.Array, GpuIndexType::U32, 0, b.IndexCount, b.Mat.Diffuse, b.Mat.Specular, b.Mat.Normals,
               b.Mat.TwoSided);
  }
  // The whole batch counts as one geom, however many buckets it has.
  ++GeomsDrawn;
  m_InBatch = false;
  m_Gfx.RenderStates.SetCullMode(static_cast<TG2Cull>(savedCull));
}
