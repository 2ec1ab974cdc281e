#include "game/flow/live_effects.h"

#include <algorithm>
#include <string>

#include "engine/g2_core.h"
#include "engine/g2_log.h"
#include "game/core/game.h"
#include "game/flow/my_app.h"

namespace {

class LiveEffects final : public GameEffects {
public:
  explicit LiveEffects(Game& game) : m_Game(game) {}

  void shake_camera(float seconds) override {
    m_Game.action.nshaketime = std::max(m_Game.action.nshaketime, seconds);
  }
  void log(std::string_view source, std::string_view line) override {
    if (m_Game.app && m_Game.app->g2()) m_Game.app->g2()->Log().Write(std::string(line), std::string(source));
  }

private:
  Game& m_Game;
};

}  // namespace

std::unique_ptr<GameEffects> make_live_effects(Game& game) { return std::make_unique<LiveEffects>(game); }
