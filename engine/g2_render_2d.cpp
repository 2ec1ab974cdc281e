/*
 * Turns rectangles, sprite cells, free quads and glyph runs into four-vertex quads and passes them
 * to m_Batch. The single-quad calls go through Submit, while DrawGlyphs fills m_Scratch and adds
 * its run itself. m_Batching decides when drawing happens: outside a batch a call flushes before
 * returning, inside one the quads wait for a later flush. The helpers number corners top-left,
 * top-right, bottom-left, bottom-right, and positions and texture coordinates match only in that
 * order.
 */
#include "engine/g2_render_2d.h"

#include <cmath>

#include "engine/g2_graphics.h"
#include "engine/g2_texture_2d_base.h"

namespace {

platform::GpuTexture Handle(const TG2Texture2DBase* t) { return t ? t->Texture() : platform::GpuTexture{}; }

TG2Rect ImageRect(const TG2Texture2DBase* t) { return t ? t->DrawRect() : TG2Rect(0, 0, 1, 1); }

// Corners of a rectangle turned about its centre: (+-hw, +-hh) x diag(sx, sy) x rotation.
void Rotated(TG2Vertex2D v[4], float cx, float cy, float hw, float hh, float rotation, float sx, float sy) {
  const float c = std::cos(rotation), s = std::sin(rotation);
  const float ox[4] = {-hw, hw, -hw, hw}, oy[4] = {-hh, -hh, hh, hh};
  for (int i = 0; i < 4; ++i) {
    // Scaling comes before turning, so it acts along the quad's own sides. With y pointing down, a
    // quarter turn takes the corner (-2, -1) to (1, -2), which is clockwise on screen.
    float x = ox[i] * sx, y = oy[i] * sy;
    v[i].x = cx + x * c - y * s;
    v[i].y = cy + x * s + y * c;
  }
}

void SetUV(TG2Vertex2D v[4], TG2Rect uv, bool flipLR, bool flipTB) {
  // uv is a copy, and mirroring swaps its edges while the positions stay; this works for one sheet
  // cell as well as for a whole image.
  if (flipLR) std::swap(uv.left, uv.right);
  if (flipTB) std::swap(uv.top, uv.bottom);
  v[0].u = uv.left, v[0].v = uv.top;
  v[1].u = uv.right, v[1].v = uv.top;
  v[2].u = uv.left, v[2].v = uv.bottom;
  v[3].u = uv.right, v[3].v = uv.bottom;
}

void SetColor(TG2Vertex2D v[4], TG2Color c) {
  for (int i = 0; i < 4; ++i) v[i].rgba = G2ColorToRGBA(c);
}

}  // namespace

TG2Result TG2Render2D::Initialize(TG2Core* core) {
  TG2Result r = TG2Module::Initialize(core);
  if (G2ResFail(r)) return r;
  std::string error;
  if (!core || !m_Batch.Create(core->Graphics(), &error)) {
    if (core) core->Log().Write("(E) Render2D: " + error, "Render2D");
    TG2Module::Finalize();
    return grFail;
  }
  return grOk;
}

TG2Result TG2Render2D::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  // Quads of a batch left open are drawn here, before Destroy takes the batch away.
  m_Batch.Flush();
  m_Batch.Destroy();
  m_Batching = false;
  return TG2Module::Finalize();
}

TG2Result TG2Render2D::Submit(const TG2Texture2DBase* texture, const TG2Vertex2D* v, size_t quads) {
  if (!m_Initialized) return grNotInitialized;
  // The limit is tested before adding, so a full batch waits for the next quad: with a limit of 2,
  // the third quad flushes the first two. The second test avoids flushing an empty batch when one
  // submission alone exceeds the limit.
  if (m_Batching && m_Batch.PendingQuads() + quads > m_MaxQuads && m_Batch.PendingQuads() > 0) m_Batch.Flush();
  m_Batch.AddQuads(Handle(texture), v, quads);
  if (!m_Batching) m_Batch.Flush();
  return grOk;
}

TG2Result TG2Render2D::DrawRect(float x, float y, const TG2Texture2DBase* texture) {
  // The size comes from the texture, so this overload cannot draw without one.
  if (!texture) return grInvalidCall;
  return DrawRect(x, y, float(texture->Width()), float(texture->Height()), TG2Color(0xFFFFFFFFu), texture);
}

TG2Result TG2Render2D::DrawRect(float x, float y, float width, float height, TG2Color color,
                                const TG2Texture2DBase* texture) {
  TG2Vertex2D v[4];
  v[0].x = v[2].x = x;
  v[1].x = v[3].x = x + width;
  v[0].y = v[1].y = y;
  v[2].y = v[3].y = y + height;
  SetUV(v, ImageRect(texture), false, false);
  SetColor(v, color);
  return Submit(texture, v, 1);
}

TG2Result TG2Render2D::DrawRect(float x, float y, float width, float height, TG2Color color,
                                const TG2Texture2DBase* texture, float rotation, float scaleX, float scaleY,
                                bool flipLeftRight, bool flipTopBottom) {
  const float hw = width * 0.5f, hh = height * 0.5f;
  TG2Vertex2D v[4];
  Rotated(v, x + hw, y + hh, hw, hh, rotation, scaleX, scaleY);
  SetUV(v, ImageRect(texture), flipLeftRight, flipTopBottom);
  SetColor(v, color);
  return Submit(texture, v, 1);
}

TG2Result TG2Render2D::DrawRect(float x, float y, float width, float height, TG2Color color,
                                const TG2Texture2DBase* texture, float rotation, float scaleX, float scaleY,
                                bool flipLeftRight, bool flipTopBottom, int patternWidth, int patternHeight,
                                int patternFrame) {
  if (!texture || patternWidth <= 0 || patternHeight <= 0 || patternFrame < 0) return grInvalidCall;
  // Columns are counted over the image width, while cell coordinates divide by the texture's real
  // size. For an image 100 wide in a 128 x 64 texture with 32 x 32 cells, 3 fit per row, so frame
  // 4 is column 1, row 1 and covers u 0.25 to 0.5, v 0.5 to 1.
  const int perRow = texture->Width() / patternWidth;
  // A cell wider than the image gives perRow 0, which would divide by zero below.
  if (perRow <= 0 || texture->RealWidth() <= 0 || texture->RealHeight() <= 0) return grInvalidCall;
  const int col = patternFrame % perRow, row = patternFrame / perRow;
  const float tw = float(patternWidth) / float(texture->RealWidth());
  const float th = float(patternHeight) / float(texture->RealHeight());
  const TG2Rect cell(float(col) * tw, float(row) * th, float(col + 1) * tw, float(row + 1) * th);
  const float hw = width * 0.5f, hh = height * 0.5f;
  TG2Vertex2D v[4];
  Rotated(v, x + hw, y + hh, hw, hh, rotation, scaleX, scaleY);
  SetUV(v, cell, flipLeftRight, flipTopBottom);
  SetColor(v, color);
  return Submit(texture, v, 1);
}

TG2Result TG2Render2D::DrawQuad(const TG2Vec2& pos0, const TG2Vec2& pos1, const TG2Vec2& pos2, const TG2Vec2& pos3,
                                TG2Color col0, TG2Color col1, TG2Color col2, TG2Color col3,
                                const TG2Texture2DBase* texture, const TG2Vec2& tex0, const TG2Vec2& tex1,
                                const TG2Vec2& tex2, const TG2Vec2& tex3) {
  // Texture coordinates go through unchanged, without ImageRect, so they refer to the whole
  // texture and not to the image's part of it.
  const TG2Vertex2D v[4] = {{pos0.x, pos0.y, G2ColorToRGBA(col0), tex0.x, tex0.y},
                            {pos1.x, pos1.y, G2ColorToRGBA(col1), tex1.x, tex1.y},
                            {pos2.x, pos2.y, G2ColorToRGBA(col2), tex2.x, tex2.y},
                            {pos3.x, pos3.y, G2ColorToRGBA(col3), tex3.x, tex3.y}};
  return Submit(texture, v, 1);
}

TG2Result TG2Render2D::DrawGlyphs(const std::vector<TG2GlyphQuad>& quads, TG2Color color,
                                  const TG2Texture2DBase* texture) {
  if (!m_Initialized) return grNotInitialized;
  if (quads.empty()) return grOk;
  const uint32_t rgba = G2ColorToRGBA(color);
  // Kept as a member so its storage can be reused from one text to the next.
  m_Scratch.resize(quads.size() * 4);
  for (size_t i = 0; i < quads.size(); ++i) {
    const TG2GlyphQuad& q = quads[i];
    TG2Vertex2D* v = &m_Scratch[i * 4];
    v[0] = {q.x0, q.y0, rgba, q.u0, q.v0};
    v[1] = {q.x1, q.y0, rgba, q.u1, q.v0};
    v[2] = {q.x0, q.y1, rgba, q.u0, q.v1};
    v[3] = {q.x1, q.y1, rgba, q.u1, q.v1};
  }
  // A whole text is one draw even inside a batch that is nearly full.
  if (m_Batching && m_Batch.PendingQuads() + quads.size() > m_MaxQuads) m_Batch.Flush();
  m_Batch.AddQuads(Handle(texture), m_Scratch.data(), quads.size());
  if (!m_Batching) m_Batch.Flush();
  return grOk;
}

TG2Result TG2Render2D::BatchBegin(int maxQuads) {
  if (!m_Initialized) return grNotInitialized;
  // Batches do not nest: a second begin is refused and the first limit stays in force.
  if (m_Batching) return grRedundantCall;
  m_Batch.Flush();
  m_Batching = true;
  // A limit of zero or less becomes 1, which draws the quads of DrawRect one at a time.
  m_MaxQuads = size_t(maxQuads > 0 ? maxQuads : 1);
  return grOk;
}

TG2Result TG2Render2D::BatchFlush() {
  if (!m_Initialized) return grNotInitialized;
  // m_Batching stays as it was, so an open batch goes on collecting with the next quad.
  m_Batch.Flush();
  return grOk;
}

TG2Result TG2Render2D::BatchEnd() {
  if (!m_Initialized) return grNotInitialized;
  if (!m_Batching) return grRedundantCall;
  m_Batch.Flush();
  m_Batching = false;
  return grOk;
}
