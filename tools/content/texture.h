#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/image_io.h"

// Procedural textures from height fields. A surface is described by a height field (what
// sticks out), an albedo image and a gloss field; from those come the three images the
// renderer samples: the lit diffuse picture, the tangent-space normal map ("-bump") and the
// greyscale specular mask ("-mask"). Normal map and shading use the same heights, so the
// painted relief and the lit relief always agree. Every field wraps at its borders, so
// textures tile without seams.
namespace content {

using Rgb = std::array<float, 3>;  // 0..255

inline Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
inline Rgb Scale(const Rgb& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);  // [0, 1)

class Field {
public:
  Field() = default;
  Field(int w, int h, float fill = 0) : m_W(w), m_H(h), m_V(size_t(w) * size_t(h), fill) {}
  int W() const { return m_W; }
  int H() const { return m_H; }
  float& At(int x, int y) { return m_V[Index(x, y)]; }
  float At(int x, int y) const { return m_V[Index(x, y)]; }
  float Sample(float x, float y) const;  // bilinear, wrapping
  void Add(const Field& o, float k = 1);
  void Normalize();                       // to 0..1
  float Min() const;
  float Max() const;

private:
  size_t Index(int x, int y) const {
    x %= m_W; if (x < 0) x += m_W;
    y %= m_H; if (y < 0) y += m_H;
    return size_t(y) * size_t(m_W) + size_t(x);
  }
  int m_W = 0, m_H = 0;
  std::vector<float> m_V;
};

// Tileable fractal value noise: `cells` lattice cells across at the first octave.
Field Fbm(int w, int h, uint32_t seed, int cells, int octaves, float gain = 0.5f);
// Tileable cellular noise: distance to the nearest feature point, 0..~1 (cells across).
Field Cellular(int w, int h, uint32_t seed, int cells);

// Staggered courses of blocks. Height is 1 on a block face, falling to 0 in the joints with
// a bevel of `bevel` pixels; `blockId` (optional) receives a per-block random number 0..1.
struct BrickLayout {
  int rows = 4;
  int cols = 2;
  float stagger = 0.5f;     // fraction of a block each odd course is shifted
  float joint = 2.0f;       // joint half-width in pixels
  float bevel = 5.0f;       // bevel width in pixels
  float jitter = 0.0f;      // random shift of joints within a course (fraction of block)
  uint32_t seed = 1;
};
Field Bricks(int w, int h, const BrickLayout& b, Field* blockId = nullptr);

// Carved patterns stamped into a field (negative `depth` carves, positive raises).
// A glyph: a rounded cartouche with a seeded arrangement of strokes, dots and rings.
void StampGlyph(Field& f, float cx, float cy, float size, uint32_t seed, float depth);
// A wavy feathered-serpent band from x0 to x1 around row cy.
void StampSerpent(Field& f, float x0, float x1, float cy, float amp, float width, uint32_t seed, float depth);
// Stroke of a soft round brush along a polyline (roots, cracks, grooves).
void StampStroke(Field& f, const std::vector<std::array<float, 2>>& pts, float radius, float depth);
// A wandering root or crack from (x, y), `steps` segments of `step` pixels.
std::vector<std::array<float, 2>> Wander(float x, float y, float angle, int steps, float step, float turn,
                                         uint32_t seed);

struct Surface {
  Field height;           // 0..1 preferred
  std::vector<Rgb> albedo;  // w*h
  Field gloss;            // 0..1
  Surface(int w, int h) : height(w, h), albedo(size_t(w) * size_t(h), Rgb{128, 128, 128}), gloss(w, h) {}
  int W() const { return height.W(); }
  int H() const { return height.H(); }
  Rgb& Albedo(int x, int y) { return albedo[size_t(y) * size_t(W()) + size_t(x)]; }
};

struct TextureSet {
  platform::ImageRGBA diffuse, bump, mask;
};

// `relief` scales the height field into slopes (pixels of height per pixel).
TextureSet Bake(const Surface& s, float relief, float ambient = 0.62f);
platform::ImageRGBA SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace content
