/*
 * Paints antialiased shapes and bitmap text onto a canvas of float pixels. Shapes are functions
 * that return a signed distance in pixels to an outline, negative inside; Fill turns the distance
 * into coverage, and Blend lays the colour over what is there. Glow is a Fill of a widened shape,
 * and ScreenFont::Draw goes through the same Blend. Colours run from 0 to 255 and alpha from 0 to
 * 1, not premultiplied, until Image rounds them to bytes.
 */
#include "tools/content/screens_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content {

Canvas::Canvas(int w, int h, Rgba fill) : m_W(w), m_H(h), m_Px(size_t(w) * size_t(h), fill) {}

void Canvas::Blend(int x, int y, const Rgb& c, float a) {
  if (x < 0 || y < 0 || x >= m_W || y >= m_H || a <= 0) return;
  a = std::min(a, 1.0f);
  Rgba& d = m_Px[size_t(y) * size_t(m_W) + size_t(x)];
  float out = a + d.a * (1 - a);
  if (out <= 0) return;
  // Dividing by the joint alpha keeps the colour true on a transparent pixel: 255 at half alpha
  // over nothing stays 255, while over opaque black it gives 127.5.
  for (size_t k = 0; k < 3; ++k) d.c[k] = (c[k] * a + d.c[k] * d.a * (1 - a)) / out;
  d.a = out;
}

// The box only limits which pixels are tested, with one to spare for soft edges; a shape that
// reaches past it is cut off.
void Canvas::Fill(float x0, float y0, float x1, float y1, const Sdf& sdf, const Colour& colour) {
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(m_W, int(std::ceil(x1)) + 1), iy1 = std::min(m_H, int(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // The soft edge is one pixel wide: distance 0 covers half, -0.5 all and 0.5 nothing.
      float cover = std::clamp(0.5f - sdf(px, py), 0.0f, 1.0f);
      if (cover <= 0) continue;
      Rgba c = colour(px, py);
      Blend(x, y, c.c, c.a * cover);
    }
}

void Canvas::Fill(float x0, float y0, float x1, float y1, const Sdf& sdf, Rgba colour) {
  Fill(x0, y0, x1, y1, sdf, [colour](float, float) { return colour; });
}

void Canvas::Glow(float x0, float y0, float x1, float y1, const Sdf& sdf, Rgba colour, float radius) {
  Fill(x0 - radius, y0 - radius, x1 + radius, y1 + radius,
       [&](float x, float y) { return sdf(x, y) - radius; },
       [&](float x, float y) {
         // Inside the shape the distance counts as 0, which gives full strength. Outside, the fade
         // is squared: 5 pixels out with a radius of 10 leaves a quarter of the alpha.
         float d = std::max(0.0f, sdf(x, y));
         float t = 1 - d / radius;
         return Rgba{colour.c, colour.a * t * t};
       });
}

platform::ImageRGBA Canvas::Image() const {
  platform::ImageRGBA img;
  img.width = m_W;
  img.height = m_H;
  img.pixels.resize(size_t(m_W) * size_t(m_H) * 4);
  for (size_t i = 0; i < m_Px.size(); ++i) {
    for (size_t k = 0; k < 3; ++k) img.pixels[i * 4 + k] = uint8_t(std::clamp(std::lround(m_Px[i].c[k]), 0L, 255L));
    img.pixels[i * 4 + 3] = uint8_t(std::clamp(std::lround(m_Px[i].a * 255), 0L, 255L));
  }
  return img;
}

// Measures from a box shrunk by `radius`, then takes the radius off again to round the corners.
// With half sizes of 10 and radius 4, a point (9, 10) from the centre has q = (3, 4) and lies 5 -
// 4 = 1 outside.
float SdBox(float px, float py, float cx, float cy, float hw, float hh, float radius) {
  float qx = std::fabs(px - cx) - hw + radius, qy = std::fabs(py - cy) - hh + radius;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdCircle(float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) - r; }

float SdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
  float u = (px - cx) / rx, v = (py - cy) / ry;
  float k = std::hypot(u, v);
  // Scaled by the smaller radius: close enough to a distance for one pixel of smoothing.
  return (k - 1) * std::min(rx, ry);
}

float SdSegment(float px, float py, float ax, float ay, float bx, float by, float halfWidth) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // Clamping t rounds the ends; a segment of no length becomes a circle.
  float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - ax - t * dx, py - ay - t * dy) - halfWidth;
}

float SdPolygon(float px, float py, const std::vector<std::array<float, 2>>& v) {
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    float ex = v[j][0] - v[i][0], ey = v[j][1] - v[i][1];
    float wx = px - v[i][0], wy = py - v[i][1];
    float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
    // Each edge crossed to the right of the point flips `inside`, so the winding doesn't matter.
    // Horizontal edges fail the first test, which keeps the division from meeting zero.
    if ((v[i][1] > py) != (v[j][1] > py) && px < (v[j][0] - v[i][0]) * (py - v[i][1]) / (v[j][1] - v[i][1]) + v[i][0])
      inside = !inside;
  }
  return inside ? -d : d;
}

Rgba Gradient(const Rgb& top, const Rgb& bottom, float y, float y0, float y1, float alpha) {
  float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
  return {Mix(top, bottom, t), alpha};
}

bool ScreenFont::Load(const std::vector<uint8_t>& b, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (b.size() < 8 || std::memcmp(b.data(), "G2F ", 4) != 0) return fail("not a G2F font");
  size_t p = 8;
  while (p < b.size() && b[p] != 0) ++p;
  ++p;  // face name and its terminator
  // Also catches a name without a terminator, which leaves p past the end.
  if (p + 4 + 8 + 512 > b.size()) return fail("font file too short");
  p += 4;  // point size
  uint64_t imageBytes = 0;
  std::memcpy(&imageBytes, &b[p], 8);
  p += 8;
  for (size_t i = 0; i < 256; ++i) {
    m_W[i] = b[p + i * 2];
    m_H[i] = b[p + i * 2 + 1];
  }
  p += 512;
  // Subtracting can't overflow, as p + imageBytes could with a huge length.
  if (imageBytes > b.size() - p) return fail("font image cut short");
  if (!platform::DecodeImage(&b[p], size_t(imageBytes), m_Sheet, error)) return false;
  m_Cell = m_Sheet.width / 16;
  return m_Cell > 0;
}

float ScreenFont::Width(std::string_view text, float scale) const {
  float w = 0;
  for (char ch : text) w += float(m_W[uint8_t(ch)]) * scale;
  return w;
}

void ScreenFont::Draw(Canvas& c, std::string_view text, float x, float y, float scale, const Rgb& tint,
                      float alpha) const {
  if (m_Cell <= 0) return;
  const float cellS = float(m_Cell) * scale;
  for (char ch : text) {
    const uint8_t g = uint8_t(ch);
    // The whole cell is centred on the glyph's box, as the game draws it.
    const float ox = x + float((int(m_W[g]) - m_Cell) / 2) * scale;
    // A glyph 20 high in a cell of 32 puts the cell's top 6 * scale above y, so the cells of
    // neighbouring glyphs may overlap.
    const float oy = y + float((int(m_H[g]) - m_Cell) / 2) * scale;
    const int sx = (g % 16) * m_Cell, sy = (g / 16) * m_Cell;
    int x0 = std::max(0, int(std::floor(ox))), y0 = std::max(0, int(std::floor(oy)));
    int x1 = std::min(c.W(), int(std::ceil(ox + cellS))), y1 = std::min(c.H(), int(std::ceil(oy + cellS)));
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) {
        // Bilinear sample of the glyph cell at the pixel centre.
        float u = (float(px) + 0.5f - ox) / scale - 0.5f, v = (float(py) + 0.5f - oy) / scale - 0.5f;
        int iu = int(std::floor(u)), iv = int(std::floor(v));
        float fu = u - float(iu), fv = v - float(iv);
        float acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
          // Stays inside the cell so that neighbouring glyphs don't bleed in.
          int qu = std::clamp(iu + (k & 1), 0, m_Cell - 1), qv = std::clamp(iv + (k >> 1), 0, m_Cell - 1);
          float wgt = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
          const uint8_t* s = m_Sheet.at(sx + qu, sy + qv);
          // Colour is weighted by alpha here and divided by it below, so clear texels don't tint
          // the edges.
          for (int j = 0; j < 4; ++j) acc[j] += float(s[j]) * (j < 3 ? float(s[3]) / 255.0f : 1.0f) * wgt;
        }
        if (acc[3] <= 0.5f) continue;
        float a = acc[3] / 255.0f;
        Rgb col{acc[0] / a * tint[0] / 255.0f, acc[1] / a * tint[1] / 255.0f, acc[2] / a * tint[2] / 255.0f};
        c.Blend(px, py, col, a * alpha);
      }
    // Advances by the glyph's width, not the cell's, in step with Width, on which DrawCentred
    // relies.
    x += float(m_W[g]) * scale;
  }
}

void ScreenFont::DrawCentred(Canvas& c, std::string_view text, float cx, float cy, float scale, const Rgb& tint,
                             float alpha) const {
  Draw(c, text, cx - Width(text, scale) / 2, cy - Height(scale) / 2, scale, tint, alpha);
}

}  // namespace content
