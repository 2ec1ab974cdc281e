#pragma once
#include <memory>
#include <string>

#include "engine/g2_math.h"
#include "engine/g2_texture_base.h"
#include "platform/gpu_device.h"

// A 2D texture of power-of-two size holding an image of Width x Height in its top-left
// corner; DrawRect is the image's part in texture coordinates, (0, 0) being its top-left.
class TG2Texture2DBase : public TG2TextureBase {
public:
  ~TG2Texture2DBase() override;
  // Logs "(+) Texture Initialized: (name)." under "Textures".
  TG2Result Initialize(TG2Core* core) override;
  // Releases the texture object, logs "(-) Texture Finalized: (name).".
  TG2Result Finalize() override;

  platform::GpuTexture Texture() const { return m_Texture; }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  int RealWidth() const { return m_RealWidth; }
  int RealHeight() const { return m_RealHeight; }
  const TG2Rect& DrawRect() const { return m_DrawRect; }
  TG2Vec2 TexelSize() const;
  // Clip space to texture space: scale 0.5 and -0.5, offset 0.5 + half a texel.
  TG2Mat ProjMatrix() const;
  const platform::GpuTextureDesc& Desc() const { return m_Desc; }
  // Every texel of the texture is fully opaque, as loaded: an alpha test cannot reject it.
  bool Opaque() const { return m_Opaque; }

  // Gives the texture object up ("(<) Texture Released (name)."); a no-op without one.
  // An image shared with other textures goes with the last of them.
  virtual void Release();

  // This texture shows `source`'s image from now on: the same texture object, not a copy
  // (writing one writes both). False when `source` has none.
  bool ShareImageOf(TG2Texture2DBase& source);
  bool SharesImage() const { return m_ImageUsers && m_ImageUsers.use_count() > 1; }

protected:
  void Log(const std::string& message) const;
  platform::GpuDevice* Device() const;
  // Sizes, DrawRect and the description for an image of w x h in a real x real texture.
  void SetSizes(int w, int h, int realW, int realH, int levels);
  std::string SizeText() const;

  platform::GpuTexture m_Texture;
  int m_Width = 0;
  int m_Height = 0;
  int m_RealWidth = 0;
  int m_RealHeight = 0;
  TG2Rect m_DrawRect;
  platform::GpuTextureDesc m_Desc;
  bool m_Opaque = false;
  // One per image, held by every texture showing it.
  std::shared_ptr<int> m_ImageUsers;
};
