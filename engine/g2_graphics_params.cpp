/*
 * Fits requested start parameters to what a device offers, changing them in place. Formats are
 * settled first, then the full-screen mode, the sample count and the vertex processing. Each step
 * lowers an unsupported wish to the nearest accepted choice and notes the change, so the result
 * tells apart an exact fit, an adjusted one and a failure. The format-name and display-mode
 * helpers can be used on their own.
 */
#include "engine/g2_graphics_params.h"

#include <algorithm>
#include <cstdlib>

std::string G2FormatName(TG2Format f) {
  switch (f) {
    case fmtUnknown: return "UNKNOWN";
    case fmtR8G8B8: return "R8G8B8";
    case fmtA8R8G8B8: return "A8R8G8B8";
    case fmtX8R8G8B8: return "X8R8G8B8";
    case fmtR5G6B5: return "R5G6B5";
    case fmtX1R5G5B5: return "X1R5G5B5";
    case fmtA1R5G5B5: return "A1R5G5B5";
    case fmtA4R4G4B4: return "A4R4G4B4";
    case fmtA2B10G10R10: return "A2B10G10R10";
    case fmtA2R10G10B10: return "A2R10G10B10";
    case fmtA16B16G16R16: return "A16B16G16R16";
    case fmtD32: return "D32";
    case fmtD15S1: return "D15S1";
    case fmtD24S8: return "D24S8";
    case fmtD24X8: return "D24X8";
    case fmtD24X4S4: return "D24X4S4";
    case fmtD16: return "D16";
    case fmtDXT1: case fmtDXT2: case fmtDXT3: case fmtDXT4: case fmtDXT5: {
      std::string s(4, ' ');
      // These values hold four characters with the first in the lowest byte, so shifting by 0, 8,
      // 16 and 24 bits spells the name in order.
      for (int i = 0; i < 4; ++i) s[size_t(i)] = char((uint32_t(f) >> (8 * i)) & 0xFF);
      return s;
    }
  }
  // Reached by values that match no case, which are shown as plain numbers.
  return std::to_string(uint32_t(f));
}

bool TG2GraphicsOffer::Has(const std::vector<TG2Format>& list, TG2Format f) const {
  return std::find(list.begin(), list.end(), f) != list.end();
}

float G2DisplayModeScore(const TG2DisplayMode& mode, int width, int height, TG2Format format) {
  // Each pixel of difference costs 0.001. Asking for 800x600 and scoring 1024x768 gives 224 + 168
  // = 392, hence 0.608, or 0.108 when the format differs too. From 1000 pixels on the score is 0.
  float diff = float(std::abs(mode.width - width) + std::abs(mode.height - height)) * 0.001f;
  float score = 1.0f - std::min(1.0f, diff);
  if (mode.format != format) score = std::max(0.0f, score - 0.5f);
  return score;
}

bool G2PickDisplayMode(const std::vector<TG2DisplayMode>& modes, int width, int height, TG2Format format,
                       int& outWidth, int& outHeight) {
  // An empty list is the only failure, and the outputs are then left untouched.
  if (modes.empty()) return false;
  for (const auto& m : modes) {
    if (m.width == width && m.height == height && m.format == format) {
      outWidth = width;
      outHeight = height;
      return true;
    }
  }
  // Starting below 0 lets even a mode that scores 0 be chosen. The strict comparison keeps the
  // earliest of equal modes, so list order breaks ties.
  float best = -1.0f;
  for (const auto& m : modes) {
    float s = G2DisplayModeScore(m, width, height, format);
    if (s > best) {
      best = s;
      outWidth = m.width;
      outHeight = m.height;
    }
  }
  return true;
}

namespace {

// Keeps `f` when supported, else takes the first supported entry of the list.
// Returns false when nothing fits.
bool Pick(TG2Format& f, const std::vector<TG2Format>& fallback, const std::vector<TG2Format>& supported,
          bool& changed) {
  auto has = [&](TG2Format x) { return std::find(supported.begin(), supported.end(), x) != supported.end(); };
  if (has(f)) return true;
  // The flag is only ever raised, so one variable collects the changes of all the calls.
  changed = true;
  for (TG2Format c : fallback) {
    if (has(c)) {
      f = c;
      return true;
    }
  }
  f = fmtUnknown;
  return false;
}

// These lists are in order of preference, so moving an entry changes which format is substituted.
// If a request is not offered and the device has only fmtA8R8G8B8 textures, the five DXT entries
// of kTexture are passed over and the sixth is taken.
const std::vector<TG2Format> kBackBuffer = {fmtA8R8G8B8, fmtX8R8G8B8, fmtA2R10G10B10,
                                            fmtA1R5G5B5, fmtX1R5G5B5, fmtR5G6B5};
const std::vector<TG2Format> kRenderTarget = {fmtA8R8G8B8, fmtX8R8G8B8, fmtA16B16G16R16, fmtA2R10G10B10,
                                              fmtA2B10G10R10, fmtR8G8B8, fmtR5G6B5, fmtX1R5G5B5};
const std::vector<TG2Format> kDepthStencil = {fmtD24S8, fmtD24X4S4, fmtD15S1, fmtD32, fmtD24X8, fmtD16};
const std::vector<TG2Format> kTexture = {fmtDXT3,        fmtDXT4,        fmtDXT2,        fmtDXT5,
                                         fmtDXT1,        fmtA8R8G8B8,    fmtA16B16G16R16, fmtA2R10G10B10,
                                         fmtA2B10G10R10, fmtA4R4G4B4,    fmtA1R5G5B5,     fmtX8R8G8B8,
                                         fmtR5G6B5,      fmtX1R5G5B5};

}  // namespace

// On grFail the parameters may already be partly changed, so callers should pass a copy if they
// still need the request.
TG2Result G2VerifyInitParams(TG2GraphicsInitParams& p, const TG2GraphicsOffer& offer) {
  bool changed = false;
  // Formats left open follow their related surface or texture format, and filling them in does not
  // count as a change. The 2D render-target format must be filled before the cube one, which
  // copies it.
  if (p.m_FormatTexture2DRT == fmtUnknown) p.m_FormatTexture2DRT = p.m_FormatSurfaceRT;
  if (p.m_FormatTexture2DDS == fmtUnknown) p.m_FormatTexture2DDS = p.m_FormatSurfaceDS;
  if (p.m_FormatTextureCube == fmtUnknown) p.m_FormatTextureCube = p.m_FormatTexture2D;
  if (p.m_FormatTextureVolume == fmtUnknown) p.m_FormatTextureVolume = p.m_FormatTexture2D;
  if (p.m_FormatTextureCubeRT == fmtUnknown) p.m_FormatTextureCubeRT = p.m_FormatTexture2DRT;

  if (!Pick(p.m_FormatBackBuffer, kBackBuffer, offer.backBuffer, changed)) return grFail;
  if (!Pick(p.m_FormatSurfaceRT, kRenderTarget, offer.renderTarget, changed)) return grFail;
  if (!Pick(p.m_FormatSurfaceDS, kDepthStencil, offer.depthStencil, changed)) return grFail;
  if (!Pick(p.m_FormatTexture2D, kTexture, offer.texture2D, changed)) return grFail;
  // The optional ones end up as format 0 when nothing fits.
  Pick(p.m_FormatTexture2DRT, kRenderTarget, offer.renderTarget, changed);
  Pick(p.m_FormatTextureCubeRT, kRenderTarget, offer.renderTarget, changed);
  Pick(p.m_FormatTexture2DDS, kDepthStencil, offer.depthStencil, changed);
  Pick(p.m_FormatTextureCube, kTexture, offer.texture2D, changed);
  Pick(p.m_FormatTextureVolume, kTexture, offer.texture2D, changed);

  if (p.m_FullScreen) {
    int w = p.m_Width, h = p.m_Height;
    // Compares against the back-buffer format settled above, so it must come after that Pick. A
    // windowed size is not checked here.
    if (!G2PickDisplayMode(offer.modes, p.m_Width, p.m_Height, p.m_FormatBackBuffer, w, h)) return grFail;
    if (w != p.m_Width || h != p.m_Height) changed = true;
    p.m_Width = uint16_t(w);
    p.m_Height = uint16_t(h);
  }

  if (p.m_Antialiasing) {
    int count = std::min<int>(p.m_AntialiasingSampleCount, 16);
    auto accepted = [&](int c) {
      return std::find(offer.sampleCounts.begin(), offer.sampleCounts.end(), c) != offer.sampleCounts.end();
    };
    // Steps down to the nearest accepted count. With 2, 4 and 8 offered, a request for 6 tries 6
    // and 5 and settles on 4; if nothing from 2 up fits, antialiasing is switched off.
    while (count >= 2 && !accepted(count)) {
      --count;
      changed = true;
    }
    if (count < 2) {
      p.m_Antialiasing = false;
      p.m_AntialiasingSampleCount = 0;
    } else {
      p.m_AntialiasingSampleCount = uint16_t(count);
    }
  } else {
    p.m_AntialiasingSampleCount = 0;
  }

  if (p.m_PureDevice && !offer.hardwareTnL) {
    p.m_PureDevice = false;
    changed = true;
  }
  // The order of these two tests matters: hardware processing first drops to mixed, and the next
  // test can drop that to software in the same pass.
  if (p.m_VertexProcessing == vpHardware && !offer.hardwareTnL) {
    p.m_VertexProcessing = vpMixed;
    changed = true;
  }
  if (p.m_VertexProcessing == vpMixed && !offer.vertexProcessing) {
    p.m_VertexProcessing = vpSoftware;
    changed = true;
  }
  return changed ? grConditionalOk : grOk;
}
