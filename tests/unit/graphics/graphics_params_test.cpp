/*
 * Checks how G2VerifyInitParams turns the asked start-up parameters into ones the device offer can
 * meet. It edits the set in place and answers grOk when nothing had to change, grConditionalOk
 * when something was replaced, and grFail when a needed format or display mode has no substitute.
 * The tests start from GLOffer, narrow its lists or flags where a case needs it, and check the
 * rewritten fields.
 */
#include <gtest/gtest.h>

#include "engine/g2_graphics_params.h"

namespace {

// What the GL back end offers on an alpha-less window.
TG2GraphicsOffer GLOffer() {
  TG2GraphicsOffer o;
  o.backBuffer = {fmtX8R8G8B8};
  o.renderTarget = {fmtA8R8G8B8};
  o.depthStencil = {fmtD24S8, fmtD24X8};
  o.texture2D = {fmtA8R8G8B8};
  o.sampleCounts = {2, 4, 8};
  o.modes = {{1024, 768, fmtX8R8G8B8, 60}, {800, 600, fmtX8R8G8B8, 60}};
  return o;
}

}  // namespace

TEST(GraphicsParams, DefaultsVerifyWithTheFallbackListsAndDerivedFormats) {
  TG2GraphicsInitParams p;  // back buffer X8R8G8B8, RT A8R8G8B8, D24S8, textures DXT3
  EXPECT_EQ(G2VerifyInitParams(p, GLOffer()), grConditionalOk);  // DXT3 is not offered
  EXPECT_EQ(p.m_FormatBackBuffer, fmtX8R8G8B8);
  EXPECT_EQ(p.m_FormatSurfaceRT, fmtA8R8G8B8);
  EXPECT_EQ(p.m_FormatSurfaceDS, fmtD24S8);
  EXPECT_EQ(p.m_FormatTexture2D, fmtA8R8G8B8);
  // The render-target and depth texture formats end up equal to the surface formats checked above,
  // though the test sets neither.
  EXPECT_EQ(p.m_FormatTexture2DRT, fmtA8R8G8B8);
  EXPECT_EQ(p.m_FormatTexture2DDS, fmtD24S8);
  EXPECT_EQ(p.m_FormatTextureCube, fmtA8R8G8B8);
  EXPECT_EQ(G2FormatName(p.m_FormatTexture2D), "A8R8G8B8");
  EXPECT_EQ(G2FormatName(fmtDXT3), "DXT3");
  EXPECT_EQ(G2FormatName(fmtD24S8), "D24S8");

  // A verified set verifies again unchanged.
  EXPECT_EQ(G2VerifyInitParams(p, GLOffer()), grOk);
}

TEST(GraphicsParams, FormatFallbacks) {
  struct Case {
    // A pointer to member lets one loop drive rows that test different format fields.
    TG2Format TG2GraphicsInitParams::*field;
    TG2Format asked;
    std::vector<TG2Format> offered;
    TG2Result result;
    TG2Format got;
  };
  const std::vector<Case> cases = {
      // An alpha back buffer on an alpha-less context steps to X8R8G8B8.
      {&TG2GraphicsInitParams::m_FormatBackBuffer, fmtA8R8G8B8, {fmtX8R8G8B8}, grConditionalOk, fmtX8R8G8B8},
      // The list's order decides, not the order the device lists them in.
      {&TG2GraphicsInitParams::m_FormatBackBuffer, fmtR5G6B5, {fmtX1R5G5B5, fmtA1R5G5B5}, grConditionalOk,
       fmtA1R5G5B5},
      {&TG2GraphicsInitParams::m_FormatBackBuffer, fmtX8R8G8B8, {}, grFail, fmtUnknown},
      {&TG2GraphicsInitParams::m_FormatSurfaceDS, fmtD16, {fmtD32, fmtD15S1}, grConditionalOk, fmtD15S1},
      {&TG2GraphicsInitParams::m_FormatSurfaceDS, fmtD24S8, {}, grFail, fmtUnknown},
      {&TG2GraphicsInitParams::m_FormatTexture2D, fmtDXT1, {fmtDXT5, fmtA8R8G8B8}, grConditionalOk, fmtDXT5},
  };
  for (const Case& c : cases) {
    TG2GraphicsOffer o = GLOffer();
    // The row's list replaces only the offer for its own field; the other lists keep their GLOffer
    // entries.
    if (c.field == &TG2GraphicsInitParams::m_FormatBackBuffer) o.backBuffer = c.offered;
    if (c.field == &TG2GraphicsInitParams::m_FormatSurfaceDS) o.depthStencil = c.offered;
    if (c.field == &TG2GraphicsInitParams::m_FormatTexture2D) o.texture2D = c.offered;
    TG2GraphicsInitParams p;
    // The default DXT3 is not offered and would by itself give grConditionalOk, hiding whether the
    // row's own field caused it. This has to come before the next line, which sets the field again
    // in the texture row.
    p.m_FormatTexture2D = fmtA8R8G8B8;
    p.*c.field = c.asked;
    EXPECT_EQ(G2VerifyInitParams(p, o), c.result) << G2FormatName(c.asked);
    // After a failure the field is not compared, so the fmtUnknown in those rows is only a filler.
    if (c.result != grFail) {
      EXPECT_EQ(p.*c.field, c.got) << G2FormatName(c.asked);
    }
  }
  // Optional formats without any supported entry end as format 0 without failing.
  TG2GraphicsOffer o = GLOffer();
  TG2GraphicsInitParams p;
  p.m_FormatTexture2DRT = fmtR5G6B5;
  o.renderTarget = {fmtA8R8G8B8};
  EXPECT_EQ(G2VerifyInitParams(p, o), grConditionalOk);
  EXPECT_EQ(p.m_FormatTexture2DRT, fmtA8R8G8B8);
}

TEST(GraphicsParams, FullScreenSizeIsScoredAmongTheDisplayModes) {
  TG2GraphicsOffer o = GLOffer();
  // The expected values fit one minus the summed width and height differences over 1000: 1 - (24 +
  // 68) / 1000 = 0.908 here, and 1 - (200 + 100) / 1000 = 0.7 for 800 x 600. A format mismatch
  // takes a further 0.5 off, which gives 0.2.
  EXPECT_NEAR(G2DisplayModeScore(o.modes[0], 1000, 700, fmtX8R8G8B8), 0.908f, 1e-6);
  EXPECT_NEAR(G2DisplayModeScore(o.modes[1], 1000, 700, fmtX8R8G8B8), 0.7f, 1e-6);
  EXPECT_NEAR(G2DisplayModeScore(o.modes[1], 1000, 700, fmtR5G6B5), 0.2f, 1e-6);
  // The differences of 3200 and 2400 would push the score far below zero; it stops at 0.
  EXPECT_EQ(G2DisplayModeScore({4000, 3000, fmtR5G6B5, 0}, 800, 600, fmtX8R8G8B8), 0.0f);

  TG2GraphicsInitParams p;
  p.m_FullScreen = true;
  p.m_Width = 1000;
  p.m_Height = 700;
  EXPECT_EQ(G2VerifyInitParams(p, o), grConditionalOk);
  EXPECT_EQ(p.m_Width, 1024);
  EXPECT_EQ(p.m_Height, 768);

  // Ties go to the first mode; a mode in another format loses half its score.
  int w = 0, h = 0;
  // Both modes are 160 + 120 away from 800 x 600, so both score 0.72.
  ASSERT_TRUE(G2PickDisplayMode({{640, 480, fmtX8R8G8B8, 0}, {960, 720, fmtX8R8G8B8, 0}}, 800, 600, fmtX8R8G8B8, w, h));
  EXPECT_EQ(w, 640);
  // The exact size in the wrong format scores 0.5, while 1024 x 768 is 224 + 168 away and scores
  // 0.608.
  ASSERT_TRUE(G2PickDisplayMode({{800, 600, fmtR5G6B5, 0}, {1024, 768, fmtX8R8G8B8, 0}}, 800, 600, fmtX8R8G8B8, w, h));
  EXPECT_EQ(w, 1024);

  p.m_Width = 800;
  p.m_Height = 600;
  // The set is still full screen from above, so an empty mode list leaves no size to pick and
  // verification fails.
  o.modes.clear();
  EXPECT_EQ(G2VerifyInitParams(p, o), grFail);
}

TEST(GraphicsParams, AntialiasingStepsDownToASupportedCount) {
  struct Case {
    bool on;
    int asked;
    bool on2;
    int got;
  };
  for (const Case& c : {Case{true, 1, false, 0}, Case{true, 0, false, 0}, Case{true, 4, true, 4},
                        Case{true, 7, true, 4}, Case{true, 40, true, 8}, Case{false, 8, false, 0}}) {
    TG2GraphicsInitParams p;
    p.m_Antialiasing = c.on;
    p.m_AntialiasingSampleCount = uint16_t(c.asked);
    // The answer is not checked, because the unoffered default texture format keeps it from being
    // grOk whatever the sample count. With 2, 4 and 8 offered, 7 steps down to 4 and 40 to 8,
    // while 0 and 1 switch antialiasing off.
    G2VerifyInitParams(p, GLOffer());
    EXPECT_EQ(p.m_Antialiasing, c.on2) << c.asked;
    EXPECT_EQ(p.m_AntialiasingSampleCount, c.got) << c.asked;
  }
  TG2GraphicsOffer none = GLOffer();
  none.sampleCounts.clear();
  TG2GraphicsInitParams p;
  p.m_Antialiasing = true;
  p.m_AntialiasingSampleCount = 4;
  G2VerifyInitParams(p, none);
  EXPECT_FALSE(p.m_Antialiasing);
  EXPECT_EQ(p.m_AntialiasingSampleCount, 0);
}

TEST(GraphicsParams, VertexProcessingFallsBackWithoutHardwareTransform) {
  TG2GraphicsOffer o = GLOffer();
  o.hardwareTnL = false;
  TG2GraphicsInitParams p;
  p.m_PureDevice = true;
  // An offered texture format leaves vertex processing as the reason for the conditional answer.
  p.m_FormatTexture2D = fmtA8R8G8B8;
  EXPECT_EQ(G2VerifyInitParams(p, o), grConditionalOk);
  EXPECT_FALSE(p.m_PureDevice);
  EXPECT_EQ(p.m_VertexProcessing, vpMixed);
  // The set carries on from the first pass, so this step goes from vpMixed down to vpSoftware.
  o.vertexProcessing = false;
  EXPECT_EQ(G2VerifyInitParams(p, o), grConditionalOk);
  EXPECT_EQ(p.m_VertexProcessing, vpSoftware);
}
