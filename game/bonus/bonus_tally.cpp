// The level tally: the count, the flying treasures and the drawn rows.
#include "game/bonus/bonus_tally.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_app.h"
#include "engine/g2_camera.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_transforms.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/creatures/mesh_item.h"
#include "game/render/draw_text.h"
#include "game/render/hud.h"
#include "game/render/scene_lights.h"
#include "game/scores/score_check.h"

namespace {

constexpr int32_t kTallyPoints = 50;
// The gap is counted in update steps: ten of them, not eleven when the sum of ten steps
// falls a rounding short of 0.2.
constexpr float kGapSlack = 0.001f;
constexpr float kPi = 3.14159265f;
// The open backpack in front of the camera: its width and how far its top sits below the
// camera (the treasures start 0.1 above the camera's height).
constexpr float kPackWidth = 2.2f, kPackDrop = 0.9f;

bool is_treasure(int32_t typ) {
  return std::find(kTallyTypes.begin(), kTallyTypes.end(), typ) != kTallyTypes.end();
}

TG2Graphics* graphics(Game& game) { return game.app ? game.app->Gfx() : nullptr; }

void put_camera(Game& game, const TG2Vec3& pos, const TG2Vec3& target) {
  if (!game.app || !game.app->Cam()) return;
  TG2Camera* cam = game.app->Cam();
  cam->SetView(pos, target, TG2Vec3{0, 1, 0});
  if (TG2Graphics* gfx = graphics(game)) {
    gfx->Transforms.SetV(cam->View());
    gfx->Transforms.SetP(cam->Proj());
    gfx->Transforms.ApplyV();
    gfx->Transforms.ApplyP();
  }
}

void draw_mesh(Game& game, TG2MeshInst* mesh, const TG2Mat& world) {
  TG2Graphics* gfx = graphics(game);
  if (!gfx || !game.res.meshrenderer || !mesh || !mesh->Mesh()) return;
  gfx->Transforms.SetW(0, world);
  gfx->Transforms.ApplyW(0);
  mesh->Render(*game.res.meshrenderer, gfx->Transforms, gfx->Lights);
}

// One result row's turning item, in a square viewport of its own, seen from (14, 0, 0)
// with a lamp beside the camera.
void draw_row_item(Game& game, int32_t typ, int row) {
  TG2Graphics* gfx = graphics(game);
  TG2MeshInst* mesh = typ < FixtureMeshes::kItemTypes ? game.fixtures.meshes.items[size_t(typ)] : nullptr;
  const TG2MeshInst::Material* first = mesh && !mesh->Materials.empty() ? &mesh->Materials.front() : nullptr;
  const bool maps = first && first->MapDiffuse &&
                    (!game.settings.Shader || (first->MapNormals && first->MapSpecular));
  if (!mesh || !maps) {
    game.write_errorlog("Error Rendering bonus calc item " + std::to_string(typ));
    if (!mesh) return;
  }
  if (!gfx || !game.app->Cam()) return;
  try {
    const float sx = game.flow.nscalex, sy = game.flow.nscaley;
    const float top = float(typ == 10 || typ == 11 ? 166 : 150) + 70.0f * float(row);
    gfx->SetViewPort(int(std::lround(520 * sx)), int(std::lround(top * sy)), int(std::lround(210 * sx)),
                     int(std::lround(210 * sy)));
    TG2Camera* cam = game.app->Cam();
    const float fov = cam->FOV(), aspect = cam->Aspect(), znear = cam->ZNear(), zfar = cam->ZFar();
    // The viewport is square: so is the picture in it.
    cam->SetPerspective(fov, 1.0f, znear, zfar);
    put_camera(game, {14, 0, 0}, {0, 0, 0});
    TG2Light& lamp = gfx->Lights.Lights(0);
    lamp.SetPoint(light_diffuse(game.settings, TG2Color(255, 238, 238)), 16.0f, {14, 0, 1});
    lamp.SetEnabled(true);
    lamp.Apply();
    const float turn = float(game.clock.nroundtime);
    draw_mesh(game, mesh, G2MatScaling(1.2f, 1.2f, 1.2f) * G2MatRotationY(turn));
    cam->SetPerspective(fov, aspect, znear, zfar);
    gfx->SetViewPortDefault();
  } catch (...) {
    gfx->SetViewPortDefault();
    game.write_errorlog("Exception Rendering bonus calc item " + std::to_string(typ));
  }
}

}  // namespace

void start_bonus(Game& game) {
  reset_scenetime(game);
  BonusState& b = game.bonus;
  b.ntallyindex = 0;
  b.ntallytimer = 0;
  b.ntallyclock = 0;
  b.boltallyfadeout = false;
  b.stitle = get_text(game, "Bonus");
  b.ssavedname = get_text(game, "This game is saved with name:");
}

void tally_step(Game& game, const StepTime& step, float camx, float camy) {
  BonusState& b = game.bonus;
  PlayerProgress& pr = game.progress;
  b.ntallyclock += step.dt;
  if (b.ntallyclock <= kTallyStart) return;
  // The collected counts hold one entry per item type: the count stops at their end.
  if (b.ntallyindex < 0 || b.ntallyindex >= PlayerProgress::kItemTypes) return;
  const size_t i = size_t(b.ntallyindex);
  if (pr.ncollected[i] > 0 && b.ntallytimer > kTallyGap - kGapSlack && is_treasure(b.ntallyindex)) {
    b.ntallytimer = 0;
    guard(game.errorlog, "Error with ItemsCollect in Bonus", [&] {
      --pr.ncollected[i];
      ++pr.ntally[i];
      const float x = camx - 0.5f + float(2 - game.Random(9)) / 16.0f;
      add_flyitem(game, x, camy - 4.4f + 4.5f, b.ntallyindex);
      add_score(game, kTallyPoints);
    });
  } else if (b.ntallytimer > kTallyGap - kGapSlack) {
    ++b.ntallyindex;
  }
  if (b.ntallyindex < PlayerProgress::kItemTypes && pr.ncollected[size_t(b.ntallyindex)] == 0) ++b.ntallyindex;
  b.ntallytimer += step.dt;
}

std::string tally_row_text(int32_t count) { return std::to_string(count) + " *100 = " + std::to_string(count * 100); }

bool tally_over(const Game& game, bool quitKeyDown) {
  return (game.flow.bolescheld && quitKeyDown) || game.clock.nroundtime > kTallyEnd;
}

void draw_tally_backpack(Game& game, float camx, float camy, float camz) {
  TG2MeshInst* pack = game.player.meshes.backpack;
  if (!pack || !pack->Mesh()) return;
  // Our backpack is modelled where it sits on the hero (one cell = 8 units, the hero's feet
  // at 0), not around its own middle: it is placed by its box with the flap shut, turned
  // to show its back, its opening just below the point the treasures fly out from.
  pack->FrameSet("NoName", 25.0f);
  const TG2AABox box = pack->BBox();
  const float t = float(game.clock.nroundtime);
  // The flap opens during the first two seconds and stays open.
  const float frame = t < kTallyStart ? std::max(25.0f * t, 25.0f) : 50.0f;
  pack->FrameSet("NoName", frame);
  const float width = std::max(box.Max.x - box.Min.x, 0.01f);
  const float s = kPackWidth / width;
  const TG2Vec3 c = box.Center();
  const TG2Mat world = G2MatTranslation(-c.x, -box.Max.y, -c.z) * G2MatScaling(s, s, s) * G2MatRotationY(-kPi) *
                       G2MatTranslation(camx - 0.5f, camy - kPackDrop, camz + 4);
  draw_mesh(game, pack, world);
}

void draw_tally_texts(Game& game) {
  const BonusState& b = game.bonus;
  const PlayerProgress& pr = game.progress;
  if (game.settings.FPS) draw_text(game, "FPS: " + std::to_string(engine_fps(game)), false, 0.5f, 70, 10);
  draw_text(game, b.stitle, true, 0.5f, 120, 0);
  for (size_t r = 0; r < kTallyTypes.size(); ++r) {
    const int32_t typ = kTallyTypes[r];
    draw_row_item(game, typ, int(r));
    draw_text(game, tally_row_text(pr.ntally[size_t(typ)]), false, 0.5f, 210.0f + 70.0f * float(r), 660);
  }
  draw_text(game, "Score " + std::to_string(pr.nscore.shown()), true, 0.6f, 640, 0);
  draw_text(game, get_text(game, "Press ESC to exit"), true, 0.35f, 700, 0);
  // Only a game that is saved says so.
  if (game.hooks.save_game)
    draw_text(game, b.ssavedname + " " + pr.splayername + ".sav", true, 0.3f, 740, 0);
  draw_playerdataloading(game);
  if (game.flow.nstate == StatePauseQuit) draw_text(game, get_text(game, "Press ESC to continue"), true, 0.3f, 320, 0);
}
