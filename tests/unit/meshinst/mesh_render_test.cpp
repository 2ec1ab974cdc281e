#include <gtest/gtest.h>

#include <memory>

#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_gpu.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_mesh_shaders.h"
#include "engine/g2_texture_2d_base.h"
#include "engine/g2_transforms.h"
#include "platform/null_gpu_device.h"
#include "support/mesh_fixture.h"

namespace {

using platform::GpuCullFace;
using platform::GpuWinding;

// The figure on the in-memory device, looked at from the front, one point and one spot
// light on.
class MeshRender : public ::testing::Test {
protected:
  void SetUp() override {
    gfx.SetDevice(&device);
    ASSERT_EQ(renderer.Initialize(), grOk);
    const TG2MeshData data = meshfixture::MakeFigure();
    inst.SetRig(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(data)));
    ASSERT_TRUE(gpu.Create(device, data));
    xf.SetV(G2MatLookAtLH({0, 1, -6}, {0, 1, 0}, {0, 1, 0}));
    xf.SetP(G2MatPerspectiveFovLH(0.785f, 4.0f / 3.0f, 0.1f, 100.0f));
    xf.ApplyV();
    xf.ApplyP();
    xf.ApplyW(0);
    lights.Lights(0).SetPoint(TG2Color(255, 255, 255), 8, {-3, 1, -2});
    lights.Lights(0).SetEnabled(true);
    lights.Lights(0).Apply();
    lights.Lights(1).SetSpot(TG2Color(255, 200, 160), 10, {-3, 3, -3}, {1, -0.6f, 1}, 1, 0.5f, 1.0f);
    lights.Lights(1).SetEnabled(true);
    lights.Lights(1).Apply();
  }

  float Uniform(const char* name) {
    const std::vector<float>* v = device.UniformValue(device.Draws().back().program, name);
    return v && !v->empty() ? (*v)[0] : -1.0f;
  }

  platform::NullGpuDevice device;
  TG2Graphics gfx;
  TG2MeshRenderer renderer{gfx};
  TG2MeshInst inst;
  TG2MeshGpu gpu;
  TG2Transforms xf;
  TG2Lights lights;
};

TEST_F(MeshRender, TwoSidedMaterialDrawsUnculledAndTheCullModeIsRestored) {
  gfx.RenderStates.SetCullMode(cullCW);
  renderer.Draw(inst, gpu, xf, lights);
  ASSERT_EQ(device.Draws().size(), 2u);
  // The body culls counter-clockwise faces (clockwise ones face the viewer) ...
  EXPECT_EQ(device.Draws()[0].state.cull, GpuCullFace::Back);
  EXPECT_EQ(device.Draws()[0].state.frontFace, GpuWinding::Clockwise);
  // ... the two-sided plate culls nothing ...
  EXPECT_EQ(device.Draws()[1].state.cull, GpuCullFace::None);
  // ... and afterwards the caller's mode is back, on the device too.
  EXPECT_EQ(gfx.RenderStates.CullMode(), uint32_t(cullCW));
  EXPECT_EQ(device.State().cull, GpuCullFace::Back);
  EXPECT_EQ(device.State().frontFace, GpuWinding::CounterClockwise);
}

TEST_F(MeshRender, HiddenGeomsAndGeomsOutsideTheViewAreNotDrawn) {
  inst.GeomProperties[1].Visible = false;
  renderer.Draw(inst, gpu, xf, lights);
  EXPECT_EQ(device.Draws().size(), 1u);

  xf.SetW(0, G2MatTranslation(0, 0, -50));  // behind the camera
  xf.ApplyW(0);
  renderer.GeomsCulled = 0;
  renderer.Draw(inst, gpu, xf, lights);
  EXPECT_EQ(device.Draws().size(), 1u);
  EXPECT_EQ(renderer.GeomsCulled, 1);

  inst.AutoFrustumCull = false;
  renderer.Draw(inst, gpu, xf, lights);
  EXPECT_EQ(device.Draws().size(), 2u);
}

TEST_F(MeshRender, CullingFollowsThePoseNotTheRestBox) {
  // Slide the figure out of the view by its animation alone: its rest box is in view.
  xf.SetP(G2MatPerspectiveFovLH(0.2f, 1.0f, 0.1f, 100.0f));
  xf.ApplyP();
  inst.NodeTransforms[0].TransformCur = G2MatTranslation(8, 0, 0);
  inst.ComputeTransforms();
  renderer.Draw(inst, gpu, xf, lights);
  EXPECT_TRUE(device.Draws().empty());
}

TEST_F(MeshRender, ShaderPathGetsTheLightListsAndTheSkinWeights) {
  renderer.Shader = true;
  renderer.Draw(inst, gpu, xf, lights);
  ASSERT_EQ(device.Draws().size(), 2u);
  const g2meshshaders::SceneLightBlock& block = renderer.UploadedLights();
  EXPECT_EQ(block.Counts[1], 1);  // point
  EXPECT_EQ(block.Counts[2], 1);  // spot
  EXPECT_EQ(block.Counts[0], 0);  // directional
  EXPECT_FLOAT_EQ(block.PosPoint[0][3], 1.0f / 64.0f);  // one over the range squared
  EXPECT_FALSE(renderer.LastVariant.diffuse);  // empty maps draw untextured
  EXPECT_EQ(Uniform("MaxBoneWeights"), 0);  // the last draw is the static plate
}

// The lit program is picked by the light counts and the maps a material has, made once
// per combination, and given the matrices of the geom it draws whichever it is.
TEST_F(MeshRender, ShaderPathPicksTheVariantOfTheLightCountsAndMaps) {
  renderer.Shader = true;
  struct Case {
    const char* what;
    bool spot, point, normals;
    int wantPoint, wantSpot;
  } cases[] = {
      {"point and spot", true, true, false, 1, 1},
      {"point alone", false, true, false, 1, 0},
      {"no lights", false, false, false, 0, 0},
      {"point and spot, bump map", true, true, true, 1, 1},
      {"point and spot again", true, true, false, 1, 1},
  };
  struct DeviceTexture : TG2Texture2DBase {
    explicit DeviceTexture(platform::GpuDevice& d) { m_Texture = d.CreateTexture({4, 4, 1}); }
  } bump(device);
  std::vector<platform::GpuProgram> programs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lights.Lights(0).SetEnabled(c.point);
    lights.Lights(0).Apply();
    lights.Lights(1).SetEnabled(c.spot);
    lights.Lights(1).Apply();
    inst.Materials[0].MapNormals = c.normals ? &bump : nullptr;
    const size_t before = device.Draws().size();
    renderer.Draw(inst, gpu, xf, lights);
    ASSERT_EQ(device.Draws().size(), before + 2);
    EXPECT_EQ(renderer.LastVariant.point, c.wantPoint);
    EXPECT_EQ(renderer.LastVariant.spot, c.wantSpot);
    EXPECT_EQ(renderer.LastVariant.directional, 0);
    programs.push_back(device.Draws()[before].program);
    // The body has the bump map, the plate (drawn last) has none.
    const platform::GpuProgram bodyProg = device.Draws()[before].program, plateProg = device.Draws()[before + 1].program;
    EXPECT_EQ(bodyProg != plateProg, c.normals);
    if (c.normals) {
      // Each program drew with its own geom's settings, not the ones it was switched in
      // with: the body skins, the plate does not.
      const std::vector<float>* body = device.UniformValue(bodyProg, "MaxBoneWeights");
      const std::vector<float>* plate = device.UniformValue(plateProg, "MaxBoneWeights");
      ASSERT_TRUE(body && plate && !body->empty() && !plate->empty());
      EXPECT_GT((*body)[0], 0.0f);
      EXPECT_EQ((*plate)[0], 0.0f);
    }
  }
  EXPECT_NE(programs[0], programs[1]);
  EXPECT_NE(programs[1], programs[2]);
  EXPECT_NE(programs[3], programs[0]);
  EXPECT_EQ(programs[4], programs[0]);  // made once, used again
}

// However many light counts a game goes through, only so many lit variants stay
// compiled: the one drawn with longest ago goes first, the ones in use stay.
TEST_F(MeshRender, LitVariantsAreBoundedAndTheLeastRecentlyDrawnGoes) {
  renderer.Shader = true;
  struct DeviceTexture : TG2Texture2DBase {
    explicit DeviceTexture(platform::GpuDevice& d) { m_Texture = d.CreateTexture({4, 4, 1}); }
  } bump(device);
  auto drawWith = [&](int points, bool spot, bool normals) {
    for (int i = 0; i < 8; ++i) {
      TG2Light& l = lights.Lights(i);
      if (i == 1) l.SetSpot(TG2Color(255, 200, 160), 10, {-3, 3, -3}, {1, -0.6f, 1}, 1, 0.5f, 1.0f);
      else l.SetPoint(TG2Color(255, 255, 255), 8, {-3.0f + float(i), 1, -2});
      l.SetEnabled(i == 1 ? spot : (i == 0 ? 0 : i - 1) < points);
      l.Apply();
    }
    inst.Materials[0].MapNormals = normals ? &bump : nullptr;
    renderer.Draw(inst, gpu, xf, lights);
    return device.Draws().back().program;
  };
  const platform::GpuProgram first = drawWith(1, false, false);
  int made = 0;
  for (int points = 0; points <= 7; ++points)
    for (bool spot : {false, true})
      for (bool normals : {false, true}) {
        drawWith(points, spot, normals);
        ++made;
        // The first variant is drawn with all along.
        EXPECT_EQ(drawWith(1, false, false), first);
        EXPECT_LE(renderer.LitVariants(), TG2MeshRenderer::kMaxLitVariants);
      }
  ASSERT_GT(made, int(TG2MeshRenderer::kMaxLitVariants));
  EXPECT_EQ(renderer.LitVariants(), TG2MeshRenderer::kMaxLitVariants);
  // One given up is made again when it is wanted again.
  const size_t live = renderer.LitVariants();
  const platform::GpuProgram again = drawWith(0, false, true);
  EXPECT_TRUE(bool(again));
  EXPECT_EQ(renderer.LastVariant.point, 0);
  EXPECT_EQ(renderer.LitVariants(), live);
}

// A point light without range lights nothing and is not shaded at all.
TEST_F(MeshRender, APointLightWithoutRangeIsLeftOutOfTheLightBlock) {
  renderer.Shader = true;
  lights.Lights(2).SetPoint(TG2Color(255, 0, 0), 0, {1, 1, -2});
  lights.Lights(2).SetEnabled(true);
  lights.Lights(2).Apply();
  renderer.Draw(inst, gpu, xf, lights);
  EXPECT_EQ(renderer.UploadedLights().Counts[1], 1);
  EXPECT_EQ(renderer.LastVariant.point, 1);
}

// Lights go up once per light set, not once per draw: a second draw under the same lights
// and view uploads nothing, a changed light or view uploads again.
TEST_F(MeshRender, LightsUploadOncePerLightSet) {
  for (bool shader : {true, false}) {
    SCOPED_TRACE(shader ? "shader" : "per-vertex");
    renderer.Shader = shader;
    renderer.Draw(inst, gpu, xf, lights);
    const int first = renderer.LightUploads;
    renderer.Draw(inst, gpu, xf, lights);
    renderer.Draw(inst, gpu, xf, lights);
    EXPECT_EQ(renderer.LightUploads, first);
    lights.Lights(0).SetPoint(TG2Color(255, 0, 0), 4, {-3, 1, -2});
    lights.Lights(0).Apply();
    renderer.Draw(inst, gpu, xf, lights);
    EXPECT_EQ(renderer.LightUploads, first + 1);
    xf.SetV(G2MatLookAtLH({0, 1, shader ? -7.0f : -8.0f}, {0, 1, 0}, {0, 1, 0}));
    xf.ApplyV();
    renderer.Draw(inst, gpu, xf, lights);
    EXPECT_EQ(renderer.LightUploads, first + 2);
  }
}

TEST_F(MeshRender, ShadersOffLightsPerVertexWithTheAppliedLights) {
  renderer.Shader = false;
  lights.Lights(1).SetEnabled(false);
  lights.Lights(1).Apply();
  renderer.Draw(inst, gpu, xf, lights);
  ASSERT_EQ(device.Draws().size(), 2u);
  EXPECT_NE(device.Draws()[0].program, platform::GpuProgram{});
  EXPECT_EQ(Uniform("FFLightCount"), 1);
}

TEST_F(MeshRender, NothingIsDrawnWithoutAMesh) {
  TG2MeshInst empty;
  renderer.Draw(empty, gpu, xf, lights);
  empty.Render(renderer, xf, lights);
  EXPECT_TRUE(device.Draws().empty());
}

TEST_F(MeshRender, AnInstanceOfAMeshResourceDrawsWithTheMeshsBuffers) {
  TG2Mesh mesh;
  ASSERT_EQ(mesh.LoadData(meshfixture::MakeFigure(), &device), grOk);
  TG2MeshInst figure(&mesh);
  figure.FrameSet("NoName", 15);
  const TG2Mat posed = figure.NodeTransforms[0].TransformCur;
  figure.SetMesh(&mesh);  // the same mesh again: the pose stays
  EXPECT_EQ(figure.NodeTransforms[0].TransformCur, posed);
  figure.Render(renderer, xf, lights);
  EXPECT_EQ(device.Draws().size(), 2u);
  figure.SetMesh(nullptr);
  figure.Render(renderer, xf, lights);
  EXPECT_EQ(device.Draws().size(), 2u);
}

}  // namespace
