#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "game/core/game.h"

// A fresh game in its own folder, test-output/<area>/<suite>_<test>/, so tests never see
// each other's files and a failing one leaves them behind to look at. Reads back the
// error log the game wrote.
class GameFixture : public ::testing::Test {
protected:
  // `area` names the folder under test-output; `subdirs` are made inside the game folder.
  void MakeGame(const std::string& area, std::initializer_list<const char*> subdirs = {},
                platform::IClock* clock = nullptr) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised names
    dir = std::filesystem::path(PELMORA_TEST_OUTPUT) / area / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* sub : subdirs) std::filesystem::create_directories(dir / sub);
    game = std::make_unique<Game>(dir.string() + "/", clock);
  }
  void TearDown() override { game.reset(); }

  std::string ErrorLogText() const {
    std::ifstream f(dir / "Errorlog.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // The message was written (each distinct message is one "<message>=..." line).
  bool ErrorLogged(const std::string& msg) const {
    return ErrorLogText().find("\n" + msg + "=") != std::string::npos;
  }

  std::filesystem::path dir;
  std::unique_ptr<Game> game;
};
