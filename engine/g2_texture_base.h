#pragma once
#include "engine/g2_graphics_params.h"
#include "engine/g2_res.h"

class TG2Graphics;

// What every texture has: the graphics engine it lives on, its mip-level count and format.
class TG2TextureBase : public TG2Res {
public:
  int Levels() const { return m_Levels; }
  TG2Format Format() const { return m_Format; }

protected:
  TG2Graphics* m_Gfx = nullptr;
  int m_Levels = 0;
  TG2Format m_Format = fmtUnknown;
};
