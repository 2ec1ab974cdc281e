#pragma once

struct Game;

// The object settings of the current world ("Ini\Obj" + world folder + ".ini") into
// settings.nobjflags, missing keys written back with their defaults. False when a "Scale"
// is not a number; the caller logs its own failure and nobjflags stays as it was.
bool load_objsettings(Game& game);
