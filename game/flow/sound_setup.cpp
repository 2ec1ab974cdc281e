#include "game/flow/sound_setup.h"

#include "engine/g2_camera.h"
#include "engine/g2_core.h"
#include "game/core/game.h"
#include "game/flow/my_app.h"
#include "platform/audio_device.h"

void start_sound(Game& game, std::unique_ptr<platform::AudioDevice> device) {
  // Looked up at every line: the core may be gone before the last sound is unloaded.
  auto engineLog = [&game](const std::string& msg) {
    if (game.app && game.app->g2()) game.app->g2()->Log().Write(msg, "Sound");
  };
  game.sound.init_sound(engineLog, std::move(device));
  game.hooks.update_sound = [&game] {
    if (!game.sound.system()) return;
    TG2Vec3 cam{};
    if (game.app && game.app->Cam()) cam = game.app->Cam()->Pos();
    game.sound.update_listener(cam.x, cam.y, cam.z);
  };
  game.hooks.stop_music = [&game] { game.sound.stop_music(); };
}

void start_sound(Game& game) { start_sound(game, nullptr); }
