/*
 * Paints small effect textures from formulas and writes them as PNGs through the content tree.
 * Sprite calls a shape function once per pixel, and the function answers with a plain colour and a
 * coverage; Sprite then clamps, premultiplies and packs them, so a shape may let its coverage run
 * past 1. Number builds such a shape from a bitmap font. WriteParticles makes one noise field up
 * front, and the shapes that need grain all sample it.
 */
#include "tools/content/particles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/content/content_math.h"
#include "tools/content/content_tree.h"
#include "tools/content/texture.h"

namespace content {

namespace {

constexpr int kSize = 64;

// A sprite from a function giving colour (0..1 each) and coverage (0..1) at a point in
// -1..1 (y up). Colour is premultiplied by coverage, as additive blending shows it.
platform::ImageRGBA Sprite(const std::function<void(float, float, Rgb&, float&)>& f) {
  platform::ImageRGBA img = SolidImage(kSize, kSize, 0, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Samples at pixel centres: u runs from -0.984 at x = 0 to 0.984 at x = 63, so exactly 0 and
      // the borders are never hit.
      float u = (x + 0.5f) / kSize * 2 - 1, v = 1 - (y + 0.5f) / kSize * 2;
      Rgb c{0, 0, 0};
      float a = 0;
      f(u, v, c, a);
      a = std::clamp(a, 0.0f, 1.0f);
      uint8_t* p = img.at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(c[size_t(k)] * a * 255.0f, 0.0f, 255.0f));
      int alpha = int(a * 255);
      // Alpha below 4 drops to 0 and 4 to 15 rises to 16: coverage 0.01 gives 2, stored as 0,
      // while 0.03 gives 7, stored as 16. Colour keeps its own faint value either way.
      p[3] = uint8_t(alpha < 4 ? 0 : std::max(alpha, 16));
    }
  return img;
}

// Linear falloff: 1 at distance 0 or less, 0 from r outwards. Soft(0.15, 0.6) is 0.75. r must not
// be 0.
float Soft(float d, float r) { return std::clamp(1 - d / r, 0.0f, 1.0f); }

// Digits for the score numbers: a 3 x 5 pixel font, drawn thick.
const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                           "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                           "111101111101111", "111101111001111"};

// The text always spans u from -0.8 to 0.8, so longer numbers get smaller cells: "50" is 7 cells
// wide at 0.229 each, "100" is 11 at 0.145. Characters must be digits, as each one indexes kDigits
// directly.
platform::ImageRGBA Number(const std::string& text, Rgb colour) {
  float w = float(text.size()) * 4 - 1;  // cells of the 3x5 font with a gap
  float cell = 1.6f / w;
  return Sprite([&](float u, float v, Rgb& c, float& a) {
    // gy is 0 at the top edge of the text and grows downwards, matching the font's row order
    // although v points up.
    float gx = (u + 0.8f) / cell, gy = (0.5f * 5 * cell - v) / cell;
    float best = 0;
    // A soft glow around every lit font pixel.
    for (size_t i = 0; i < text.size(); ++i) {
      const char* g = kDigits[text[i] - '0'];
      for (int r = 0; r < 5; ++r)
        for (int q = 0; q < 3; ++q) {
          if (g[r * 3 + q] != '1') continue;
          float cx = float(i) * 4 + q + 0.5f, cy = r + 0.5f;
          // Taking the larger axis distance gives square font pixels; below 0.5 the point lies
          // inside the cell. Outside, the glow starts at half strength and is gone 0.6 cells
          // further on, so d = 0.8 yields 0.25.
          float d = std::max(std::fabs(gx - cx), std::fabs(gy - cy));
          best = std::max(best, d < 0.5f ? 1.0f : Soft(d - 0.5f, 0.6f) * 0.5f);
        }
    }
    c = Mix(colour, Rgb{1, 1, 1}, best >= 1 ? 0.4f : 0.0f);
    a = best;
  });
}

}  // namespace

void WriteParticles(ContentTree& tree) {
  auto put = [&](const std::string& name, const platform::ImageRGBA& img) {
    tree.WritePNG("Data\\particles\\" + AsPng(name), img);
  };
  Field noise = Fbm(kSize, kSize, 616, 4, 4);
  // Maps -1..1 onto field indices 0..63 with v flipped, so row 0 is the top as in the image.
  auto n = [&](float u, float v) { return noise.At(int((u + 1) * 0.5f * (kSize - 1)), int((1 - v) * 0.5f * (kSize - 1))); };
  put("feuer.jpg", Sprite([&](float u, float v, Rgb& c, float& a) {
        // A flame: narrow at the top, hot white core, orange rim.
        float w = 0.55f * (1 - (v + 1) * 0.35f);
        // An ellipse distance whose width depends on height: w shrinks from 0.55 at v = -1 to
        // 0.165 at v = 1. Coverage reaches 0 at v = 0.7.
        float d = std::hypot(u / std::max(w, 0.05f), (v + 0.2f) / 0.9f);
        a = Soft(d, 1.0f) * (0.7f + 0.6f * n(u, v));
        c = Mix(Rgb{1.0f, 0.35f, 0.05f}, Rgb{1.0f, 0.95f, 0.6f}, Soft(d, 0.6f));
      }));
  put("smoke.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        a = Soft(std::hypot(u, v), 1.0f) * (0.3f + 0.5f * n(u, v));
        c = {0.55f, 0.55f, 0.58f};
      }));
  put("glitter.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // Each product is one thin streak, 0.08 to either side and fading along its length; the
        // two cross at the centre.
        float star = std::max(Soft(std::fabs(u), 0.08f) * Soft(std::fabs(v), 1.0f),
                              Soft(std::fabs(v), 0.08f) * Soft(std::fabs(u), 1.0f));
        a = std::max(star, Soft(std::hypot(u, v), 0.35f));
        c = {1.0f, 0.95f, 0.7f};
      }));
  put("50.png", Number("50", {1.0f, 0.85f, 0.3f}));
  put("100.png", Number("100", {1.0f, 0.9f, 0.4f}));
  put("250.png", Number("250", {0.6f, 1.0f, 0.6f}));
  put("500.png", Number("500", {0.6f, 0.85f, 1.0f}));
  put("dirt.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // Noise under 0.35 turns fully transparent and from 0.75 up it is solid, which breaks the
        // disc into clumps.
        a = Soft(std::hypot(u, v), 0.9f) * std::clamp((n(u, v) - 0.35f) * 2.5f, 0.0f, 1.0f);
        c = {0.62f, 0.5f, 0.36f};
      }));
  put("heart.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // Implicit heart curve.
        float x = u * 1.4f, y = v * 1.4f + 0.25f;
        // Negative inside the curve. On the middle axis it crosses zero at y = 1 and y = -1, which
        // puts the notch at v = 0.54 and the tip at v = -0.89.
        float h = std::pow(x * x + y * y - 1, 3.0f) - x * x * y * y * y;
        a = h < 0 ? 1.0f : Soft(h, 0.08f);
        c = {1.0f, 0.25f, 0.3f};
      }));
  put("acid.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        a = Soft(std::hypot(u, v), 0.85f) * (0.6f + 0.4f * n(u, v));
        c = {0.45f, 1.0f, 0.2f};
      }));
  put("hurt.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        float ang = std::atan2(v, u), r = std::hypot(u, v);
        // Seven lobes around the circle. The factor on the angle must be a whole number, or a seam
        // shows on the left where atan2 jumps from pi to -pi.
        float edge = 0.55f + 0.25f * std::sin(ang * 7) + 0.1f * n(u, v);
        a = r < edge ? 1.0f : Soft(r - edge, 0.15f);
        c = {0.9f, 0.1f, 0.08f};
      }));
  // Water drops also draw with normal blending, so their alpha is a real shape.
  put("water.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // Full width up to v = -0.3, then narrowing to 0 at v = 0.9; the floor of 0.05 below keeps
        // the division finite there.
        float w = 0.45f * std::clamp((0.9f - v) / 1.2f, 0.0f, 1.0f);
        float d = std::hypot(u / std::max(w, 0.05f), (v + 0.35f) / 0.55f);
        a = v > 0.9f ? 0 : Soft(d, 1.0f) * 1.2f;
        c = Mix(Rgb{0.35f, 0.6f, 0.95f}, Rgb{0.9f, 0.97f, 1.0f}, Soft(std::hypot(u + 0.12f, v + 0.2f), 0.25f));
      }));
  put("water2.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        a = Soft(std::hypot(u, v), 0.6f);
        c = {0.6f, 0.85f, 1.0f};
      }));
  put("magic.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        float ang = std::atan2(v, u), r = std::hypot(u, v);
        // Adding r to the phase bends the three arms into spirals.
        float swirl = 0.5f + 0.5f * std::sin(ang * 3 + r * 10);
        a = Soft(r, 1.0f) * (0.4f + 0.6f * swirl);
        c = Mix(Rgb{0.6f, 0.2f, 1.0f}, Rgb{0.95f, 0.8f, 1.0f}, Soft(r, 0.4f));
      }));
  put("blend.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        float s = Soft(std::hypot(u, v), 1.0f);
        a = s * s;
        c = {1, 1, 1};
      }));
  put("skull.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // Testing for above 0 turns the soft ellipse into a hard-edged one; the eyes are then cut
        // out of the alpha as holes.
        float head = Soft(std::hypot(u / 0.7f, (v - 0.15f) / 0.65f), 1.0f) > 0 ? 1.0f : 0.0f;
        float jaw = (std::fabs(u) < 0.38f && v < -0.3f && v > -0.75f) ? 1.0f : 0.0f;
        float eye = std::min(std::hypot(u - 0.28f, v - 0.1f), std::hypot(u + 0.28f, v - 0.1f)) < 0.17f ? 1.0f : 0.0f;
        a = std::max(head, jaw) * (1 - eye);
        c = {0.95f, 0.95f, 0.85f};
      }));
  put("shield.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // Both branches give 0.7 at v = 0.2, so the sides join without a step, then close to a
        // point at v = -0.85. The max keeps the root off negative values below that point.
        float halfW = v > 0.2f ? 0.7f : 0.7f * std::sqrt(std::max(0.0f, (v + 0.85f) / 1.05f));
        bool in = v < 0.8f && v > -0.85f && std::fabs(u) < halfW;
        bool rim = in && (std::fabs(u) > halfW - 0.14f || v > 0.66f);
        a = in ? 1.0f : 0.0f;
        c = rim ? Rgb{1.0f, 0.85f, 0.3f} : Rgb{0.35f, 0.65f, 1.0f};
      }));
  put("brettsplitter.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // The two axes are perpendicular and of unit length, so this only rotates the splinter and
        // keeps its size. Its half width tapers from 0.18 in the middle towards the ends.
        float along = u * 0.8f + v * 0.6f, across = -u * 0.6f + v * 0.8f;
        float w = 0.18f * (1 - std::fabs(along));
        a = std::fabs(along) < 0.95f && std::fabs(across) < w ? 1.0f : 0.0f;
        c = Mix(Rgb{0.55f, 0.36f, 0.2f}, Rgb{0.8f, 0.6f, 0.38f}, n(u, v));
      }));
  put("steinsplitter.png", Sprite([&](float u, float v, Rgb& c, float& a) {
        // An irregular chip: a polygon of five corners.
        float ang = std::atan2(v, u), r = std::hypot(u, v);
        float edge = 0.55f + 0.2f * std::cos(ang * 5 + 1.0f);
        a = r < edge ? 1.0f : 0.0f;
        // The height factor runs from 0.5 at the bottom to 1 at the top, so the upper part can
        // reach the lighter tone.
        c = Mix(Rgb{0.62f, 0.58f, 0.5f}, Rgb{0.85f, 0.82f, 0.72f}, n(u, v) * (0.5f + 0.5f * (v + 1) * 0.5f));
      }));
}

}  // namespace content
