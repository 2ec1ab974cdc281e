/*
 * Shares a limited number of device lights among a cutscene's burning meshes, nearest fires first,
 * and switches off the rest. Each set_xlights call refills the game's shared light records and
 * then copies them to the device, so the result holds for one mesh and is worked out again before
 * the next. A farther fire gives up its record only when a nearer one finds none free.
 */
#include "game/cutscene/xscene_lights.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_lights.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/cutscene/xscene_state.h"
#include "game/render/scene_lights.h"

namespace {

// The distance that marks a record as free. A fire 500 or more away still counts as free, so its
// light stays off.
constexpr float kFree = 500.0f;

int used_records(const Game& game) { return std::clamp<int>(game.flow.nlightcount, 1, SceneLightState::kRecords); }

}  // namespace

void reset_xlights(Game& game) {
  TG2Lights* lights = scene_device_lights(game);
  if (!lights) return;
  for (int k = 0; k < TG2Lights::kLightCount; ++k) {
    TG2Light& l = lights->Lights(k);
    l.SetPoint(light_diffuse(game.settings, TG2Color(255, 238, 238, 255)), 15.0f, {0, 10, 0});
    l.SetEnabled(k < used_records(game));
    l.Apply();
  }
}

void set_xlights(Game& game, float z, float x) {
  guard(game.errorlog, "Error setting lights", [&] {
    auto& rec = game.scenelights.lightsources;
    const int n = std::min(used_records(game), TG2Lights::kLightCount);
    for (auto& r : rec) r.distance = kFree;
    for (const auto& m : xscene(game).meshes) {
      float fire = m->pose.fire;
      if (fire <= 0) continue;
      const bool steady = fire >= 10;
      // A fire of 12 is steady and has strength 2; exactly 10 is steady and keeps strength 10.
      if (fire > 10) fire -= 10;
      const TG2Vec3 p = fire_point(game, *m);
      const float d = std::hypot(p.x - x, p.z - z);
      int taken = -1;
      for (int k = 0; k < n && taken < 0; ++k)
        if (rec[size_t(k)].distance >= kFree) {
          taken = k;
          // The light's range: strength 5 gives 25 here, but 24 when it displaces a farther fire.
          rec[size_t(k)].spare = 4 * fire + 5;
        }
      if (taken < 0) {
        int far = 0;
        for (int k = 1; k < n; ++k)
          if (rec[size_t(k)].distance > rec[size_t(far)].distance) far = k;
        if (d < rec[size_t(far)].distance) {
          taken = far;
          rec[size_t(far)].spare = 3 * fire + 9;
        }
      }
      if (taken < 0) continue;
      LightSource& r = rec[size_t(taken)];
      r.x = p.x, r.y = p.y, r.z = p.z;
      r.distance = d;
      // TXViewMesh::GetMatrix shakes meshes with this same jitter, so zeroing it stills them too.
      if (steady) r.jitterx = r.jittery = r.jitterz = 0;
    }
    TG2Lights* lights = scene_device_lights(game);
    if (!lights) return;
    for (int k = 0; k < TG2Lights::kLightCount; ++k) {
      TG2Light& l = lights->Lights(k);
      if (k < n && rec[size_t(k)].distance < kFree) {
        const LightSource& r = rec[size_t(k)];
        l.SetPoint(light_diffuse(game.settings, TG2Color(255, 200, 140, 255)), r.spare,
                   {r.x + 2 * r.jitterx, r.y + 2 * r.jittery, r.z + 2 * r.jitterz});
        l.SetEnabled(true);
      } else {
        l.SetEnabled(false);
      }
      l.Apply();
    }
  });
}
