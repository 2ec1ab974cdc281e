/*
 * Gives each graphics test its own core on an in-memory device, a hand-driven clock and a fake
 * window, then lets the test check results through the device state and the log. SetUp builds the
 * core but leaves Initialize to the test, so device caps and InitParams can still be changed
 * first. The log helpers reread the file at each call, so they see whatever has reached it by
 * then.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_texture_mgr.h"
#include "platform/clock.h"
#include "platform/image_io.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"
#include "support/null_core.h"

// A core whose graphics engine draws on the in-memory device, with its log in the test
// output folder.
class GraphicsTest : public ::testing::Test {
protected:
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;
  std::string logPath;
  // Declared after the clock, window and device it is built on, so member destruction would also
  // end it before them.
  std::unique_ptr<TG2Core> core;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    logPath = std::string(PELMORA_TEST_OUTPUT) + "/graphics_" + info->test_suite_name() + "_" + info->name() + ".log";
    core = MakeNullDeviceCore(logPath, clock, window, gpu);
  }

  void TearDown() override { core.reset(); }

  TG2Graphics& Gfx() { return *core->Graphics(); }

  std::vector<std::string> LogMessages() const {
    std::ifstream f(logPath, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::vector<std::string> out;
    std::string line;
    while (std::getline(ss, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Keeps only what follows the mark: "[==Shaders===] - (E) x" comes back as "(E) x", and
      // lines without the mark are dropped.
      size_t dash = line.find("] - ");
      if (dash != std::string::npos) out.push_back(line.substr(dash + 4));
    }
    return out;
  }
  bool LogHas(const std::string& message) const {
    for (const auto& m : LogMessages())
      if (m == message) return true;
    return false;
  }
  bool LogHasPrefix(const std::string& prefix) const {
    for (const auto& m : LogMessages())
      if (m.rfind(prefix, 0) == 0) return true;
    return false;
  }

  // A w x h PNG whose pixel (x, y) is (x, y, 200, 255), so positions can be read back.
  static std::vector<uint8_t> GradientPng(int w, int h) {
    platform::ImageRGBA img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = img.at(x, y);
        // Coordinates wrap at 256, so in a wider image column 300 reads the same as column 44.
        p[0] = uint8_t(x);
        p[1] = uint8_t(y);
        p[2] = 200;
        p[3] = 255;
      }
    std::vector<uint8_t> png;
    platform::EncodePNG(img, png);
    return png;
  }
};
