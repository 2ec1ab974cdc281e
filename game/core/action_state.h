#pragma once
#include <cstdint>
#include <string>

// The values of one tomb round that construction resets and the round, the player, the
// camera and the creatures read: the view, the camera, the round's one-time flags.
// The round's freeze is the flow's `bolleaving` with `nleavetime` as its clock.
struct ActionState {
  float nviewx = 0, nviewy = 0;   // view centre: the camera and distant-entity checks
  bool bolfirstframe = false;     // the round's first frame has done its one-time work
  bool bollevelstart = true;      // the level-start texts may still show
  float nshaketime = 0;           // seconds of camera shake left
  float ncamdist = 6.0f;          // camera distance in front of the play layer, 4..10
  float ncamx = 1, ncamy = 1;     // camera position on the play layer
  float ndrawnx = 0, ndrawny = 0; // where the last frame drew the hero (between two steps)
  int32_t nmonstertimer = 0;      // shared counters of the monsters and the traps
  int32_t ntraptimer = 0;
  float nbonusdoor1 = 0, nbonusdoor2 = 0;  // the crematory door's animation
  bool boltransport = false;      // the player is passing a transport door
  int32_t ntransportx = 0, ntransporty = 0;
  bool bolnewgame = false;        // set by a new game, read by the challenge level
  bool bolwelcomeplayed = false;  // the first level's greeting sounds once per game
  std::string sworldname;         // texts the round shows, in the player's language
  std::string slevelword;
};
