/*
 * Holds one glyph texture with its metrics and turns text into quads for a 2D renderer. The glyphs
 * come from a font file or a freshly rasterised face; both ways drop the old texture, make a new
 * one and rebuild m_Metrics from it. Print lays text out into m_Quads and passes them to
 * m_Render2D, while Paragraph breaks text into lines and prints them under a scissor rectangle.
 * Loading and printing need Initialize first, and printing also needs a renderer from SetRender2D.
 */
#include "engine/g2_font.h"

#include <algorithm>
#include <cmath>

#include "engine/g2_font_builder.h"
#include "engine/g2_font_file.h"
#include "engine/g2_graphics.h"
#include "engine/g2_render_2d.h"
#include "engine/g2_texture_2d.h"
#include "platform/file_system.h"

TG2Font::TG2Font() = default;

TG2Font::~TG2Font() {
  // A destructor no longer dispatches to derived classes, so the qualified name states which
  // Finalize runs.
  if (m_Initialized) TG2Font::Finalize();
}

TG2Result TG2Font::Initialize(TG2Core* core) {
  TG2Result r = TG2Res::Initialize(core);
  if (G2ResFail(r)) return r;
  m_Gfx = core ? core->Graphics() : nullptr;
  return grOk;
}

TG2Result TG2Font::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  ReleaseTexture();
  return TG2Res::Finalize();
}

void TG2Font::Log(const std::string& message) const {
  if (m_Core) m_Core->Log().Write(message, "Fonts");
}

void TG2Font::ReleaseTexture() {
  if (m_Texture) m_Texture->Finalize();
  m_Texture.reset();
}

// When Initialize fails the texture object stays in m_Texture, so callers answer false with
// ReleaseTexture.
bool TG2Font::NewTexture() {
  ReleaseTexture();
  if (!m_Initialized || !m_Core) return false;
  m_Texture = std::make_unique<TG2Texture2D>();
  m_Texture->SetName("Font_" + m_Name + "_Texture");
  return G2ResOk(m_Texture->Initialize(m_Core));
}

TG2Result TG2Font::LoadFont(const std::string& fileName, TG2Format format, const platform::FileSystem* fs) {
  if (!m_Initialized) return grNotInitialized;
  // Owns the fallback file system until the function returns, because fs only points at it.
  std::unique_ptr<platform::FileSystem> own;
  if (!fs) {
    own = std::make_unique<platform::FileSystem>(platform::FileSystem::ExecutableDir());
    fs = own.get();
  }
  std::vector<uint8_t> bytes;
  if (!fs->ReadFile(fileName, bytes)) {
    // A missing file also drops the previous glyphs; face name, size and metrics keep their
    // earlier values.
    ReleaseTexture();
    Log("(E) Font file missing: " + fileName);
    return grFail;
  }
  return LoadFontFromBuffer(bytes.data(), bytes.size(), format);
}

TG2Result TG2Font::LoadFontFromBuffer(const uint8_t* data, size_t size, TG2Format format) {
  if (!m_Initialized) return grNotInitialized;
  ReleaseTexture();
  TG2FontFileData file;
  if (G2ResFail(G2ReadFontFile(data, size, file))) return grFail;
  if (!NewTexture() || G2ResFail(m_Texture->LoadFromBuffer(file.image.data(), file.image.size(), 1, format))) {
    ReleaseTexture();
    return grFail;
  }
  m_FontFace = file.face;
  m_Size = file.size;
  // The cell is a sixteenth of the image size, but texture coordinates are divided by the real
  // texture size, so the two may differ: a 256 wide image in a 512 wide texture gives cells of 16
  // and a step of 16 / 512.
  m_Metrics.Build(m_Texture->Width(), m_Texture->Height(), m_Texture->RealWidth(), m_Texture->RealHeight(),
                  file.glyphSizes.data());
  Log("(>) Font Loaded (" + m_Name + "): " + m_FontFace + " " + std::to_string(m_Size) + " Texture" +
      std::to_string(m_Texture->RealWidth()) + "x" + std::to_string(m_Texture->RealHeight()));
  return grOk;
}

TG2Result TG2Font::MakeFont(const std::string& newFontFace, int newSize) {
  if (!m_Initialized) return grNotInitialized;
  ReleaseTexture();
  TG2FontBuildOptions o;
  o.face = newFontFace;
  o.size = newSize;
  // The builder must not make an image the device cannot hold: a device limit of 1024 lowers the
  // default 2048 to 1024. A limit of 0 is ignored.
  if (m_Gfx && m_Gfx->Device() && m_Gfx->Device()->Caps().maxTextureSize > 0)
    o.maxTextureSize = std::min(o.maxTextureSize, m_Gfx->Device()->Caps().maxTextureSize);
  TG2FontBuildResult built;
  std::string error;
  if (G2ResFail(G2BuildFontImage(o, built, &error))) {
    Log("(E) Font Generation Failed (" + m_Name + "): " + error);
    return grFail;
  }
  const int side = built.image.width;
  // The order matters: each step needs the one before it, and the first failure skips the rest.
  if (!NewTexture() || G2ResFail(m_Texture->MakeTexture(side, side, 1, 0, fmtA8R8G8B8)) ||
      !m_Texture->WriteLevel(0, built.image.pixels)) {
    ReleaseTexture();
    Log("(E) Font Generation Failed (" + m_Name + "): no texture");
    return grFail;
  }
  m_FontFace = newFontFace;
  m_Size = newSize;
  m_Metrics.Build(side, side, m_Texture->RealWidth(), m_Texture->RealHeight(), built.glyphSizes.data());
  Log("(>) Font Generated (" + m_Name + "): " + m_FontFace + " " + std::to_string(m_Size) + " (" + built.family +
      ") Texture" + std::to_string(side) + "x" + std::to_string(side));
  return grOk;
}

TG2Result TG2Font::Print(float x, float y, TG2Color color, std::string_view text) {
  // Empty text gives posEnd = -1, and the layout then adds no quads.
  return Print(x, y, 1, 1, color, text, 0, int(text.size()) - 1);
}

TG2Result TG2Font::Print(float x, float y, float scaleX, float scaleY, TG2Color color, std::string_view text) {
  return Print(x, y, scaleX, scaleY, color, text, 0, int(text.size()) - 1);
}

TG2Result TG2Font::Print(float x, float y, float scaleX, float scaleY, TG2Color color, std::string_view text,
                         int posStart, int posEnd) {
  if (!m_Initialized) return grNotInitialized;
  if (!m_Render2D) return grInvalidCall;
  // LayoutPrint appends, so the last call's quads must go first; the vector is a member to reuse
  // its memory.
  m_Quads.clear();
  m_Metrics.LayoutPrint(x, y, scaleX, scaleY, text, posStart, posEnd, m_Quads);
  if (m_Quads.empty()) return grOk;
  // An empty texture draws untextured quads, as the render states would have it.
  return m_Render2D->DrawGlyphs(m_Quads, color, m_Texture.get());
}

TG2Result TG2Font::Paragraph(float x, float y, float width, float height, TG2Color color, std::string_view text) {
  if (!m_Initialized) return grNotInitialized;
  if (!m_Render2D) return grInvalidCall;
  platform::GpuDevice* d = m_Gfx ? m_Gfx->Device() : nullptr;
  // The checks that can return early come before the device state is touched, so they have nothing
  // to restore.
  if (!d) return grFail;
  std::vector<TG2ParagraphLine> lines;
  m_Metrics.LayoutParagraph(x, y, width, height, text, lines);
  const bool scissorWas = m_Gfx->RenderStates.ScissorTestEnable();
  const platform::GpuRect rectWas = d->State().scissor;
  // Round outwards so a box on fractional pixels still shows its whole text.
  const int l = int(std::floor(x)), t = int(std::floor(y));
  // With x = 10.4 and width = 20.3 the left edge is 10 and the right edge ceil(30.7) = 31, so the
  // rectangle is 21 wide. A negative box size is held at 0.
  d->SetScissorRect({l, t, std::max(0, int(std::ceil(x + width)) - l), std::max(0, int(std::ceil(y + height)) - t)});
  m_Gfx->RenderStates.SetScissorTestEnable(true);
  TG2Result r = grOk;
  for (const TG2ParagraphLine& line : lines) {
    // A failed line does not stop the others or the restoring below; the last failure is what the
    // caller gets.
    TG2Result p = Print(x, line.Y, 1, 1, color, text, int(line.First), int(line.Last));
    if (G2ResFail(p)) r = p;
  }
  // Batched text must be drawn while our scissor is still set.
  if (m_Render2D->Batching()) m_Render2D->BatchFlush();
  m_Gfx->RenderStates.SetScissorTestEnable(scissorWas);
  d->SetScissorRect(rectWas);
  return r;
}
