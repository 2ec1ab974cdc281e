#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/g2_core.h"
#include "engine/g2_font.h"
#include "engine/g2_graphics.h"
#include "engine/g2_shared_fonts.h"
#include "platform/clock.h"
#include "platform/font_rasterizer.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"

namespace {

// The core's own shared fonts across a restart of the core.
TEST(CoreSharedFonts, AreGivenBackWhenTheCoreStopsAndMadeAgainAfterARestart) {
  if (platform::FontRasterizer::FindFontFile("DejaVu Sans").empty()) GTEST_SKIP() << "DejaVu Sans not installed";
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  TG2CoreSetup s;
  s.logPath = std::string(PELMORA_TEST_OUTPUT) + "/fonts_core_shared_fonts.log";
  s.clock = &clock;
  {
    TG2Core core(s);
    core.SetHandle(&window);
    core.Graphics()->SetDevice(&gpu);
    ASSERT_EQ(core.Initialize(), grOk);
    const size_t mods = core.ModCount();
    TG2Font* font = core.SharedFonts().RequestFont("Latin", 20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(core.SharedFonts().RequestFont("Latin", 20), font);
    EXPECT_GT(core.ModCount(), mods);

    ASSERT_EQ(core.Finalize(), grOk);
    EXPECT_EQ(core.SharedFonts().Count(), 0);

    core.Graphics()->SetDevice(&gpu);  // a stopped engine forgets the device it was lent
    ASSERT_EQ(core.Initialize(), grOk);
    TG2Font* again = core.SharedFonts().RequestFont("Latin", 20);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(core.SharedFonts().Count(), 1);
  }
  // Given back by the core itself, not swept up as a forgotten module.
  std::ifstream f(s.logPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_EQ(ss.str().find("Modules are unreleased"), std::string::npos);
}

}  // namespace
