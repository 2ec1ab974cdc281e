#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "flow_fixture.h"
#include "game/flow/registration.h"

// The shipped registration fills every hook slot the game calls; an empty slot that is
// called anyway is named in the error log, once.
namespace {

// Filled at start-up outside the registration: by the session with its window, and by the
// application object with its 2D drawing.
const std::set<std::string> kFilledAtStartup = {"pump", "close_main_window", "quit_requested", "draw_fade_overlay"};

// Optional by design: only recordings and screenshots look at the finished frame, and the
// start-up opens the default sound device when nobody put another in.
const std::set<std::string> kOptional = {"before_present", "start_sound"};

// Parts of the game still being built, whose slots may stay empty until they land. None
// are left: every slot the game calls must be filled.
const std::set<std::string> kNotBuiltYet = {};

class Registration : public FlowTest {};

TEST_F(Registration, EveryHookTheGameCallsIsFilled) {
  register_local_scores(*game);
  register_game(*game);
  std::set<std::string> slots;
  for_each_hook(game->hooks, [&](const char* name, const void*, bool filled) {
    slots.insert(name);
    if (kFilledAtStartup.count(name) || kOptional.count(name)) return;
    if (kNotBuiltYet.count(name)) {
      EXPECT_FALSE(filled) << name << " is filled now: take it off the not-built list";
      return;
    }
    EXPECT_TRUE(filled) << name << " is called by the game and left empty by the registration";
  });
  EXPECT_GE(slots.size(), 30u);
  for (const auto* list : {&kFilledAtStartup, &kOptional, &kNotBuiltYet})
    for (const std::string& name : *list) EXPECT_TRUE(slots.count(name)) << name << " is no hook slot";
}

TEST_F(Registration, AnEmptySlotCalledIsLoggedOnce) {
  ASSERT_FALSE(game->hooks.start_levelup);
  call_hook(*game, game->hooks.start_levelup);
  call_hook(*game, game->hooks.start_levelup);
  call_hook(*game, game->hooks.render_levelup, 1.0f, 2.0f, 3.0f);
  std::ifstream f(dir + "Errorlog.txt", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string log = ss.str();
  EXPECT_NE(log.find("Empty hook called: start_levelup"), std::string::npos) << log;
  EXPECT_NE(log.find("Empty hook called: render_levelup"), std::string::npos) << log;
  EXPECT_EQ(game->errorlog.main_calls(), 2) << "one line per slot and run";
  // A filled slot is called and logs nothing.
  int called = 0;
  game->hooks.end_action = [&] { ++called; };
  call_hook(*game, game->hooks.end_action);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(game->errorlog.main_calls(), 2);
}

}  // namespace
