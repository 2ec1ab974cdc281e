#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "platform/file_system.h"

// A fresh game folder per test under test-output/<area>/<suite>_<test>, with the game's
// file system over it, so tests never see each other's files and a failing one leaves
// its files behind to look at.
class ScratchFolderTest : public ::testing::Test {
protected:
  void MakeFolder(const std::string& area, std::initializer_list<const char*> subdirs = {}) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(PELMORA_TEST_OUTPUT) / area /
          (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* sub : subdirs) std::filesystem::create_directories(dir / sub);
    files = std::make_unique<platform::FileSystem>(dir.string());
  }
  void Put(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel, std::ios::binary) << text;
    files->InvalidateCache();
  }
  std::string Get(const std::string& rel) {
    std::ifstream in(dir / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::filesystem::path dir;
  std::unique_ptr<platform::FileSystem> files;
};
