#include "tools/content/world_tiles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/content_tree.h"
#include "tools/content/material_atlas.h"
#include "tools/content/world1_objects.h"
#include "tools/content/world1_textures.h"

namespace content {

namespace {

using world1::StoneRecipe;

// Tiles are one cell: x and z in -4..4, y in 0..8, front face toward the camera at z = -4.
const Vec3 kCellLo{-4, 0, -4}, kCellHi{4, 8, 4};

// Every file goes to the world's folder and, for the fallback world, to the common folder.
class Out {
public:
  Out(ContentTree& t, const WorldStyle& w) : m_Tree(t), m_Folder("Data\\Welt" + std::to_string(w.number) + "\\"),
                                              m_Fallback(w.fallback) {}
  void X(const std::string& name, const XScene& sc) {
    std::string text = WriteXText(sc);
    m_Tree.WriteText(m_Folder + name, text);
    if (m_Fallback) m_Tree.WriteText("Data\\" + name, text);
  }
  void Tex(const std::string& requested, const TextureSet& t, bool maps = true) {
    std::string stem = requested.substr(0, requested.rfind('.'));
    Png(stem + ".png", t.diffuse);
    if (maps) {
      Png(stem + "-bump.png", t.bump);
      Png(stem + "-mask.png", t.mask);
    }
  }
  void Png(const std::string& name, const platform::ImageRGBA& img) {
    // Encoded once through the tree, which records a failure and fails the run.
    std::vector<uint8_t> bytes;
    if (!platform::EncodePNG(img, bytes)) {
      m_Tree.Fail("cannot encode " + m_Folder + name);
      return;
    }
    m_Tree.WriteBytes(m_Folder + name, bytes);
    if (m_Fallback) m_Tree.WriteBytes("Data\\" + name, bytes);
  }

private:
  ContentTree& m_Tree;
  std::string m_Folder;
  bool m_Fallback;
};

XScene Single(const std::string& frame, Mesh mesh) {
  XScene sc;
  int f = sc.AddFrame(frame, Mat4::Identity(), -1);
  sc.frames[size_t(f)].mesh = std::move(mesh);
  return sc;
}

void CellUV(Mesh& m) { m.SetUV({{0, 0, 1, 1}, {-4, 0, -4}, 8}); }

// ---- meshes ----

// A world's own relief over the front of a block: cheap shapes that say which world this is
// before any texture does. `piece` varies it between the three looks of a tile. Everything
// stays inside the cell's height so blocks still stack at 8 units.
void AddMotif(Mesh& m, Motif motif, int piece) {
  const float zf = -4.0f;
  switch (motif) {
    case Motif::Stepped: break;
    case Motif::Egyptian:  // a flared cavetto cornice and a torus roll under it
      m.AddBevelBox({-4, 7.0f, zf - 0.7f}, {4, 8.0f, zf + 0.5f}, 0.3f);
      m.AddTube({-4, 6.75f, zf - 0.25f}, {4, 6.75f, zf - 0.25f}, 0.25f, 0.25f, 6);
      if (piece == 3) m.AddBevelBox({-0.9f, 1.0f, zf - 0.3f}, {0.9f, 6.2f, zf + 0.2f}, 0.2f);  // a cartouche
      break;
    case Motif::Dripstone:  // stalactites along the top, a stalagmite or two at the foot
      for (int i = 0; i < 4; ++i) {
        float x = -3.2f + 2.1f * float(i) + 0.35f * float((i * 7 + piece) % 3);
        float len = 1.4f + 0.9f * float((i + piece) % 3);
        m.AddTube({x, 8.0f, zf - 0.15f}, {x + 0.1f, 8.0f - len, zf - 0.25f}, 0.45f, 0.03f, 5);
      }
      m.AddTube({-2.6f + 0.8f * float(piece), 0, zf - 0.2f}, {-2.5f + 0.8f * float(piece), 1.8f, zf - 0.3f}, 0.55f,
                0.05f, 5);
      break;
    case Motif::Timber:  // a dark oak frame: sill, head beam, posts and iron studs
      m.AddBevelBox({-4, 7.0f, zf - 0.45f}, {4, 7.9f, zf + 0.2f}, 0.12f);
      m.AddBevelBox({-4, 0.0f, zf - 0.45f}, {4, 0.8f, zf + 0.2f}, 0.12f);
      m.AddBevelBox({-3.9f, 0.8f, zf - 0.35f}, {-3.1f, 7.0f, zf + 0.2f}, 0.1f);
      m.AddBevelBox({3.1f, 0.8f, zf - 0.35f}, {3.9f, 7.0f, zf + 0.2f}, 0.1f);
      if (piece != 2) m.AddTube({-3.1f, 1.2f, zf - 0.3f}, {3.1f, 6.6f, zf - 0.3f}, 0.28f, 0.28f, 4);  // a brace
      for (float x : {-3.5f, 3.5f})
        for (float y : {7.45f, 0.4f}) m.AddEllipsoid({x, y, zf - 0.5f}, {0.14f, 0.14f, 0.1f}, 5, 3);
      break;
    case Motif::Ice:  // jagged blocks of ice standing proud of the face
      for (int i = 0; i < 3; ++i) {
        float x0 = -3.8f + 2.6f * float(i), y0 = 0.4f + 0.9f * float((i + piece) % 3);
        m.AddBevelBox({x0, y0, zf - 0.35f - 0.15f * float(i % 2)}, {x0 + 2.2f, y0 + 3.4f + 0.6f * float(piece % 2),
                                                                     zf + 0.2f}, 0.4f);
      }
      m.AddTube({-1.0f, 8.0f, zf - 0.1f}, {-0.9f, 6.8f, zf - 0.2f}, 0.3f, 0.02f, 5);  // an icicle
      m.AddTube({1.9f, 8.0f, zf - 0.1f}, {2.0f, 6.4f, zf - 0.2f}, 0.35f, 0.02f, 5);
      break;
    case Motif::Gothic: {  // a blind pointed arch with a colonnette either side
      const float zr = zf - 0.3f;
      m.AddBevelBox({-3.4f, 0.3f, zr}, {-2.8f, 5.0f, zf + 0.2f}, 0.1f);
      m.AddBevelBox({2.8f, 0.3f, zr}, {3.4f, 5.0f, zf + 0.2f}, 0.1f);
      for (int i = 0; i < 5; ++i) {  // each side's arc, meeting in a point
        float a0 = float(i) / 5, a1 = float(i + 1) / 5;
        auto arc = [](float t, float side) {
          float ang = t * 1.05f;
          return Vec3{side * (3.1f - 3.1f * (1 - std::cos(ang)) * 1.99f), 5.0f + 2.6f * std::sin(ang), -4.3f};
        };
        for (float side : {-1.0f, 1.0f}) m.AddTube(arc(a0, side), arc(a1, side), 0.28f, 0.28f, 4);
      }
      if (piece == 3) m.AddEllipsoid({0, 4.0f, zf - 0.2f}, {0.9f, 1.0f, 0.5f}, 6, 4);  // a skull niche's boss
      break;
    }
    case Motif::Basalt:  // hexagonal columns packed across the face
      for (int i = 0; i < 4; ++i) {
        float x = -3.0f + 2.0f * float(i), top = 8.0f - 0.5f * float((i * 5 + piece) % 3);
        m.AddCylinder({x, 0, zf + 0.3f}, top, 1.05f, 1.0f, 6);
      }
      break;
    case Motif::Lacquer:  // a lacquered beam with upturned ends, bracket sets under it
      m.AddBevelBox({-4, 6.9f, zf - 0.6f}, {4, 7.8f, zf + 0.3f}, 0.15f);
      m.AddTube({-4, 7.8f, zf - 0.7f}, {4, 7.8f, zf - 0.7f}, 0.22f, 0.22f, 6);  // the roof tiles' edge
      for (float side : {-1.0f, 1.0f}) m.AddTube({side * 3.6f, 7.8f, zf - 0.7f}, {side * 4.0f, 8.0f, zf - 0.8f}, 0.22f, 0.1f, 5);
      for (float x : {-2.5f, 0.0f, 2.5f}) m.AddBevelBox({x - 0.5f, 6.2f, zf - 0.45f}, {x + 0.5f, 6.9f, zf + 0.2f}, 0.1f);
      if (piece == 1) m.AddBevelBox({-3.6f, 0.0f, zf - 0.4f}, {-2.9f, 6.2f, zf + 0.2f}, 0.15f);  // a red pillar
      break;
  }
  // Round ends of tilted pieces poke a hair past the cell: flatten them onto its faces.
  for (Vertex& v : m.verts) {
    v.p.x = std::clamp(v.p.x, -4.0f, 4.0f);
    v.p.y = std::clamp(v.p.y, 0.0f, 8.0f);
  }
}

Mesh WallBlock(int look, Motif motif) {
  Mesh m;
  if (motif != Motif::Stepped) {  // the other worlds: one block with their relief
    m.AddBevelBox({-4, 0, -4}, {4, 8, 4}, 0.4f);
    if (look != 2 || motif == Motif::Basalt || motif == Motif::Dripstone) AddMotif(m, motif, look);
    CellUV(m);
    return m;
  }
  if (look == 1) {  // two courses
    m.AddBevelBox({-4, 0, -4}, {4, 4, 4}, 0.35f);
    m.AddBevelBox({-4, 4, -4}, {4, 8, 4}, 0.35f);
  } else if (look == 2) {  // smaller stepped blocks
    m.AddBevelBox({-4, 0, -4}, {0, 4, 4}, 0.3f);
    m.AddBevelBox({0, 0, -4}, {4, 4, 4}, 0.3f);
    m.AddBevelBox({-4, 4, -4}, {-2, 8, 4}, 0.3f);
    m.AddBevelBox({-2, 4, -4}, {2, 8, 4}, 0.3f);
    m.AddBevelBox({2, 4, -4}, {4, 8, 4}, 0.3f);
  } else {  // one block with a raised glyph panel
    m.AddBevelBox({-4, 0, -4}, {4, 8, 4}, 0.45f);
    m.AddBevelBox({-2.8f, 1.4f, -4.35f}, {2.8f, 6.6f, -3.9f}, 0.18f);
  }
  CellUV(m);
  return m;
}

// Front facades: heavier bevels and a cornice stepping out toward the camera.
Mesh Facade(int look, Motif motif) {
  Mesh m;
  if (motif != Motif::Stepped) {
    m.AddBevelBox({-4, 0, -4}, {4, 8, 4}, 0.6f);
    AddMotif(m, motif, look);
    CellUV(m);
    return m;
  }
  if (look == 1) {
    m.AddBevelBox({-4, 0, -4}, {4, 6, 4}, 0.6f);
    m.AddBevelBox({-4, 6, -4.5f}, {4, 8, 4}, 0.45f);
  } else if (look == 2) {
    m.AddBevelBox({-4, 0, -4.4f}, {4, 1.5f, 4}, 0.4f);  // plinth
    m.AddBevelBox({-4, 1.5f, -4}, {4, 6.5f, 4}, 0.6f);
    m.AddBevelBox({-4, 6.5f, -4.4f}, {4, 8, 4}, 0.4f);
  } else {
    m.AddBevelBox({-4, 0, -4}, {4, 8, 4}, 0.7f);
    // Roots hanging over the front.
    m.AddTube({-2.5f, 7.75f, -4.2f}, {-2.2f, 4.5f, -4.35f}, 0.25f, 0.15f, 5);
    m.AddTube({-2.2f, 4.5f, -4.35f}, {-2.9f, 1.8f, -4.2f}, 0.15f, 0.08f, 5);
    m.AddTube({1.8f, 7.75f, -4.2f}, {2.4f, 5.5f, -4.3f}, 0.22f, 0.12f, 5);
  }
  CellUV(m);
  return m;
}

// Corner pieces end a run of wall: `left` puts the finished edge on the left (-x); front
// pieces have a stepped pilaster, back pieces a plain chamfer.
Mesh Corner(bool left, bool front) {
  Mesh m;
  float s = left ? -1.0f : 1.0f;
  float bevel = front ? 0.6f : 0.35f;
  // The main body, short of the finished side.
  float inner = 2.0f;
  m.AddBevelBox({left ? -inner : -4, 0, -4}, {left ? 4 : inner, 8, 4}, 0.3f);
  // The pilaster on the finished side, in two steps.
  if (front) {
    m.AddBevelBox({std::min(s * 4, s * inner), 0, -4.4f}, {std::max(s * 4, s * inner), 8, 4}, bevel);
    m.AddBevelBox({std::min(s * 3.6f, s * 2.6f), 0.6f, -4.8f}, {std::max(s * 3.6f, s * 2.6f), 7.4f, -4.2f}, 0.2f);
  } else {
    m.AddBevelBox({std::min(s * 4, s * inner), 0, -4}, {std::max(s * 4, s * inner), 8, 4}, bevel);
  }
  CellUV(m);
  return m;
}

// The frame around a door: posts, and a corbelled arch stepping inward to a flat lintel.
Mesh DoorFrame(Motif motif) {
  Mesh m;
  float z0 = -4.6f, z1 = -3.3f;
  if (motif == Motif::Gothic || motif == Motif::Egyptian || motif == Motif::Lacquer) {
    m.AddBevelBox({-4.6f, 0, z0}, {-3.0f, 8.4f, z1}, 0.25f);
    m.AddBevelBox({3.0f, 0, z0}, {4.6f, 8.4f, z1}, 0.25f);
    if (motif == Motif::Gothic) {  // a pointed arch springing from the posts
      for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i) {
          float t0 = float(i) / 4, t1 = float(i + 1) / 4;
          m.AddTube({side * (3.8f - 3.8f * t0 * t0), 5.6f + 3.2f * t0, -3.95f},
                    {side * (3.8f - 3.8f * t1 * t1), 5.6f + 3.2f * t1, -3.95f}, 0.55f, 0.55f, 5);
        }
    } else if (motif == Motif::Egyptian) {  // a battered lintel with a gilded winged disc
      m.AddBevelBox({-4.9f, 7.9f, z0 - 0.3f}, {4.9f, 9.0f, z1}, 0.3f);
      m.AddEllipsoid({0, 8.45f, z0 - 0.35f}, {0.5f, 0.45f, 0.2f}, 6, 3);
      m.AddBevelBox({-2.6f, 8.3f, z0 - 0.4f}, {2.6f, 8.6f, z0 - 0.2f}, 0.08f);
    } else {  // a red gate beam with upturned ends
      m.AddBevelBox({-4.8f, 7.9f, z0 - 0.2f}, {4.8f, 8.8f, z1}, 0.2f);
      for (float side : {-1.0f, 1.0f})
        m.AddTube({side * 4.5f, 8.8f, z0 - 0.1f}, {side * 5.0f, 9.3f, z0 - 0.1f}, 0.3f, 0.12f, 5);
    }
    CellUV(m);
    return m;
  }
  m.AddBevelBox({-4.6f, 0, z0}, {-3.0f, 8.4f, z1}, 0.25f);
  m.AddBevelBox({3.0f, 0, z0}, {4.6f, 8.4f, z1}, 0.25f);
  for (int i = 0; i < 3; ++i) {
    float y = 5.2f + i * 0.9f, w = 3.0f - 0.7f * (i + 1);
    m.AddBevelBox({-3.0f, y, z0 + 0.1f}, {-w, y + 0.9f, z1}, 0.15f);
    m.AddBevelBox({w, y, z0 + 0.1f}, {3.0f, y + 0.9f, z1}, 0.15f);
  }
  m.AddBevelBox({-4.6f, 7.9f, z0 - 0.2f}, {4.6f, 9.0f, z1}, 0.3f);  // lintel
  CellUV(m);
  return m;
}

// The passage behind a door, seen from inside: floor, walls and a corbelled ceiling.
Mesh DoorTunnel() {
  Mesh m;
  m.AddInsideBox({-3.0f, 0, -3.4f}, {3.0f, 5.2f, 12}, {true, true, true, false, false, true});
  m.AddInsideBox({-2.3f, 5.2f, -3.4f}, {2.3f, 6.1f, 12}, {true, true, false, false, false, true});
  m.AddInsideBox({-1.6f, 6.1f, -3.4f}, {1.6f, 7.0f, 12}, {true, true, false, true, false, true});
  // The steps' undersides, so the ceiling reads as stepped from below.
  m.AddPolygon({{-3.0f, 5.2f, -3.4f}, {-2.3f, 5.2f, -3.4f}, {-2.3f, 5.2f, 12}, {-3.0f, 5.2f, 12}}, {0, -1, 0});
  m.AddPolygon({{2.3f, 5.2f, -3.4f}, {3.0f, 5.2f, -3.4f}, {3.0f, 5.2f, 12}, {2.3f, 5.2f, 12}}, {0, -1, 0});
  m.AddPolygon({{-2.3f, 6.1f, -3.4f}, {-1.6f, 6.1f, -3.4f}, {-1.6f, 6.1f, 12}, {-2.3f, 6.1f, 12}}, {0, -1, 0});
  m.AddPolygon({{1.6f, 6.1f, -3.4f}, {2.3f, 6.1f, -3.4f}, {2.3f, 6.1f, 12}, {1.6f, 6.1f, 12}}, {0, -1, 0});
  m.SetUV({{0, 0, 1, 1}, {-4, 0, -4}, 8});
  return m;
}

// Stair pieces, four steps over half a cell; two pieces climb one cell. The hero's height
// on them: a lower piece rises from its centre to half a cell at its edge in the climbing
// direction; the upper piece, one cell further, rises from half a cell at its near edge to
// a full cell at its centre, and the rest of it is solid. The "right" pieces (214, 215)
// climb toward the left, the "left" pieces (216, 217) toward the right.
Mesh Stairs(bool upper, bool climbsRight) {
  Mesh m;
  float dir = climbsRight ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    float side = upper ? -dir : dir;
    float a = side * float(i), b = side * float(i + 1);
    float top = upper ? 8.0f - float(i) : float(i + 1);
    m.AddBevelBox({std::min(a, b), 0, -4}, {std::max(a, b), top, 4}, 0.12f);
  }
  if (upper) m.AddBevelBox({std::min(0.0f, 4 * dir), 0, -4}, {std::max(0.0f, 4 * dir), 8, 4}, 0.3f);
  CellUV(m);
  return m;
}

Mesh RopePiece(int piece) {  // 0 top, 1 middle, 2 bottom
  Mesh m;
  float y0 = piece == 2 ? 3.2f : 0.0f, y1 = piece == 0 ? 7.0f : 8.0f;
  // Two twisted strands read better than one smooth tube.
  int segs = 4;
  for (int s = 0; s < segs; ++s) {
    float a0 = y0 + (y1 - y0) * s / segs, a1 = y0 + (y1 - y0) * (s + 1) / segs;
    float o0 = (s % 2 ? 0.08f : -0.08f), o1 = -o0;
    m.AddTube({o0, a0, 0}, {o1, a1, 0}, 0.2f, 0.2f, 5);
    m.AddTube({-o0, a0, 0.02f}, {-o1, a1, 0.02f}, 0.18f, 0.18f, 5);
  }
  if (piece == 0) {  // tied to an iron ring in a stone peg
    m.AddBevelBox({-0.7f, 7.0f, -0.7f}, {0.7f, 8.0f, 0.7f}, 0.2f);
    m.AddEllipsoid({0, 6.9f, 0}, {0.42f, 0.35f, 0.42f}, 6, 3);
  }
  if (piece == 2) {  // knot and frayed end
    m.AddEllipsoid({0, 3.2f, 0}, {0.45f, 0.5f, 0.45f}, 6, 4);
    m.AddLathe({0, 2.2f, 0}, {{0.0f, 0}, {0.38f, 0.7f}, {0.3f, 1.0f}, {0, 1.0f}}, 6);
  }
  m.SetUV({{0, 0, 1, 1}, {-0.5f, 0, -0.5f}, 1.0f});
  // Rope texture repeats along the length: map v by height instead.
  for (Vertex& v : m.verts) {
    v.v = std::fmod(8.0f - v.p.y, 8.0f) / 8.0f;
    v.u = 0.5f + std::atan2(v.p.z, v.p.x) / (2 * kPi);
  }
  return m;
}

Mesh Walkway() {
  Mesh m;
  for (int i = 0; i < 5; ++i) {
    float z0 = -4 + i * 1.6f;
    m.AddBevelBox({-4, 7.15f, z0 + 0.05f}, {4, 7.85f, z0 + 1.5f}, 0.12f);
  }
  m.AddBevelBox({-3.6f, 6.3f, -4}, {-2.6f, 7.15f, 4}, 0.12f);
  m.AddBevelBox({2.6f, 6.3f, -4}, {3.6f, 7.15f, 4}, 0.12f);
  m.SetUV({{0, 0, 1, 1}, {-4, 0, -4}, 8});
  return m;
}

XScene Torch() {
  // Fixed to the back-wall panel, the burning head about half a cell up.
  Mesh m;
  Mesh bracket, stick, head, flameCore;
  bracket.AddBevelBox({-0.5f, 2.4f, 3.6f}, {0.5f, 3.4f, 4.0f}, 0.1f);
  bracket.AddTube({0, 2.9f, 3.7f}, {0, 2.9f, 3.0f}, 0.12f, 0.12f, 5);
  MapToCell(bracket, world1::kIron);
  stick.AddTube({0, 2.2f, 3.1f}, {0, 4.0f, 2.8f}, 0.16f, 0.2f, 6);
  MapToCell(stick, world1::kRoot);
  head.AddEllipsoid({0, 4.15f, 2.78f}, {0.32f, 0.42f, 0.32f}, 6, 4);
  MapToCell(head, world1::kPlum);
  flameCore.AddLathe({0, 4.45f, 2.78f}, {{0.0f, 0}, {0.26f, 0.2f}, {0.0f, 0.9f}}, 6);
  MapToCell(flameCore, world1::kFlame);
  m.Append(bracket);
  m.Append(stick);
  m.Append(head);
  m.Append(flameCore);
  return Single("Torch", std::move(m));
}

Mesh Plane() {
  Mesh m;
  m.AddPolygonUV({{-8, -8, 0}, {-8, 8, 0}, {8, 8, 0}, {8, -8, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, {0, 0, -1});
  return m;
}

StoneRecipe Recipe(uint32_t seed, int rows, int cols, float stagger, float bevel) {
  StoneRecipe r;
  r.seed = seed;
  r.layout.rows = rows;
  r.layout.cols = cols;
  r.layout.stagger = stagger;
  r.layout.bevel = bevel;
  r.layout.joint = 2.5f;
  r.layout.seed = seed;
  return r;
}

}  // namespace

void WriteWorld(ContentTree& tree, const WorldStyle& w) {
  Out out(tree, w);
  auto Stone = [&](StoneRecipe r) {
    r.seed += w.seed;
    r.layout.seed += w.seed;
    r.palette = w.palette;
    return w.stone(r);
  };
  // Walls of the play layer: brightest and most detailed.
  out.X("stein1.x", Single("Stein1", WallBlock(1, w.motif)));
  out.X("stein2.x", Single("Stein2", WallBlock(2, w.motif)));
  out.X("stein3.x", Single("Stein3", WallBlock(3, w.motif)));
  {
    StoneRecipe r = Recipe(11, 2, 2, 0.5f, 7);
    r.glyphs = 1;
    r.roots = 1;
    out.Tex("stein1.png", Stone(r));
    r.cracks = 9;
    r.glyphs = 0;
    out.Tex("stein1kaputt.png", Stone(r), false);
  }
  {
    StoneRecipe r = Recipe(12, 4, 2, 0.5f, 5);
    r.moss = 0.6f;
    out.Tex("stein2.png", Stone(r));
  }
  {
    StoneRecipe r = Recipe(13, 1, 1, 0, 10);
    r.glyphs = 0;
    r.serpent = true;
    out.Tex("stein3.png", Stone(r));
  }
  // Front layer: a little darker, heavier relief.
  for (int i = 1; i <= 3; ++i) {
    out.X("vorne" + std::to_string(i) + ".x", Single("Vorne" + std::to_string(i), Facade(i, w.motif)));
    StoneRecipe r = Recipe(20 + uint32_t(i), i == 2 ? 3 : 2, 2, 0.5f, 9);
    r.brightness = 0.88f;
    r.relief = 8;
    r.glyphs = i == 2 ? 3 : 0;
    r.serpent = i == 1;
    r.roots = i == 3 ? 4 : 1;
    r.moss = i == 3 ? 0.5f : 0.2f;
    out.Tex("vorne" + std::to_string(i) + ".jpg", Stone(r));
  }
  const char* corners[4] = {"eckelv", "eckerv", "eckelh", "eckerh"};
  for (int i = 0; i < 4; ++i) {
    bool left = i % 2 == 0, front = i < 2;
    out.X(std::string(corners[i]) + ".x", Single(corners[i], Corner(left, front)));
    StoneRecipe r = Recipe(30 + uint32_t(i), 4, 1, 0, front ? 8 : 5);
    r.brightness = front ? 0.88f : 0.72f;
    r.relief = front ? 8 : 5;
    r.moss = 0.3f;
    out.Tex(std::string(corners[i]) + ".jpg", Stone(r));
  }
  // Doors.
  out.X("tor-rahmen.x", Single("TorRahmen", DoorFrame(w.motif)));
  out.X("tor-tunnel.x", Single("TorTunnel", DoorTunnel()));
  {
    StoneRecipe r = Recipe(40, 3, 2, 0.5f, 4);
    r.brightness = 0.55f;
    out.Tex("tor-tunnel.jpg", Stone(r), false);
  }
  // Stairs.
  const char* stairMesh[4] = {"treppeuntenrechts.x", "treppeobenrechts.x", "treppeuntenlinks.x", "treppeobenlinks.x"};
  const char* stairTex[4] = {"treppeur.jpg", "treppeor.jpg", "treppeul.jpg", "treppeol.jpg"};
  for (int i = 0; i < 4; ++i) {
    bool upper = i % 2 == 1;
    out.X(stairMesh[i], Single("Treppe" + std::to_string(i), Stairs(upper, i >= 2)));
    StoneRecipe r = Recipe(50 + uint32_t(i), 8, 1, 0, 3);
    out.Tex(stairTex[i], Stone(r), false);
  }
  // Ropes, walkway, torch.
  out.X("seiloben.x", Single("SeilOben", RopePiece(0)));
  out.X("seilmitte.x", Single("SeilMitte", RopePiece(1)));
  out.X("seilunten.x", Single("SeilUnten", RopePiece(2)));
  out.Tex("seil.jpg", w.rope());
  out.X("holzsteg.x", Single("Holzsteg", Walkway()));
  out.Tex("holzsteg.png", w.planks());
  out.X("fackel.x", Torch());
  out.Tex("fackel.jpg", w.torch(60 + w.seed), false);
  // The back wall: panels of four cells, darker and flatter than the play layer.
  out.X("plane.x", Single("Plane", Plane()));
  for (int i = 1; i <= 8; ++i) {
    const int rows[8] = {4, 2, 6, 3, 4, 2, 8, 4};
    StoneRecipe r = Recipe(70 + uint32_t(i), rows[i - 1], i % 3 == 0 ? 3 : 2, 0.5f, 4);
    r.brightness = 0.6f;
    r.relief = 4;
    r.glyphs = i % 2 ? 2 : 0;
    r.serpent = i == 4;
    r.roots = i == 6 ? 5 : (i == 2 ? 2 : 0);
    r.moss = i >= 5 ? 0.5f : 0.15f;
    std::string n = i < 10 ? "0" + std::to_string(i) : std::to_string(i);
    out.Tex("hwall" + n + ".png", Stone(r));
    out.Tex("back" + n + ".png", w.mural(i - 1, 128), false);
  }
  out.Png("backbig.png", w.backBig());
  {
    TextureSet flat = w.flatMaps(128);
    out.Png("back-bump.png", flat.bump);
    out.Png("back-mask.png", flat.mask);
  }
  out.Png("clouds.png", w.clouds());
  // Front objects and decoration.
  for (int i = 1; i <= 5; ++i) {
    std::string n = "objvorne0" + std::to_string(i);
    out.X(n + ".x", w.front(i));
    out.Tex(n + (i == 4 ? ".jpg" : ".png"), w.frontTexture(i));
  }
  for (int i = 1; i <= 19; ++i) {
    std::string n = i < 10 ? "obj0" + std::to_string(i) : "obj" + std::to_string(i);
    out.X(n + ".x", w.decoration(i));
    out.Tex(n + ".png", w.decorationTexture(i));
  }
  out.Tex("rand.jpg", w.rock(80 + w.seed));
  if (w.crematory) w.crematory(tree, w);
}

namespace {

TextureSet World1Torch(uint32_t seed) { return BakeAtlas(world1::ObjectMaterials(), seed); }

}  // namespace

const std::vector<WorldStyle>& Worlds() {
  static const std::vector<WorldStyle> worlds = [] {
    std::vector<WorldStyle> v;
    WorldStyle w1;
    w1.number = 1;
    w1.fallback = true;
    w1.stone = world1::Stone;
    w1.rope = [] { return world1::Rope(); };
    w1.planks = [] { return world1::Planks(); };
    w1.mural = [](int motif, int size) { return world1::Mural(motif, size); };
    w1.backBig = world1::BackBig;
    w1.clouds = [] { return world1::Clouds(); };
    w1.flatMaps = world1::FlatMaps;
    w1.torch = World1Torch;
    w1.rock = [](uint32_t seed) { return world1::Rock(seed); };
    w1.decoration = DecorationObject;
    w1.decorationTexture = DecorationTexture;
    w1.front = FrontObject;
    w1.frontTexture = FrontObjectTexture;
    v.push_back(w1);
    for (WorldStyle& later : LaterWorlds()) v.push_back(std::move(later));
    return v;
  }();
  return worlds;
}

}  // namespace content
