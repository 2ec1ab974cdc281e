/*
 * Turns light sources in the level grids into lights, along two paths. The placement path marks
 * the records in game.scenelights free, scans the cells near a point, keeps the nearest sources in
 * records, switches those on as device lights and puts the player's lamp in light 0. The view path
 * collects sources straight from the grid into a list, then picks from it the lights for one box.
 * Both paths get colour, range and position from light_value and share the records' jitter. The
 * view path reads the lamp back from device light 0, so set_playerlamp has to run before
 * view_light_params for the lamp to be included.
 */
#include "game/render/scene_lights.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/g2_graphics.h"
#include "engine/g2_lights.h"
#include "engine/g2_mesh_renderer.h"
#include "engine/g2_mesh_rig.h"
#include "game/core/game.h"
#include "game/core/guard.h"
#include "game/level/grid_queries.h"
#include "game/creatures/mesh_player.h"

namespace {

// The distance that marks a record as free. A freed record keeps its old position and code, so its
// distance has to be tested before the rest is used.
constexpr float kFree = 100.0f;

// Records 1 .. nlightcount - 1 take sources; nlightcount stays within the nine records.
int used_records(const Game& game) {
  // The lower bound of 1 makes the loops that start at record 1 run zero times when nlightcount is
  // 0 or negative.
  return std::clamp<int>(game.flow.nlightcount, 1, SceneLightState::kRecords);
}

// The clamp keeps indices below the result valid for the device's lights, whatever number the
// settings hold.
int setting_lights(const Game& game) { return std::clamp<int>(game.settings.Lights, 0, TG2Lights::kLightCount); }

bool is_fire_code(int32_t code) { return code == 212 || code == 218 || code == 219; }

// The three layers of a cell, front first.
const GridLayer* layer(const Game& game, int L) {
  return L == 0 ? &game.level.levelvorne : L == 1 ? &game.level.levelmitte : &game.level.levelhinten;
}

// Offers one source to the records: the first free one takes it, otherwise it replaces the
// farthest, provided some record is at least as far away. With nlightcount 3 and records at
// distances 2 and 5, a source at 3 replaces the one at 5, and a source at 7 is dropped.
void consider(Game& game, int32_t code, float sx, float sy, float sz, float d) {
  const int n = used_records(game);
  auto& rec = game.scenelights.lightsources;
  for (int k = 1; k < n; ++k)
    if (rec[size_t(k)].distance >= kFree) {
      add_lightsource(game, k, code, sx, sy, sz, d);
      return;
    }
  for (int k = 1; k < n; ++k)
    if (rec[size_t(k)].distance >= d) {
      add_lightsource(game, farthest_lightsource(game), code, sx, sy, sz, d);
      return;
    }
}

// Steps 2 and 3 of the bonus and challenge placements: scan levelbonus around (x, z),
// then light the records nearer than 6 (or at 6 as well).
void place_floor_lights(Game& game, float x, float z, int reach, bool includeSix) {
  // Frees every record, also those past nlightcount, so that nothing from the previous point
  // survives when the count grows again.
  for (auto& r : game.scenelights.lightsources) r.distance = kFree;
  // Clamping keeps the scan inside the 100 x 100 grid near its edges: around x = 2 with reach 10
  // it starts at column 0.
  const int i0 = std::clamp(cell_of(x - reach), 0, 99), i1 = std::clamp(cell_of(x + reach), 0, 99);
  const int j0 = std::clamp(cell_of(z - reach), 0, 99), j1 = std::clamp(cell_of(z + reach), 0, 99);
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      const int32_t code = game.level.levelbonus.at(i, j);
      if (!is_light_code(code)) continue;
      consider(game, code, float(i), 0.0f, float(j), std::hypot(x - float(i), z - float(j)));
    }
  // This also switches off light 0 when the "Lights" setting is at least 1, so the lamp has to be
  // set after it.
  clear_lights(game);
  const int n = used_records(game);
  for (int k = 1; k < n; ++k) {
    const float d = game.scenelights.lightsources[size_t(k)].distance;
    // Free records stand at 100 and fail both tests, so stale positions are not lit.
    if (d < 6.0f || (includeSix && d <= 6.0f)) Set_Light_Values(game, k);
  }
  set_playerlamp(game);
}

}  // namespace

// The callers test for null before touching a light; a non-null result also proves that
// game.res.meshrenderer exists, which view_light_params relies on.
TG2Lights* scene_device_lights(Game& game) {
  return game.res.meshrenderer ? &game.res.meshrenderer->Graphics().Lights : nullptr;
}

LightStyle light_style(uint8_t nstate, uint8_t nnextstate) {
  // Pause and the level-up shop keep the look of the scene they interrupt, so the following state
  // decides. These two tests have to come before the switch, which would otherwise give the
  // level-up shop the tomb style in every case.
  const bool waiting = nstate == StateLevelUp || nstate == StatePause;
  if (nstate == StateChallenge || (waiting && nnextstate == StateChallenge)) return LightStyle::Challenge;
  if (nstate == StateBonusLevel || (waiting && nnextstate == StateBonusLevel)) return LightStyle::Bonus;
  switch (nstate) {
    case StateAction:
    case StateMainMenu:
    case StateGameMenu:
    case StateGameOver:
    case StateLevelUp:
      return LightStyle::Tomb;
    case StatePause:
      return nnextstate == StateAction ? LightStyle::Tomb : LightStyle::Other;
    default:
      return LightStyle::Other;
  }
}

bool is_light_code(int32_t code) { return (code >= 150 && code <= 169) || is_fire_code(code) || code == 244; }

// Works out the light without touching the device, so records and temporary sources can both go
// through it. Items and code 244 return early, which leaves only the fire codes for the style
// switch at the end.
LightValue light_value(const Game& game, const LightSource& r) {
  LightValue v;
  const TG2Color world = game.scenelights.nworldcolor;
  const int32_t c = r.code;
  v.lit = is_light_code(c);
  if (!v.lit) return v;
  const uint8_t state = game.flow.nstate;
  if (c >= 150 && c <= 169) {
    v.range = 2.0f;
    v.pos = {r.x, r.y + 0.4f, r.z - 0.4f};
    if (c == 150 || c == 153)
      v.color = {25, 25, 135};
    else if (c == 155)
      v.color = {135, 0, 0};
    else if (c == 156 || c == 157)
      v.color = {125, 125, 0};
    else if (c == 158 || c == 159)
      v.color = {115, 130, 0};
    else if (c == 161) {
      // A diamond's colour follows its column.
      const int m = ((cell_of(r.x) % 3) + 3) % 3;
      // Adding 3 before the second remainder keeps the index in 0..2 for negative columns too:
      // column -1 gives -1, then 2, which is blue. Column 4 gives 1, green.
      v.color = m == 0 ? TG2Color(135, 0, 0) : m == 1 ? TG2Color(0, 135, 0) : TG2Color(0, 0, 135);
      v.range = 1.6f;
    } else if (c >= 165) {
      // Codes 165 to 169 glow in the world colour from the source point itself, without the lift
      // and forward shift of the other items.
      v.color = world;
      v.pos = {r.x, r.y, r.z};
    } else
      v.color = {135, 55, 0};
    // In the challenge the pool of light shrinks: a range of 2.0 becomes 1.2, a diamond's 1.6
    // becomes 0.96.
    if (state == StateChallenge) v.range *= 0.6f;
    return v;
  }
  if (c == 244) {
    v.color = game.progress.nwelt == 4 ? TG2Color(135, 0, 0) : TG2Color(0, 0, 135);
    v.range = 2.0f;
    v.pos = {r.x, r.y, r.z};
    return v;
  }
  // Torches and fire bowls.
  v.color = world;
  switch (light_style(state, game.flow.nnextstate)) {
    case LightStyle::Tomb: {
      // Fire sits above its cell's origin by an amount that depends on the code. Only this style
      // adds the jitter, so only tomb fires flicker.
      const float up = c == 212 ? 0.5f : c == 218 ? 0.4f : 0.1f;
      v.range = c == 212 ? 2.0f : c == 218 ? 2.4f : 2.6f;
      v.pos = {r.x + r.jitterx, r.y + up + r.jittery, r.z};
      break;
    }
    case LightStyle::Bonus:
    case LightStyle::Challenge: {
      // Bonus torches burn white; in the challenge they keep the world colour set above.
      if (c == 212 && light_style(state, game.flow.nnextstate) == LightStyle::Bonus) v.color = {255, 255, 255};
      const float up = c == 212 ? 1.85f : c == 218 ? 1.4f : 1.2f;
      v.range = c == 212 ? 3.2f : c == 218 ? 3.4f : 3.5f;
      v.pos = {r.x, r.y + up, r.z};
      break;
    }
    case LightStyle::Other:
      v.range = 2.0f;
      v.pos = {r.x, r.y, r.z};
      break;
  }
  return v;
}

void set_worldcolor(Game& game) {
  // World w uses entry w - 1, so world 3 gets (190, 235, 195).
  static constexpr TG2Color kColors[8] = {{230, 195, 185}, {225, 200, 190}, {190, 235, 195}, {230, 190, 195},
                                          {195, 190, 230}, {190, 225, 200}, {235, 195, 190}, {220, 205, 195}};
  const int32_t w = game.progress.nwelt;
  if (w <= 1)
    game.scenelights.nworldcolor = kColors[0];
  else if (w <= 8)
    game.scenelights.nworldcolor = kColors[w - 1];
}

void add_lightsource(Game& game, int record, int32_t code, float x, float y, float z, float distance) {
  auto& rec = game.scenelights.lightsources;
  if (record < 0 || record >= SceneLightState::kRecords) return;
  const int n = used_records(game);
  // A source within 0.1 on all three axes of one already held is dropped, so it does not use up a
  // second record. Free records are skipped because their positions are left over.
  for (int k = 1; k < n; ++k) {
    const LightSource& r = rec[size_t(k)];
    if (r.distance < kFree && std::fabs(r.x - x) <= 0.1f && std::fabs(r.y - y) <= 0.1f && std::fabs(r.z - z) <= 0.1f)
      return;
  }
  // The jitter fields are not written, so a record's flicker offset carries over to the source
  // that now occupies it.
  LightSource& r = rec[size_t(record)];
  r.x = x;
  r.y = y;
  r.z = z;
  r.distance = distance;
  r.code = code;
}

// A free record counts as distance 100. Among equals the lowest index wins, and 0 comes back when
// no record is farther than 0; the placement loops start at 1 and do not light record 0.
int farthest_lightsource(const Game& game) {
  const auto& rec = game.scenelights.lightsources;
  int best = 0;
  float far = 0;
  for (int k = 1; k < used_records(game); ++k)
    if (rec[size_t(k)].distance > far) {
      far = rec[size_t(k)].distance;
      best = k;
    }
  return best;
}

void clear_lights(Game& game) {
  guard(game.errorlog, "Error clearing lights", [&] {
    TG2Lights* lights = scene_device_lights(game);
    if (!lights) return;
    for (int k = 0; k < setting_lights(game); ++k) {
      lights->Lights(k).SetEnabled(false);
      lights->Lights(k).Apply();
    }
  });
}

void Set_Light_Values(Game& game, int k) {
  guard(game.errorlog, "Error in Set_Light_Values", [&] {
    TG2Lights* lights = scene_device_lights(game);
    if (!lights || k < 0 || k >= TG2Lights::kLightCount || k >= SceneLightState::kRecords) return;
    const LightValue v = light_value(game, game.scenelights.lightsources[size_t(k)]);
    // An unlit record leaves device light k as it was, so the callers clear the lights first.
    if (!v.lit) return;
    TG2Color c = light_diffuse(game.settings, v.color);
    // The diffuse setting may change the colour, so alpha is forced back to 255 afterwards.
    c = TG2Color(c.r(), c.g(), c.b(), 255);
    TG2Light& l = lights->Lights(k);
    l.SetPoint(c, v.range, v.pos);
    l.SetEnabled(true);
    l.Apply();
  });
}

void set_playerlamp(Game& game) {
  TG2Lights* lights = scene_device_lights(game);
  if (!lights) return;
  // Without a player mesh the lamp hangs at the focus point, at z = -8. With one it takes the
  // player's position, half a unit lower in the action state, and turns with nrotatey: an angle of
  // 0 points it along +x.
  TG2Vec3 pos{game.scenelights.nfocusx, game.scenelights.nfocusy, -8.0f};
  float f = 0;
  if (MeshPlayer* p = mesh_player(game)) {
    pos = {p->x, game.flow.nstate == StateAction ? p->y - 0.5f : p->y, p->z};
    f = p->nrotatey;
  }
  TG2Light& l = lights->Lights(0);
  if (game.flow.nstate == StateChallenge)
    l.SetSpot(game.scenelights.nworldcolor, 9, pos, {0, 0, -4}, 0, 0, 4);
  else
    // The lamp's height goes into its direction as it always has: it tilts up as the
    // player climbs.
    l.SetSpot(game.scenelights.nworldcolor, 3, pos, {3 * std::cos(f), pos.y, 3 * std::sin(f)}, 0, 0, 3);
  l.SetEnabled(true);
  l.Apply();
}

void set_lights(Game& game, float x, float y) {
  if (!game.settings.Shader) return;
  guard(game.errorlog, "Error setting lights", [&] {
    // The records are rebuilt from nothing for each point; distances measured from the previous
    // point would otherwise block nearer sources.
    for (auto& r : game.scenelights.lightsources) r.distance = kFree;
    if (TG2Lights* lights = scene_device_lights(game))
      for (int k = 1; k < setting_lights(game); ++k) {
        lights->Lights(k).SetEnabled(false);
        lights->Lights(k).Apply();
      }
    const int x0 = std::clamp(cell_of(x - 4), 0, 99), x1 = std::clamp(cell_of(x + 4), 0, 99);
    const int y0 = std::clamp(cell_of(y - 4), 0, 99), y1 = std::clamp(cell_of(y + 4), 0, 99);
    for (int c = x0; c <= x1; ++c)
      for (int r = y0; r <= y1; ++r)
        for (int L = 0; L < 3; ++L) {
          const int32_t code = layer(game, L)->at(c, r);
          if (!is_light_code(code)) continue;
          // The layers lie one unit apart, at z = -0.8, 0.2 and 1.2. The distance ignores z, so
          // sources in the same cell rank equally.
          consider(game, code, float(c), float(r), float(L) - 0.8f, std::hypot(x - float(c), y - float(r)));
        }
    clear_lights(game);
    const int n = used_records(game);
    for (int k = 1; k < n; ++k)
      if (game.scenelights.lightsources[size_t(k)].distance < 6.0f) Set_Light_Values(game, k);
    set_playerlamp(game);
  });
}

void set_bonuslights(Game& game, float x, float z) {
  guard(game.errorlog, "Error setting bonuslights", [&] { place_floor_lights(game, x, z, 10, false); });
}

void set_challengelights(Game& game, float x, float z) {
  guard(game.errorlog, "Error setting challengelights", [&] { place_floor_lights(game, x, z, 4, true); });
}

void jitter_lights(Game& game) {
  const int n = std::clamp<int>(game.flow.nlightcount, 0, SceneLightState::kRecords);
  for (int k = 0; k < n; ++k) {
    // Random(3) is drawn before the state is looked at, so a cutscene uses up the draw as well,
    // although it refreshes every record.
    if (game.Random(3) != 0 && game.flow.nstate != StateCutscene) continue;
    LightSource& r = game.scenelights.lightsources[size_t(k)];
    // A draw of 4 shifts the light by 4 / 24, about 0.17 of a cell.
    r.jitterx = float(game.Random(5)) / 24.0f;
    r.jittery = float(game.Random(5)) / 24.0f;
    r.jitterz = float(game.Random(5)) / 24.0f;
  }
}

std::vector<ViewLight> gather_view_lights(Game& game, int x0, int x1, int y0, int y1, float cx, float cy, int max) {
  std::vector<ViewLight> found;
  // Only the outer edges are limited, so a range wholly outside the grid ends up with its start
  // past its end and yields no lights.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, 99), y1 = std::min(y1, 99);
  for (int c = x0; c <= x1; ++c)
    for (int r = y0; r <= y1; ++r)
      for (int L = 0; L < 3; ++L) {
        const int32_t code = layer(game, L)->at(c, r);
        if (!is_light_code(code)) continue;
        LightSource rec;
        rec.x = float(c), rec.y = float(r), rec.z = float(L) - 0.8f, rec.code = code;
        // Flicker as the per-cell records do, by the record that would hold the source.
        const LightSource& held = game.scenelights.lightsources[size_t(1 + (c + r) % 7)];
        // The index runs from 1 to 7 by cell, so neighbouring fires flicker differently: cell (10,
        // 5) gives 15 % 7 = 1 and reads record 2.
        rec.jitterx = held.jitterx, rec.jittery = held.jittery;
        const LightValue v = light_value(game, rec);
        bool twin = false;
        for (const ViewLight& f : found)
          twin = twin || (std::fabs(f.pos.x - v.pos.x) <= 0.1f && std::fabs(f.pos.y - v.pos.y) <= 0.1f &&
                          std::fabs(f.pos.z - v.pos.z) <= 0.1f);
        if (twin) continue;
        const TG2Color col = light_diffuse(game.settings, v.color);
        found.push_back({v.pos, TG2Color(col.r(), col.g(), col.b(), 255), v.range,
                         std::hypot(cx - float(c), cy - float(r))});
      }
  // The stable sort keeps scan order for equal distances, so the cut to `max` picks the same
  // lights each time for an unchanged view. A negative `max` gives an empty list.
  std::stable_sort(found.begin(), found.end(),
                   [](const ViewLight& a, const ViewLight& b) { return a.distance < b.distance; });
  if (int(found.size()) > max) found.resize(size_t(std::max(max, 0)));
  return found;
}

void view_light_params(Game& game, const std::vector<ViewLight>& lights, const TG2AABox* box, int max,
                       TG2LightParams& out) {
  // The output is reset before the renderer test, so without a renderer the caller gets an empty
  // list and not the previous box's lights.
  out = TG2LightParams{};
  TG2Lights* device = scene_device_lights(game);
  if (!device) return;
  TG2Graphics& gfx = game.res.meshrenderer->Graphics();
  const TG2Mat& view = gfx.Transforms.AppliedV();
  out.LightAmbient = G2ColorToVec4(gfx.RenderStates.Ambient());
  // Squared distance from the box to a point, 0 without a box.
  auto boxdist2 = [box](const TG2Vec3& p) {
    if (!box || box->Empty) return 0.0f;
    // On each axis this is the gap to the nearer face, or 0 between the faces. A box from 0 to 8
    // and a light at 10 give 2.
    const float dx = std::max({box->Min.x - p.x, 0.0f, p.x - box->Max.x});
    const float dy = std::max({box->Min.y - p.y, 0.0f, p.y - box->Max.y});
    const float dz = std::max({box->Min.z - p.z, 0.0f, p.z - box->Max.z});
    return dx * dx + dy * dy + dz * dz;
  };
  // The lights that reach the box, by the distance of the box's nearest point.
  std::vector<std::pair<float, const ViewLight*>> reach;
  for (const ViewLight& l : lights) {
    const float d2 = boxdist2(l.pos);
    if (d2 > l.range * l.range) continue;
    // The key is how far the light reaches past the box's nearest point, in squared units, lowest
    // first. Range 2 at distance 1 gives 1 - 4 = -3, while range 3.5 at distance 3 gives 9 - 12.25
    // = -3.25 and goes first. Without a box the key is minus the squared range.
    reach.push_back({d2 - l.range * l.range, &l});
  }
  std::stable_sort(reach.begin(), reach.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The cut happens here, by reach; the brightness sort below only reorders the lights that
  // remain.
  if (int(reach.size()) > max) reach.resize(size_t(std::max(max, 0)));
  // The renderer shades the first few per pixel and the rest per vertex: first go the
  // lights that give the box the most light, where a pool of light on a flat face shows.
  if (box && !box->Empty) {
    const TG2Vec3 mid{(box->Min.x + box->Max.x) * 0.5f, (box->Min.y + box->Max.y) * 0.5f,
                      (box->Min.z + box->Max.z) * 0.5f};
    auto share = [&mid](const ViewLight& l) {
      const float dx = l.pos.x - mid.x, dy = l.pos.y - mid.y, dz = l.pos.z - mid.z;
      // Falls from 1 at the light to 0 at its range, and is squared below. For colour (135, 55,
      // 0), range 2 and a centre 1 away, the weight is 0.75 and the share about 73 * 0.5625 = 41.
      const float f = std::max(0.0f, 1.0f - (dx * dx + dy * dy + dz * dz) / (l.range * l.range));
      return (0.3f * l.color.r() + 0.59f * l.color.g() + 0.11f * l.color.b()) * f * f;
    };
    // The reach key is overwritten with the negated share, so the ascending sort puts the
    // brightest light first.
    for (auto& [d, l] : reach) d = -share(*l);
    std::stable_sort(reach.begin(), reach.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  for (const auto& [d, l] : reach) {
    const TG2Vec3 p = G2Vec3TransformCoord(l->pos, view);
    out.LightPosPoint.push_back({p.x, p.y, p.z, 1});
    out.LightColorPoint.push_back(G2ColorToVec4(l->color));
    // The range goes out squared, while the position goes into view space.
    out.LightRangePoint.push_back(l->range * l->range);
  }
  // The lamp lights nothing past its range: a box out of its reach goes without it, and
  // its pixels are spared the lamp's share of the shading.
  if (device->DeviceLightEnabled(0) && device->DeviceLightKind(0) == lkSpot &&
      boxdist2(device->DeviceLight(0).Position) < device->DeviceLight(0).Range * device->DeviceLight(0).Range) {
    const TG2LightRecord& l = device->DeviceLight(0);
    const TG2Vec3 p = G2Vec3TransformCoord(l.Position, view);
    // The direction is transformed without the view's translation, then normalised, because
    // set_playerlamp gives it a length other than 1.
    const TG2Vec3 d = G2Vec3Normalize(G2Vec3TransformNormal(l.Direction, view));
    out.LightPosSpot.push_back({p.x, p.y, p.z, 1});
    out.LightDirSpot.push_back({d.x, d.y, d.z, 1});
    out.LightColorSpot.push_back(l.Diffuse);
    // Theta and Phi are full cone angles, so the cosines are taken of their halves, the angles
    // measured from the lamp's axis.
    out.LightRangeSpot.push_back({l.Attenuation0 * l.Attenuation0, l.Range * l.Range, std::cos(l.Theta * 0.5f),
                                  std::cos(l.Phi * 0.5f)});
  }
}
