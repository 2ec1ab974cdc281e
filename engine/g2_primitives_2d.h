#pragma once
#include "engine/g2_batch_2d.h"
#include "engine/g2_core.h"
#include "engine/g2_math.h"

// Untextured shapes in pixels of the current target, drawn at once.
class TG2Primitives2D : public TG2Module {
public:
  const char* ClassName() const override { return "TG2Primitives2D"; }
  TG2Result Initialize(TG2Core* core) override;
  TG2Result Finalize() override;

  // x..x+width, y..y+height in one colour.
  TG2Result DrawRect(float x, float y, float width, float height, TG2Color color);
  // Corner colours top-left, top-right, bottom-left, bottom-right.
  TG2Result DrawRect4Col(float x, float y, float width, float height, TG2Color c0, TG2Color c1, TG2Color c2,
                         TG2Color c3);
  // A frame one pixel wide just inside the rectangle.
  TG2Result DrawRectHollow(float x, float y, float width, float height, TG2Color color);
  // A line `width` pixels thick between two points.
  TG2Result DrawLine(const TG2Vec2& a, const TG2Vec2& b, TG2Color color, float width = 1.0f);

private:
  TG2Result Quad(const TG2Vertex2D v[4]);
  TG2Batch2D m_Batch;
};
