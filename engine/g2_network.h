#pragma once
#include "engine/g2_core.h"

// Comes up and goes down with the core; online scores use their own HTTP client.
class TG2Network : public TG2EngineOf<TG2PlugNetwork> {
public:
  const char* SourceName() const override { return "Network"; }
};
