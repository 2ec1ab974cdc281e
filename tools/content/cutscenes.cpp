// The game's story in six short scenes. An explorer, Jon Aveling, is flown to the eight
// worlds of Pelmora, each hiding a tomb; his pilot Ilse Brandt and the expedition's base
// ("Lantern Base") talk him through it. Every scene is written here as keys, never as code
// in the game: the player only reads the files.
#include "tools/content/cutscenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/cutscene/xscene_files.h"
#include "platform/audio_decode.h"
#include "platform/image_io.h"
#include "tools/content/content_tree.h"
#include "tools/content/mesh.h"
#include "tools/content/sounds.h"
#include "tools/content/x_writer.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265f;
// Models are drawn at an eighth of their size, as in the tombs: one unit is one cell.
constexpr float kModel = 0.125f;

struct Vec { float x = 0, y = 0, z = 0; };

class Scene {
public:
  Scene(std::string name, int length) : m_Name(std::move(name)), m_Length(length) {
    m_Cam = TTimelist{};
  }

  int mesh(const std::string& file, const std::string& texture, float scale) {
    m_Meshes.push_back({file, texture, scale, TTimelist{}, 0});
    return int(m_Meshes.size()) - 1;
  }
  // A key of mesh m; `anim` is the range in tens of frames.
  TTimerrecord& key(int m, float t, Vec p, Vec r = {}, std::array<float, 2> anim = {0, 0}, float speed = 0,
                    bool loop = true) {
    Mesh& me = m_Meshes[size_t(m)];
    TTimerrecord& k = me.keys[size_t(me.n++)];
    k.ntime = t;
    k.PosX = p.x, k.PosY = p.y, k.PosZ = p.z;
    k.RotX = r.x, k.RotY = r.y, k.RotZ = r.z;
    k.nanimS = anim[0], k.nanimE = anim[1];
    k.nSpeed = speed;
    k.bolLoop = loop;
    return k;
  }
  void cam(float t, Vec eye, Vec at, bool linear = false) {
    TTimerrecord& k = m_Cam[size_t(m_CamN++)];
    k.ntime = t;
    k.PosX = eye.x, k.PosY = eye.y, k.PosZ = eye.z;
    k.Xto = at.x, k.Yto = at.y, k.Zto = at.z;
    k.bollinear = linear;
  }
  void sound(float t, const std::string& file, float speakertime = 0) {
    TXSfxRec& r = m_Sfx[size_t(m_SfxN++)];
    r.time = t, r.speakertime = speakertime, r.name = file;
  }
  // A voice line: the English file "<stem>_en.wav" and the German "<stem>.wav".
  void voice(float t, const std::string& stem, const char* english, const char* german) {
    m_Voices.push_back({stem, english, german});
    sound(t, stem + "_en.wav", 4.5f);
  }
  void text(float t, float y, const std::string& s, float lead = 4, float spacing = 1) {
    TXTextRec& r = m_Texts[size_t(m_TextN++)];
    r.time = t, r.y = y, r.text = s, r.lead = lead, r.spacing = spacing;
  }

  void write(ContentTree& tree, const std::vector<std::string>& dats = {}) {
    (void)dats;
    std::string script = "1,0\n" + std::to_string(m_Length) + "\n" + std::to_string(m_Meshes.size()) + "\n";
    std::vector<uint8_t> pos;
    for (Mesh& m : m_Meshes) {
      char scale[32];
      std::snprintf(scale, sizeof scale, "%.4f", double(m.scale));
      std::string s = scale;
      for (char& c : s)
        if (c == '.') c = ',';
      script += "TXViewMeshDid2\n" + m.file + "\n" + m.texture + "\n" + s + "\n";
      fill(m.keys, m.n);
      write_timelist(m.keys, pos);
    }
    std::vector<uint8_t> cam;
    fill(m_Cam, m_CamN);
    write_timelist(m_Cam, cam);
    const std::string base = "Data\\Cutscenes\\" + m_Name;
    tree.WriteText(base, script);
    tree.WriteBytes(base + ".pos", pos);
    tree.WriteBytes(base + ".cam", cam);
    tree.WriteBytes(base + ".sfx", write_sfx(m_Sfx));
    tree.WriteBytes(base + ".txt", write_texts(m_Texts));
    tree.WriteBytes(base + ".par", std::vector<uint8_t>(kParSize, 0));
    for (const Voice& v : m_Voices)
      for (bool german : {false, true}) {
        platform::PcmData pcm;
        if (!Speak(german ? v.german : v.english, german, pcm)) continue;
        tree.WriteBytes("SoundFX\\" + v.stem + (german ? ".wav" : "_en.wav"), platform::EncodeWav16(pcm));
      }
  }

private:
  struct Mesh {
    std::string file, texture;
    float scale;
    TTimelist keys;
    int n;
  };
  struct Voice {
    std::string stem;
    const char* english;
    const char* german;
  };
  // The keys after the last one hold it, a second apart, so nothing moves past the end.
  static void fill(TTimelist& keys, int n) {
    if (n == 0) {
      keys = default_timelist();
      return;
    }
    for (int i = n; i < kTimelistKeys; ++i) {
      keys[size_t(i)] = keys[size_t(n - 1)];
      keys[size_t(i)].ntime = keys[size_t(n - 1)].ntime + float(i - n + 1) * 10;
    }
  }

  std::string m_Name;
  int m_Length;
  std::vector<Mesh> m_Meshes;
  TTimelist m_Cam;
  int m_CamN = 0;
  std::array<TXSfxRec, kSfxRecords> m_Sfx{};
  int m_SfxN = 0;
  std::array<TXTextRec, kTextRecords> m_Texts{};
  int m_TextN = 0;
  std::vector<Voice> m_Voices;
};

XScene Single(const std::string& frame, content::Mesh mesh) {
  XScene sc;
  int f = sc.AddFrame(frame, Mat4::Identity(), -1);
  sc.frames[size_t(f)].mesh = std::move(mesh);
  return sc;
}

// A flat board of w x h model units facing the camera (-z), the texture once across it.
content::Mesh Board(float w, float h) {
  content::Mesh m;
  m.AddPolygonUV({{-w / 2, 0, 0}, {-w / 2, h, 0}, {w / 2, h, 0}, {w / 2, 0, 0}}, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
                 {0, 0, -1});
  return m;
}

// A floor of w x d model units facing up, the texture repeated every `tile` units.
content::Mesh Floor(float w, float d, float tile) {
  content::Mesh m;
  const float u = w / tile, v = d / tile;
  m.AddPolygonUV({{-w / 2, 0, -d / 2}, {-w / 2, 0, d / 2}, {w / 2, 0, d / 2}, {w / 2, 0, -d / 2}},
                 {{{0, v}, {0, 0}, {u, 0}, {u, v}}}, {0, 1, 0});
  return m;
}

// A wall of w x h model units facing the camera, the texture repeated every `tile` units.
content::Mesh Wall(float w, float h, float tile) {
  content::Mesh m;
  const float u = w / tile, v = h / tile;
  m.AddPolygonUV({{-w / 2, 0, 0}, {-w / 2, h, 0}, {w / 2, h, 0}, {w / 2, 0, 0}}, {{{0, v}, {0, 0}, {u, 0}, {u, v}}},
                 {0, 0, -1});
  return m;
}

// The fire bowl's fire point: the top of its bowl, in model units.
void WriteFireBowlPoints(ContentTree& tree) {
  std::array<float, 18> points{}, bounds{};
  points[0] = 0, points[1] = 2.4f, points[2] = 0;
  tree.WriteBytes("Data\\feuerschale001.x.dat", write_dat(points, bounds));
  tree.WriteBytes("Data\\feuerschale002.x.dat", write_dat(points, bounds));
}

// The hero's three pieces share one skeleton; every key goes to all three.
struct Hero {
  int body, pack, pistol;
  void key(Scene& s, float t, Vec p, float turn, std::array<float, 2> anim, float speed, bool loop = true) const {
    for (int m : {body, pack, pistol}) s.key(m, t, p, {0, turn, 0}, anim, speed, loop);
  }
};
Hero AddHero(Scene& s) {
  return {s.mesh("viruzav.x", "viruzav.png", kModel), s.mesh("backpack.x", "backpack.png", kModel),
          s.mesh("pistole.x", "waffen.png", kModel)};
}
constexpr std::array<float, 2> kWalk = {60, 120};
constexpr std::array<float, 2> kStand = {20, 40};
constexpr float kWalkSpeed = 1.26f, kStandSpeed = 0.13f;
// A walking hero covers about 1.1 units a second.
constexpr float kPace = 1.1f;

// The tomb hall most scenes play in: a wall, a floor and two burning fire bowls.
void AddHall(Scene& s, const std::string& wall, float fire = 0.35f) {
  const int w = s.mesh("Cutscenes\\hallwall.x", wall, kModel);
  s.key(w, 0, {0, 0, 2.5f});
  const int f = s.mesh("Cutscenes\\hallfloor.x", wall, kModel);
  s.key(f, 0, {0, 0, 0});
  for (float x : {-2.2f, 2.2f}) {
    const int b = s.mesh("feuerschale001.x", "feuerschale001.png", kModel * 1.4f);
    s.key(b, 0, {x, 0, 1.6f}).fire = fire;
  }
}

void Logo(ContentTree& tree) {
  Scene s("logo.scn", 5);
  const int board = s.mesh("Cutscenes\\logoboard.x", "pelmora2.png", kModel);
  s.key(board, 0, {0, 1.3f, 1.0f});
  for (float x : {-2.6f, 2.6f}) {
    const int b = s.mesh("feuerschale001.x", "feuerschale001.png", kModel * 1.6f);
    s.key(b, 0, {x, 0, 1.2f}).fire = 0.4f;
  }
  // A lamp the camera does not see (a speck of a board) lights the logo steadily.
  const int lamp = s.mesh("Cutscenes\\opening.x", "Cutscenes\\opening.png", 0.001f);
  s.key(lamp, 0, {0, 1.5f, -1.2f}).fire = 11;
  s.cam(0, {0, 1.9f, -7.5f}, {0, 1.6f, 1});
  s.cam(5.5f, {0, 1.7f, -5.0f}, {0, 1.6f, 1});
  s.sound(0.3f, "fire_crackle.wav");
  s.text(2.0f, 560, "Pelmora II", 2, 1.2f);
  s.write(tree);
}

void Intro(ContentTree& tree) {
  Scene s("intro.scn", 34);
  AddHall(s, "Welt1\\hwall01.png");
  // The dark way in behind the arch, there once the stone is gone.
  const int opening = s.mesh("Cutscenes\\opening.x", "Cutscenes\\opening.png", kModel);
  s.key(opening, 0, {0, 0, 2.45f});
  const int gate = s.mesh("sperrtorbogen.x", "Welt1\\hwall03.png", kModel * 1.2f);
  s.key(gate, 0, {0, 0, 2.3f});
  // The stone that seals the tomb: it shakes, then bursts.
  const int stone = s.mesh("Welt1\\stein1.x", "Welt1\\stein1.png", kModel * 1.3f);
  s.key(stone, 0, {0, 0.55f, 2.2f});
  s.key(stone, 21, {0, 0.55f, 2.2f}).expl = 0;
  s.key(stone, 21.5f, {0, 0.55f, 2.2f}).expl = 6;
  s.key(stone, 24, {0, 0.55f, 2.2f}).expl = 10;
  const Hero h = AddHero(s);
  h.key(s, 0, {-5.5f, 0, 0.5f}, -kPi / 2, kWalk, kWalkSpeed);
  h.key(s, 4.5f, {-5.5f + 4.5f * kPace, 0, 0.5f}, -kPi / 2, kWalk, kWalkSpeed);
  h.key(s, 5.0f, {-5.5f + 5.0f * kPace, 0, 0.5f}, -0.3f, kStand, kStandSpeed);
  h.key(s, 25, {-5.5f + 5.0f * kPace, 0, 0.5f}, 0.0f, kStand, kStandSpeed);
  // Into the opened tomb: he walks through the arch and is gone.
  h.key(s, 25.5f, {-5.5f + 5.0f * kPace, 0, 0.5f}, kPi, kWalk, kWalkSpeed);
  h.key(s, 27.3f, {-5.5f + 5.0f * kPace, 0, 2.3f}, kPi, kWalk, kWalkSpeed);
  for (int m : {h.body, h.pack, h.pistol}) s.key(m, 27.4f, {-5.5f + 5.0f * kPace, 0, 2.3f}, {0, kPi, 0}).expl = 10;
  // The camera: wide over the hall, down to the explorer, onto the stone, after him.
  s.cam(0, {0, 3.2f, -9.0f}, {0, 1.2f, 1.5f});
  s.cam(6, {-1.2f, 1.6f, -3.6f}, {-0.6f, 1.0f, 0.8f});
  s.cam(14, {0.6f, 1.4f, -3.2f}, {-0.4f, 1.0f, 0.8f});
  s.cam(20, {0.5f, 1.3f, -2.8f}, {0, 0.8f, 2.0f});
  s.cam(26, {1.2f, 2.0f, -4.5f}, {0, 0.9f, 2.0f});
  s.cam(35, {0.2f, 1.4f, -1.0f}, {0, 1.0f, 3.0f});
  s.sound(0.2f, "fire_crackle.wav");
  s.voice(6.5f, "xs_intro_control1", "Jon, this is Lantern Base. Eight worlds, eight tombs, and not one of them opened in a thousand years.",
          "Jon, hier spricht Lantern Base. Acht Welten, acht Gräber, und keines wurde seit tausend Jahren geöffnet.");
  s.voice(15.0f, "xs_intro_pilot2a", "Then I will be the first. The lamp of Pelmora is down there somewhere.",
          "Dann bin ich der Erste. Die Lampe von Pelmora liegt dort unten, irgendwo.");
  s.sound(21.4f, "rumble.wav");
  s.sound(23.8f, "wall_break.wav");
  s.voice(26.5f, "xs_intro_control2", "Careful, Jon. Whoever sealed these tombs did not want them found.",
          "Vorsicht, Jon. Wer diese Gräber versiegelt hat, wollte nicht, dass man sie findet.");
  s.text(3.5f, 120, "Pelmora II", 3, 1.3f);
  s.text(10.0f, 620, "Eight worlds. Eight tombs.");
  s.text(18.5f, 620, "One explorer.");
  s.text(30.0f, 620, "The tombs are waiting.");
  s.write(tree);
}

void Briefing(ContentTree& tree, const std::string& file, int length, const std::string& wall, const char* title,
              const char* stem, std::array<const char*, 4> lines, const char* goal) {
  Scene s(file, length);
  AddHall(s, wall, 0.4f);
  const int chest = s.mesh("chest.x", "chest.png", kModel);
  s.key(chest, 0, {1.2f, 0, 1.3f}, {0, -0.5f, 0});
  const Hero h = AddHero(s);
  h.key(s, 0, {4.5f, 0, 0.4f}, kPi / 2, kWalk, kWalkSpeed);
  h.key(s, 3.5f, {4.5f - 3.5f * kPace, 0, 0.4f}, kPi / 2, kWalk, kWalkSpeed);
  h.key(s, 4.0f, {4.5f - 4.0f * kPace, 0, 0.4f}, 0.0f, kStand, kStandSpeed);
  h.key(s, float(length) - 4, {4.5f - 4.0f * kPace, 0, 0.4f}, 0.0f, kStand, kStandSpeed);
  h.key(s, float(length) - 3.5f, {4.5f - 4.0f * kPace, 0, 0.4f}, kPi / 2 + kPi, kWalk, kWalkSpeed);
  h.key(s, float(length) + 1, {4.5f - 4.0f * kPace - 4.5f * kPace, 0, 0.4f}, kPi / 2 + kPi, kWalk, kWalkSpeed);
  s.cam(0, {3.5f, 1.5f, -4.0f}, {2.8f, 1.0f, 0.8f});
  s.cam(5, {0.4f, 1.4f, -3.2f}, {0.3f, 1.0f, 1.0f});
  s.cam(float(length) - 6, {-0.6f, 1.8f, -3.8f}, {0.4f, 0.9f, 1.0f});
  s.cam(float(length) + 1, {-1.5f, 2.8f, -6.5f}, {-0.5f, 1.0f, 1.0f});
  s.sound(0.2f, "fire_crackle.wav");
  s.voice(5.0f, (std::string(stem) + "_control").c_str(), lines[0], lines[1]);
  s.voice(12.5f, (std::string(stem) + "_pilot1").c_str(), lines[2], lines[3]);
  s.text(3.0f, 110, title, 3, 1.2f);
  s.text(float(length) - 7, 620, goal);
  s.write(tree);
}

void Credits(ContentTree& tree) {
  Scene s("VX-abspann.scn", 44);
  AddHall(s, "Welt1\\hwall08.png", 0.5f);
  const int treasure = s.mesh("treasure.x", "treasure.png", kModel * 1.4f);
  s.key(treasure, 0, {1.0f, 0, 1.5f}, {0, -0.4f, 0}).fire = 10.5f;
  const Hero h = AddHero(s);
  h.key(s, 0, {-4.5f, 0, 0.6f}, -kPi / 2, kWalk, kWalkSpeed);
  h.key(s, 3.5f, {-4.5f + 3.5f * kPace, 0, 0.6f}, -kPi / 2, kWalk, kWalkSpeed);
  h.key(s, 4.0f, {-4.5f + 4.0f * kPace, 0, 0.6f}, kPi, kStand, kStandSpeed);
  h.key(s, 44, {-4.5f + 4.0f * kPace, 0, 0.6f}, kPi, kStand, kStandSpeed);
  s.cam(0, {-2.0f, 1.6f, -4.0f}, {-1.5f, 1.0f, 1.0f});
  s.cam(8, {0.0f, 1.3f, -2.6f}, {0.0f, 0.7f, 1.6f});
  s.cam(30, {0.6f, 2.4f, -5.5f}, {0.0f, 1.0f, 1.6f}, true);
  s.cam(45, {0.0f, 3.4f, -8.0f}, {0.0f, 1.2f, 1.6f});
  s.sound(0.2f, "fire_crackle.wav");
  s.voice(4.5f, "xs_final_control", "Jon, you did it. All eight tombs are open. Come home, explorer.",
          "Jon, du hast es geschafft. Alle acht Gräber sind offen. Komm nach Hause, Entdecker.");
  s.voice(11.0f, "xs_final_pilot1", "Kestrel One to Jon: engines are warm. Bring the lamp, I will bring the coffee.",
          "Kestrel Eins an Jon: Die Motoren laufen. Bring die Lampe, ich bringe den Kaffee.");
  const char* lines[] = {
      "Pelmora II",
      "Made by the Pelmora II team",
      "Engine, game and tools: our own code",
      "Meshes and textures: our generators",
      "Levels, music, sounds: generated too",
      "Voices: the speech synthesizer",
      "Thank you for playing",
  };
  float t = 8;
  for (const char* l : lines) {
    s.text(t, 300, l, 4);
    t += 5;
  }
  s.write(tree);
}

}  // namespace

void WriteCutscenes(ContentTree& tree) {
  // The logo board's maps: flat, without shine, so the logo reads as printed.
  auto flat = [](uint8_t r, uint8_t g, uint8_t b) {
    platform::ImageRGBA img;
    img.width = img.height = 4;
    for (int i = 0; i < 16; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, 255});
    return img;
  };
  for (const char* name : {"Data\\pelmora2", "Data\\Cutscenes\\opening"}) {
    tree.WritePNG(std::string(name) + "-bump.png", flat(128, 128, 255));
    tree.WritePNG(std::string(name) + "-mask.png", flat(40, 40, 40));
  }
  // The tomb's dark inside: black in the middle, the lamp's brown glow at the rim.
  platform::ImageRGBA dark;
  dark.width = dark.height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (float(x) - 31.5f) / 32, dy = (float(y) - 40.0f) / 40;
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      dark.pixels.insert(dark.pixels.end(), {uint8_t(8 + 40 * r * r), uint8_t(5 + 26 * r * r), uint8_t(3 + 14 * r * r), 255});
    }
  tree.WritePNG("Data\\Cutscenes\\opening.png", dark);
  tree.WriteX("Data\\Cutscenes\\opening.x", Single("Opening", Board(7.5f, 9.5f)));
  tree.WriteX("Data\\Cutscenes\\logoboard.x", Single("Board", Board(32, 8)));
  tree.WriteX("Data\\Cutscenes\\hallwall.x", Single("Wall", Wall(112, 48, 8)));
  tree.WriteX("Data\\Cutscenes\\hallfloor.x", Single("Floor", Floor(112, 40, 8)));
  WriteFireBowlPoints(tree);
  Logo(tree);
  Intro(tree);
  Briefing(tree, "vx2-briefing.scn", 26, "Welt1\\hwall01.png", "World 1", "xs_brief1",
           {"Jon, Lantern Base. The first tomb lies under the desert of world one. Find the key, and the gate will open.",
            "Jon, Lantern Base. Das erste Grab liegt unter der Wüste der ersten Welt. Finde den Schlüssel, dann öffnet sich das Tor.",
            "Kestrel One here. I will wait at the entrance. Do not keep a lady waiting, Jon.",
            "Hier Kestrel Eins. Ich warte am Eingang. Lass eine Dame nicht warten, Jon."},
           "Find the key. Reach the gate.");
  Briefing(tree, "vx2-briefing2.scn", 26, "Welt1\\hwall04.png", "World 3", "xs_brief2",
           {"Lantern Base. Two worlds are behind you, Jon. The deeper tombs are older, and their guards are awake.",
            "Lantern Base. Zwei Welten liegen hinter dir, Jon. Die tieferen Gräber sind älter, und ihre Wächter sind wach.",
            "Kestrel One. The runes you found point further down. We fly on at dawn.",
            "Kestrel Eins. Die Runen, die du gefunden hast, zeigen tiefer hinab. Wir fliegen bei Sonnenaufgang weiter."},
           "Deeper into the old tombs.");
  Briefing(tree, "vx2-briefing3.scn", 26, "Welt1\\hwall06.png", "World 7", "xs_brief3",
           {"Lantern Base. Six tombs are open. The last two hold the lamp of Pelmora. Everything we came for.",
            "Lantern Base. Sechs Gräber sind offen. Die letzten zwei bergen die Lampe von Pelmora. Alles, wofür wir gekommen sind.",
            "Kestrel One. The ground shakes under the landing site, Jon. Hurry.",
            "Kestrel Eins. Der Boden bebt unter dem Landeplatz, Jon. Beeil dich."},
           "Two tombs left.");
  Credits(tree);
}

}  // namespace content
