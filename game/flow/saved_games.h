#pragma once

struct Game;

// Saved games and user levels reached from the game menu.

// Loads the saved game named by `nlevelfile` (with or without ".sav") and starts its
// level: the world follows from the level, and a world's first level starts with its
// challenge. A name that is refused, or a file missing or shorter than its record, writes
// "Error loading saved game" and goes back to the main menu.
void load_Game(Game& game);
// "Continue": the last game ("Lastgame", already in `nlevelfile`) behind a loading frame.
void continue_game(Game& game);
// "LoadGame" (true): the chooser over the saved games; confirmed, the pick is loaded.
// "OwnLevel" (false): over the user levels; confirmed, the pick is played.
void open_chooser(Game& game, bool savegames);
