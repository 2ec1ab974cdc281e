#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image_io.h"
#include "tools/content/texture.h"

// A small 2D painter for the screen pictures (menus, HUD, map, credits). Shapes are
// signed distance functions filled with one pixel of anti-aliasing, so edges stay clean at
// any size without supersampling, and a picture of a few hundred pixels costs well under a
// millisecond per shape. Colours are 0..255, alpha 0..1, blended "over" in straight alpha.
namespace content {

struct Rgba {
  Rgb c{0, 0, 0};
  float a = 0;
};

class Canvas {
public:
  Canvas(int w, int h, Rgba fill = {});
  int W() const { return m_W; }
  int H() const { return m_H; }

  // Paints `colour(x, y)` where `sdf(x, y)` < 0 (pixel centres at +0.5), over the box
  // [x0, x1) x [y0, y1) clipped to the canvas. `coverage` scales the alpha (soft shapes).
  using Sdf = std::function<float(float, float)>;
  using Colour = std::function<Rgba(float, float)>;
  void Fill(float x0, float y0, float x1, float y1, const Sdf& sdf, const Colour& colour);
  void Fill(float x0, float y0, float x1, float y1, const Sdf& sdf, Rgba colour);
  // A soft glow: alpha falls off from the shape's edge outward over `radius` pixels.
  void Glow(float x0, float y0, float x1, float y1, const Sdf& sdf, Rgba colour, float radius);
  void Blend(int x, int y, const Rgb& c, float a);
  Rgba Get(int x, int y) const { return m_Px[size_t(y) * size_t(m_W) + size_t(x)]; }
  void Set(int x, int y, Rgba v) { m_Px[size_t(y) * size_t(m_W) + size_t(x)] = v; }

  platform::ImageRGBA Image() const;

private:
  int m_W, m_H;
  std::vector<Rgba> m_Px;
};

// Distance functions (negative inside).
float SdBox(float px, float py, float cx, float cy, float hw, float hh, float radius = 0);
float SdCircle(float px, float py, float cx, float cy, float r);
float SdEllipse(float px, float py, float cx, float cy, float rx, float ry);  // approximate
float SdSegment(float px, float py, float ax, float ay, float bx, float by, float halfWidth);
// Any simple polygon (points in order).
float SdPolygon(float px, float py, const std::vector<std::array<float, 2>>& pts);

// A vertical gradient and a little value noise: the parchment and bronze of the menus.
Rgba Gradient(const Rgb& top, const Rgb& bottom, float y, float y0, float y1, float alpha = 1);

// One of the game's "G2F " fonts read back from the generated file, drawn into a canvas.
// Glyph images carry their own dark outline; the tint multiplies the white.
class ScreenFont {
public:
  bool Load(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  float Width(std::string_view text, float scale) const;
  float Height(float scale) const { return float(m_H['A']) * scale; }
  // Top-left of the text box at (x, y).
  void Draw(Canvas& c, std::string_view text, float x, float y, float scale, const Rgb& tint, float alpha = 1) const;
  void DrawCentred(Canvas& c, std::string_view text, float cx, float cy, float scale, const Rgb& tint,
                   float alpha = 1) const;

private:
  std::array<uint8_t, 256> m_W{}, m_H{};
  platform::ImageRGBA m_Sheet;
  int m_Cell = 0;
};

}  // namespace content
