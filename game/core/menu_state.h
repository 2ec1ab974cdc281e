#pragma once
#include <cstdint>
#include <string>

// What the menu screens keep between frames: the demo level's wandering camera and its
// box, the mouse as the window last reported it, the loading screen's tips and the
// options screen's notice.
struct MenuState {
  // The camera wanders over the demo level inside this box (cells).
  float nmenux = 10.0f, nmenuy = 10.0f;
  int32_t nmenudir = 4;  // 0 down, 1 up, 2 left, 3 right, 4 still
  float nlevelminx = 100.0f, nlevelminy = 100.0f;
  float nlevelmaxx = 1.0f, nlevelmaxy = 1.0f;
  bool bolmenulevel = false;   // a demo level is built
  bool bolmenudata = false;    // the menu pictures have been asked for

  // The mouse in client pixels, from the last move.
  float nmousex = 0.0f, nmousey = 0.0f;

  // The loading screen's two tip lines and, for a new game, its six fixed lines.
  std::string sloadtip1, sloadtip2;
  std::string snewgame[6];

  // The options screen: a failed save is shown until the next click.
  bool bolsavefailed = false;
  // Its key page instead of the sliders, and the binding waiting for a key (-1: none).
  bool bolkeyspage = false;
  int32_t nbindslot = -1;
  // Its graphics page, and what that page holds for the next start: the window and the
  // shaders are made once, at start-up.
  bool bolgfxpage = false;
  std::string sgfxresolution;
  bool bolgfxfullscreen = false, bolgfxshader = true;
  // The results screen's places in the local and the online table (0: none).
  int32_t nlocalplace = 0, nonlineplace = 0;
};
