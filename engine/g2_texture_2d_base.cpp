/*
 * Manages the life of a GPU texture object and the sizes that go with it, and lets several
 * textures show one object. Initialize stores the graphics engine through which Device finds the
 * GPU device, so it must run before GPU work. Release gives the object up, and the count in
 * m_ImageUsers decides whether it is also destroyed.
 */
#include "engine/g2_texture_2d_base.h"

#include "engine/g2_graphics.h"

TG2Texture2DBase::~TG2Texture2DBase() {
  if (m_Initialized) TG2Texture2DBase::Finalize();
}

TG2Result TG2Texture2DBase::Initialize(TG2Core* core) {
  TG2Result r = TG2TextureBase::Initialize(core);
  if (G2ResFail(r)) return r;
  m_Gfx = core ? core->Graphics() : nullptr;
  Log("(+) Texture Initialized: (" + m_Name + ").");
  return grOk;
}

TG2Result TG2Texture2DBase::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  Release();
  Log("(-) Texture Finalized: (" + m_Name + ").");
  return TG2TextureBase::Finalize();
}

void TG2Texture2DBase::Log(const std::string& message) const {
  if (m_Core) m_Core->Log().Write(message, "Textures");
}

platform::GpuDevice* TG2Texture2DBase::Device() const { return m_Gfx ? m_Gfx->Device() : nullptr; }

void TG2Texture2DBase::Release() {
  if (!m_Texture) return;
  // Read before the reset drops this texture's share: with two users the first release sees 2 and
  // keeps the object, the second sees 1 and destroys it.
  const bool shared = SharesImage();
  m_ImageUsers.reset();
  if (!shared)
    if (platform::GpuDevice* d = Device()) d->DestroyTexture(m_Texture);
  // The sizes and m_Desc stay; TG2Texture2DRT::OnDeviceReset rebuilds from them.
  m_Texture = {};
  Log("(<) Texture Released (" + m_Name + ").");
}

void TG2Texture2DBase::SetSizes(int w, int h, int realW, int realH, int levels) {
  m_Width = w;
  m_Height = h;
  m_RealWidth = realW;
  m_RealHeight = realH;
  m_Levels = levels;
  // A 100 x 60 image in a 128 x 64 texture gives right 0.78125 and bottom 0.9375. Both real sizes
  // must be above zero.
  m_DrawRect = TG2Rect(0.0f, 0.0f, float(w) / float(realW), float(h) / float(realH));
  m_Desc = platform::GpuTextureDesc{realW, realH, levels, platform::GpuTextureFormat::RGBA8};
}

std::string TG2Texture2DBase::SizeText() const {
  return std::to_string(m_RealWidth) + "x" + std::to_string(m_RealHeight) + " " + G2FormatName(m_Format) + " " +
         std::to_string(m_Levels) + "Mip";
}

TG2Vec2 TG2Texture2DBase::TexelSize() const {
  if (m_RealWidth <= 0 || m_RealHeight <= 0) return {};
  return {1.0f / float(m_RealWidth), 1.0f / float(m_RealHeight)};
}

TG2Mat TG2Texture2DBase::ProjMatrix() const {
  TG2Vec2 t = TexelSize();
  return TG2Mat(0.5f, 0, 0, 0,  //
                0, -0.5f, 0, 0,  //
                0, 0, 1, 0,      //
                0.5f + 0.5f * t.x, 0.5f + 0.5f * t.y, 0, 1);
}

bool TG2Texture2DBase::ShareImageOf(TG2Texture2DBase& source) {
  if (!source.m_Texture || &source == this) return false;
  Release();
  // The count starts with the first sharing: the source holds one reference and this texture takes
  // the second, so SharesImage turns true for both.
  if (!source.m_ImageUsers) source.m_ImageUsers = std::make_shared<int>(0);
  m_ImageUsers = source.m_ImageUsers;
  m_Texture = source.m_Texture;
  m_Width = source.m_Width;
  m_Height = source.m_Height;
  m_RealWidth = source.m_RealWidth;
  m_RealHeight = source.m_RealHeight;
  m_Levels = source.m_Levels;
  m_DrawRect = source.m_DrawRect;
  m_Desc = source.m_Desc;
  m_Opaque = source.m_Opaque;
  return true;
}
