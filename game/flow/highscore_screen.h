#pragma once
#include <cstdint>

struct Game;

// The local high-score table (StateHighscores): place, name and statement, level, rank
// and score of the ten entries. Left by "MainMenu", Escape, or after 20 s in attract
// mode; "ONLINE HIGH" is there for the online list and enabled only with online scores.
void start_high(Game& game);
// "Do_high" / "Can not render in High".
void do_high(Game& game);
// A click on button `button` of the screen.
void high_click(Game& game, int32_t button);
