/*
 * Builds flat-coloured quads from rectangles, frames and lines and hands them to m_Batch with an
 * empty texture. A successful draw call flushes before it returns, so no shape waits for a later
 * one. Initialize must have succeeded first, or the drawing calls return an error.
 */
#include "engine/g2_primitives_2d.h"

#include <cmath>

#include "engine/g2_graphics.h"

TG2Result TG2Primitives2D::Initialize(TG2Core* core) {
  TG2Result r = TG2Module::Initialize(core);
  if (G2ResFail(r)) return r;
  std::string error;
  if (!core || !m_Batch.Create(core->Graphics(), &error)) {
    if (core) core->Log().Write("(E) Primitives2D: " + error, "Render2D");
    // Undoes the base initialisation, which has already succeeded, so a failed batch does not
    // leave the module half set up.
    TG2Module::Finalize();
    return grFail;
  }
  return grOk;
}

TG2Result TG2Primitives2D::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  m_Batch.Destroy();
  return TG2Module::Finalize();
}

TG2Result TG2Primitives2D::Quad(const TG2Vertex2D v[4]) {
  if (!m_Initialized) return grNotInitialized;
  m_Batch.AddQuad({}, v);
  m_Batch.Flush();
  return grOk;
}

TG2Result TG2Primitives2D::DrawRect(float x, float y, float width, float height, TG2Color color) {
  return DrawRect4Col(x, y, width, height, color, color, color, color);
}

TG2Result TG2Primitives2D::DrawRect4Col(float x, float y, float width, float height, TG2Color c0, TG2Color c1,
                                        TG2Color c2, TG2Color c3) {
  const TG2Vertex2D v[4] = {{x, y, G2ColorToRGBA(c0), 0, 0},
                            {x + width, y, G2ColorToRGBA(c1), 0, 0},
                            {x, y + height, G2ColorToRGBA(c2), 0, 0},
                            {x + width, y + height, G2ColorToRGBA(c3), 0, 0}};
  return Quad(v);
}

TG2Result TG2Primitives2D::DrawRectHollow(float x, float y, float width, float height, TG2Color color) {
  if (!m_Initialized) return grNotInitialized;
  const uint32_t c = G2ColorToRGBA(color);
  auto bar = [&](float l, float t, float r, float b) {
    const TG2Vertex2D v[4] = {{l, t, c, 0, 0}, {r, t, c, 0, 0}, {l, b, c, 0, 0}, {r, b, c, 0, 0}};
    m_Batch.AddQuad({}, v);
  };
  // Top and bottom take the full width and the sides leave out those rows, so a translucent colour
  // is not blended twice at the corners. For 10 x 5 at the origin the sides cover y 1 to 4.
  bar(x, y, x + width, y + 1);
  bar(x, y + height - 1, x + width, y + height);
  bar(x, y + 1, x + 1, y + height - 1);
  bar(x + width - 1, y + 1, x + width, y + height - 1);
  m_Batch.Flush();
  return grOk;
}

TG2Result TG2Primitives2D::DrawLine(const TG2Vec2& a, const TG2Vec2& b, TG2Color color, float width) {
  TG2Vec2 d = b - a;
  float len = G2Vec2Len(d);
  // Equal points have no direction and would divide by zero below.
  if (len <= 0) return grInvalidCall;
  // Half the width along the normal: (0, 0) to (10, 0) with width 2 gives n = (0, 1), so the quad
  // spans y -1 to 1.
  TG2Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
  const uint32_t c = G2ColorToRGBA(color);
  const TG2Vertex2D v[4] = {{a.x + n.x, a.y + n.y, c, 0, 0},
                            {b.x + n.x, b.y + n.y, c, 0, 0},
                            {a.x - n.x, a.y - n.y, c, 0, 0},
                            {b.x - n.x, b.y - n.y, c, 0, 0}};
  return Quad(v);
}
