// HUD icons (portrait, heart, bullet, rocket, key, rune) and the control pictures of the
// options screen, at the exact sizes the screens draw them.
#include <algorithm>
#include <cmath>

#include "tools/content/content_tree.h"
#include "tools/content/screens_parts.h"

namespace content::screen {

namespace {

// The heart: two circles and a point. An empty heart slot is this icon tinted black, so
// the shape lives in the alpha channel and everything around it is transparent.
float HeartSdf(float x, float y, float cx, float cy, float r) {
  // Each lobe sits half of r off the centre line with a radius of 0.55 r, so the two overlap by
  // 0.05 r on either side of the middle and leave no gap there.
  float lobes = std::min(SdCircle(x, y, cx - r * 0.5f, cy - r * 0.25f, r * 0.55f),
                         SdCircle(x, y, cx + r * 0.5f, cy - r * 0.25f, r * 0.55f));
  // The triangle's top edge lies inside the lobes and is slightly narrower than their outer reach
  // of 1.05 r. Taking the minimum of the distances joins the shapes into one.
  float point = SdPolygon(x, y, {{cx - r * 1.02f, cy - r * 0.1f}, {cx + r * 1.02f, cy - r * 0.1f}, {cx, cy + r * 1.05f}});
  return std::min(lobes, point);
}

void Heart(Canvas& c, float cx, float cy, float r) {
  auto sdf = [=](float x, float y) { return HeartSdf(x, y, cx, cy, r); };
  // The outline is the same shape grown by two pixels, a fixed width that does not scale with r.
  // The box leaves 0.25 r beyond the lobes, so a radius under about 10 would cut the outline off
  // at the sides.
  c.Fill(cx - 1.3f * r, cy - 1.3f * r, cx + 1.3f * r, cy + 1.3f * r, [=](float x, float y) { return sdf(x, y) - 2; },
         Rgba{{60, 8, 10}, 1});
  c.Fill(cx - 1.3f * r, cy - 1.3f * r, cx + 1.3f * r, cy + 1.3f * r, sdf, [=](float x, float y) {
    // Shading runs from cy - r to cy + 1.1 r. With cy = 30 and r = 24 that is y = 6 to 56.4, just
    // past the tip at 55.2.
    float t = std::clamp((y - (cy - r)) / (2.1f * r), 0.0f, 1.0f);
    Rgb col = Mix({255, 92, 84}, {150, 14, 24}, t);
    // A glossy highlight on the upper left lobe.
    float h = std::clamp(1 - std::hypot(x - (cx - r * 0.5f), y - (cy - r * 0.45f)) / (r * 0.3f), 0.0f, 1.0f);
    // h is 1 at the highlight's centre and 0 from 0.3 r outward, so the pale tint reaches 80% at
    // most. Alpha stays 1 because the slot's shape is read from it.
    return Rgba{Mix(col, {255, 230, 220}, h * 0.8f), 1};
  });
}

// Painted back to front: ink outline, case, bullet, rim, shine. The two end points must differ,
// since the rim and the shine divide by the distance between them.
void Cartridge(Canvas& c, float ax, float ay, float bx, float by, float r) {
  // Brass case from a to the shoulder, copper bullet beyond, a rim at the base.
  float mx = ax + (bx - ax) * 0.62f, my = ay + (by - ay) * 0.62f;
  c.Fill(0, 0, float(c.W()), float(c.H()), [=](float x, float y) { return SdSegment(x, y, ax, ay, bx, by, r + 1.2f); },
         Rgba{kInk, 1});
  c.Fill(0, 0, float(c.W()), float(c.H()), [=](float x, float y) { return SdSegment(x, y, ax, ay, mx, my, r); },
         Rgba{{222, 180, 80}, 1});
  // Drawn after the case so that copper covers the brass where the two meet at the shoulder.
  c.Fill(0, 0, float(c.W()), float(c.H()), [=](float x, float y) { return SdSegment(x, y, mx, my, bx, by, r * 0.82f); },
         Rgba{{196, 110, 64}, 1});
  c.Fill(0, 0, float(c.W()), float(c.H()),
         [=](float x, float y) {
           float dx = bx - ax, dy = by - ay, l = std::hypot(dx, dy);
           // The rim runs 1.5 pixels along the axis. Its half-width of r + 0.8 stays inside the
           // outline's r + 1.2, which keeps 0.4 pixels of ink visible around it.
           return SdSegment(x, y, ax, ay, ax + dx / l * 1.5f, ay + dy / l * 1.5f, r + 0.8f);
         },
         Rgba{{150, 110, 40}, 1});
  // Shine along one side.
  c.Fill(0, 0, float(c.W()), float(c.H()),
         [=](float x, float y) {
           float dx = bx - ax, dy = by - ay, l = std::hypot(dx, dy);
           // Offset at right angles to the axis. For a = (7, 25), b = (25, 7) and r = 4.2 it is
           // about +1.34 in both x and y, well inside the case.
           float nx = -dy / l * r * 0.45f, ny = dx / l * r * 0.45f;
           return SdSegment(x, y, ax + nx, ay + ny, mx + nx, my + ny, r * 0.22f);
         },
         Rgba{{255, 244, 200}, 0.8f});
}

// Laid out on a 32-unit square that s scales to pixels. Later fills hide the inner ends of earlier
// ones, so the flame and fins must come before the body.
void Rocket(Canvas& c, float s) {
  // Diagonal from lower left to upper right: body, nose cone, fins and a small flame.
  const float ax = 6 * s, ay = 26 * s, bx = 24 * s, by = 8 * s;
  c.Fill(0, 0, 32 * s, 32 * s, [=](float x, float y) { return SdSegment(x, y, ax - 3 * s, ay + 3 * s, ax, ay, 3 * s); },
         Rgba{{255, 170, 40}, 0.9f});
  for (float side : {-1.0f, 1.0f}) {
    // Adding the same amount to x and y moves straight across the diagonal, so side mirrors the
    // fin. At s = 1 the outer corners are (2, 20) and (12, 30), mirror images about x + y = 32.
    std::vector<std::array<float, 2>> fin = {{ax + 3 * s, ay - 3 * s},
                                             {ax + 1 * s + side * 5 * s, ay - 1 * s + side * 5 * s},
                                             {ax + 6 * s + side * 3 * s, ay - 6 * s + side * 3 * s}};
    c.Fill(0, 0, 32 * s, 32 * s, [fin](float x, float y) { return SdPolygon(x, y, fin) - 0.6f; }, Rgba{{170, 40, 30}, 1});
  }
  // The body stops 4 units short of b, leaving room for the nose cone that is painted over its
  // front end.
  c.Fill(0, 0, 32 * s, 32 * s, [=](float x, float y) { return SdSegment(x, y, ax, ay, bx - 4 * s, by + 4 * s, 3.6f * s); },
         Rgba{kInk, 1});
  c.Fill(0, 0, 32 * s, 32 * s, [=](float x, float y) { return SdSegment(x, y, ax, ay, bx - 4 * s, by + 4 * s, 2.6f * s); },
         Rgba{{200, 206, 196}, 1});
  std::vector<std::array<float, 2>> nose = {{bx + 2 * s, by - 2 * s}, {bx - 6 * s, by + 1.5f * s}, {bx - 1.5f * s, by + 6 * s}};
  c.Fill(0, 0, 32 * s, 32 * s, [nose](float x, float y) { return SdPolygon(x, y, nose); }, Rgba{{210, 50, 36}, 1});
  c.Fill(0, 0, 32 * s, 32 * s,
         [=](float x, float y) { return SdSegment(x, y, ax + 5 * s, ay - 5 * s, ax + 6.5f * s, ay - 6.5f * s, 3 * s); },
         Rgba{{210, 50, 36}, 1});
}

void Key(Canvas& c, float s) {
  const Rgb gold{232, 186, 72}, goldDark{140, 96, 30};
  auto shape = [=](float x, float y) {
    // The maximum with the negated inner circle cuts a hole, turning the disc into a ring.
    float bow = std::max(SdCircle(x, y, 14 * s, 14 * s, 10 * s), -SdCircle(x, y, 14 * s, 14 * s, 4.5f * s));
    // The shaft starts about 8.5 units from the bow's centre. Less its half-width of 3, that still
    // clears the 4.5-unit hole.
    float shaft = SdSegment(x, y, 20 * s, 20 * s, 40 * s, 40 * s, 3 * s);
    float bit1 = SdSegment(x, y, 34 * s, 34 * s, 29 * s, 39 * s, 2.6f * s);
    float bit2 = SdSegment(x, y, 39 * s, 39 * s, 34 * s, 44 * s, 2.6f * s);
    return std::min({bow, shaft, bit1, bit2});
  };
  // Growing the shape also shrinks the hole: at s = 1 its radius drops from 4.5 to 3, which gives
  // the bow an inner outline too.
  c.Fill(0, 0, 48 * s, 48 * s, [=](float x, float y) { return shape(x, y) - 1.5f; }, Rgba{kInk, 1});
  c.Fill(0, 0, 48 * s, 48 * s, shape, [=](float x, float y) {
    float t = std::clamp((x + y) / (88 * s), 0.0f, 1.0f);
    // The pale tint is gone once t reaches 0.4. From there the colour is the plain blend from gold
    // to dark gold.
    return Rgba{Mix({255, 236, 150}, Mix(gold, goldDark, t), std::min(1.0f, t * 2.5f)), 1};
  });
}

void Rune(Canvas& c, const Fonts&) {
  // A jade stone with a carved glyph that glows faintly.
  auto stone = [](float x, float y) {
    return SdPolygon(x, y, {{24, 3}, {41, 12}, {44, 32}, {30, 45}, {12, 43}, {4, 26}, {9, 10}});
  };
  // The glow goes first, so the stone covers whatever part of it falls inside the edge.
  c.Glow(2, 2, 46, 46, stone, Rgba{kJadeLight, 0.5f}, 3);
  c.Fill(0, 0, 48, 48, [&](float x, float y) { return stone(x, y) - 1.2f; }, Rgba{{16, 48, 34}, 1});
  c.Fill(0, 0, 48, 48, stone, [](float x, float y) {
    float t = std::clamp((x + y) / 90.0f, 0.0f, 1.0f);
    return Rgba{Scale(Mix(kJadeLight, kJade, t), 0.9f + 0.15f * Grain(int(x), int(y), 61)), 1};
  });
  // Each entry is x0, y0, x1, y1: a stem, two arms meeting it at (24, 26), and a crossbar.
  std::vector<std::array<float, 4>> strokes = {{24, 12, 24, 36}, {15, 20, 24, 26}, {33, 20, 24, 26}, {17, 34, 31, 34}};
  for (auto s : strokes)
    c.Fill(0, 0, 48, 48, [s](float x, float y) { return SdSegment(x, y, s[0], s[1], s[2], s[3], 1.8f); },
           Rgba{{230, 255, 236}, 0.95f});
}

}  // namespace

// Each picture gets its own canvas, which starts fully transparent because the default fill has
// alpha 0. Whatever is not painted stays see-through in the PNG.
void WriteHudPictures(ContentTree& tree, const Fonts& f) {
  {
    // The hero's portrait in a bronze medallion (HUD corner, button icon, slider knob).
    Canvas c(64, 64);
    auto disc = [](float x, float y) { return SdCircle(x, y, 32, 32, 30.5f); };
    c.Fill(0, 0, 64, 64, disc, Rgba{kBronzeDark, 1});
    // The radii 30.5, 29 and 25 leave a dark rim of 1.5 pixels and a bronze ring of 4.
    c.Fill(0, 0, 64, 64, [](float x, float y) { return SdCircle(x, y, 32, 32, 29); },
           [](float, float y) { return Gradient(kBronzeLight, kBronze, y, 2, 62); });
    c.Fill(0, 0, 64, 64, [](float x, float y) { return SdCircle(x, y, 32, 32, 25); },
           [](float, float y) { return Gradient({96, 150, 130}, {36, 70, 58}, y, 7, 57); });
    // The bust needs a canvas of its own: painted straight onto the medallion, it could no longer
    // be cut to the disc without cutting the bronze as well.
    Canvas bust(64, 64);
    HeroBust(bust, 32, 36, 0.5f);
    // Clip the bust to the inner disc.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        Rgba p = bust.Get(x, y);
        // Coverage of the pixel from its centre's distance to the edge: 1 at half a pixel inside,
        // 0.5 on the edge, 0 at half a pixel outside. Pixel (56, 31) gets about 0.99 and its right
        // neighbour 0.
        float inside = std::clamp(0.5f - SdCircle(float(x) + 0.5f, float(y) + 0.5f, 32, 32, 25), 0.0f, 1.0f);
        // Only alpha is scaled, since colours are held in straight alpha; darkening the colour too
        // would leave a dark fringe.
        c.Blend(x, y, p.c, p.a * inside);
      }
    tree.WritePNG("Data\\iconsmith.png", c.Image());
  }
  {
    Canvas c(64, 64);
    Heart(c, 32, 30, 24);
    tree.WritePNG("Data\\heart_interface.png", c.Image());
  }
  {
    Canvas c(32, 32);
    Cartridge(c, 7, 25, 25, 7, 4.2f);
    tree.WritePNG("Data\\bullet_interface.png", c.Image());
  }
  {
    Canvas c(32, 32);
    Rocket(c, 1);
    tree.WritePNG("Data\\interfacerocket.png", c.Image());
  }
  {
    Canvas c(48, 48);
    Key(c, 1);
    tree.WritePNG("Data\\interfacekey.png", c.Image());
  }
  {
    Canvas c(48, 48);
    Rune(c, f);
    tree.WritePNG("Data\\interfacerune.png", c.Image());
  }
  // Control pictures, at the exact sizes the options screen draws them.
  {
    Canvas c(89, 62);
    KeyCap(c, f, 31, 1, 27, 28, "^");
    KeyCap(c, f, 1, 32, 27, 28, "<");
    KeyCap(c, f, 31, 32, 27, 28, "v");
    KeyCap(c, f, 61, 32, 27, 28, ">");
    tree.WritePNG("Data\\cursorkeys.png", c.Image());
  }
  {
    Canvas c(88, 55);
    KeyCap(c, f, 31, 1, 26, 25, "W");
    KeyCap(c, f, 2, 28, 26, 25, "A");
    KeyCap(c, f, 31, 28, 26, 25, "S");
    KeyCap(c, f, 60, 28, 26, 25, "D");
    tree.WritePNG("Data\\WASDkeys.png", c.Image());
  }
  {
    Canvas c(217, 31);
    KeyCap(c, f, 1, 1, 46, 29, "Alt");
    KeyCap(c, f, 52, 1, 164, 29, "Space");
    tree.WritePNG("Data\\AltSpacekeys.png", c.Image());
  }
  {
    // A stick on a domed base with two fire buttons.
    Canvas c(100, 106);
    c.Fill(0, 0, 100, 106, [](float x, float y) { return SdBox(x, y, 50, 84, 46, 19, 12); }, Rgba{kInk, 1});
    // One pixel higher and two smaller each way than the ink box, so the outline is 1 pixel thick
    // on top and 3 below, which gives the base weight.
    c.Fill(0, 0, 100, 106, [](float x, float y) { return SdBox(x, y, 50, 83, 44, 17, 11); },
           [](float, float y) { return Gradient({120, 110, 98}, {52, 46, 40}, y, 66, 100); });
    c.Fill(0, 0, 100, 106, [](float x, float y) { return SdEllipse(x, y, 50, 72, 18, 6); }, Rgba{{30, 28, 26}, 1});
    c.Fill(0, 0, 100, 106, [](float x, float y) { return SdSegment(x, y, 50, 72, 44, 22, 4.5f); }, Rgba{kInk, 1});
    c.Fill(0, 0, 100, 106, [](float x, float y) { return SdSegment(x, y, 50, 72, 44, 22, 3.2f); },
           Rgba{{150, 146, 140}, 1});
    // The ball is painted after the shaft and hides its upper end at (44, 22).
    c.Fill(0, 0, 100, 106, [](float x, float y) { return SdCircle(x, y, 43, 17, 12); }, Rgba{kInk, 1});
    c.Fill(0, 0, 100, 106, [](float x, float y) { return SdCircle(x, y, 43, 17, 10.5f); }, [](float x, float y) {
      float h = std::clamp(1 - std::hypot(x - 39, y - 13) / 8, 0.0f, 1.0f);
      return Rgba{Mix({190, 40, 32}, {255, 190, 170}, h * 0.8f), 1};
    });
    for (float bx : {74.0f, 86.0f}) {
      c.Fill(0, 0, 100, 106, [bx](float x, float y) { return SdCircle(x, y, bx, 80, 5.5f); }, Rgba{kInk, 1});
      // The cap sits half a pixel above its ink disc, leaving 0.8 pixels of ink above and 1.8
      // below, so the button looks raised.
      c.Fill(0, 0, 100, 106, [bx](float x, float y) { return SdCircle(x, y, bx, 79.5f, 4.2f); }, Rgba{kOchre, 1});
    }
    tree.WritePNG("Data\\Joystick.png", c.Image());
  }
}

}  // namespace content::screen
