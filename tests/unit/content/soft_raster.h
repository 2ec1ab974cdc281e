#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/g2_math.h"
#include "platform/image_io.h"

// A tiny software rasteriser for looking at content without a GPU: orthographic, depth
// buffered, nearest texture sampling with the renderer's alpha test (alpha < 16 dropped),
// one directional light. It also records, per pixel, whether the nearest surface was a
// front face (normal toward the viewer), which is how tests catch inside-out meshes.
namespace content_test {

struct RasterTri {
  TG2Vec3 p[3];
  TG2Vec2 uv[3];
};

class SoftRaster {
public:
  SoftRaster(int w, int h) : m_W(w), m_H(h), m_Depth(size_t(w) * h, 1e30f), m_Front(size_t(w) * h, 0) {
    m_Img.width = w;
    m_Img.height = h;
    m_Img.pixels.assign(size_t(w) * h * 4, 0);
    for (size_t i = 0; i < m_Img.pixels.size(); i += 4) {
      m_Img.pixels[i] = 46; m_Img.pixels[i + 1] = 50; m_Img.pixels[i + 2] = 60; m_Img.pixels[i + 3] = 255;
    }
  }

  // View: yaw about y then pitch about x, looking along +z; `lo`/`hi` is the view-space box to fit.
  void SetView(float yaw, float pitch, TG2Vec3 lo, TG2Vec3 hi) {
    m_Yaw = yaw;
    m_Pitch = pitch;
    float sx = (hi.x - lo.x), sy = (hi.y - lo.y);
    m_Scale = 0.9f * std::min(m_W / std::max(sx, 1e-3f), m_H / std::max(sy, 1e-3f));
    m_Cx = (lo.x + hi.x) * 0.5f;
    m_Cy = (lo.y + hi.y) * 0.5f;
  }
  TG2Vec3 ToView(TG2Vec3 p) const {
    float cy = std::cos(m_Yaw), sy = std::sin(m_Yaw), cp = std::cos(m_Pitch), sp = std::sin(m_Pitch);
    TG2Vec3 a{p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy};
    return {a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};
  }

  void Draw(const RasterTri& t, const platform::ImageRGBA* tex, bool cull) {
    TG2Vec3 v[3];
    for (int i = 0; i < 3; ++i) v[i] = ToView(t.p[i]);
    TG2Vec3 e1 = v[1] - v[0], e2 = v[2] - v[0];
    TG2Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len < 1e-12f) return;
    n = n * (1.0f / len);
    bool front = n.z < 0;
    if (cull && !front) return;
    float light = std::max(0.0f, (-0.4f * n.x + 0.6f * n.y - 0.7f * n.z) / 1.0050f);
    if (!front) light = 0.3f;
    float shade = 0.38f + 0.62f * light;
    float sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
      sx[i] = (v[i].x - m_Cx) * m_Scale + m_W * 0.5f;
      sy[i] = m_H * 0.5f - (v[i].y - m_Cy) * m_Scale;
    }
    int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    int x1 = std::min(m_W - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    int y1 = std::min(m_H - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (std::fabs(area) < 1e-9f) return;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
        float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * v[0].z + w1 * v[1].z + w2 * v[2].z;
        size_t idx = size_t(y) * m_W + x;
        if (z >= m_Depth[idx]) continue;
        uint8_t rgb[3] = {200, 200, 200};
        if (tex && !tex->empty()) {
          float u = w0 * t.uv[0].x + w1 * t.uv[1].x + w2 * t.uv[2].x;
          float vv = w0 * t.uv[0].y + w1 * t.uv[1].y + w2 * t.uv[2].y;
          int tx = int(std::floor(u * tex->width)) % tex->width, ty = int(std::floor(vv * tex->height)) % tex->height;
          if (tx < 0) tx += tex->width;
          if (ty < 0) ty += tex->height;
          const uint8_t* c = tex->at(tx, ty);
          if (c[3] < 16) continue;
          rgb[0] = c[0]; rgb[1] = c[1]; rgb[2] = c[2];
        }
        m_Depth[idx] = z;
        m_Front[idx] = front ? 1 : 2;
        uint8_t* o = m_Img.at(x, y);
        for (int k = 0; k < 3; ++k) o[k] = uint8_t(std::clamp(rgb[k] * shade, 0.0f, 255.0f));
      }
  }

  const platform::ImageRGBA& Image() const { return m_Img; }
  // Share of covered pixels, and of those the share whose nearest surface faces the viewer.
  double Coverage() const {
    size_t c = 0;
    for (uint8_t f : m_Front) c += f != 0;
    return double(c) / m_Front.size();
  }
  double FrontShare() const {
    size_t c = 0, f = 0;
    for (uint8_t v : m_Front) {
      c += v != 0;
      f += v == 1;
    }
    return c ? double(f) / c : 0.0;
  }

private:
  int m_W, m_H;
  float m_Yaw = 0, m_Pitch = 0, m_Scale = 1, m_Cx = 0, m_Cy = 0;
  platform::ImageRGBA m_Img;
  std::vector<float> m_Depth;
  std::vector<uint8_t> m_Front;
};

// Pastes `cell` into `sheet` at column `col`, row `row`.
inline void Paste(platform::ImageRGBA& sheet, const platform::ImageRGBA& cell, int col, int row) {
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      int sx = col * cell.width + x, sy = row * cell.height + y;
      if (sx >= sheet.width || sy >= sheet.height) continue;
      std::copy_n(cell.at(x, y), 4, sheet.at(sx, sy));
    }
}

}  // namespace content_test
