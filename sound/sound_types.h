#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Three floats in the game's space (x right, y up, z into the screen).
struct TSoundVec {
  float x = 0, y = 0, z = 0;
};

enum class TSoundType : int32_t { st3D = 0, st2D = 1, stMusic = 2 };

struct TSystemParams {
  float RolloffFactor = 0;
  float DistanceFactor = 0;
  float DopplerFactor = 0;
};

// Where the sound system's messages go; nothing is logged while it is empty.
using TLogProc = std::function<void(const std::string&)>;
