#pragma once
#include <memory>
#include <string>

#include "engine/g2_res_mgr.h"
#include "engine/g2_texture_2d.h"
#include "engine/g2_texture_2d_rt.h"

namespace platform {
class FileSystem;
}
class TG2PlugGraphics;

// Textures by name, with the factories the game loads through. Each factory makes the
// texture, names and initialises it, fills it and lists it; on failure it frees it and
// returns null. Device loss and reset reach every listed texture.
class TG2TextureMgr : public TG2ResMgr {
public:
  TG2TextureMgr();
  ~TG2TextureMgr() override;
  const char* ClassName() const override { return "TG2TextureMgr"; }
  TG2Result Initialize(TG2Core* core) override;
  TG2Result Finalize() override;

  // Where file names are resolved; by default the folder of the executable.
  void SetFileSystem(const platform::FileSystem* fs) { m_FileSystem = fs; }

  TG2Texture2DBase* FindTexture(const std::string& name) const;
  void AddTexture(TG2Texture2DBase* texture) { Add(texture); }
  void RemoveTexture(TG2Texture2DBase* texture) { Remove(texture); }
  void DeleteTexture(size_t index) { Delete(index); }
  void FreeTextures() { FreeAll(); }

  TG2Texture2D* CreateTexture2D(const std::string& name, int width, int height, int mipLevels = 1,
                                uint32_t usage = 0, TG2Format format = fmtUnknown, uint32_t pool = 1);
  // A missing file logs "(W) Texture file missing: " + the path and returns null.
  TG2Texture2D* CreateTexture2DFromFile(const std::string& name, const std::string& fileName, int mipLevels = 0,
                                        TG2Format format = fmtUnknown);
  TG2Texture2D* CreateTexture2DFromBuffer(const std::string& name, const uint8_t* data, size_t size,
                                          int mipLevels = 0, TG2Format format = fmtUnknown);
  TG2Texture2DRT* CreateTexture2DRT(const std::string& name, int width, int height, TG2Format format = fmtUnknown,
                                    bool exact = false);
  // A texture of its own name showing `source`'s image (see ShareImageOf).
  TG2Texture2D* CreateTexture2DSharing(const std::string& name, TG2Texture2DBase& source);

private:
  template <class T>
  T* Begin(const std::string& name);
  template <class T>
  T* Finish(T* texture, TG2Result result);
  void ForEach(void (TG2Res::*what)());

  TG2PlugGraphics* m_Plug = nullptr;
  const platform::FileSystem* m_FileSystem = nullptr;
  std::unique_ptr<platform::FileSystem> m_OwnFileSystem;
};
