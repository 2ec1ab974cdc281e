/*
 * Gives a test a hand-moved clock, a fake window and an in-memory GPU device, and reads back what
 * a core logged. CoreSetup has to run before LogLines or LogHas, because it chooses the path they
 * read. The setup and the graphics engine hold pointers to fixture members, so a core must not
 * outlive its fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "platform/clock.h"
#include "platform/null_gpu_device.h"
#include "support/fake_window.h"

// A core on a hand-driven microsecond clock with its log in the test output folder.
class CoreTest : public ::testing::Test {
protected:
  // One million units count as a second: after Set(5000000) entries read 00:00:05.
  platform::ManualClock clock{1000000};
  FakeWindow window;
  platform::NullGpuDevice gpu;

  // Gives the graphics engine the in-memory device and the window's size as its start size.
  void AttachGpu(TG2Graphics* g) {
    g->SetDevice(&gpu);
    g->InitParams.m_Width = uint16_t(window.width);
    g->InitParams.m_Height = uint16_t(window.height);
  }

  // Call this only while a test runs, since the path uses the current test's names.
  TG2CoreSetup CoreSetup() {
    TG2CoreSetup s;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    logPath = std::string(PELMORA_TEST_OUTPUT) + "/core_" + info->test_suite_name() + "_" + info->name() + ".log";
    s.logPath = logPath;
    s.clock = &clock;
    return s;
  }

  std::vector<std::string> LogLines() const {
    std::ifstream f(logPath, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::vector<std::string> lines;
    std::string text = ss.str(), line;
    for (size_t i = 0; i < text.size(); ++i) {
      // Only CR LF ends a line; a lone CR or LF stays in the text.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        lines.push_back(line);
        line.clear();
        ++i;
      } else {
        line += text[i];
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

  bool LogHas(const std::string& line) const {
    for (const auto& l : LogLines())
      if (l == line) return true;
    return false;
  }

  void AdvanceMs(double ms) { clock.AdvanceMs(ms); }

  std::string logPath;
};
