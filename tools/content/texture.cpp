/*
 * Paints tileable height fields and turns them into the images of a texture. Noise and brick
 * functions create fields from a seed, the stamping functions carve or raise shapes in an existing
 * field, and the baking step derives shading, normals and a gloss mask from a finished surface.
 * All randomness comes from one stateless hash of seed and position, so results do not depend on
 * the order of calls. Pixel access wraps at the borders, so shapes may run over an edge and
 * continue on the opposite side.
 */
#include "tools/content/texture.h"

#include <algorithm>
#include <cmath>

#include "tools/content/content_math.h"

namespace content {

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  // Each input gets its own multiplier, so swapping arguments changes the result. The shifts below
  // fold high bits into low ones and the multiplications spread them up again. Changing a constant
  // changes every pattern built on this.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Keeps 24 bits, which a float holds exactly; converting all 32 could round up to 1.0 and break
// the open upper end.
float Hash01(uint32_t a, uint32_t b, uint32_t c) { return float(Hash(a, b, c) >> 8) / float(1u << 24); }

float Field::Sample(float x, float y) const {
  // Floor rather than a plain cast, so that negative positions work: x = -0.25 gives column -1 and
  // a fraction of 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  float a = At(ix, iy), b = At(ix + 1, iy), c = At(ix, iy + 1), d = At(ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Fields of different sizes are matched by nearest lower pixel: adding a 64-wide field to a
// 128-wide one, x = 5 reads column 2.
void Field::Add(const Field& o, float k) {
  for (int y = 0; y < m_H; ++y)
    for (int x = 0; x < m_W; ++x) At(x, y) += k * o.At(x * o.W() / m_W, y * o.H() / m_H);
}

float Field::Min() const { return m_V.empty() ? 0 : *std::min_element(m_V.begin(), m_V.end()); }
float Field::Max() const { return m_V.empty() ? 0 : *std::max_element(m_V.begin(), m_V.end()); }

void Field::Normalize() {
  float lo = Min(), hi = Max();
  // A flat field has no range to stretch and becomes all 0.
  float k = hi > lo ? 1.0f / (hi - lo) : 0.0f;
  for (float& v : m_V) v = (v - lo) * k;
}

namespace {
// Has zero slope at 0 and 1, so neighbouring cells and bevels meet without a crease. Expects t in
// 0..1.
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// Each octave doubles the lattice and scales its weight by `gain`. Dividing by the summed weights
// keeps the result in 0..1: three octaves at gain 0.5 weigh 1 + 0.5 + 0.25 = 1.75. At least one
// octave is needed, or that sum is zero.
Field Fbm(int w, int h, uint32_t seed, int cells, int octaves, float gain) {
  Field f(w, h);
  float amp = 1, total = 0;
  std::vector<float> lattice;
  for (int o = 0; o < octaves; ++o) {
    int n = cells << o;
    lattice.resize(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) lattice[size_t(j) * size_t(n) + size_t(i)] = Hash01(seed + uint32_t(o) * 7919u, uint32_t(i), uint32_t(j));
    // The modulo joins the last cell to the first, which is what makes the noise tile.
    auto L = [&](int i, int j) { return lattice[size_t(j % n) * size_t(n) + size_t(i % n)]; };
    for (int y = 0; y < h; ++y) {
      float gy = float(y) * n / h;
      int y0 = int(gy);
      float ty = Smooth(gy - y0);
      for (int x = 0; x < w; ++x) {
        float gx = float(x) * n / w;
        int x0 = int(gx);
        float tx = Smooth(gx - x0);
        float a = L(x0, y0), b = L(x0 + 1, y0), c = L(x0, y0 + 1), d = L(x0 + 1, y0 + 1);
        f.At(x, y) += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
      }
    }
    total += amp;
    amp *= gain;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.At(x, y) /= total;
  return f;
}

// Looks for the closest point in the pixel's own cell and its eight neighbours. Distances are in
// cells, not pixels, so cells that are not square stretch the pattern with them.
Field Cellular(int w, int h, uint32_t seed, int cells) {
  Field f(w, h);
  float cw = float(w) / cells, ch = float(h) / cells;
  // One feature point per lattice cell, in cell units.
  std::vector<std::array<float, 2>> pts(size_t(cells) * size_t(cells));
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i)
      pts[size_t(j) * size_t(cells) + size_t(i)] = {Hash01(seed, uint32_t(i), uint32_t(j)), Hash01(seed + 1, uint32_t(i), uint32_t(j))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fx = x / cw, fy = y / ch;
      int cx = int(fx), cy = int(fy);
      float best = 1e9f;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          int gx = cx + i, gy = cy + j;
          // Only the lookup wraps; the distance below uses the unwrapped cell, so a point across
          // the border counts as near. The double modulo handles negatives: with 8 cells, -1
          // becomes 7.
          const auto& p = pts[size_t((gy % cells + cells) % cells) * size_t(cells) + size_t((gx % cells + cells) % cells)];
          float dx = fx - (gx + p[0]), dy = fy - (gy + p[1]);
          best = std::min(best, dx * dx + dy * dy);
        }
      f.At(x, y) = std::sqrt(best);
    }
  return f;
}

Field Bricks(int w, int h, const BrickLayout& b, Field* blockId) {
  Field f(w, h);
  if (blockId) *blockId = Field(w, h);
  float rowH = float(h) / b.rows, colW = float(w) / b.cols;
  for (int y = 0; y < h; ++y) {
    int row = int(y / rowH);
    float yin = y + 0.5f - row * rowH;
    for (int x = 0; x < w; ++x) {
      float shift = (row % 2) * b.stagger * colW + Hash01(b.seed, uint32_t(row), 99) * b.jitter * colW;
      // Adding 4 * w keeps the value positive for fmod. With w = 128, two columns and a shift of
      // 32, x = 0 gives 480.5, which wraps to 96.5: column 1, 32.5 pixels in.
      float xs = std::fmod(x + 0.5f - shift + 4.0f * w, float(w));
      int col = int(xs / colW);
      float xin = xs - col * colW;
      float d = std::min({xin, colW - xin, yin, rowH - yin});  // distance to the nearest joint
      float v;
      if (d < b.joint)
        v = 0;
      else if (d < b.joint + b.bevel)
        v = Smooth((d - b.joint) / b.bevel);
      else
        v = 1;
      f.At(x, y) = v;
      // Both parts of a block cut by the border share a column and so get the same number. The
      // modulo catches a column rounded up to `cols`.
      if (blockId) blockId->At(x, y) = Hash01(b.seed + 17, uint32_t(row), uint32_t(col % b.cols));
    }
  }
  return f;
}

namespace {
// Stamps a dot with a soft rim. The ramp takes the outer 45% of the radius, at least one pixel:
// with r = 10 the full depth is reached 5.5 pixels from the centre. Taking the minimum or maximum
// means overlapping dots do not add up.
void Disc(Field& f, float cx, float cy, float r, float depth) {
  int x0 = int(std::floor(cx - r - 1)), x1 = int(std::ceil(cx + r + 1));
  int y0 = int(std::floor(cy - r - 1)), y1 = int(std::ceil(cy + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d >= r) continue;
      float t = Smooth(std::clamp((r - d) / std::max(1.0f, r * 0.45f), 0.0f, 1.0f));
      float& v = f.At(x, y);
      // Carving keeps the deepest cut, raising keeps the highest ridge.
      float target = depth * t;
      v = depth < 0 ? std::min(v, target) : std::max(v, target);
    }
}
}  // namespace

void StampStroke(Field& f, const std::vector<std::array<float, 2>>& pts, float radius, float depth) {
  // Strokes are relative to the field's current level, so they are drawn into a scratch
  // layer first and then added.
  Field layer(f.W(), f.H());
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    float ax = pts[i][0], ay = pts[i][1], bx = pts[i + 1][0], by = pts[i + 1][1];
    float len = std::hypot(bx - ax, by - ay);
    // Dots sit about a third of a radius apart, so they merge into a line: length 20 and radius 4
    // give 14 steps. The minimum of 1 avoids dividing by zero when two points coincide.
    int steps = std::max(1, int(len / std::max(0.5f, radius * 0.35f)));
    for (int s = 0; s <= steps; ++s) {
      float t = float(s) / steps;
      Disc(layer, ax + (bx - ax) * t, ay + (by - ay) * t, radius, depth);
    }
  }
  // Within one stroke crossings stay at a single depth, but separate strokes add up where they
  // meet.
  f.Add(layer);
}

// Turns by up to `turn` radians either way before each step and returns steps + 1 points.
// Coordinates are left unwrapped, so a path over the border stays one continuous line.
std::vector<std::array<float, 2>> Wander(float x, float y, float angle, int steps, float step, float turn,
                                         uint32_t seed) {
  std::vector<std::array<float, 2>> pts{{x, y}};
  for (int i = 0; i < steps; ++i) {
    angle += (Hash01(seed, uint32_t(i)) - 0.5f) * 2 * turn;
    x += std::cos(angle) * step;
    y += std::sin(angle) * step;
    pts.push_back({x, y});
  }
  return pts;
}

void StampGlyph(Field& f, float cx, float cy, float size, uint32_t seed, float depth) {
  float r = size * 0.5f;
  // Cartouche outline: a rounded square groove.
  std::vector<std::array<float, 2>> outline;
  // Runs to 32 inclusive, so the last point returns to the first and closes the outline.
  for (int i = 0; i <= 32; ++i) {
    float a = 2 * kPi * i / 32;
    float c = std::cos(a), s = std::sin(a);
    // Superellipse for a rounded square.
    float px = std::copysign(std::pow(std::fabs(c), 0.5f), c), py = std::copysign(std::pow(std::fabs(s), 0.5f), s);
    outline.push_back({cx + px * r * 0.92f, cy + py * r * 0.92f});
  }
  StampStroke(f, outline, std::max(1.0f, size * 0.05f), depth);
  // Inner motif: a few strokes, dots and a ring chosen by the seed.
  int kind = int(Hash(seed, 1) % 4);
  float w = std::max(1.0f, size * 0.055f);
  if (kind == 0) {  // face in profile: eye ring and mouth bar
    std::vector<std::array<float, 2>> ring;
    for (int i = 0; i <= 16; ++i) {
      float a = 2 * kPi * i / 16;
      ring.push_back({cx - r * 0.2f + std::cos(a) * r * 0.22f, cy - r * 0.15f + std::sin(a) * r * 0.22f});
    }
    StampStroke(f, ring, w, depth);
    StampStroke(f, {{cx - r * 0.5f, cy + r * 0.35f}, {cx + r * 0.45f, cy + r * 0.35f}}, w, depth);
    Disc(f, cx + r * 0.35f, cy - r * 0.3f, w * 1.6f, depth);
  } else if (kind == 1) {  // stacked bars with dots (numerals)
    for (int i = 0; i < 3; ++i) {
      float yy = cy - r * 0.35f + i * r * 0.35f;
      StampStroke(f, {{cx - r * 0.55f, yy}, {cx + r * 0.55f, yy}}, w, depth);
    }
    for (int i = 0; i < 3; ++i) Disc(f, cx - r * 0.4f + i * r * 0.4f, cy - r * 0.62f, w * 1.5f, depth);
  } else if (kind == 2) {  // spiral
    std::vector<std::array<float, 2>> sp;
    for (int i = 0; i <= 40; ++i) {
      // Two full turns, with the radius growing from 0 to 0.6 r.
      float t = i / 40.0f, a = t * 4 * kPi;
      sp.push_back({cx + std::cos(a) * r * 0.6f * t, cy + std::sin(a) * r * 0.6f * t});
    }
    StampStroke(f, sp, w, depth);
  } else {  // cross with corner dots
    StampStroke(f, {{cx - r * 0.55f, cy}, {cx + r * 0.55f, cy}}, w, depth);
    StampStroke(f, {{cx, cy - r * 0.55f}, {cx, cy + r * 0.55f}}, w, depth);
    // Bit 0 of i picks left or right and bit 1 picks above or below, which covers the four
    // corners.
    for (int i = 0; i < 4; ++i)
      Disc(f, cx + (i & 1 ? 0.4f : -0.4f) * r, cy + (i & 2 ? 0.4f : -0.4f) * r, w * 1.5f, depth);
  }
}

// Draws one and a half waves from x0 to x1, which must differ, with a random starting phase.
// `depth` applies to the grooves and the body gets the opposite sign: a depth of -0.5 raises the
// body by 0.3 and cuts its edges by 0.5.
void StampSerpent(Field& f, float x0, float x1, float cy, float amp, float width, uint32_t seed, float depth) {
  std::vector<std::array<float, 2>> body, top, bot;
  float phase = Hash01(seed) * 2 * kPi;
  int n = std::max(8, int((x1 - x0) / 3));
  for (int i = 0; i <= n; ++i) {
    float x = x0 + (x1 - x0) * i / n;
    float y = cy + std::sin(phase + (x - x0) / (x1 - x0) * 3 * kPi) * amp;
    body.push_back({x, y});
    top.push_back({x, y - width * 0.5f});
    bot.push_back({x, y + width * 0.5f});
  }
  StampStroke(f, body, width * 0.5f, -depth * 0.6f);  // raised body (a relief of the field)
  StampStroke(f, top, std::max(1.0f, width * 0.08f), depth);
  StampStroke(f, bot, std::max(1.0f, width * 0.08f), depth);
  // Feather scales: short notches across the body.
  for (size_t i = 1; i < body.size(); i += 2) {
    float x = body[i][0], y = body[i][1];
    StampStroke(f, {{x - width * 0.15f, y - width * 0.3f}, {x + width * 0.15f, y + width * 0.3f}},
                std::max(1.0f, width * 0.06f), depth * 0.7f);
  }
  // Head at the end: a wide ring with an eye.
  float hx = body.back()[0], hy = body.back()[1];
  Disc(f, hx, hy, width * 0.9f, -depth * 0.6f);
  Disc(f, hx + width * 0.25f, hy - width * 0.2f, std::max(1.5f, width * 0.15f), depth);
}

// Needs one albedo entry per pixel. Alpha stays at the 255 filled in first, as only the three
// colour channels are written below.
TextureSet Bake(const Surface& s, float relief, float ambient) {
  int w = s.W(), h = s.H();
  TextureSet t;
  t.diffuse.width = t.bump.width = t.mask.width = w;
  t.diffuse.height = t.bump.height = t.mask.height = h;
  t.diffuse.pixels.assign(size_t(w) * h * 4, 255);
  t.bump.pixels.assign(size_t(w) * h * 4, 255);
  t.mask.pixels.assign(size_t(w) * h * 4, 255);
  // Light from the upper left, in front: the key direction of every level.
  Vec3 light = Normalize({-0.45f, 0.55f, 0.7f});
  auto to8 = [](float v) { return uint8_t(std::clamp(int(std::lround(v)), 0, 255)); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Image rows run downward; the normal's y axis points up the picture.
      float dx = (s.height.At(x + 1, y) - s.height.At(x - 1, y)) * 0.5f * relief;
      float dy = (s.height.At(x, y - 1) - s.height.At(x, y + 1)) * 0.5f * relief;
      Vec3 n = Normalize({-dx, -dy, 1});
      // At the default ambient, flat ground gets about 0.95 and a slope facing the light about
      // 1.1, so bright colours rely on the clamp in to8.
      float lit = ambient + (1 - ambient) * 1.25f * std::max(0.0f, Dot(n, light));
      // Recesses collect shadow.
      float cavity = 0.78f + 0.22f * std::clamp(s.height.At(x, y), 0.0f, 1.0f);
      const Rgb& a = s.albedo[size_t(y) * size_t(w) + size_t(x)];
      uint8_t* d = t.diffuse.at(x, y);
      d[0] = to8(a[0] * lit * cavity);
      d[1] = to8(a[1] * lit * cavity);
      d[2] = to8(a[2] * lit * cavity);
      uint8_t* b = t.bump.at(x, y);
      // Maps -1..1 to 0..255, so flat ground is stored as 128, 128, 255.
      b[0] = to8((n.x * 0.5f + 0.5f) * 255);
      b[1] = to8((n.y * 0.5f + 0.5f) * 255);
      b[2] = to8((n.z * 0.5f + 0.5f) * 255);
      uint8_t g = to8(std::clamp(s.gloss.At(x, y), 0.0f, 1.0f) * 255);
      uint8_t* m = t.mask.at(x, y);
      m[0] = m[1] = m[2] = g;
    }
  return t;
}

platform::ImageRGBA SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  platform::ImageRGBA img;
  img.width = w;
  img.height = h;
  img.pixels.resize(size_t(w) * h * 4);
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = r;
    img.pixels[i + 1] = g;
    img.pixels[i + 2] = b;
    img.pixels[i + 3] = a;
  }
  return img;
}

}  // namespace content
