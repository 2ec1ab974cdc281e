#pragma once
// A tomb of world 1 drawn through the game's level rendering on a real window: the data
// tree the build generated, a game in its own folder, the engine's core and the camera of
// the action round. Shared by the level end-to-end tests and the level benchmark.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/g2_core.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_renderer.h"
#include "game/core/game.h"
#include "game/core/game_resources.h"
#include "game/core/settings.h"
#include "game/render/level_render.h"
#include "game/render/scene_lights.h"
#include "platform/gpu_device.h"
#include "platform/image_io.h"
#include "platform/window.h"

namespace levelscene {

namespace fs = std::filesystem;

// A stand-in only where the generated tree has no such file. The folder's entries are
// links into the build's data tree, so copying over one would write through the link
// and change the game's own data.
inline void CopyAs(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return;
  fs::copy_file(from, to, ec);
}

// The game folder: the generated "Data" entries linked in, plus stand-ins for the meshes
// no generator makes yet (the rock filler and the fire bowls), made from world 1's own.
inline void PrepareDataFolder(const fs::path& dir) {
  const fs::path bin = fs::path(PELMORA_BIN_DIR) / "Data";
  fs::remove_all(dir);
  fs::create_directories(dir / "Data");
  fs::create_directories(dir / "Ini");
  for (const auto& e : fs::directory_iterator(bin)) {
    std::error_code ec;
    fs::create_symlink(e.path(), dir / "Data" / e.path().filename(), ec);
  }
  for (int i = 1; i <= 6; ++i) CopyAs(bin / (i % 2 ? "stein3.x" : "stein2.x"), dir / "Data" / ("rand" + std::to_string(i) + ".x"));
  CopyAs(bin / "stein3.png", dir / "Data" / "rand.png");
  CopyAs(bin / "fackel.x", dir / "Data" / "feuerschale001.x");
  CopyAs(bin / "fackel.x", dir / "Data" / "feuerschale002.x");
  CopyAs(bin / "fackel.png", dir / "Data" / "feuerschale001.png");
  CopyAs(bin / "fackel.png", dir / "Data" / "feuerschale002.png");
}

// Camera of the action round: ncamdist 6 in front of the play layer, looking along z,
// field of view 1 radian.
inline TG2Mat View(float x, float y) { return G2MatLookAtLH({x, y, -6}, {x, y, 10}, {0, 1, 0}); }
inline TG2Mat Proj(int w, int h) { return G2MatPerspectiveFovLH(1.0f, float(w) / float(h), 1.0f, 200.0f); }

// Where a world point lands on the screen.
inline void ToScreen(float x, float y, float z, float camx, float camy, int w, int h, int& px, int& py) {
  const TG2Mat vp = View(camx, camy) * Proj(w, h);
  const float cx = x * vp.m[0][0] + y * vp.m[1][0] + z * vp.m[2][0] + vp.m[3][0];
  const float cy = x * vp.m[0][1] + y * vp.m[1][1] + z * vp.m[2][1] + vp.m[3][1];
  const float cw = x * vp.m[0][3] + y * vp.m[1][3] + z * vp.m[2][3] + vp.m[3][3];
  px = int((cx / cw + 1) * 0.5f * float(w));
  py = int((1 - cy / cw) * 0.5f * float(h));
}

struct LevelScene {
  std::unique_ptr<Game> game;
  std::unique_ptr<TG2Core> core;
  std::unique_ptr<TG2MeshRenderer> renderer;
  fs::path dir;
  int width = 0, height = 0;

  bool Open(const fs::path& folder, platform::IWindow* window, int w, int h, std::string* error) {
    dir = folder;
    width = w;
    height = h;
    PrepareDataFolder(dir);
    game = std::make_unique<Game>(dir.string() + "/");
    Settings& s = game->settings;
    s.Shader = true;
    s.Lights = 8;
    s.Particles = true;
    game->flow.nlightcount = 8;
    game->flow.nstate = StateAction;
    game->flow.nscalex = float(w) / 1024.0f;
    game->flow.nscaley = float(h) / 768.0f;
    game->progress.nwelt = 1;
    game->res.sWelt = "Welt1";
    set_worldcolor(*game);
    TG2CoreSetup cs;
    cs.logPath = (dir / "G2Log.txt").string();
    core = std::make_unique<TG2Core>(cs);
    core->SetHandle(window);
    core->Graphics()->InitParams.m_Width = w;
    core->Graphics()->InitParams.m_Height = h;
    if (core->Initialize() != grOk || !core->Graphics()->CanRender()) {
      *error = "the core did not start";
      return false;
    }
    if (request_resource_managers(game->res, *core, game->files) != grOk) {
      *error = "no resource managers";
      return false;
    }
    renderer = std::make_unique<TG2MeshRenderer>(*core->Graphics());
    if (renderer->Initialize(error) != grOk) return false;
    game->res.meshrenderer = renderer.get();
    load_leveldata(*game);
    set_viewrange(*game, false);
    return true;
  }

  ~LevelScene() {
    if (!game) return;
    release_leveldata(*game);
    game->res.meshrenderer = nullptr;
    renderer.reset();
    if (core) release_resource_managers(game->res, *core);
    core.reset();
    game.reset();
  }

  // One frame around (x, y), as the action round draws the level.
  void Frame(float x, float y) {
    TG2Graphics& gfx = *core->Graphics();
    gfx.Device()->Clear(true, 0xFF000000u, true, 1.0f, false, 0);
    auto& rs = gfx.RenderStates;
    rs.SetZEnable(true);
    rs.SetZWriteEnable(true);
    rs.SetLighting(true);
    rs.SetCullMode(cullCCW);
    rs.SetAlphaTestEnable(true);
    rs.SetAlphaRef(16);
    // The action round's ambient: grey 50 through the "AmbLight" setting.
    rs.SetAmbient(light_ambient(game->settings, TG2Color(50, 50, 50)));
    gfx.Transforms.SetV(View(x, y + 1));
    gfx.Transforms.SetP(Proj(width, height));
    gfx.Transforms.ApplyV();
    gfx.Transforms.ApplyP();
    render_level(*game, x, y);
    render_leveleffects(*game, x, y);
  }

  platform::ImageRGBA Read() {
    platform::ImageRGBA img;
    img.width = width;
    img.height = height;
    core->Graphics()->Device()->ReadPixels({0, 0, width, height}, img.pixels);
    return img;
  }

  bool ErrorLogged(const std::string& msg) const {
    std::ifstream f(dir / "Errorlog.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str().find("\n" + msg + "=") != std::string::npos;
  }
};

// The fixture tomb: a floor, a left wall, a back wall with two torches (one in the corner
// by the left wall), stairs, a platform, a rope, doors, a fire bowl, a decoration, front
// facades, composite back-wall panels, and a switch whose mesh world 1 does not have.
inline void BuildFixtureLevel(Game& game) {
  LevelState& lv = game.level;
  lv.levelvorne.clear();
  lv.levelmitte.clear();
  lv.levelhinten.clear();
  lv.levelwand.clear();
  lv.nlevelmaxx = 14;
  lv.nlevelmaxy = 9;
  for (int c = 0; c <= 14; ++c) lv.levelmitte.set(c, 1, 200);
  for (int r = 2; r <= 9; ++r) lv.levelmitte.set(0, r, 201);
  for (int c = 5; c <= 7; ++c) lv.levelmitte.set(c, 4, 202);
  lv.levelmitte.set(4, 2, 214);  // stairs
  lv.levelmitte.set(2, 2, 221);  // exit door
  lv.levelmitte.set(3, 2, 193);  // a switch: no mesh in world 1
  lv.levelmitte.set(6, 2, 218);  // fire bowl
  lv.levelmitte.set(6, 7, 1);    // rope
  lv.levelmitte.set(6, 6, 2);
  lv.levelmitte.set(6, 5, 3);
  for (int c = 1; c <= 3; ++c) lv.levelhinten.set(c, 6, 202);
  lv.levelhinten.set(1, 4, 212);  // the torch-lit corner
  lv.levelhinten.set(5, 3, 212);
  lv.levelhinten.set(7, 2, 236);  // a decoration
  lv.levelvorne.set(3, 1, 203);
  lv.levelvorne.set(4, 1, 204);
  lv.levelvorne.set(1, 1, 206);
  lv.levelvorne.set(7, 1, 205);
  const int panels[3][3] = {{0, 9, 4}, {1, 3, 5}, {2, 10, 6}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) lv.levelwand.set(i * 4, j * 4, uint8_t(panels[i][j]));
  game.settings.nobjflags[2].Scale = 1;
}

// The busiest view: every layer filled around (20, 15), torches and fire bowls every few
// cells, decorations, stairs and ropes.
inline void BuildBusyLevel(Game& game) {
  LevelState& lv = game.level;
  lv.levelvorne.clear();
  lv.levelmitte.clear();
  lv.levelhinten.clear();
  lv.levelwand.clear();
  lv.nlevelmaxx = 60;
  lv.nlevelmaxy = 40;
  for (int c = 0; c <= 60; ++c)
    for (int r = 0; r <= 40; ++r) {
      const bool floor = r % 5 == 1;
      lv.levelhinten.set(c, r, uint8_t(200 + (c + r) % 3));
      if (floor) {
        lv.levelmitte.set(c, r, uint8_t(200 + c % 3));
        lv.levelvorne.set(c, r, uint8_t(203 + c % 3));
      } else if (c % 9 == 0) {
        lv.levelmitte.set(c, r, 201);
      } else if (r % 5 == 2 && c % 7 == 3) {
        lv.levelmitte.set(c, r, 218 + (c / 7) % 2);
      } else if (r % 5 == 2 && c % 7 == 5) {
        lv.levelmitte.set(c, r, uint8_t(235 + c % 8));
      } else if (r % 5 == 2 && c % 11 == 6) {
        lv.levelmitte.set(c, r, 214);
      }
      if (r % 5 == 3 && c % 4 == 2) lv.levelhinten.set(c, r, 212);
      if (c % 4 == 0 && r % 4 == 0) lv.levelwand.set(c, r, uint8_t((c + r) / 4 % 16));
    }
  for (ObjFlags& f : game.settings.nobjflags) f.Scale = 1;
}

}  // namespace levelscene
