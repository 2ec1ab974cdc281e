#include "engine/g2_render.h"

#include "engine/g2_graphics.h"

bool TG2Render::GetCanRender() const {
  return m_Initialized && m_Core && m_Core->Graphics() && m_Core->Graphics()->CanRender();
}
