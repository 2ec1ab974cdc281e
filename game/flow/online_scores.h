#pragma once
#include <cstdint>
#include <string>

struct Game;

// The shared online list over the score server named by the "ScoreServer" setting. Every
// request runs in the background; `poll_online`, called each update step, applies what
// came back. With "IgnoreOnline" on, or no http(s) base address, nothing is ever sent.
bool online_on(const Game& game);
// Downloads the list into "Highscoreliste.html" and reads it. `fresh`: the player's place
// is looked up again in it (none until the list arrives).
void read_onlinescores(Game& game, bool fresh);
// Sends one finished game; the reply's place becomes `nonlineplace`, and a score above 0
// fetches the list again.
void submit_score(Game& game, const std::string& name, const std::string& statement, const std::string& rank,
                  int32_t quest, int32_t level, int32_t skill, int32_t shownScore, bool startup = false);
// Start-up: the list already on disk feeds the tips at once; then a download and the
// test entry, neither waited for.
void online_startup(Game& game);
// Applies finished replies on the game's thread.
void poll_online(Game& game);
// Reads a list text into the game's online state (the table, its count, the tips).
void apply_onlinelist(Game& game, const std::string& text, bool fresh);
