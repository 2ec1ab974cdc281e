/*
 * Creates power-of-two RGBA textures, either without pixels or from a decoded image, and gives
 * access to single mip levels. Both creation paths go through Allocate, which drops the old
 * texture object, records the sizes and asks the device for a new one. Loading then pads the image
 * to the full texture size and hands it to FillMips, which WriteLevel also uses to rebuild the
 * chain.
 */
#include "engine/g2_texture_2d.h"

#include <algorithm>
#include <cstring>

#include "engine/g2_graphics.h"
#include "engine/g2_texture_filter.h"
#include "platform/image_io.h"

TG2Format TG2Texture2D::ResolveFormat(TG2Format requested) const {
  TG2Format f = requested != fmtUnknown ? requested : (m_Gfx ? m_Gfx->Params().m_FormatTexture2D : fmtUnknown);
  // Whatever is asked for, the texture is stored as the device can: 8-bit RGBA.
  if (!m_Gfx || !m_Gfx->Offer().Has(m_Gfx->Offer().texture2D, f)) f = fmtA8R8G8B8;
  return f;
}

bool TG2Texture2D::Allocate(int w, int h, int realW, int realH, int mipLevels, TG2Format format) {
  platform::GpuDevice* d = Device();
  if (!d) return false;
  // The old object must go before SetSizes and CreateTexture overwrite the description and the
  // handle, or nothing would be left to destroy it by.
  Release();
  int full = G2FullMipCount(realW, realH);
  // For a 256 x 64 texture the full chain is 9 levels: a request for 0 or 12 gives 9, a request
  // for 3 gives 3.
  int levels = (mipLevels <= 0 || mipLevels > full) ? full : mipLevels;
  SetSizes(w, h, realW, realH, levels);
  m_Format = format;
  m_Texture = d->CreateTexture(m_Desc);
  return bool(m_Texture);
}

TG2Result TG2Texture2D::MakeTexture(int width, int height, int mipLevels, uint32_t, TG2Format format, uint32_t) {
  if (!m_Initialized) return grNotInitialized;
  if (width <= 0 || height <= 0) return grInvalidCall;
  if (!Allocate(width, height, G2NextPow2(width, 4), G2NextPow2(height, 4), mipLevels, ResolveFormat(format))) {
    Log("(E) Texture Creation Failed (" + m_Name + ").");
    return grFail;
  }
  Log("(>) Texture Created (" + m_Name + "): Texture2D " + SizeText());
  return grOk;
}

TG2Result TG2Texture2D::LoadFromBuffer(const uint8_t* data, size_t size, int mipLevels, TG2Format format) {
  if (!m_Initialized) return grNotInitialized;
  platform::ImageRGBA img;
  std::string error;
  if (!data || !size || !platform::DecodeImage(data, size, img, &error) || img.empty()) {
    Log("(E) Texture Load Failed (" + m_Name + "): " + (error.empty() ? std::string("no image") : error));
    return grFail;
  }
  int realW = G2NextPow2(img.width), realH = G2NextPow2(img.height);
  platform::GpuDevice* d = Device();
  // The size is checked against the device limit after rounding up, since the rounded size is what
  // gets allocated: an image 1025 wide needs a 2048 texture.
  if (!d || realW > d->Caps().maxTextureSize || realH > d->Caps().maxTextureSize ||
      !Allocate(img.width, img.height, realW, realH, mipLevels, ResolveFormat(format))) {
    Log("(E) Texture Load Failed (" + m_Name + "): cannot create a " + std::to_string(realW) + "x" +
        std::to_string(realH) + " texture");
    Release();
    return grFail;
  }
  // Rows are copied one at a time because the strides differ. A 100 x 50 image goes into 128 x 64,
  // so each 512-byte row takes 400 bytes of image and keeps 112 zero bytes.
  std::vector<uint8_t> level0(size_t(realW) * realH * 4, 0);
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&level0[size_t(y) * realW * 4], img.at(0, y), size_t(img.width) * 4);
  // Over the whole texture: the padding of one larger than its image is transparent.
  m_Opaque = true;
  // Alpha is the fourth byte of each texel, hence the start at 3 and the step of 4; the scan ends
  // at the first value below 255.
  for (size_t i = 3; m_Opaque && i < level0.size(); i += 4) m_Opaque = level0[i] == 255;
  FillMips(std::move(level0));
  Log("(>) Texture Loaded (" + m_Name + "): Texture2D " + SizeText());
  return grOk;
}

// Needs a live device and texture, which both callers check first. Each level is made from the one
// before it, so the buffer is taken by value and replaced on each pass.
void TG2Texture2D::FillMips(std::vector<uint8_t> level) {
  platform::GpuDevice* d = Device();
  int w = m_RealWidth, h = m_RealHeight;
  d->UpdateTexture(m_Texture, 0, 0, 0, w, h, level.data());
  for (int l = 1; l < m_Levels; ++l) {
    int nw = 0, nh = 0;
    level = G2BoxDownsample(level, w, h, nw, nh);
    w = nw;
    h = nh;
    d->UpdateTexture(m_Texture, l, 0, 0, w, h, level.data());
  }
}

bool TG2Texture2D::ReadLevel(int level, std::vector<uint8_t>& rgba) const {
  platform::GpuDevice* d = Device();
  return d && m_Texture && d->ReadTexture(m_Texture, level, rgba);
}

bool TG2Texture2D::WriteLevel(int level, const std::vector<uint8_t>& rgba, bool regenerateMips) {
  platform::GpuDevice* d = Device();
  if (!d || !m_Texture || level < 0 || level >= m_Levels) return false;
  // The shorter side stops at 1 while the longer one goes on halving: level 5 of a 64 x 16 texture
  // is 2 x 1, so exactly 8 bytes are accepted.
  int w = std::max(1, m_RealWidth >> level), h = std::max(1, m_RealHeight >> level);
  if (rgba.size() != size_t(w) * h * 4) return false;
  if (regenerateMips && level == 0) {
    FillMips(rgba);
    return true;
  }
  return d->UpdateTexture(m_Texture, level, 0, 0, w, h, rgba.data());
}
