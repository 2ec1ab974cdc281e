#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/g2_graphics_params.h"

struct Settings;

// The graphics start parameters the settings ask for.
struct StartParams {
  int width = 1024, height = 768;
  bool fullscreen = false;
  TG2Format format = fmtR5G6B5;
  bool antialiasing = false;
  int samples = 0;
  // "Antialiasing" asked for more than the device offers: the largest offered count
  // (or none) is used instead, and the caller logs it.
  bool antialiasingClamped = false;
};

// "Resolution" is split at the first "x" (an empty height reads "768"; anything that is
// not a number gives 1024 x 768); "bpp" picks the format; "Antialiasing" n > 0 takes the
// n-th of the offered sample counts.
StartParams start_params(const Settings& s, const std::vector<int>& offeredSamples);

// A window size that fits the desktop of `deskW` x `deskH` (unknown when 0) and is at least
// 640 x 480: larger than the desktop or smaller than the minimum showed only black. True
// when the size was changed.
bool clamp_resolution(int& width, int& height, int deskW, int deskH);

// Scene lights in use: the setting, at most what the device has; 2 or fewer become 2,
// above 7 becomes 8.
int32_t clamp_lightcount(int32_t setting, int32_t deviceLights);
