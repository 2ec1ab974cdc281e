#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Game;

namespace autoplay {

// What the driver reports of the game after a step.
struct Fields {
  int state = 0;
  int world = 0, level = 0;
  int cellx = 0, celly = 0;
  double x = 0, y = 0, z = 0;  // z: the player's depth (the challenge runner's distance)
  // Where the last frame of the round drew the hero: between his last two update steps
  // by the frame's share of the step (equal to x, y with smoothing off).
  double drawx = 0, drawy = 0;
  std::string anim;
  int hearts = 0, ammo = 0, rockets = 0, score = 0;
  bool key = false, rune = false;
  int monsters = 0, items = 0;
  int stones = 0;  // rolling stones on the challenge track
  // Where each live monster is, in list order: its type and position, so a run can
  // follow every kind from step to step.
  struct Monster {
    int typ = 0;
    double x = 0, y = 0, z = 0;
  };
  std::vector<Monster> mons;
  int64_t steps = 0;
  // The level editor: its cursor cell, the live checker's verdict (1 passes, 0 fails,
  // -1 none yet) and whether the choice screen offers an autosave back (1) or not (0).
  int editx = 0, edity = 0, editcheck = -1, editoffer = 0;
  // The online list: the place the server or the list gave (0 or below: none), the rows
  // read (0 without a list), the requests sent and still unanswered.
  int onlineplace = 0, onlinerows = 0, onlinerequests = 0, onlinepending = 0;
  // The longest tick so far, wall clock (the game never waits for the network). Only for
  // `expect`: the JSON line stays the same from run to run, so replays compare equal.
  double maxtickms = 0;
  // The 3D scene's size in percent of the window, as drawn now (for `expect`).
  double renderscale = 100;
};

Fields read_fields(Game& game, int64_t steps);
// The driver reports each tick's wall time here.
void note_tick_ms(double ms);
// One JSON object on one line, every field.
std::string fields_json(const Fields& f);
// The status name of the player's action state.
const char* status_name(int status);

// Compares a field with a script value: numbers numerically, `state` by name or number,
// `cell` as "X Y", `anim` by name, `key` and `rune` as true/false/1/0. False with `error`
// set for an unknown field or a value of the wrong kind.
bool field_holds(const Fields& f, const std::string& field, int op, const std::string& value, bool& holds,
                 std::string* error);

}  // namespace autoplay
