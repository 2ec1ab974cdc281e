/*
 * Checks textures from creation to release on the in-memory device: padding to powers of two, mip
 * levels, log lines, failed loads, rebuilding after a reset and sharing between managers. The
 * fixture starts the core and then requests a texture manager, and gives that back before the core
 * goes. Pixel checks read levels back from the device, and the last test calls the filter
 * functions without a core.
 */
#include "graphics_fixture.h"

#include "engine/g2_texture_filter.h"
#include "platform/file_system.h"

class TextureTest : public GraphicsTest {
protected:
  TG2TextureMgr* mgr = nullptr;
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(core->Initialize(), grOk);
    ASSERT_EQ(core->RequestMod(mgr), grOk);
  }
  void TearDown() override {
    // The manager stays null when an assertion in SetUp stops it early. It is released before the
    // base class destroys the core.
    if (mgr) core->ReleaseMod(mgr);
    GraphicsTest::TearDown();
  }
};

TEST_F(TextureTest, ImageSitsTopLeftInAPowerOfTwoTextureWithBoxFilteredMips) {
  std::vector<uint8_t> png = GradientPng(300, 200);
  TG2Texture2D* t = mgr->CreateTexture2DFromBuffer("Gradient", png.data(), png.size(), 8);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 300);
  EXPECT_EQ(t->Height(), 200);
  EXPECT_EQ(t->RealWidth(), 512);
  EXPECT_EQ(t->RealHeight(), 256);
  // The image fills only part of the padded texture: 300 / 512 = 0.5859375 and 200 / 256 =
  // 0.78125.
  EXPECT_EQ(t->DrawRect(), TG2Rect(0, 0, 0.5859375f, 0.78125f));
  // A 512 x 256 texture could have 10 levels, so the 8 asked for are all granted.
  EXPECT_EQ(t->Levels(), 8);
  EXPECT_EQ(gpu.TextureDesc(t->Texture()).levels, 8);
  EXPECT_TRUE(LogHas("(+) Texture Initialized: (Gradient)."));
  EXPECT_TRUE(LogHas("(>) Texture Loaded (Gradient): Texture2D 512x256 A8R8G8B8 8Mip"));

  std::vector<uint8_t> l0, l1;
  ASSERT_TRUE(t->ReadLevel(0, l0));
  auto px = [&](const std::vector<uint8_t>& v, int w, int x, int y) {
    // Rows are as wide as the padded level, not the image, so the caller passes that level's real
    // width.
    const uint8_t* p = &v[(size_t(y) * w + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(l0, 512, 0, 0), (std::vector<int>{0, 0, 200, 255}));      // image top-left at texel (0, 0)
  EXPECT_EQ(px(l0, 512, 299, 199), (std::vector<int>{43, 199, 200, 255}));  // 299 wraps to 43 in a byte
  EXPECT_EQ(px(l0, 512, 300, 0), (std::vector<int>{0, 0, 0, 0}));        // padding: transparent black
  EXPECT_EQ(px(l0, 512, 0, 200), (std::vector<int>{0, 0, 0, 0}));
  ASSERT_TRUE(t->ReadLevel(1, l1));
  ASSERT_EQ(l1.size(), size_t(256) * 128 * 4);
  EXPECT_EQ(px(l1, 256, 1, 1), (std::vector<int>{3, 3, 200, 255}));  // mean of 2,3 and 2,3, rounded
  // Covers columns 298 and 299 and rows 198 and 199, the last ones of the image. Columns are
  // averaged after wrapping to 42 and 43; rows give (198 + 199 + 198 + 199 + 2) / 4 = 199. No
  // padding is mixed in.
  EXPECT_EQ(px(l1, 256, 149, 99), (std::vector<int>{(42 + 43 + 42 + 43 + 2) / 4, 199, 200, 255}));
  // Covers columns 300 and 301, which are all padding, so nothing bleeds over from the image.
  EXPECT_EQ(px(l1, 256, 150, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(TextureTest, SizesRoundUpToPowersOfTwo) {
  struct Case {
    // Zero levels asks for the full chain: 8 x 32 goes 32, 16, 8, 4, 2, 1 and has 6 levels. A 4 x
    // 4 texture has 3, so 9 is cut to 3.
    int w, h, levels;
    int realW, realH, realLevels;
  };
  // MakeTexture starts at 4; asking more levels than the chain has gives the full chain.
  for (const Case& c : {Case{3, 3, 1, 4, 4, 1}, Case{512, 512, 1, 512, 512, 1}, Case{5, 17, 0, 8, 32, 6},
                        Case{1, 1, 9, 4, 4, 3}}) {
    TG2Texture2D* t = mgr->CreateTexture2D("T", c.w, c.h, c.levels);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->RealWidth(), c.realW) << c.w;
    EXPECT_EQ(t->RealHeight(), c.realH) << c.h;
    EXPECT_EQ(t->Levels(), c.realLevels) << c.w;
    EXPECT_EQ(t->DrawRect().right, float(c.w) / float(c.realW));
    // Empties the manager so the next row can use the name "T" again.
    mgr->FreeTextures();
  }
  TG2Texture2D* tex = mgr->CreateTexture2D("Tex", 512, 512, 1, 0, fmtA8R8G8B8, 1);
  ASSERT_NE(tex, nullptr);
  EXPECT_TRUE(LogHas("(>) Texture Created (Tex): Texture2D 512x512 A8R8G8B8 1Mip"));
  EXPECT_EQ(mgr->FindTexture("TEX"), tex);
  EXPECT_EQ(mgr->FindTexture("tex"), tex);
  // The longer side decides: halving 512 down to 1 passes through 10 sizes.
  EXPECT_EQ(G2FullMipCount(512, 256), 10);
}

TEST_F(TextureTest, RenderTargetIsRebuiltEmptyAfterAReset) {
  TG2Texture2DRT* rt = mgr->CreateTexture2DRT("Back", 100, 100);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->RealWidth(), 128);
  EXPECT_EQ(rt->RealHeight(), 128);
  EXPECT_EQ(rt->Levels(), 1);
  EXPECT_EQ(rt->DrawRect(), TG2Rect(0, 0, 100.0f / 128.0f, 100.0f / 128.0f));
  EXPECT_TRUE(LogHas("(>) Texture RenderTarget (Back): Texture2DRT 128x128 A8R8G8B8 1Mip"));
  ASSERT_TRUE(rt->Framebuffer());

  // Drawing into it, then a size change: lost releases, reset makes it again, empty.
  Gfx().SetRenderTargetTexture2D(rt);
  EXPECT_EQ(gpu.CurrentFramebuffer(), rt->Framebuffer());
  // The viewport takes the padded 128 x 128 size, not the 100 x 100 asked for.
  EXPECT_EQ(Gfx().ViewPort(), (platform::GpuRect{0, 0, 128, 128}));
  // Fills the target with a colour whose second channel is 255, so that the later zero proves the
  // contents were not kept.
  gpu.Clear(true, 0xFF00FF00u, false, 1, false, 0);
  // Counted while the first texture is alive; the same number after the reset shows that the old
  // one was released and not left beside the new one.
  size_t textures = gpu.LiveTextures();
  ASSERT_EQ(Gfx().SetSize(800, 600), grOk);
  EXPECT_TRUE(LogHas("(<) Texture Released (Back)."));
  EXPECT_EQ(Gfx().RenderTarget(), nullptr);  // the released target is no longer bound
  EXPECT_EQ(gpu.CurrentFramebuffer(), platform::GpuFramebuffer{});
  ASSERT_TRUE(rt->Texture());
  ASSERT_TRUE(rt->Framebuffer());
  EXPECT_EQ(gpu.LiveTextures(), textures);
  std::vector<uint8_t> px;
  ASSERT_TRUE(gpu.ReadTexture(rt->Texture(), 0, px));
  EXPECT_EQ(px[1], 0);  // empty again
  EXPECT_EQ(Gfx().ViewPort(), (platform::GpuRect{0, 0, 800, 600}));
}

TEST_F(TextureTest, MissingAndCorruptFilesFailCleanlyWithALogLine) {
  std::string dir = std::string(PELMORA_TEST_OUTPUT) + "/texture_files";
  platform::FileSystem fs(dir + "/");
  mgr->SetFileSystem(&fs);
  EXPECT_EQ(mgr->CreateTexture2DFromFile("Gone", "Data\\Gone.png", 8), nullptr);
  EXPECT_TRUE(LogHas("(W) Texture file missing: Data\\Gone.png"));
  // A missing file is noticed before any texture object is set up, so only the warning appears.
  EXPECT_FALSE(LogHasPrefix("(+) Texture Initialized: (Gone)"));

  std::vector<uint8_t> png = GradientPng(8, 8);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> bad = {
      {"Empty", {}},
      {"Garbage", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
      {"Truncated", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
      {"JpegHeaderOnly", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}},
  };
  for (const auto& [name, bytes] : bad) {
    ASSERT_TRUE(fs.WriteFileAtomic("Data\\" + name + ".png", bytes.data(), bytes.size()));
    // The folder and extension differ in case from the written file. The load error expected below
    // shows that the file was found and its content was rejected.
    EXPECT_EQ(mgr->CreateTexture2DFromFile(name, "data\\" + name + ".PNG", 8), nullptr) << name;
    EXPECT_TRUE(LogHasPrefix("(E) Texture Load Failed (" + name + "): ")) << name;
    // A texture object was made before decoding failed, and it has to be destroyed again rather
    // than stay in the manager.
    EXPECT_TRUE(LogHas("(-) Texture Finalized: (" + name + ").")) << name;
  }
  EXPECT_EQ(mgr->Count(), 0u);
  EXPECT_EQ(gpu.LiveTextures(), 0u);

  // The resolver finds the good file whatever the case of the name.
  ASSERT_TRUE(fs.WriteFileAtomic("Data\\Good-MASK.png", png.data(), png.size()));
  TG2Texture2D* t = mgr->CreateTexture2DFromFile("Good", "DATA\\good-mask.png", 8);
  ASSERT_NE(t, nullptr);
  // Eight levels were asked for, but an 8 x 8 image has only 4: 8, 4, 2 and 1.
  EXPECT_EQ(t->Levels(), 4);
}

TEST_F(TextureTest, TextureSharedByTwoManagersSurvivesFreeTextures) {
  TG2TextureMgr* other = nullptr;
  // A second request yields a separate manager with its own list, not the first one again.
  ASSERT_EQ(core->RequestMod(other), grOk);
  TG2Texture2D* t = mgr->CreateTexture2D("Shared", 16, 16);
  ASSERT_NE(t, nullptr);
  other->AddTexture(t);
  mgr->FreeTextures();
  EXPECT_EQ(mgr->Count(), 0u);
  EXPECT_EQ(other->FindTexture("shared"), t);
  EXPECT_FALSE(LogHas("(-) Texture Finalized: (Shared)."));
  // Releasing the last manager that lists the texture frees it, both the object and its device
  // texture.
  core->ReleaseMod(other);
  EXPECT_TRUE(LogHas("(-) Texture Finalized: (Shared)."));
  EXPECT_EQ(gpu.LiveTextures(), 0u);
}

TEST(TextureFilter, BoxFilterRoundsTheMeanAndHandlesThinImages) {
  // 2 x 2 -> 1 x 1; 4 x 1 -> 2 x 1 (pairs), 1 x 2 -> 1 x 1.
  std::vector<uint8_t> sq = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 255};
  int w = 0, h = 0;
  // Each channel is (sum + 2) / 4: (0 + 1 + 2 + 3 + 2) / 4 = 2, and for alpha (0 + 1 + 2 + 255 +
  // 2) / 4 = 65.
  EXPECT_EQ(G2BoxDownsample(sq, 2, 2, w, h), (std::vector<uint8_t>{2, 2, 2, 65}));
  EXPECT_EQ(w, 1);
  std::vector<uint8_t> row = {10, 0, 0, 0, 21, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0};
  // One row has no second row to average, so pairs are used: (10 + 21 + 1) / 2 = 16 and (100 + 200
  // + 1) / 2 = 150.
  EXPECT_EQ(G2BoxDownsample(row, 4, 1, w, h), (std::vector<uint8_t>{16, 0, 0, 0, 150, 0, 0, 0}));
  EXPECT_EQ(h, 1);
  std::vector<uint8_t> col = {0, 0, 0, 1, 0, 0, 0, 2};
  EXPECT_EQ(G2BoxDownsample(col, 1, 2, w, h), (std::vector<uint8_t>{0, 0, 0, 2}));
  EXPECT_EQ(G2NextPow2(300), 512);
  EXPECT_EQ(G2NextPow2(3, 4), 4);
  EXPECT_EQ(G2NextPow2(100), 128);
}
