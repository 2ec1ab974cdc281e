/*
 * Forwards each effect request to the sound, particle, light, camera or log code of one Game. The
 * object keeps only a reference and no state of its own, so the Game must outlive it; the caller
 * owns the object itself.
 */
#include "game/flow/live_effects.h"

#include <algorithm>
#include <string>

#include "engine/g2_camera.h"
#include "engine/g2_core.h"
#include "engine/g2_log.h"
#include "game/core/game.h"
#include "game/flow/my_app.h"
#include "game/render/particle_effects.h"
#include "game/render/scene_lights.h"

namespace {

// The running game's effects: sounds and music to the game's sound routines, the shake
// to the round's camera, the flicker to the scene lights, particles to the particle
// effects (silent while the module does not exist), lines to the engine log.
class LiveEffects final : public GameEffects {
public:
  explicit LiveEffects(Game& game) : m_Game(game) {}

  void play_sfx(Sfx id, float x, float y, float z) override { m_Game.sound.play_sfx(id, x, y, z); }
  void stop_sfx(Sfx id) override { m_Game.sound.stop_sfx(id); }
  bool sfx_playing(Sfx id) const override { return m_Game.sound.sfx_playing(id); }
  void play_music(std::string_view track) override {
    // The old track stops before the new one loads, so a track that fails to load leaves silence
    // instead of the previous music.
    m_Game.sound.stop_music();
    if (m_Game.sound.load_music(track, 0)) m_Game.sound.play_music(0);
  }
  void play_levelmusic() override { m_Game.sound.play_levelmusic(m_Game.progress.nlevel); }
  void stop_music() override { m_Game.sound.stop_music(); }
  void update_sound() override {
    if (!m_Game.sound.system()) return;
    TG2Vec3 cam{};
    // Without an app or camera the listener is put at the vector's default position.
    if (m_Game.app && m_Game.app->Cam()) cam = m_Game.app->Cam()->Pos();
    m_Game.sound.update_listener(cam.x, cam.y, cam.z);
  }
  // The leading :: reaches the free function; without it the name would find this member first.
  // The particle calls below need it for the same reason.
  void jitter_lights() override { ::jitter_lights(m_Game); }

  void spawn_particle(const ParticleSpawn& p) override { ::spawn_particle(m_Game, p, engine_fps(m_Game)); }
  void emit_dust(int x, int y, int count) override { ::emit_dust(m_Game, x, y, count, engine_fps(m_Game)); }
  void emit_debris(int x, int y, int count) override { ::emit_debris(m_Game, x, y, count, engine_fps(m_Game)); }
  void update_particles() override { ::update_particles(m_Game); }
  void clear_particles() override { ::clear_particles(m_Game); }

  void shake_camera(float seconds) override {
    // Shakes do not add up; the longer one wins. With 0.5 s left, a request for 0.2 s changes
    // nothing and one for 1 s raises it to 1 s.
    m_Game.action.nshaketime = std::max(m_Game.action.nshaketime, seconds);
  }
  void log(std::string_view source, std::string_view line) override {
    // Write takes the line first and the source second, the reverse of this method's order.
    // Without an app or engine core the line is dropped.
    if (m_Game.app && m_Game.app->g2()) m_Game.app->g2()->Log().Write(std::string(line), std::string(source));
  }

private:
  Game& m_Game;
};

}  // namespace

std::unique_ptr<GameEffects> make_live_effects(Game& game) { return std::make_unique<LiveEffects>(game); }
