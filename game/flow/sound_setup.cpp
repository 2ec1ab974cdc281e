#include "game/flow/sound_setup.h"

#include <typeinfo>

#include "engine/g2_app.h"
#include "engine/g2_camera.h"
#include "engine/g2_core.h"
#include "game/core/game.h"
#include "game/core/game_effects.h"
#include "game/flow/live_effects.h"
#include "platform/audio_device.h"


bool start_sound(Game& game, std::unique_ptr<platform::AudioDevice> device) {
  // Looked up at every line: the core may be gone before the last sound is unloaded.
  auto engineLog = [&game](const std::string& msg) {
    if (game.app && game.app->g2()) game.app->g2()->Log().Write(msg, "Sound");
  };
  const bool up = game.sound.init_sound(engineLog, std::move(device));
  // Over the silent base only: effects a test or another part installed stay in place.
  if (typeid(game.fx()) == typeid(GameEffects)) game.set_effects(make_live_effects(game));
  return up;
}

bool start_sound(Game& game) { return start_sound(game, nullptr); }
