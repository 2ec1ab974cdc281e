#pragma once

struct Game;
class TG2Input;

// The key queries on the running game: its bindings and the input engine's last poll.
// Without an application (or its input engine) nothing is held.
const TG2Input* engine_input(const Game& game);

bool key_left(const Game& game);
bool key_right(const Game& game);
bool key_up(const Game& game);
bool key_down(const Game& game);
bool key_fire(const Game& game);
bool key_fire2(const Game& game);
