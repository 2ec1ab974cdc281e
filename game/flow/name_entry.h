#pragma once
#include <cstdint>
#include <string>

struct Game;

// The name prompt over the challenge track (StateNameEntry): the keys typed into the
// player's name, which becomes the saved game's name.

// What one key (a virtual-key code) does to a name: digits, letters (always upper case)
// and "-" are appended while the name is shorter than 16; Backspace (8, and 14) takes the
// last character off. Any other key leaves it as it is.
void nameentry_edit(std::string& name, uint8_t vk);
// The key at the prompt: the edit, the warning while "<name>.sav" exists in the game
// folder, and Return (13) to confirm: an empty name becomes "Player 1" and the run goes on.
void nameentry_key(Game& game, uint8_t vk);
// The name prompt ends: an empty (blank) name becomes "Player 1", the prompt's button is
// hidden, and the run comes back (StateChallenge) with its clock restarted.
void nameentry_confirm(Game& game);
