#pragma once
#include <vector>

#include "engine/g2_batch_2d.h"
#include "engine/g2_core.h"
#include "engine/g2_font_metrics.h"
#include "engine/g2_math.h"

class TG2Texture2DBase;

// Screen-space drawing of textured and coloured quads in pixels of the current target.
// Each call draws at once, except between BatchBegin and BatchEnd, where quads sharing a
// texture are collected and drawn together. The vertex colour multiplies the texture;
// the render states in force (blend mode, alpha test, scissor) apply.
class TG2Render2D : public TG2Module {
public:
  const char* ClassName() const override { return "TG2Render2D"; }
  TG2Result Initialize(TG2Core* core) override;
  TG2Result Finalize() override;

  // The texture's image at its own size, white.
  TG2Result DrawRect(float x, float y, const TG2Texture2DBase* texture);
  // The image stretched over x..x+width, y..y+height and tinted.
  TG2Result DrawRect(float x, float y, float width, float height, TG2Color color, const TG2Texture2DBase* texture);
  // Scaled about the centre, turned by `rotation` radians (positive: clockwise on screen)
  // and optionally mirrored.
  TG2Result DrawRect(float x, float y, float width, float height, TG2Color color, const TG2Texture2DBase* texture,
                     float rotation, float scaleX, float scaleY, bool flipLeftRight, bool flipTopBottom);
  // One cell of a sprite sheet of patternWidth x patternHeight cells, counted row by row
  // across the image. grInvalidCall for a pattern that does not fit the image.
  TG2Result DrawRect(float x, float y, float width, float height, TG2Color color, const TG2Texture2DBase* texture,
                     float rotation, float scaleX, float scaleY, bool flipLeftRight, bool flipTopBottom,
                     int patternWidth, int patternHeight, int patternFrame);
  // Any quad: corners top-left, top-right, bottom-left, bottom-right, each with its own
  // colour and texture coordinate. No texture: the colours alone.
  TG2Result DrawQuad(const TG2Vec2& pos0, const TG2Vec2& pos1, const TG2Vec2& pos2, const TG2Vec2& pos3,
                     TG2Color col0, TG2Color col1, TG2Color col2, TG2Color col3, const TG2Texture2DBase* texture,
                     const TG2Vec2& tex0 = {0, 0}, const TG2Vec2& tex1 = {1, 0}, const TG2Vec2& tex2 = {0, 1},
                     const TG2Vec2& tex3 = {1, 1});

  // Text: the glyph quads of one Print, drawn with one call (or joined to the open batch).
  TG2Result DrawGlyphs(const std::vector<TG2GlyphQuad>& quads, TG2Color color, const TG2Texture2DBase* texture);

  // Collect quads until BatchEnd; a batch is drawn early when it holds maxQuads quads or
  // the texture changes.
  TG2Result BatchBegin(int maxQuads);
  TG2Result BatchFlush();
  TG2Result BatchEnd();
  bool Batching() const { return m_Batching; }
  // Draw calls made so far.
  uint64_t BatchDrawCalls() const { return m_Batch.DrawCalls(); }

private:
  TG2Result Submit(const TG2Texture2DBase* texture, const TG2Vertex2D* v, size_t quads);

  TG2Batch2D m_Batch;
  bool m_Batching = false;
  size_t m_MaxQuads = 0;
  std::vector<TG2Vertex2D> m_Scratch;
};
