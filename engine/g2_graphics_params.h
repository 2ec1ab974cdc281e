#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/g2_result.h"

// Formats keep the numbers of the device API the engine was designed on, so settings and
// log lines read the same; the GL back end says which of them it can really provide.
enum TG2Format : uint32_t {
  fmtUnknown = 0,
  fmtR8G8B8 = 20,
  fmtA8R8G8B8 = 21,
  fmtX8R8G8B8 = 22,
  fmtR5G6B5 = 23,
  fmtX1R5G5B5 = 24,
  fmtA1R5G5B5 = 25,
  fmtA4R4G4B4 = 26,
  fmtA2B10G10R10 = 31,
  fmtA2R10G10B10 = 35,
  fmtA16B16G16R16 = 36,
  fmtD32 = 71,
  fmtD15S1 = 73,
  fmtD24S8 = 75,
  fmtD24X8 = 77,
  fmtD24X4S4 = 79,
  fmtD16 = 80,
  fmtDXT1 = 0x31545844,  // "DXT1" as four characters, low byte first
  fmtDXT2 = 0x32545844,
  fmtDXT3 = 0x33545844,
  fmtDXT4 = 0x34545844,
  fmtDXT5 = 0x35545844,
};

// "A8R8G8B8", "D24S8", "DXT3" ...; the number for formats without a name.
std::string G2FormatName(TG2Format f);

enum TG2VertexProcessing : uint8_t { vpSoftware = 0, vpHardware = 1, vpMixed = 2 };
enum TG2DeviceType : uint8_t { dtHardware = 1, dtReference = 2, dtSoftware = 3 };

struct TG2GraphicsInitParams {
  uint16_t m_Adapter = 0;
  TG2DeviceType m_DeviceType = dtHardware;
  uint16_t m_Width = 800;
  uint16_t m_Height = 600;
  TG2Format m_FormatBackBuffer = fmtX8R8G8B8;
  TG2Format m_FormatSurfaceRT = fmtA8R8G8B8;
  TG2Format m_FormatSurfaceDS = fmtD24S8;
  TG2Format m_FormatTexture2D = fmtDXT3;
  TG2Format m_FormatTexture2DRT = fmtUnknown;
  TG2Format m_FormatTexture2DDS = fmtUnknown;
  TG2Format m_FormatTextureCube = fmtUnknown;
  TG2Format m_FormatTextureCubeRT = fmtUnknown;
  TG2Format m_FormatTextureVolume = fmtUnknown;
  bool m_FullScreen = false;
  bool m_VSync = false;
  bool m_Antialiasing = false;
  uint16_t m_AntialiasingSampleCount = 0;
  TG2VertexProcessing m_VertexProcessing = vpHardware;
  bool m_MultiThreaded = true;
  bool m_PureDevice = false;
};

// The values in force; the same fields.
struct TG2GraphicsRunTimeParams : TG2GraphicsInitParams {};

struct TG2DisplayMode {
  int width = 0;
  int height = 0;
  TG2Format format = fmtX8R8G8B8;
  int refreshRate = 0;
};

// What the device can do, gathered once from the context and the display.
struct TG2GraphicsOffer {
  std::vector<TG2Format> backBuffer;     // formats a window or full-screen buffer can have
  std::vector<TG2Format> renderTarget;   // colour formats we can render into
  std::vector<TG2Format> depthStencil;
  std::vector<TG2Format> texture2D;
  std::vector<TG2DisplayMode> modes;     // full-screen modes
  std::vector<int> sampleCounts;         // multisample counts 2..16, ascending
  TG2DisplayMode desktop;
  bool hardwareTnL = true;
  bool vertexProcessing = true;          // any vertex-processing capability at all

  bool Has(const std::vector<TG2Format>& list, TG2Format f) const;
};

// Full-screen size when no mode matches exactly: each mode scores
// 1 - min(1, (|dw| + |dh|) * 0.001), less 0.5 (not below 0) in another format; the first
// best wins. False when there are no modes.
bool G2PickDisplayMode(const std::vector<TG2DisplayMode>& modes, int width, int height, TG2Format format,
                       int& outWidth, int& outHeight);
float G2DisplayModeScore(const TG2DisplayMode& mode, int width, int height, TG2Format format);

// Checks `p` against the offer, replacing what the device cannot do by the first supported
// entry of each fallback list. grOk, grConditionalOk when anything changed, grFail when a
// required format has no supported fallback or full screen has no modes.
TG2Result G2VerifyInitParams(TG2GraphicsInitParams& p, const TG2GraphicsOffer& offer);
