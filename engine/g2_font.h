#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/g2_font_metrics.h"
#include "engine/g2_graphics_params.h"
#include "engine/g2_math.h"
#include "engine/g2_res.h"

namespace platform {
class FileSystem;
}
class TG2Graphics;
class TG2Render2D;
class TG2Texture2D;

// A bitmap font: 256 glyphs (Windows-1252 bytes) in a 16 x 16 grid on one texture, from a
// "G2F " file or made from a TrueType face. Text is printed through a TG2Render2D.
class TG2Font : public TG2Res {
public:
  TG2Font();
  ~TG2Font() override;
  TG2Result Initialize(TG2Core* core) override;
  TG2Result Finalize() override;

  // Where printing goes; the font manager sets its own.
  void SetRender2D(TG2Render2D* r) { m_Render2D = r; }

  // A "G2F " file by game path (resolved through `fs`, else beside the executable).
  // grFail on a wrong magic or version (silently) or an image that makes no texture.
  TG2Result LoadFont(const std::string& fileName, TG2Format format = fmtUnknown,
                     const platform::FileSystem* fs = nullptr);
  TG2Result LoadFontFromBuffer(const uint8_t* data, size_t size, TG2Format format = fmtUnknown);
  // From a TrueType face by name; faces that are not installed fall back to DejaVu Sans.
  TG2Result MakeFont(const std::string& newFontFace, int newSize);

  TG2Result Print(float x, float y, TG2Color color, std::string_view text);
  TG2Result Print(float x, float y, float scaleX, float scaleY, TG2Color color, std::string_view text);
  // Characters posStart..posEnd (0-based, inclusive); nothing when posStart > posEnd.
  TG2Result Print(float x, float y, float scaleX, float scaleY, TG2Color color, std::string_view text, int posStart,
                  int posEnd);
  // Word-wrapped into the box and clipped to it.
  TG2Result Paragraph(float x, float y, float width, float height, TG2Color color, std::string_view text);

  int GetTextWidth(std::string_view text) const { return m_Metrics.GetTextWidth(text); }
  int GetTextHeight(std::string_view text) const { return m_Metrics.GetTextHeight(text); }

  TG2Texture2D* Texture() const { return m_Texture.get(); }
  const std::string& FontFace() const { return m_FontFace; }
  int32_t Size() const { return m_Size; }
  const TG2FontMetrics& Metrics() const { return m_Metrics; }
  int32_t CharWidth() const { return m_Metrics.CharWidth(); }
  int32_t CharHeight() const { return m_Metrics.CharHeight(); }

private:
  void ReleaseTexture();
  bool NewTexture();
  void Log(const std::string& message) const;

  TG2Graphics* m_Gfx = nullptr;
  TG2Render2D* m_Render2D = nullptr;
  std::unique_ptr<TG2Texture2D> m_Texture;
  TG2FontMetrics m_Metrics;
  std::string m_FontFace;
  int32_t m_Size = 0;
  std::vector<TG2GlyphQuad> m_Quads;
};
