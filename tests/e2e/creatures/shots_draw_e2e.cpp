/*
 * Draws three shots and a wall with the real renderer and counts pixels by colour to see which of
 * them end up visible. Each kind of object gets its own flat colour, and lighting is off, so a
 * pixel's colour tells what was drawn there. The wall goes first and fills the depth buffer; the
 * shots then come from add_bullet and draw themselves using the instances put into the game's
 * table by type. The frame is read back once, saved as a PNG and judged with Count, separately for
 * the left and right halves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/g2_graphics.h"
#include "engine/g2_mesh.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_texture_2d_base.h"
#include "engine/g2_transforms.h"
#include "game/creatures/mesh_bullet.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/window.h"
#include "support/game_fixture.h"
#include "support/mesh_fixture.h"
#include "support/test_window.h"

namespace {

// Each half of the picture is 160 by 240, or 38400 pixels, against which the counts at the end can
// be judged.
constexpr int kW = 320, kH = 240;

// A one-colour texture made straight on the device.
class FlatTexture : public TG2Texture2DBase {
public:
  // Fills all 16 texels with one opaque colour, so neither texture coordinates nor filtering can
  // change what is drawn. The device is kept by reference and used again in the destructor, so it
  // must outlive the texture.
  FlatTexture(platform::GpuDevice& device, uint8_t r, uint8_t g, uint8_t b) : m_Dev(device) {
    m_Texture = device.CreateTexture({4, 4, 1});
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, 255});
    device.UpdateTexture(m_Texture, 0, 0, 0, 4, 4, px.data());
  }
  ~FlatTexture() override { m_Dev.DestroyTexture(m_Texture); }

private:
  platform::GpuDevice& m_Dev;
};

// Pixels of one colour (within a tolerance) in the left or right half of the picture.
int Count(const platform::ImageRGBA& img, bool rightHalf, uint8_t r, uint8_t g, uint8_t b) {
  // The left half is x 0 to 159, the right half 160 to 319. Each channel may be off by at most 29,
  // which keeps yellow, magenta, grey and the black background apart: yellow and magenta differ by
  // 160 in green.
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = rightHalf ? img.width / 2 : 0; x < (rightHalf ? img.width : img.width / 2); ++x) {
      const uint8_t* p = img.at(x, y);
      if (std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30) ++n;
    }
  return n;
}

class ShotsDraw : public GameFixture {};

// Shots in a tomb frame: a pistol bullet in the open, and behind a wall a pistol bullet
// (hidden) and the wizard's bolt, which shows through the wall.
TEST_F(ShotsDraw, BulletsAreDrawnAndTheBoltShowsThroughWalls) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
  MakeGame("creatures-e2e");
  game->flow.nstate = StateAction;
  std::string error;
  auto window = OpenTestWindow(kW, kH, &error, "shots test");
  ASSERT_TRUE(window) << error;
  auto device = platform::CreateGLGpuDevice(&error);
  ASSERT_TRUE(device) << error;
  device->SetDefaultFramebufferSize(window->ClientWidth(), window->ClientHeight());
  device->SetViewport({0, 0, window->ClientWidth(), window->ClientHeight()});
  TG2Graphics gfx;
  gfx.SetDevice(device.get());
  TG2MeshRenderer renderer(gfx);
  std::string log;
  ASSERT_EQ(renderer.Initialize(&log), grOk) << log;
  renderer.Shader = false;

  // One unit cube serves all three instances; each has its own material list, so the textures can
  // differ.
  TG2Mesh mesh;
  ASSERT_TRUE(G2ResOk(mesh.LoadData(meshfixture::BoxData({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), device.get())));
  FlatTexture yellow(*device, 250, 220, 40), magenta(*device, 230, 60, 230), grey(*device, 90, 90, 90);
  TG2MeshInst bulletInst(&mesh), boltInst(&mesh), wallInst(&mesh);
  bulletInst.Materials[0].MapDiffuse = &yellow;
  boltInst.Materials[0].MapDiffuse = &magenta;
  wallInst.Materials[0].MapDiffuse = &grey;
  game->bulletmeshes.byTyp[BulletPistol] = &bulletInst;
  game->bulletmeshes.byTyp[BulletMagic] = &boltInst;

  gfx.Transforms.SetV(G2MatLookAtLH({0, 0, -3}, {0, 0, 0}, {0, 1, 0}));
  gfx.Transforms.SetP(G2MatPerspectiveFovLH(0.785f, float(kW) / kH, 0.1f, 100.0f));
  gfx.Transforms.ApplyV();
  gfx.Transforms.ApplyP();
  // Lighting would shade the colours away from the values that Count looks for.
  gfx.RenderStates.SetLighting(false);
  gfx.RenderStates.SetZEnable(true);
  gfx.RenderStates.SetZWriteEnable(true);
  device->Clear(true, 0xFF000000u, true, 1.0f, false, 0);

  // The wall: the right half of the view, nearer than the shots.
  gfx.Transforms.SetW(0, G2MatScaling(1.4f, 2.5f, 0.1f) * G2MatTranslation(0.85f, 0, -0.6f));
  // The wall spans x 0.15 to 1.55 with its front at z -0.65. It must be drawn before the shots:
  // its depth is what hides the bullet, and a wall drawn later would paint over the bolt.
  gfx.Transforms.ApplyW(0);
  wallInst.Render(renderer, gfx.Transforms, gfx.Lights);

  MeshBullet* open = add_bullet(*game, -0.7f, 0, BulletPistol, rechts);
  MeshBullet* hidden = add_bullet(*game, 0.7f, 0.45f, BulletPistol, rechts);
  MeshBullet* bolt = add_bullet(*game, 0.7f, -0.45f, BulletMagic, links);
  // draw is called through these pointers, so a shot that was not created has to end the test
  // here.
  ASSERT_TRUE(open && hidden && bolt);
  for (MeshBullet* b : {open, hidden, bolt}) b->draw(renderer, gfx);
  EXPECT_TRUE(gfx.RenderStates.ZEnable()) << "depth testing is back on after the bolt";
  EXPECT_EQ(game->clock.nbillboardcount, 1) << "the bolt glows, pistol bullets do not";

  platform::ImageRGBA img;
  img.width = kW;
  img.height = kH;
  // The picture is taken before the swap, after which the back buffer's contents are undefined.
  ASSERT_TRUE(device->ReadPixels({0, 0, kW, kH}, img.pixels));
  window->SwapBuffers();
  const auto dir = std::filesystem::path(PELMORA_TEST_OUTPUT) / "creatures";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::WritePNGFile((dir / "shots_tomb.png").string(), img));

  EXPECT_GT(Count(img, false, 250, 220, 40), 100) << "the bullet in the open is drawn";
  // The bullet at x 0.7 is of the same type and colour as the open one, so only its place behind
  // the wall can account for a count of zero.
  EXPECT_EQ(Count(img, true, 250, 220, 40), 0) << "the bullet behind the wall is hidden";
  EXPECT_GT(Count(img, true, 90, 90, 90), 1000) << "the wall is drawn";
  EXPECT_GT(Count(img, true, 230, 60, 230), 30) << "the bolt shows through the wall";
}

}  // namespace
