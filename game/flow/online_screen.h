#pragma once
#include <cstdint>

struct Game;

// The online high-score screen: ten entries of the downloaded list a page, "Prev" and
// "Next" turning through pages 0..9 (round from either end), "MainMenu" back.
void start_onlinehigh(Game& game);
void do_highonline(Game& game);
void onlinehigh_click(Game& game, int32_t button);
// "ONLINE HIGH" on the local screen: a fresh download, then this screen from page 0.
void open_onlinehigh(Game& game);
