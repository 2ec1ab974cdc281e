/*
 * Loads a cutscene, plays it frame by frame and releases it. load_xscene drops the old state,
 * fills a new one from the script and its companion files, loads the sounds and then resets the
 * scene time. From then on render_xscene reads that time to move the camera and meshes, fire the
 * sound events and draw the texts, until the length has passed and bolsceneover is set. All parts
 * share the XSceneState behind xscene(), whose sound pointers belong to the sound system and must
 * be cleared whenever its sounds are freed.
 */
#include "game/cutscene/xscene_player.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/g2_app.h"
#include "engine/g2_camera.h"
#include "engine/g2_font.h"
#include "engine/g2_graphics.h"
#include "engine/g2_mesh_inst.h"
#include "engine/g2_render.h"
#include "engine/g2_render_modes.h"
#include "game/core/asset_loaders.h"
#include "game/core/game.h"
#include "game/core/game_text.h"
#include "game/core/guard.h"
#include "game/cutscene/xscene_lights.h"
#include "game/cutscene/xscene_state.h"
#include "game/render/particle_effects.h"
#include "sound/sound.h"
#include "sound/sound_system.h"

namespace {

const std::string kFolder = "Data\\Cutscenes\\";

// The colour texture of a scene line when it is the hero's or his pistol's: the line's
// extension becomes ".png", or ".jpg" when there is no such file.
std::string own_texture_name(Game& game, const std::string& line) {
  const size_t dot = line.find_last_of('.');
  const std::string base = dot == std::string::npos ? line : line.substr(0, dot);
  if (game.files.Exists("Data\\" + base + ".png")) return base + ".png";
  // The .jpg is not looked up, so the name returned here may have no file behind it.
  return base + ".jpg";
}

// "-mask" or "-bump" beside the colour texture (its name without the last four
// characters), as a PNG or else a JPEG; "" when neither is there.
std::string companion(Game& game, const std::string& texture, const char* suffix) {
  // The min keeps substr in range for names shorter than four characters; "abc" gives an empty
  // base.
  const std::string base = texture.substr(0, texture.size() - std::min<size_t>(4, texture.size()));
  for (const char* ext : {".png", ".jpg"}) {
    const std::string n = base + suffix + ext;
    if (game.files.Exists("Data\\" + n)) return n;
  }
  game.write_errorlog("Texture not found: " + base + suffix + ".png");
  return {};
}

// Adds one mesh to the scene, or leaves the list unchanged when the mesh cannot be created;
// load_xscene_files tells the two apart by the list's size.
void load_mesh_line(Game& game, XSceneState& xs, const XSceneMeshLine& line) {
  auto m = std::make_unique<TXViewMeshDid2>();
  if (!m->create(game, "Data\\" + line.mesh)) return;
  // Counts from 1 in load order. GetMatrix takes it modulo 4 to pick the light record whose jitter
  // shakes the mesh.
  m->nIndex = int(xs.meshes.size()) + 1;
  if (line.texture.empty()) {
    game.write_errorlog("Texture not found: ");
  } else if (m->shared()) {
    // A shared mesh only gets the texture names noted beside it; its materials are left alone,
    // because the instance is also the player's.
    m->TexFile = own_texture_name(game, line.texture);
  } else if (TG2MeshInst* inst = m->instance(); inst && !inst->Materials.empty()) {
    m->TexFile = line.texture;
    // When the texture fails to load, the material keeps the "empty.png" that create gave it.
    if (TG2Texture2DBase* t = load_texturetemp(game, line.texture)) inst->Materials.front().MapDiffuse = t;
  }
  if (!line.texture.empty()) {
    m->MaskFile = companion(game, line.texture, "-mask");
    m->NormalsFile = companion(game, line.texture, "-bump");
    TG2MeshInst* inst = m->instance();
    if (!m->shared() && inst && !inst->Materials.empty()) {
      if (!m->MaskFile.empty()) inst->Materials.front().MapSpecular = load_texturetemp(game, m->MaskFile);
      if (!m->NormalsFile.empty()) inst->Materials.front().MapNormals = load_texturetemp(game, m->NormalsFile);
    }
  }
  m->scale = {line.scale, line.scale, line.scale};
  xs.meshes.push_back(std::move(m));
}

// A companion file read whole; a failure is logged and leaves that part as it was.
template <class F>
void companion_file(Game& game, const std::string& name, const char* ext, const char* fault, F&& use) {
  std::vector<uint8_t> bytes;
  const bool read = game.files.ReadFile(kFolder + name + ext, bytes);
  guard(game.errorlog, fault, [&] {
    // Throwing hands both kinds of failure, an unread file and refused contents, to guard for
    // logging. `use` is not called when the read failed.
    if (!read || !use(bytes)) throw std::runtime_error(fault);
  });
}

// The extension is added to the whole mesh name, so "a.x" looks for "a.x.dat". A mesh without that
// file keeps its points and bounds, and nothing is logged.
void load_xdat(Game& game, TXViewMesh& m, const std::string& meshfile) {
  std::vector<uint8_t> bytes;
  if (!game.files.ReadFile("Data\\" + meshfile + ".dat", bytes)) return;
  read_dat(bytes, m.Points, m.bounds);
}

// Sets the camera and an identity world matrix without drawing anything.
void prerender_xscene(Game& game) {
  guard(game.errorlog, "Error prerending xscene", [&] {
    if (game.settings.XScene) update_xcamera(game);
    if (game.flow.bolsceneover) return;
    if (game.app && game.app->Gfx()) {
      game.app->Gfx()->Transforms.SetW(0, G2MatIdentity());
      game.app->Gfx()->Transforms.ApplyW(0);
    }
  });
}

}  // namespace

// Goes through the events in order, each index pairing an event with its own sound.
// sound_event_due marks an event done as it reports it, so an event that is muted or too late is
// used up all the same. Its speaker label still appears, and when several are due at once the last
// speaker wins.
void play_xscene_events(Game& game, const TG2Vec3& at) {
  XSceneState& xs = xscene(game);
  const double t = game.clock.nroundtime;
  for (size_t k = 0; k < xs.sfx.size() && !game.flow.bolsceneover; ++k) {
    TXSfxRec& e = xs.sfx[k];
    bool play = false;
    if (!sound_event_due(e, t, play)) continue;
    if (play && xs.sounds[k] && game.sound.VolSound() > 0) {
      TSound* s = xs.sounds[k];
      // The height comes from the sound system's own position, so the mesh's height plays no part
      // in where the sound is placed.
      const float y = game.sound.system() ? game.sound.system()->Position.y : 0.0f;
      guard(game.errorlog, "Error playing SFX" + std::to_string(k), [&] { s->Play(TSoundVec{at.x, y, at.z}, false); });
    }
    if (const int who = speaker_of(e.name)) {
      xs.nxspeaker.time = e.speakertime;
      xs.nxspeaker.line1 = speaker_label(who, 0);
      xs.nxspeaker.line2 = speaker_label(who, 1);
    }
  }
}

namespace {

// The labels at half the font's size, so the two lines (12 virtual lines apart) do not meet.
void draw_xtext(Game& game, float x, float y, const std::string& text) {
  TG2Font* font = game.res.font ? game.res.font : game.res.font2;
  if (!font || text.empty()) return;
  // One factor serves both axes, so the letters keep their proportions when the window is not 4:3.
  const float s = 0.38f * game.flow.nscaley;
  font->Print(x, y, s, s, TG2Color(155, 255, 155, 255), text);
}

// Laid out in the virtual 1024 x 768 screen like every text of the game, so a small window
// shows the same line.
void draw_flytext(Game& game, const std::string& text, float a, float y, float T) {
  TG2Font* font = game.res.font ? game.res.font : game.res.font2;
  if (!font || text.empty()) return;
  const double t = game.clock.nroundtime;
  // Visibility depends on the times alone, so the first letter answers for the whole text.
  if (!flytext_letter(0, T, t).visible) return;
  const float sx = game.flow.nscalex, sy = game.flow.nscaley;
  const float w = 1024.0f * sx, h = 768.0f * sy;
  // Centres the text after spreading it by `a`. At scale 1, a width of 200 and a = 1.5 start it at
  // 512 - 150 = 362.
  const float x0 = w / 2 - a * sx * float(font->GetTextWidth(text)) / 2;
  const float py = h * y / 768.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    const FlyLetter l = flytext_letter(int(i), T, t);
    // The width of the text before the letter gives its resting place. Letters are printed singly
    // because each has its own shift.
    const float x = x0 + a * sx * float(font->GetTextWidth(std::string_view(text).substr(0, i))) + l.shift * sx;
    font->Print(x, py, sx, sy, TG2Color(255, 255, 255, uint8_t(l.alpha)), std::string_view(text).substr(i, 1));
  }
}

}  // namespace

// The cast is unchecked, so nothing but an XSceneState may be stored in game.cutscene.scene. Don't
// keep the reference across load_xscene, which drops the old state.
XSceneState& xscene(Game& game) {
  if (!game.cutscene.scene) game.cutscene.scene = std::make_shared<XSceneState>();
  return *static_cast<XSceneState*>(game.cutscene.scene.get());
}

const char* speaker_label(int speaker, int line) {
  static const char* const kLabels[3][2] = {
      {"Lantern Base", "Expedition control"},
      {"Ilse Brandt", "Kestrel One, pilot"},
      {"Jon Aveling", "Kestrel Two, explorer"},
  };
  if (speaker < 1 || speaker > 3) return "";
  return kLabels[speaker - 1][line == 0 ? 0 : 1];
}

void update_xcamera(Game& game) {
  XSceneState& xs = xscene(game);
  TG2Vec3 eye, target;
  // Where two keys share their time, the last view set simply stays in force.
  if (!camera_at(xs.camera, game.clock.nroundtime, eye, target)) return;
  if (!game.app || !game.app->Cam()) return;
  TG2Camera* cam = game.app->Cam();
  cam->SetView(eye, target, TG2Vec3{0, 1, 0});
  if (TG2Graphics* gfx = game.app->Gfx()) {
    gfx->Transforms.SetV(cam->View());
    gfx->Transforms.SetP(cam->Proj());
    gfx->Transforms.ApplyV();
    gfx->Transforms.ApplyP();
  }
}

// Expects an empty mesh list, as load_xscene leaves it, because meshfiles[i] must name mesh i. The
// script comes first, since the number of meshes it yields is the number of timelines asked of the
// ".pos" file. A part that fails is logged and the others still load.
void load_xscene_files(Game& game, const std::string& name) {
  XSceneState& xs = xscene(game);
  // Fallback for a missing or unreadable ".cam": the keys differ only in their times, one per
  // second, so the camera stands still at x = -16.
  xs.camera = TTimelist{};
  for (int i = 0; i < kTimelistKeys; ++i) {
    TTimerrecord& k = xs.camera[size_t(i)];
    k.PosX = -16;
    k.ntime = float(i);
  }
  std::vector<std::string> meshfiles;
  guard(game.errorlog, "Error loading XScene " + name, [&] {
    std::string text;
    XSceneScript script;
    const bool ok = game.files.ReadText(kFolder + name, text) && parse_scene_script(text, script);
    xs.xscenelength = script.length;
    for (const XSceneMeshLine& line : script.meshes) {
      const size_t before = xs.meshes.size();
      load_mesh_line(game, xs, line);
      // Noted only when a mesh was really added, which keeps the names in step with xs.meshes
      // after a failed line.
      if (xs.meshes.size() > before) meshfiles.push_back(line.mesh);
    }
    // Thrown last, so whatever a faulty script did yield, its length and meshes, is already in
    // place.
    if (!ok) throw std::runtime_error("script");
  });
  const size_t n = xs.meshes.size();
  std::vector<uint8_t> bytes;
  game.files.ReadFile(kFolder + name + ".pos", bytes);
  std::vector<TTimelist> lists;
  if (!read_timelists(bytes, n, lists)) {
    game.write_errorlog("Error loading xscene");
    // The older layout is tried on the same bytes; the error is logged even if this succeeds.
    if (!read_old_timelists(bytes, n, lists)) lists.clear();
  }
  // Meshes beyond the end of the lists keep the default timeline from create.
  for (size_t i = 0; i < lists.size() && i < n; ++i) xs.meshes[i]->TimeList = lists[i];
  // Emptied so that a failed read cannot leave the mesh timelines to be taken for the camera's.
  bytes.clear();
  game.files.ReadFile(kFolder + name + ".cam", bytes);
  if (!read_timelists(bytes, 1, lists)) {
    game.write_errorlog("Error loading cam for xscene");
    if (!read_old_timelists(bytes, 1, lists)) lists.clear();
  }
  if (!lists.empty()) xs.camera = lists[0];
  companion_file(game, name, ".sfx", "Error loading sfx for xscene", [&](const auto& b) { return read_sfx(b, xs.sfx); });
  companion_file(game, name, ".txt", "Error loading txt for xscene",
                 [&](const auto& b) { return read_texts(b, xs.texts); });
  companion_file(game, name, ".par", "Error loading par for xscene", [&](const auto& b) {
    if (b.size() < kParSize) return false;
    // Extra bytes are cut off; a file shorter than kParSize is refused and leaves par unchanged.
    xs.par.assign(b.begin(), b.begin() + long(kParSize));
    return true;
  });
  for (size_t i = 0; i < n; ++i) load_xdat(game, *xs.meshes[i], meshfiles[i]);
}

void load_xsounds(Game& game) {
  XSceneState& xs = xscene(game);
  // Cleared before the sound system frees its sounds, so no event is left pointing at a freed one.
  xs.sounds.fill(nullptr);
  TSoundSystem* sys = game.sound.system();
  if (!sys) return;
  guard(game.errorlog, "Error freeing Soundfiles for XScene", [&] {
    while (sys->Count() > 0) {
      TSound* s = sys->Sounds(sys->Count() - 1);
      s->Stop();
      sys->Free(s);
    }
  });
  const TSoundType type = game.settings.Mono > 1 ? TSoundType::st3D : TSoundType::st2D;
  for (size_t k = 0; k < xs.sfx.size(); ++k) {
    if (xs.sfx[k].name.empty()) continue;
    const std::string name = GameSound::language_file(xs.sfx[k].name, game.settings.Lang);
    const std::string full = "SoundFX\\" + name;
    if (!game.files.Exists(full)) game.write_errorlog("SFX Loading error: " + name);
    // A name that fails the check is never opened and ends up with a silent placeholder, like a
    // file that will not load.
    TSound* s = GameSound::safe_relative_name(name) ? sys->AddSound(full, type, 0) : nullptr;
    // An event whose sound cannot load keeps a silent one, so the sweep of unloaded sounds
    // never takes a sound an event points at.
    if (!s) s = sys->AddSilentPlaceholder(name, type, 0);
    else if (!s->Loaded()) s->MakeSilentPlaceholder(name);
    s->SetVolume(game.sound.sound_volume(name));
    s->SetFrequency(0);
    xs.sounds[k] = s;
  }
}

void load_xscene(Game& game, const std::string& name) {
  guard(game.errorlog, "Error loading XScene " + name, [&] {
    const TG2Color ambient = game.settings.Shader ? TG2Color(50, 50, 50, 221) : TG2Color(238, 238, 238, 255);
    if (game.app && game.app->Gfx()) game.app->Gfx()->RenderStates.SetAmbient(light_ambient(game.settings, ambient));
    // Done before the setting is checked, so the lights are reset even when the scene is skipped.
    reset_xlights(game);
    game.flow.scutscene = name;
    if (!game.settings.XScene) {
      game.flow.bolsceneover = true;
      return;
    }
    game.flow.bolsceneover = false;
    // Must come before load_xscene_files, whose first call of xscene() then makes a fresh state.
    game.cutscene.scene.reset();
    game.flow.sloadheadline = get_text(game, "Loading GFX");
    load_xscene_files(game, name);
    load_xsounds(game);
    for (int i = 0; i < 11; ++i) prerender_xscene(game);
    // Comes after all loading, so that the time spent on it is not taken from the scene.
    reset_scenetime(game);
  });
}

void render_xscene(Game& game) {
  if (!game.settings.XScene || game.flow.bolsceneover) return;
  XSceneState& xs = xscene(game);
  update_xcamera(game);
  TG2Render* render = game.app ? game.app->Render() : nullptr;
  // Nothing to draw on (a minimised window) still lets the scene's time run out.
  const bool over = game.clock.nroundtime > double(xs.xscenelength);
  if (!render || !render->GetCanRender()) {
    game.flow.bolsceneover = over;
    return;
  }
  render->Clear(true, TG2Color(0xFF000000u), true, 1.0f);
  render->RenderStart();
  TG2Graphics* gfx = game.app->Gfx();
  if (gfx) gfx->RenderStates.SetZEnable(true);
  TG2Vec3 last;
  guard(game.errorlog, "Error rendering xscene", [&] {
    for (auto& m : xs.meshes) {
      // This tests the value left by the previous frame, so a mesh vanishes or returns one frame
      // after its key begins.
      if (m->pose.explosion >= 10) {
        // Hidden, but its timeline still runs, so it comes back when its keys say so.
        m->set_posrot(game, true);
        continue;
      }
      m->render(game);
      last = m->pose.Pos;
    }
  });
  // Runs after the meshes because `last` is where the sounds are placed.
  play_xscene_events(game, last);
  if (game.settings.Particles) render_particles(game);
  // Depth testing goes off so the texts lie over the scene whatever its depth.
  if (gfx) gfx->RenderStates.SetZEnable(false);
  if (game.app->RenderModes()) game.app->RenderModes()->BlendModeNormal();
  // The lead can only shorten the four seconds that flytext_letter allows. With time 20, a lead of
  // 2 shows the text from 18, while a lead of 6 shows it from just after 16.
  for (const TXTextRec& r : xs.texts)
    if (!r.text.empty() && double(r.time - r.lead) <= game.clock.nroundtime)
      draw_flytext(game, get_text(game, r.text), r.spacing, r.y, r.time);
  if (xs.nxspeaker.time > 0) {
    draw_xtext(game, 16 * game.flow.nscalex, 98 * game.flow.nscaley, get_text(game, xs.nxspeaker.line1));
    draw_xtext(game, 16 * game.flow.nscalex, 110 * game.flow.nscaley, get_text(game, xs.nxspeaker.line2));
    xs.nxspeaker.time -= float(game.clock.nframetime);
  }
  if (game.settings.FPS) draw_xtext(game, 10, 70, "FPS: " + std::to_string(engine_fps(game)));
  render->RenderStop();
  // An exception from the hook is caught here so that the finished frame is still presented.
  try {
    if (game.hooks.before_present) game.hooks.before_present();
  } catch (...) {
    game.write_errorlog("Error before present");
  }
  render->Present();
  // Set only after presenting, so the closing frame is still seen.
  if (over) game.flow.bolsceneover = true;
}

// Meshes go only with `freeobjects` and the XScene setting on, but the sounds are freed in every
// case, including any the cutscene did not load.
void end_xscene(Game& game, bool freeobjects) {
  if (game.settings.XScene && freeobjects) {
    guard(game.errorlog, "Error ending xscene", [&] {
      // Tested first because xscene() would otherwise create a state just to clear it.
      if (game.cutscene.scene) {
        for (auto& m : xscene(game).meshes) m->Destroy();
        xscene(game).meshes.clear();
      }
    });
  }
  if (game.cutscene.scene) xscene(game).sounds.fill(nullptr);
  if (TSoundSystem* sys = game.sound.system()) {
    guard(game.errorlog, "Error ending xscene", [&] {
      while (sys->Count() > 0) {
        TSound* s = sys->Sounds(sys->Count() - 1);
        s->Stop();
        sys->Free(s);
      }
    });
  }
}
