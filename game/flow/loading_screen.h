#pragma once

struct Game;

// Enters StateLoading and shows the loading screen at once: black, the headline
// (`sloadheadline`) in the middle. Whoever entered it sets the next state when done.
void start_loading(Game& game);
// Draws the loading screen once (used again between long loading steps).
void draw_loading(Game& game);
// The loading screen's routine while StateLoading lasts.
void do_loading(Game& game);
