#include "game/flow/sound_setup.h"

#include <typeinfo>

#include "engine/g2_app.h"
#include "engine/g2_camera.h"
#include "engine/g2_core.h"
#include "game/core/game.h"
#include "game/core/game_effects.h"
#include "platform/audio_device.h"

namespace {

// The sound half of the game's effects, forwarded to the game's sound routines. Everything
// else (particles, camera, lights) keeps the silent base until its part installs its own.
class SoundGameEffects final : public GameEffects {
public:
  explicit SoundGameEffects(Game& game) : m_Game(game) {}

  void play_sfx(Sfx id, float x, float y, float z) override { m_Game.sound.play_sfx(id, x, y, z); }
  void stop_sfx(Sfx id) override { m_Game.sound.stop_sfx(id); }
  bool sfx_playing(Sfx id) const override { return m_Game.sound.sfx_playing(id); }
  void play_music(std::string_view track) override {
    m_Game.sound.stop_music();
    if (m_Game.sound.load_music(track, 0)) m_Game.sound.play_music(0);
  }
  void play_levelmusic() override { m_Game.sound.play_levelmusic(m_Game.progress.nlevel); }
  void stop_music() override { m_Game.sound.stop_music(); }
  void update_sound() override {
    if (!m_Game.sound.system()) return;
    TG2Vec3 cam{};
    if (m_Game.app && m_Game.app->Cam()) cam = m_Game.app->Cam()->Pos();
    m_Game.sound.update_listener(cam.x, cam.y, cam.z);
  }
  void log(std::string_view source, std::string_view line) override {
    if (m_Game.app && m_Game.app->g2()) m_Game.app->g2()->Log().Write(std::string(line), std::string(source));
  }

private:
  Game& m_Game;
};

}  // namespace

bool start_sound(Game& game, std::unique_ptr<platform::AudioDevice> device) {
  // Looked up at every line: the core may be gone before the last sound is unloaded.
  auto engineLog = [&game](const std::string& msg) {
    if (game.app && game.app->g2()) game.app->g2()->Log().Write(msg, "Sound");
  };
  const bool up = game.sound.init_sound(engineLog, std::move(device));
  // Over the silent base only: effects a test or another part installed stay in place.
  if (typeid(game.fx()) == typeid(GameEffects)) game.set_effects(std::make_unique<SoundGameEffects>(game));
  return up;
}

bool start_sound(Game& game) { return start_sound(game, nullptr); }
