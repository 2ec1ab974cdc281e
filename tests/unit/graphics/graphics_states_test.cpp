/*
 * Drives a started engine and reads the outcome from the in-memory device: default states,
 * uniforms sent to a program, blend, sampler and scissor modes, frame brackets and the log of
 * failures. Each test calls Initialize itself, since the fixture only builds the core. Alpha test
 * and material values are set on the engine and are read from the program after the effect's Use.
 */
#include "graphics_fixture.h"

#include "engine/g2_effect.h"
#include "engine/g2_render.h"
#include "engine/g2_render_modes.h"

using platform::GpuBlendFactor;

TEST_F(GraphicsTest, StartUpDefaultsReachTheDevice) {
  ASSERT_EQ(core->Initialize(), grOk);
  const platform::GpuState& s = gpu.State();
  EXPECT_FALSE(s.depthTest);
  EXPECT_TRUE(s.depthWrite);
  EXPECT_EQ(s.depthFunc, platform::GpuCompare::LessEqual);
  EXPECT_TRUE(s.blend);
  EXPECT_EQ(s.srcColor, GpuBlendFactor::SrcAlpha);
  EXPECT_EQ(s.dstColor, GpuBlendFactor::InvSrcAlpha);
  // Alpha has its own pair of factors, apart from the colour pair above, so both pairs are
  // checked.
  EXPECT_EQ(s.srcAlpha, GpuBlendFactor::One);
  EXPECT_EQ(s.dstAlpha, GpuBlendFactor::One);
  // Culling counter-clockwise faces: clockwise faces are the front.
  EXPECT_EQ(s.cull, platform::GpuCullFace::Back);
  EXPECT_EQ(s.frontFace, platform::GpuWinding::Clockwise);
  EXPECT_EQ(s.viewport, (platform::GpuRect{0, 0, 1024, 768}));
  const platform::GpuSamplerState& smp = gpu.Sampler(0);
  EXPECT_EQ(smp.minFilter, platform::GpuFilter::Point);
  EXPECT_EQ(smp.mipFilter, platform::GpuMipFilter::None);
  EXPECT_EQ(smp.addressU, platform::GpuAddress::Wrap);
  EXPECT_EQ(Gfx().RenderStates.AlphaRef(), 16u);
  // The default texture format is one this device does not take, so the actual parameters show the
  // replacement made at start-up.
  EXPECT_EQ(Gfx().InitParamsActual().m_FormatTexture2D, fmtA8R8G8B8);
  EXPECT_TRUE(LogHas("  Texture2D Format: A8R8G8B8"));
  EXPECT_TRUE(LogHasPrefix("Adapter: Null device"));
}

TEST_F(GraphicsTest, AlphaTestAndMaterialReachShadersAsUniforms) {
  ASSERT_EQ(core->Initialize(), grOk);
  TG2Effect fx;
  ASSERT_EQ(fx.Create(core.get(), "Probe", {"void main() {}", "void main() {}", {}}), grOk);
  Gfx().SetMaterial(TG2Color(255, 0, 0, 255), TG2Color(0, 0, 0, 0), TG2Color(0, 0, 0, 0), TG2Color(0, 0, 0, 0), 8);
  // Locations exist only for what the program asks, so ask first.
  for (const char* n : {"g2_AlphaRef", "g2_AlphaFunc", "g2_MatDiffuse", "g2_MatPower"}) fx.Uniform(n);
  fx.Use();
  // The reference of 16 is a byte value and reaches the shader scaled to 0..1, as the material's
  // 255 does below.
  EXPECT_EQ(*gpu.UniformValue(fx.Program(), "g2_AlphaRef"), std::vector<float>{16.0f / 255.0f});
  EXPECT_EQ(*gpu.UniformValue(fx.Program(), "g2_AlphaFunc"), std::vector<float>{7});
  EXPECT_EQ(*gpu.UniformValue(fx.Program(), "g2_MatDiffuse"), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(*gpu.UniformValue(fx.Program(), "g2_MatPower"), std::vector<float>{8});
  Gfx().RenderStates.SetAlphaTestEnable(false);
  fx.Use();
  // With the alpha test off, the reference is sent as -1, which lies below every alpha in 0..1.
  // The second Use is what carries the change to the program.
  EXPECT_EQ(*gpu.UniformValue(fx.Program(), "g2_AlphaRef"), std::vector<float>{-1.0f});
}

TEST_F(GraphicsTest, ShaderFailuresAreLoggedUnderShaders) {
  ASSERT_EQ(core->Initialize(), grOk);
  // Replaces the device's compiler with one that fails every program and hands back a two-line
  // log.
  gpu.compiler = [](const platform::GpuProgramSource&, std::string* log) {
    *log = "0:3(7): error: `nope' undeclared\n0:4(1): error: syntax error\n";
    return false;
  };
  TG2Effect fx;
  EXPECT_EQ(fx.Create(core.get(), "Broken", {"x", "y", {}}), grFail);
  EXPECT_FALSE(fx.Valid());
  // Reads the raw file because LogMessages cuts off the "[==Shaders===]" part that this test is
  // about.
  std::ifstream f(logPath);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[==Shaders===] - (E) Effect compilation failed (Broken):"), std::string::npos);
  // The second line of the compiler's log must carry the section and severity itself, so a
  // multi-line log is not written as one block.
  EXPECT_NE(text.find("[==Shaders===] - (E) 0:4(1): error: syntax error"), std::string::npos);
}

TEST_F(GraphicsTest, RenderModesAndFrameBrackets) {
  ASSERT_EQ(core->Initialize(), grOk);
  TG2RenderModes* modes = nullptr;
  TG2Render* render = nullptr;
  ASSERT_EQ(core->RequestMod(modes), grOk);
  ASSERT_EQ(core->RequestMod(render), grOk);
  struct Case {
    // A member pointer per row lets the loop switch modes on one engine, so each mode must
    // overwrite the factors left by the row before.
    void (TG2RenderModes::*mode)();
    GpuBlendFactor src, dst;
  };
  for (const Case& c : {Case{&TG2RenderModes::BlendModeAdd, GpuBlendFactor::SrcAlpha, GpuBlendFactor::DestAlpha},
                        Case{&TG2RenderModes::BlendModeAddColor, GpuBlendFactor::One, GpuBlendFactor::One},
                        Case{&TG2RenderModes::BlendModeSubColor, GpuBlendFactor::Zero, GpuBlendFactor::InvSrcColor},
                        Case{&TG2RenderModes::BlendModeMultiply, GpuBlendFactor::Zero, GpuBlendFactor::SrcColor},
                        Case{&TG2RenderModes::BlendModeNormal, GpuBlendFactor::SrcAlpha, GpuBlendFactor::InvSrcAlpha}}) {
    (modes->*c.mode)();
    EXPECT_EQ(gpu.State().srcColor, c.src);
    EXPECT_EQ(gpu.State().dstColor, c.dst);
    EXPECT_EQ(gpu.State().dstAlpha, GpuBlendFactor::One);  // separate alpha blending stays one/one
  }
  modes->FilteringLinear(1);
  modes->TexAddressClamp(1);
  EXPECT_EQ(gpu.Sampler(1).magFilter, platform::GpuFilter::Linear);
  EXPECT_EQ(gpu.Sampler(1).addressV, platform::GpuAddress::Clamp);
  // Stage 0 keeps its start-up filter, which shows that the calls above touched stage 1 alone.
  EXPECT_EQ(gpu.Sampler(0).magFilter, platform::GpuFilter::Point);
  modes->ScissorSet(10, 20, 110, 70);
  EXPECT_TRUE(gpu.State().scissorTest);
  // ScissorSet takes edges while the device takes a size: 110 - 10 = 100 wide and 70 - 20 = 50
  // high.
  EXPECT_EQ(gpu.State().scissor, (platform::GpuRect{10, 20, 100, 50}));
  modes->ScissorDisable();
  EXPECT_FALSE(gpu.State().scissorTest);

  // The brackets answer true on failure.
  EXPECT_FALSE(render->RenderStart());
  // A second start fails while the first frame is still open; that first frame is what RenderStop
  // then closes.
  EXPECT_TRUE(render->RenderStart());
  EXPECT_FALSE(render->RenderStop());
  EXPECT_FALSE(render->Present());
  EXPECT_EQ(window.swaps, 1);
  // A minimised window makes CanRender false, and both starting a frame and presenting are then
  // refused.
  window.minimized = true;
  EXPECT_FALSE(Gfx().CanRender());
  EXPECT_TRUE(render->RenderStart());
  EXPECT_TRUE(render->Present());
  // Requested modules are given back here, while the core is still alive; TearDown destroys it
  // afterwards.
  core->ReleaseMod(render);
  core->ReleaseMod(modes);
}

TEST_F(GraphicsTest, UnacceptableParamsStopInitialisation) {
  // Caps and InitParams have to be changed before Initialize, which checks one against the other.
  // Missing sample counts only switch antialiasing off; the full-screen request without display
  // modes is what cannot be met.
  gpu.MutableCaps().sampleCounts.clear();
  Gfx().InitParams.m_FullScreen = true;  // the null device's display has no modes
  core->Initialize();
  EXPECT_FALSE(Gfx().CanRender());
  // After refused parameters the engine is left without a device, which is why rendering is
  // refused too.
  EXPECT_EQ(Gfx().Device(), nullptr);
  EXPECT_TRUE(LogHas("(E) Initialization Failed: Unacceptable InitParams."));
}
