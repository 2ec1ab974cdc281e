#pragma once
#include "engine/g2_core.h"

// Comes up and goes down with the core; the game's sound has its own system.
class TG2Audio : public TG2EngineOf<TG2PlugAudio> {
public:
  const char* SourceName() const override { return "Audio"; }
};
