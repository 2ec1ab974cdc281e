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
#include "engine/g2_texture_2d_base.h"
#include "engine/g2_transforms.h"

using namespace platform;

namespace {
constexpr uint32_t kPaletteBinding = 3;
constexpr int kUnitDiffuse = 0, kUnitSpecular = 1, kUnitNormals = 2;
}  // namespace

TG2MeshRenderer::~TG2MeshRenderer() { Finalize(); }

bool TG2MeshRenderer::Build(Program& p, const char* vertex, const char* fragment, std::string* log) {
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
  d.BindUniformBlock(p.program, "SkinPallete", kPaletteBinding);
  d.UseProgram(p.program);
  d.SetUniformInt(p.texDiffuse, kUnitDiffuse);
  d.SetUniformInt(p.texSpecular, kUnitSpecular);
  d.SetUniformInt(p.texNormals, kUnitNormals);
  return true;
}

TG2Result TG2MeshRenderer::Initialize(std::string* log) {
  Finalize();
  m_Device = m_Gfx.Device();
  if (!m_Device) return grNotInitialized;
  const bool ok = Build(m_Sm3, g2meshshaders::Sm3Vertex(), g2meshshaders::Sm3Fragment(), log) &&
                  Build(m_Fixed, g2meshshaders::FixedVertex(), g2meshshaders::FixedFragment(), log);
  m_Palette = m_Device->CreateBuffer(GpuBufferKind::Uniform, sizeof(TG2Mat) * g2meshshaders::kMaxPalette, nullptr,
                                     GpuBufferUsage::Stream);
  if (!ok || !m_Palette) {
    Finalize();
    return grFail;
  }
  return grOk;
}

void TG2MeshRenderer::Finalize() {
  if (!m_Device) return;
  for (Program* p : {&m_Sm3, &m_Fixed}) {
    if (p->program) m_Device->DestroyProgram(p->program);
    *p = Program{};
  }
  if (m_Palette) m_Device->DestroyBuffer(m_Palette);
  m_Palette = {};
  m_Device = nullptr;
}

void TG2MeshRenderer::Forget() {
  m_Sm3 = Program{};
  m_Fixed = Program{};
  m_Palette = {};
  m_Device = nullptr;
}

void TG2MeshRenderer::Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu) {
  Draw(inst, gpu, m_Gfx.Transforms, m_Gfx.Lights);
}

void TG2MeshRenderer::SetupLightsSm3(const TG2Transforms& xf, const TG2Lights& lights) {
  TG2LightParams lp;
  lights.GatherForMesh(lp, xf.AppliedV(), m_Gfx.RenderStates.Ambient());
  GpuDevice& d = *m_Device;
  const GpuProgram p = m_Sm3.program;
  auto vec4s = [&](const char* name, const std::vector<TG2Vec4>& v) {
    const int n = std::min<int>(static_cast<int>(v.size()), g2meshshaders::kMaxLightsPerKind);
    if (n > 0) d.SetUniformVec4(d.UniformLocation(p, name), &v[0].x, n);
    return n;
  };
  d.SetUniformVec4(d.UniformLocation(p, "LightAmbient"), &lp.LightAmbient.x);
  const int nd = vec4s("LightDirDirectional", lp.LightDirDirectional);
  vec4s("LightColorDirectional", lp.LightColorDirectional);
  const int np = vec4s("LightPosPoint", lp.LightPosPoint);
  vec4s("LightColorPoint", lp.LightColorPoint);
  for (int i = 0; i < np; ++i) {
    const std::string name = "LightRangePoint[" + std::to_string(i) + "]";
    d.SetUniformFloat(d.UniformLocation(p, name.c_str()), lp.LightRangePoint[static_cast<size_t>(i)]);
  }
  const int ns = vec4s("LightPosSpot", lp.LightPosSpot);
  vec4s("LightDirSpot", lp.LightDirSpot);
  vec4s("LightColorSpot", lp.LightColorSpot);
  vec4s("LightRangeSpot", lp.LightRangeSpot);
  d.SetUniformInt(d.UniformLocation(p, "LightCountDirectional"), nd);
  d.SetUniformInt(d.UniformLocation(p, "LightCountPoint"), np);
  d.SetUniformInt(d.UniformLocation(p, "LightCountSpot"), ns);
}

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
    const TG2Vec3 p = G2Vec3TransformCoord(l.Position, view);
    const TG2Vec3 dv = G2Vec3TransformNormal(l.Direction, view);
    pos[n] = {p.x, p.y, p.z, w};
    dir[n] = {dv.x, dv.y, dv.z, 0};
    diff[n] = l.Diffuse;
    amb[n] = l.Ambient;
    att[n] = {l.Attenuation0, l.Attenuation1, l.Attenuation2, l.Range};
    spot[n] = {std::cos(l.Theta * 0.5f), std::cos(l.Phi * 0.5f), l.Falloff, 0};
    ++n;
  }
  GpuDevice& d = *m_Device;
  const GpuProgram p = m_Fixed.program;
  d.SetUniformInt(d.UniformLocation(p, "FFLightCount"), n);
  if (n == 0) return;
  d.SetUniformVec4(d.UniformLocation(p, "FFLightPos"), &pos[0].x, n);
  d.SetUniformVec4(d.UniformLocation(p, "FFLightDir"), &dir[0].x, n);
  d.SetUniformVec4(d.UniformLocation(p, "FFLightDiffuse"), &diff[0].x, n);
  d.SetUniformVec4(d.UniformLocation(p, "FFLightAmbient"), &amb[0].x, n);
  d.SetUniformVec4(d.UniformLocation(p, "FFLightAtt"), &att[0].x, n);
  d.SetUniformVec4(d.UniformLocation(p, "FFLightSpot"), &spot[0].x, n);
}

void TG2MeshRenderer::Draw(const TG2MeshInst& inst, const TG2MeshGpu& gpu, const TG2Transforms& xf,
                           const TG2Lights& lights) {
  if (!Initialized() || !inst.Rig() || m_Gfx.Device() != m_Device) return;
  const TG2MeshRig& rig = *inst.Rig();
  GpuDevice& d = *m_Device;
  const uint32_t savedCull = m_Gfx.RenderStates.CullMode();

  const Program& prog = Shader ? m_Sm3 : m_Fixed;
  d.UseProgram(prog.program);
  m_Gfx.ApplyShaderState(prog.program);
  if (Shader)
    SetupLightsSm3(xf, lights);
  else
    SetupLightsFixed(xf, lights);

  const TG2Mat& world = xf.AppliedW(0);
  const TG2Mat wv = world * xf.AppliedV();
  const TG2Mat& proj = xf.AppliedP();
  const size_t geomCount = std::min(rig.Geoms.size(), gpu.Geoms().size());
  for (size_t g = 0; g < geomCount; ++g) {
    const TG2MeshRig::Geom& geom = rig.Geoms[g];
    const TG2MeshGpu::Geom& gg = gpu.Geoms()[g];
    if (!inst.GeomProperties[g].Visible || !gg.Array) continue;
    if (inst.AutoFrustumCull) {
      const TG2AABox box = inst.GeomBox(g).Transformed(world);
      if (!box.Empty && !xf.Frustum().IsVisible(box.Min, box.Max)) {
        ++GeomsCulled;
        continue;
      }
    }
    TG2Mat modelView = wv;
    if (geom.Skinned) {
      const std::vector<TG2Mat>& bones = inst.SkinTransforms(g);
      const size_t n = std::min<size_t>(bones.size(), g2meshshaders::kMaxPalette);
      if (n > 0) d.UpdateBuffer(m_Palette, 0, n * sizeof(TG2Mat), bones.data());
      d.BindUniformBuffer(kPaletteBinding, m_Palette, 0, sizeof(TG2Mat) * g2meshshaders::kMaxPalette);
      d.SetUniformInt(prog.maxWeights, gg.MaxWeights);
    } else {
      if (geom.NodeID >= 0) modelView = inst.NodeTransforms[static_cast<size_t>(geom.NodeID)].TransformRen * wv;
      d.SetUniformInt(prog.maxWeights, 0);
    }
    const TG2Mat mvp = modelView * proj;
    d.SetUniformMat4(prog.wv, &modelView.m[0][0]);
    d.SetUniformMat4(prog.wvp, &mvp.m[0][0]);

    for (size_t s = 0; s < gg.Subsets.size(); ++s) {
      const TG2MeshGeometry::TSubset& sub = gg.Subsets[s];
      if (sub.IndexCount == 0) continue;
      const TG2MeshInst::Material* mat = nullptr;
      if (s < geom.Materials.size() && geom.Materials[s] < inst.Materials.size())
        mat = &inst.Materials[geom.Materials[s]];
      auto bind = [&](int unit, int hasLoc, TG2Texture2DBase* tex) {
        const GpuTexture t = tex ? tex->Texture() : GpuTexture{};
        d.BindTexture(unit, t);
        d.SetUniformInt(hasLoc, t ? 1 : 0);
      };
      bind(kUnitDiffuse, prog.hasDiffuse, mat ? mat->MapDiffuse : nullptr);
      if (Shader) {
        bind(kUnitSpecular, prog.hasSpecular, mat ? mat->MapSpecular : nullptr);
        bind(kUnitNormals, prog.hasNormals, mat ? mat->MapNormals : nullptr);
      }
      m_Gfx.RenderStates.SetCullMode(mat && mat->TwoSided ? cullNone : cullCCW);
      d.DrawIndexed(gg.Array, GpuPrimitive::Triangles, gg.IndexType, sub.FirstIndex, sub.IndexCount);
    }
    ++GeomsDrawn;
  }
  m_Gfx.RenderStates.SetCullMode(static_cast<TG2Cull>(savedCull));
}
