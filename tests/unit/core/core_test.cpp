/*
 * Tests the core's life cycle, the modules and plugs requested from it, the graphics engine's
 * reaction to size changes, and the log text and containers underneath. Most core tests follow one
 * path: build a core from the fixture's setup, initialise it, request objects through typed
 * pointers, then check result codes, counts or log lines. Modules and plugs can be requested only
 * between Initialize and Finalize. The log format, header and container tests need no core and
 * call the code directly with fixed input.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/g2_graphics.h"
#include "engine/g2_input.h"
#include "engine/g2_list.h"
#include "engine/g2_log_header.h"
#include "engine/g2_timer.h"
#include "platform/system_info.h"

namespace {

struct GoodMod : TG2Module {
  const char* ClassName() const override { return "GoodMod"; }
};
// The base class is initialised first, so the failure comes after the module has been tied to its
// core. This is the case where a request fails but an object exists.
struct FailingMod : TG2Module {
  TG2Result Initialize(TG2Core* core) override {
    TG2Result r = TG2Module::Initialize(core);
    if (G2ResFail(r)) return r;
    return grFail;
  }
};
// A module whose Finalize fails, to see the cleanup go on past it.
struct StubbornMod : TG2Module {
  const char* ClassName() const override { return "StubbornMod"; }
  TG2Result Finalize() override {
    // The base class still does its real cleanup; only the reported result is a failure.
    TG2Module::Finalize();
    return grFail;
  }
};

TEST_F(CoreTest, LifecycleResultsAndLogOrder) {
  TG2Core core(CoreSetup());
  EXPECT_EQ(core.Finalize(), grRedundantCall);
  GoodMod* mod = nullptr;
  // A request before Initialize leaves the pointer null and the count at zero, so there is nothing
  // to release afterwards.
  EXPECT_EQ(core.RequestMod(mod), grNotInitialized);
  EXPECT_EQ(mod, nullptr);
  EXPECT_EQ(core.ModCount(), 0u);
  TG2PlugTimer* plug = nullptr;
  EXPECT_EQ(core.RequestPlug(plug), grNotInitialized);

  // Moving the clock to five seconds marks the entries of this run. Whatever was logged during
  // construction carries 00:00:00 and is filtered out below.
  clock.Set(5000000);
  EXPECT_EQ(core.Initialize(), grOk);
  EXPECT_EQ(core.Initialize(), grRedundantCall);
  EXPECT_EQ(core.Finalize(), grOk);

  std::vector<std::string> entries;
  for (const auto& l : LogLines())
    if (l.rfind("[00:00:05]", 0) == 0) entries.push_back(l.substr(11));
  // Engines start as timer, graphics, audio, input, network and stop in the reverse order, all
  // between the core's own start and finish lines. The prefix cut off above is 11 characters: ten
  // for the bracketed time and one space.
  const std::vector<std::string> expected = {
      "[====Core====] - Initialization Started.",  "[===Timer====] - Initialization Started.",
      "[===Timer====] - Initialization Finished.", "[==Graphics==] - Initialization Started.",
      "[==Graphics==] - Initialization Finished.", "[===Audio====] - Initialization Started.",
      "[===Audio====] - Initialization Finished.", "[===Input====] - Initialization Started.",
      "[===Input====] - Initialization Finished.", "[==Network===] - Initialization Started.",
      "[==Network===] - Initialization Finished.", "[====Core====] - Initialization Finished.",
      "[====Core====] - Finalization Started.",    "[==Network===] - Finalization Started.",
      "[==Network===] - Finalization Finished.",   "[===Input====] - Finalization Started.",
      "[===Input====] - Finalization Finished.",   "[===Audio====] - Finalization Started.",
      "[===Audio====] - Finalization Finished.",   "[==Graphics==] - Finalization Started.",
      "[==Graphics==] - Finalization Finished.",   "[===Timer====] - Finalization Started.",
      "[===Timer====] - Finalization Finished.",   "[====Core====] - Finalization Finished.",
  };
  EXPECT_EQ(entries, expected);
}

TEST_F(CoreTest, ModulesAreListedOnlyWhenTheyInitialise) {
  TG2Core core(CoreSetup());
  ASSERT_EQ(core.Initialize(), grOk);
  GoodMod* good = nullptr;
  FailingMod* bad = nullptr;
  EXPECT_EQ(core.RequestMod(good), grOk);
  // A failed request hands back the object without counting it, so the caller still has to release
  // it. ReleaseMod accepts such an unlisted module and clears the pointer.
  EXPECT_EQ(core.RequestMod(bad), grFail);
  ASSERT_NE(bad, nullptr) << "the caller still gets the object";
  EXPECT_EQ(core.ModCount(), 1u);
  EXPECT_EQ(core.ReleaseMod(bad), grOk);
  EXPECT_EQ(bad, nullptr);
  EXPECT_EQ(core.ReleaseMod(good), grOk);
  EXPECT_EQ(good, nullptr);
  EXPECT_EQ(core.ModCount(), 0u);
}

TEST_F(CoreTest, UnreleasedModulesAreCleanedUpWithWarnings) {
  TG2Core core(CoreSetup());
  ASSERT_EQ(core.Initialize(), grOk);
  GoodMod* a = nullptr;
  StubbornMod* b = nullptr;
  core.RequestMod(a);
  core.RequestMod(b);
  core.Finalize();
  // Both modules were left for the core to destroy. The failure is logged under the name from
  // ClassName, and the finish line shows that the cleanup went on to its end.
  EXPECT_TRUE(LogHas("[00:00:00] [====Core====] - (W) 2 Modules are unreleased"));
  EXPECT_TRUE(LogHas("[00:00:00] [====Core====] - Module Cleanup Started."));
  EXPECT_TRUE(LogHas("[00:00:00] [====Core====] - (E) Module destruction failed: StubbornMod"));
  EXPECT_TRUE(LogHas("[00:00:00] [====Core====] - Module Cleanup Finished."));
}

TEST_F(CoreTest, PlugsGoToTheEngineOfTheirExactClass) {
  TG2Core core(CoreSetup());
  ASSERT_EQ(core.Initialize(), grOk);
  TG2PlugTimer *t1 = nullptr, *t2 = nullptr;
  TG2PlugGraphics* g = nullptr;
  TG2PlugInput* in = nullptr;
  EXPECT_EQ(core.RequestPlug(t1), grOk);
  EXPECT_EQ(core.RequestPlug(t2), grOk);
  EXPECT_NE(t1, t2);
  EXPECT_EQ(core.RequestPlug(g), grOk);
  EXPECT_EQ(core.RequestPlug(in), grOk);
  EXPECT_EQ(in->Input(), core.Input());
  EXPECT_EQ(t1->Engine(), core.Timer());
  TG2Plug* base = nullptr;
  // The plain base type matches no engine, so the core has nowhere to send the request.
  EXPECT_EQ(core.RequestPlug(base), grInvalidCall);
  TG2PlugTimer* wrongEngine = nullptr;
  // Asking an engine directly does not get round the check: graphics refuses a timer plug.
  EXPECT_EQ(core.Graphics()->RequestPlug(wrongEngine), grInvalidCall);

  // The count is compared with an earlier reading, not a fixed number, because the graphics engine
  // keeps a plug of its own on the timer.
  const size_t before = core.Timer()->PlugCount();
  EXPECT_EQ(core.ReleasePlug(t1), grOk);
  EXPECT_EQ(t1, nullptr);
  EXPECT_EQ(core.Timer()->PlugCount(), before - 1);
  EXPECT_EQ(core.ReleasePlug(g), grOk);
}

TEST_F(CoreTest, UnpoweredEngineRefusesToStart) {
  TG2Core core(CoreSetup());
  core.Audio();
  core.EngineAt(2)->SetPowered(false);
  EXPECT_EQ(core.EngineAt(2)->Initialize(&core), grInvalidCall);
  // The core still starts and reports success; it passes over the unpowered engine and goes on to
  // the next one.
  EXPECT_EQ(core.Initialize(), grOk);
  EXPECT_FALSE(core.EngineAt(2)->Initialized());
  EXPECT_TRUE(core.EngineAt(3)->Initialized());
}

TEST_F(CoreTest, HandleIsFixedOnceInitialised) {
  TG2Core core(CoreSetup());
  core.SetHandle(&window);
  AttachGpu(core.Graphics());
  core.Initialize();
  FakeWindow other;
  // Setting a handle after Initialize has no effect, so the engine keeps the window it started
  // with.
  core.SetHandle(&other);
  EXPECT_EQ(core.Handle(), &window);
  EXPECT_TRUE(core.Graphics()->CanRender());
  // The width comes from the window by way of AttachGpu, which copies it into the start
  // parameters.
  EXPECT_EQ(core.Graphics()->Width(), 1024);
}

TEST_F(CoreTest, GraphicsFiresLostAndResetAroundSizeChanges) {
  TG2Core core(CoreSetup());
  core.SetHandle(&window);
  AttachGpu(core.Graphics());
  core.Initialize();
  TG2PlugGraphics* g = nullptr;
  core.RequestPlug(g);
  std::string seq;
  g->OnDeviceLost = [&] { seq += "L"; };
  g->OnDeviceReset = [&] { seq += "R"; };
  g->OnParamsChange = [&] { seq += "P"; };
  // SetSize resizes the window as well, and fires lost, reset and then params change, all before
  // it returns.
  EXPECT_EQ(core.Graphics()->SetSize(800, 600), grOk);
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(seq, "LRP");
  // Resized from outside: noticed by the device check at the next tick.
  window.width = 640;
  // The device check hangs on the timer, and a disabled timer calls nothing. The outside resize
  // adds only lost and reset, with no params change.
  core.Timer()->SetEnabled(true);
  clock.AdvanceMs(1);
  core.Timer()->OnTimer();
  EXPECT_EQ(seq, "LRPLR");
  EXPECT_EQ(core.Graphics()->Width(), 640);
}

TEST(LogFormat, EntryFields) {
  struct Row {
    uint64_t seconds;
    const char* source;
    const char* expected;
  };
  // Sources are centred in 12 characters with '=' and cut beyond that. An odd space puts the extra
  // '=' on the right: "Timer" leaves 7, so 3 go left and 4 right. An empty source drops the
  // brackets and the dash. 3725 seconds is 1 h 2 min 5 s, and 360000 gives 100 hours, so hours may
  // take three digits.
  const Row rows[] = {
      {5, "Core", "[00:00:05] [====Core====] - Initialization Started."},
      {3725, "Timer", "[01:02:05] [===Timer====] - Initialization Started."},
      {0, "", "[00:00:00] Initialization Started."},
      {360000, "Application", "[100:00:00] [Application=] - Initialization Started."},
      {59, "AVeryLongSourceName", "[00:00:59] [AVeryLongSou] - Initialization Started."},
      {1, "X", "[00:00:01] [=====X======] - Initialization Started."},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TG2Log::FormatEntry(r.seconds, r.source, "Initialization Started."), r.expected);
}

TEST(LogHeader, UnknownValuesKeepBareLabels) {
  // Default facts and a null GL pointer are the case where nothing about the machine could be
  // read. Labels stay without values, while the extensions entry is left out altogether.
  platform::SystemFacts none;
  std::string h = G2LogHeader(none, nullptr);
  EXPECT_EQ(h.substr(0, h.find('\n')), "Did2 v1.1 Log");
  for (const char* line : {"\n  OS: \n", "\n    Access Denied\n", "\n    Total: \n", "\n    % in use\n",
                           "\n  Display Device: \n", "\n  DirectX Installed Version: Unspecified\n"})
    EXPECT_NE(h.find(line), std::string::npos) << line;
  EXPECT_EQ(h.find("Extensions"), std::string::npos);
}

TEST(LogHeader, ProcTextsAreParsed) {
  platform::SystemFacts f;
  // Two processor blocks give two cores, but the name comes from the first block. The speed is
  // rounded, so 2999.6 becomes 3000.
  platform::ParseCpuInfo(
      "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 23\nmodel\t\t: 1\nmodel name\t: Test CPU\n"
      "stepping\t: 2\ncpu MHz\t\t: 2999.6\nflags\t\t: fpu mmx sse sse2 ssse3\n\n"
      "processor\t: 1\nmodel name\t: Other\n\n",
      f);
  // Kilobytes are divided by 1024: 4096000 gives 4000 MB and 1024000 gives 1000 MB. The load
  // follows from available memory, (4000 - 1000) / 4000 = 75%, not from MemFree.
  platform::ParseMemInfo("MemTotal:       4096000 kB\nMemFree:  1 kB\nMemAvailable:   1024000 kB\n", f);
  EXPECT_EQ(f.cpuName, "Test CPU");
  EXPECT_EQ(f.cpuCores, 2);
  EXPECT_EQ(f.cpuMhz, 3000);
  EXPECT_EQ(f.cpuIdentifier, "Family 23 Model 1 Stepping 2");
  // Flags are compared as whole words; a substring search would find sse3 inside ssse3.
  EXPECT_EQ(f.cpuExtensions, (std::vector<std::string>{"MMX", "SSE", "SSE2"})) << "ssse3 is not sse3 (pni)";
  EXPECT_EQ(f.memTotalMb, 4000);
  EXPECT_EQ(f.memAvailableMb, 1000);
  EXPECT_EQ(f.memLoadPercent, 75);
  EXPECT_EQ(platform::ParseOsRelease("NAME=x\nPRETTY_NAME=\"Debian 12\"\n"), "Debian 12");

  platform::GLInfo gl;
  gl.renderer = "llvmpipe";
  gl.version = "3.3";
  std::string h = G2LogHeader(f, &gl);
  EXPECT_NE(h.find("\n    Extensions: [MMX][SSE][SSE2]\n"), std::string::npos);
  EXPECT_NE(h.find("\n    Speed: 3000MHz\n"), std::string::npos);
  EXPECT_NE(h.find("\n    75% in use\n"), std::string::npos);
  EXPECT_NE(h.find("\n  Display Device: llvmpipe (OpenGL 3.3)\n"), std::string::npos);
}

TEST(Containers, QuickListGrowsBy32AndEmptiesByCount) {
  TG2QuickList<int> q;
  int v[40];
  // The list holds pointers to items it does not own, and only the addresses are compared here.
  for (int& x : v) q.Add(&x);
  EXPECT_EQ(q.Count(), 40u);
  // Forty items need a second block of 32, hence 64. Clear resets the count and keeps the storage,
  // so the next Add lands in slot 0 again.
  EXPECT_EQ(q.Capacity(), 64u);
  q.Clear();
  EXPECT_EQ(q.Count(), 0u);
  EXPECT_EQ(q.Capacity(), 64u);
  q.Add(&v[3]);
  EXPECT_EQ(q[0], &v[3]);
}

TEST(Containers, ListFreesItsItems) {
  // Counts living objects through a shared counter, so a leak or a missed destructor shows up as a
  // number.
  struct Tracked {
    explicit Tracked(int* c) : count(c) { ++*count; }
    ~Tracked() { --*count; }
    int* count;
  };
  int alive = 0;
  {
    TG2List<Tracked> list;
    list.Add(std::make_unique<Tracked>(&alive));
    list.Add(std::make_unique<Tracked>(&alive));
    EXPECT_EQ(alive, 2);
    list.FreeItems();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list.Count(), 0u);
    // This item is left in the list on purpose: the check after the block shows that the list's
    // destructor frees what remains.
    list.Add(std::make_unique<Tracked>(&alive));
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
