#pragma once

struct Game;

// The main window is closing: timer off, statistics saved, music stopped, the entities
// freed and the last scene ended, before the application object goes.
void form_close(Game& game);
