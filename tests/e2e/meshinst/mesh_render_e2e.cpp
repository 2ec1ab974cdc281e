#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh_gpu.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_texture_2d_base.h"
#include "engine/g2_transforms.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/window.h"
#include "support/mesh_fixture.h"
#include "support/test_window.h"


namespace {

constexpr int kW = 320, kH = 240;
constexpr uint32_t kClear = 0xFF000000u;

// What a picture of the figure tells: where it is and how bright its two halves are.
struct Look {
  int pixels = 0;
  double centreX = 0;
  double leftBrightness = 0, rightBrightness = 0;
};

Look Measure(const platform::ImageRGBA& img) {
  Look l;
  int minX = kW, maxX = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.at(x, y);
      if (p[0] + p[1] + p[2] == 0) continue;
      ++l.pixels;
      l.centreX += x;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  if (l.pixels == 0) return l;
  l.centreX /= l.pixels;
  // Brightness of the figure's left and right thirds (its own, wherever it stands).
  const int third = (maxX - minX + 1) / 3;
  int nl = 0, nr = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.at(x, y);
      const int sum = p[0] + p[1] + p[2];
      if (sum == 0) continue;
      if (x < minX + third) l.leftBrightness += sum, ++nl;
      if (x > maxX - third) l.rightBrightness += sum, ++nr;
    }
  if (nl) l.leftBrightness /= nl;
  if (nr) l.rightBrightness /= nr;
  return l;
}

// A one-colour texture made straight on the device, standing in for a loaded map.
class FlatTexture : public TG2Texture2DBase {
public:
  FlatTexture(platform::GpuDevice& device, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : m_Dev(device) {
    m_Texture = device.CreateTexture({4, 4, 1});
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, a});
    device.UpdateTexture(m_Texture, 0, 0, 0, 4, 4, px.data());
    m_Opaque = a == 255;
  }
  ~FlatTexture() override { m_Dev.DestroyTexture(m_Texture); }

private:
  platform::GpuDevice& m_Dev;
};

double MeanRed(const platform::ImageRGBA& img, double& meanGreen) {
  double r = 0, g = 0;
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.at(x, y);
      if (p[0] + p[1] + p[2] == 0) continue;
      r += p[0];
      g += p[1];
      ++n;
    }
  meanGreen = n ? g / n : 0;
  return n ? r / n : 0;
}

class MeshRenderE2E : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    std::string error;
    window = OpenTestWindow(kW, kH, &error, "mesh render test");
    ASSERT_TRUE(window) << error;
    device = platform::CreateGLGpuDevice(&error);
    ASSERT_TRUE(device) << error;
    device->SetDefaultFramebufferSize(window->ClientWidth(), window->ClientHeight());
    device->SetViewport({0, 0, window->ClientWidth(), window->ClientHeight()});
    gfx.SetDevice(device.get());
    renderer = std::make_unique<TG2MeshRenderer>(gfx);
    std::string log;
    ASSERT_EQ(renderer->Initialize(&log), grOk) << log;

    const TG2MeshData data = meshfixture::MakeFigure();
    inst.SetRig(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(data)));
    ASSERT_TRUE(gpu.Create(*device, data));

    xf.SetV(G2MatLookAtLH({0, 1, -6}, {0, 1, 0}, {0, 1, 0}));
    xf.SetP(G2MatPerspectiveFovLH(0.785f, float(kW) / kH, 0.1f, 100.0f));
    xf.ApplyV();
    xf.ApplyP();
    xf.ApplyW(0);
    gfx.RenderStates.SetAmbient(TG2Color(24, 24, 24));
    gfx.RenderStates.SetLighting(true);
    gfx.RenderStates.SetZEnable(true);
    gfx.RenderStates.SetZWriteEnable(true);
    // Both lights stand by the left edge of the figure as it starts (at x = -1.2): a short
    // point light just in front of it and a narrow spot from further left.
    lights.Lights(0).SetPoint(TG2Color(200, 180, 160), 1.8f, {-1.9f, 1.0f, -0.9f});
    lights.Lights(0).SetEnabled(true);
    lights.Lights(0).Apply();
    lights.Lights(1).SetSpot(TG2Color(80, 110, 200), 12, {-3.5f, 1.5f, -2.5f}, G2Vec3Normalize({1.9f, -0.5f, 2.25f}), 1,
                             0.25f, 0.45f);
    lights.Lights(1).SetEnabled(true);
    lights.Lights(1).Apply();
  }

  platform::ImageRGBA Shoot(bool shader, float frame, const std::string& name) {
    return Shoot(shader, frame, name, inst, gpu);
  }
  platform::ImageRGBA Shoot(bool shader, float frame, const std::string& name, TG2MeshInst& which,
                            TG2MeshGpu& whichGpu) {
    renderer->Shader = shader;
    which.FrameSet("NoName", frame);
    device->Clear(true, kClear, true, 1.0f, false, 0);
    renderer->Draw(which, whichGpu, xf, lights);
    platform::ImageRGBA img;
    img.width = kW;
    img.height = kH;
    EXPECT_TRUE(device->ReadPixels({0, 0, kW, kH}, img.pixels));
    window->SwapBuffers();
    const std::filesystem::path dir = std::filesystem::path(PELMORA_TEST_OUTPUT) / "meshinst";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::WritePNGFile((dir / (name + ".png")).string(), img));
    return img;
  }

  std::unique_ptr<platform::IWindow> window;
  std::unique_ptr<platform::GpuDevice> device;
  TG2Graphics gfx;
  std::unique_ptr<TG2MeshRenderer> renderer;
  TG2MeshInst inst;
  TG2MeshGpu gpu;
  TG2Transforms xf;
  TG2Lights lights;
};

TEST_F(MeshRenderE2E, AnimatedSkinnedFigureIsLitFromTheLightsSideOnBothPaths) {
  for (bool shader : {true, false}) {
    const std::string path = shader ? "shader" : "noshader";
    const Look f0 = Measure(Shoot(shader, 0, "figure_" + path + "_frame00"));
    const Look f15 = Measure(Shoot(shader, 15, "figure_" + path + "_frame15"));
    SCOPED_TRACE(path);
    ASSERT_GT(f0.pixels, 2000) << "the figure is missing";
    ASSERT_GT(f15.pixels, 2000);
    // The animation slid the figure from left to right by 2.4 units, about 60 pixels here.
    EXPECT_GT(f15.centreX - f0.centreX, 40.0);
    // Where the lights stand the figure's side is clearly the brighter one ...
    EXPECT_GT(f0.leftBrightness, f0.rightBrightness * 1.3 + 10) << f0.leftBrightness << " vs " << f0.rightBrightness;
    // ... and once it has slid away from them it is darker all over.
    EXPECT_LT(f15.leftBrightness + f15.rightBrightness, f0.leftBrightness + f0.rightBrightness);
  }
}

TEST_F(MeshRenderE2E, ShadersOffWithLightingOffDrawsTheMaterialFlat) {
  gfx.RenderStates.SetLighting(false);
  const Look flat = Measure(Shoot(false, 0, "figure_noshader_unlit"));
  ASSERT_GT(flat.pixels, 2000);
  EXPECT_NEAR(flat.leftBrightness, flat.rightBrightness, 2.0);
}

}  // namespace

namespace {

TEST_F(MeshRenderE2E, DiffuseNormalAndMaskMapsShowInTheShaderPath) {
  auto& body = inst.Materials[0];
  auto brightness = [&](const char* name) {
    const Look l = Measure(Shoot(true, 0, name));
    return (l.leftBrightness + l.rightBrightness) / 2;
  };
  const double plain = brightness("maps_none");

  FlatTexture red(*device, 220, 40, 40);
  body.MapDiffuse = &red;
  double green = 0;
  const double redMean = MeanRed(Shoot(true, 0, "maps_diffuse_red"), green);
  EXPECT_GT(redMean, 2 * green + 10) << redMean << " vs " << green;
  // Without shaders the diffuse texture is used too.
  const double redMeanFixed = MeanRed(Shoot(false, 0, "maps_diffuse_red_noshader"), green);
  EXPECT_GT(redMeanFixed, 2 * green + 10) << redMeanFixed << " vs " << green;
  body.MapDiffuse = nullptr;

  // A flat normal map changes nothing; one leaning the surface away from the lights
  // (towards the binormal, +x on the front faces) darkens it.
  FlatTexture flat(*device, 128, 128, 255);
  body.MapNormals = &flat;
  EXPECT_NEAR(brightness("maps_normals_flat"), plain, plain * 0.05 + 2);
  FlatTexture leaning(*device, 128, 230, 204);
  body.MapNormals = &leaning;
  EXPECT_LT(brightness("maps_normals_leaning"), plain * 0.8);
  body.MapNormals = nullptr;

  // A white mask adds the highlights.
  FlatTexture white(*device, 255, 255, 255);
  body.MapSpecular = &white;
  EXPECT_GT(brightness("maps_mask_white"), plain + 3);
  body.MapSpecular = nullptr;
}

// Opaque textures are drawn without the alpha test's discard, so the renderer can test
// depth first; what the test would reject must still go, opaque or not.
TEST_F(MeshRenderE2E, TheAlphaTestStillRejectsWhatItMustWithOpaqueTextures) {
  struct Case {
    uint8_t alpha;
    TG2Cmp func;
    bool shown;
  };
  const Case cases[] = {
      {8, cmpGreaterEqual, false},
      {255, cmpGreaterEqual, true},
      {255, cmpNever, false},
      {255, cmpLess, false},
      {255, cmpNotEqual, true},
  };
  gfx.RenderStates.SetAlphaTestEnable(true);
  gfx.RenderStates.SetAlphaRef(16);
  for (const Case& c : cases) {
    FlatTexture tex(*device, 200, 200, 200, c.alpha);
    inst.Materials[0].MapDiffuse = &tex;
    gfx.RenderStates.SetAlphaFunc(c.func);
    const std::string name = "alphatest_" + std::to_string(c.alpha) + "_" + std::to_string(int(c.func));
    const Look l = Measure(Shoot(true, 0, name));
    EXPECT_EQ(l.pixels > 2000, c.shown) << name << ": " << l.pixels << " pixels";
  }
  inst.Materials[0].MapDiffuse = nullptr;
  gfx.RenderStates.SetAlphaFunc(cmpGreaterEqual);
}

}  // namespace

namespace {

// A bar from x 0 to 2 whose right end hangs half on the root and half on a joint at x 1.
// From frame 15 on the joint is turned a quarter round: the right end then lands halfway
// between where either bone alone would carry it.
TG2MeshData MakeBentLimb() {
  TG2MeshData d;
  d.Nodes.resize(2);
  d.Nodes[0].Name = "Root";
  d.Nodes[1].Name = "Joint";
  d.Nodes[1].OwnerID = 0;
  d.Nodes[1].Transform = G2MatTranslation(1, 0, 0);
  TG2MeshData::TGeom bar;
  bar.NodeID = 0;
  bar.SkinID = 0;
  bar.TCount = 1;
  bar.Materials = {0};
  meshfixture::AddFace(bar, {0, 0, 0}, {0, 0.3f, 0}, {2, 0.3f, 0}, {2, 0, 0}, {0, 0, -1});
  TG2MeshData::TSkin skin;
  skin.GeomID = 0;
  skin.MaxWeights = 2;
  skin.Bones = {{0, TG2Mat()}, {1, G2MatTranslation(-1, 0, 0)}};
  skin.Vertices.resize(bar.VCount());
  for (uint32_t v = 0; v < bar.VCount(); ++v) {
    if (bar.Vertices[v].Position.x > 1)
      skin.Vertices[v].Weights = {{0, 0.5f}, {1, 0.5f}};
    else
      skin.Vertices[v].Weights = {{0, 1.0f}};
  }
  d.Geoms.push_back(bar);
  d.Skins.push_back(skin);
  d.Materials.resize(1);
  d.Materials[0].Channels.resize(1);
  d.Materials[0].Channels[0].Name = "Limb";
  d.Materials[0].Channels[0].TwoSided = true;
  TG2MeshData::TAnim anim;
  anim.Name = "NoName";
  anim.FrameCount = 30;
  TG2MeshData::TAnimNode root, joint;
  root.NodeID = 0;
  joint.NodeID = 1;
  for (uint32_t k = 0; k < 30; ++k) {
    root.Frames.push_back({});
    TG2MeshData::TAnimKey jk;
    jk.Translation = {1, 0, 0};
    if (k >= 15) jk.Rotation = G2QuatRotationAxis({0, 0, 1}, 1.5707963f);
    joint.Frames.push_back(jk);
  }
  anim.Nodes = {root, joint};
  d.Anims.push_back(anim);
  return d;
}

// The rightmost column anything was drawn in.
int RightEdge(const platform::ImageRGBA& img) {
  int right = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.at(x, y);
      if (p[0] + p[1] + p[2] != 0) right = std::max(right, x);
    }
  return right;
}

TEST_F(MeshRenderE2E, TwoWeightsOnAVertexBendTheLimbOnBothPaths) {
  const TG2MeshData data = MakeBentLimb();
  TG2MeshInst limb;
  limb.SetRig(std::make_shared<const TG2MeshRig>(TG2MeshRig::FromData(data)));
  TG2MeshGpu limbGpu;
  ASSERT_TRUE(limbGpu.Create(*device, data));
  gfx.RenderStates.SetLighting(false);
  const int centre = kW / 2;  // x 0 is the middle of the picture
  for (bool shader : {true, false}) {
    const std::string path = shader ? "shader" : "noshader";
    SCOPED_TRACE(path);
    const int straight = RightEdge(Shoot(shader, 0, "limb_" + path + "_straight", limb, limbGpu));
    const int bent = RightEdge(Shoot(shader, 20, "limb_" + path + "_bent", limb, limbGpu));
    ASSERT_GT(straight - centre, 60) << "the straight bar should reach x 2";
    // Straight, the end is at x 2. Bent, the two bones carry it to x 1.5 or 1.65 (by the
    // turn's sense), blended half and half: 0.75-0.83 of the straight reach. The root
    // alone would leave it at 1.0 of it, the joint alone would bring it to 0.65 or less.
    const double reach = double(bent - centre) / double(straight - centre);
    EXPECT_GT(reach, 0.7);
    EXPECT_LT(reach, 0.9);
  }
}

}  // namespace

namespace {

// The lit program without point or spot lights: the ambient alone lights the figure
// evenly, and a directional light brightens the faces it falls on and no others (shining
// up from below, it reaches none that the camera sees).
TEST_F(MeshRenderE2E, DirectionalLightAndAmbientAloneInTheShaderPath) {
  for (int i : {0, 1}) {
    lights.Lights(i).SetEnabled(false);
    lights.Lights(i).Apply();
  }
  const Look ambient = Measure(Shoot(true, 0, "figure_shader_ambient"));
  ASSERT_GT(ambient.pixels, 2000);
  EXPECT_NEAR(ambient.leftBrightness, ambient.rightBrightness, 2.0);

  struct Case {
    const char* name;
    TG2Vec3 direction;
    bool brighter;
  } cases[] = {{"figure_shader_sun_front", {0.2f, -0.3f, 1.0f}, true},
               {"figure_shader_sun_below", {0.0f, 1.0f, 0.0f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lights.Lights(2).SetDirectional(TG2Color(220, 220, 220), c.direction);
    lights.Lights(2).SetEnabled(true);
    lights.Lights(2).Apply();
    const Look sun = Measure(Shoot(true, 0, c.name));
    const double gain = (sun.leftBrightness + sun.rightBrightness) - (ambient.leftBrightness + ambient.rightBrightness);
    if (c.brighter)
      EXPECT_GT(gain, 100.0);
    else
      EXPECT_NEAR(gain, 0.0, 4.0);
  }
}

}  // namespace
