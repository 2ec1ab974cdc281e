#pragma once
#include "engine/g2_core.h"

// Render services over the graphics engine.
class TG2Render : public TG2Module {
public:
  const char* ClassName() const override { return "TG2Render"; }
  // The graphics engine can render (not minimised, context valid).
  bool GetCanRender() const;
};
