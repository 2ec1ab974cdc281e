#pragma once
#include <cstdint>
#include <vector>

#include "engine/g2_texture_2d_base.h"

// A texture made empty or loaded from an image. Loaded images sit in the top-left corner
// of a power-of-two texture, the rest transparent black; lower mip levels are box-filtered
// from level 0.
class TG2Texture2D : public TG2Texture2DBase {
public:
  // An empty texture; sizes round up to powers of two from 4. MipLevels 0 or more than the
  // full chain gives the full chain; Format 0 the default texture format. Usage and Pool
  // are accepted for the callers' sake; every texture here is managed.
  TG2Result MakeTexture(int width, int height, int mipLevels = 1, uint32_t usage = 0, TG2Format format = fmtUnknown,
                        uint32_t pool = 1);
  // PNG or JPEG bytes. Failures are logged with the reason and leave the texture empty.
  TG2Result LoadFromBuffer(const uint8_t* data, size_t size, int mipLevels = 0, TG2Format format = fmtUnknown);

  // The pixel access of one mip level: RGBA8, top row first, RealWidth >> level wide.
  bool ReadLevel(int level, std::vector<uint8_t>& rgba) const;
  // Writes level `level` whole; with `regenerateMips` the lower levels follow by box filter.
  bool WriteLevel(int level, const std::vector<uint8_t>& rgba, bool regenerateMips = false);
  int SurfaceCount() const { return m_Texture ? m_Levels : 0; }

private:
  TG2Format ResolveFormat(TG2Format requested) const;
  bool Allocate(int w, int h, int realW, int realH, int mipLevels, TG2Format format);
  void FillMips(std::vector<uint8_t> level0);
};
