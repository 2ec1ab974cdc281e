#pragma once
#include <memory>

struct Game;
namespace platform {
class AudioDevice;
}

// The start-up's sound block: the game's sound system on `device` (the default output when
// none), its lines in the engine log under "Sound", and the frame loop's hooks (listener at
// the camera every update step, music stopped on the way out). No device: a silent game.
bool start_sound(Game& game, std::unique_ptr<platform::AudioDevice> device);
bool start_sound(Game& game);
