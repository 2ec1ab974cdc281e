/*
 * Creates textures by name and passes device loss and reset on to those it lists. Each factory
 * runs Begin, a fill call on the new texture, then Finish, which either lists the texture or frees
 * it. Initialize hooks the device events through a plug, and Finalize gives that plug back before
 * the base class finalises.
 */
#include "engine/g2_texture_mgr.h"

#include <vector>

#include "engine/g2_graphics.h"
#include "platform/file_system.h"

TG2TextureMgr::TG2TextureMgr() = default;

TG2TextureMgr::~TG2TextureMgr() {
  if (m_Initialized) TG2TextureMgr::Finalize();
}

TG2Result TG2TextureMgr::Initialize(TG2Core* core) {
  TG2Result r = TG2ResMgr::Initialize(core);
  if (G2ResFail(r)) return r;
  if (G2ResOk(core->RequestPlug(m_Plug))) {
    // The handlers capture this manager, so the plug must be released before the manager dies; the
    // destructor sees to it through Finalize.
    m_Plug->SetParentMod(this);
    m_Plug->OnDeviceLost = [this] { ForEach(&TG2Res::OnDeviceLost); };
    m_Plug->OnDeviceReset = [this] { ForEach(&TG2Res::OnDeviceReset); };
  }
  return grOk;
}

TG2Result TG2TextureMgr::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  if (m_Plug) {
    m_Core->ReleasePlug(m_Plug);
    m_Plug = nullptr;
  }
  return TG2ResMgr::Finalize();
}

void TG2TextureMgr::ForEach(void (TG2Res::*what)()) {
  // Walks a copy, so a handler may change m_Resources without upsetting the loop. It must not
  // delete a texture still to be visited, as the copy would keep the dead pointer.
  std::vector<TG2Res*> list = m_Resources;
  for (TG2Res* r : list) (r->*what)();
}

TG2Texture2DBase* TG2TextureMgr::FindTexture(const std::string& name) const {
  return dynamic_cast<TG2Texture2DBase*>(Find(name));
}

template <class T>
T* TG2TextureMgr::Begin(const std::string& name) {
  if (!m_Initialized) return nullptr;
  T* t = new T();
  // The name comes first because Initialize already logs it.
  t->SetName(name);
  t->Initialize(m_Core);
  return t;
}

template <class T>
T* TG2TextureMgr::Finish(T* texture, TG2Result result) {
  if (G2ResFail(result)) {
    // The texture is not listed yet, so nothing else refers to it, and its destructor releases
    // whatever the failed fill had created.
    delete texture;
    return nullptr;
  }
  Add(texture);
  return texture;
}

TG2Texture2D* TG2TextureMgr::CreateTexture2D(const std::string& name, int width, int height, int mipLevels,
                                             uint32_t usage, TG2Format format, uint32_t pool) {
  TG2Texture2D* t = Begin<TG2Texture2D>(name);
  if (!t) return nullptr;
  return Finish(t, t->MakeTexture(width, height, mipLevels, usage, format, pool));
}

TG2Texture2D* TG2TextureMgr::CreateTexture2DFromFile(const std::string& name, const std::string& fileName,
                                                     int mipLevels, TG2Format format) {
  if (!m_Initialized) return nullptr;
  if (!m_FileSystem) {
    // Made on first need and kept, so falling back again after SetFileSystem(nullptr) reuses it.
    if (!m_OwnFileSystem) m_OwnFileSystem = std::make_unique<platform::FileSystem>(platform::FileSystem::ExecutableDir());
    m_FileSystem = m_OwnFileSystem.get();
  }
  std::vector<uint8_t> bytes;
  if (!m_FileSystem->Exists(fileName) || !m_FileSystem->ReadFile(fileName, bytes)) {
    m_Core->Log().Write("(W) Texture file missing: " + fileName, "Textures");
    return nullptr;
  }
  // Begin cannot return null here, as m_Initialized was tested at the top.
  TG2Texture2D* t = Begin<TG2Texture2D>(name);
  return Finish(t, t->LoadFromBuffer(bytes.data(), bytes.size(), mipLevels, format));
}

TG2Texture2D* TG2TextureMgr::CreateTexture2DFromBuffer(const std::string& name, const uint8_t* data, size_t size,
                                                       int mipLevels, TG2Format format) {
  TG2Texture2D* t = Begin<TG2Texture2D>(name);
  if (!t) return nullptr;
  return Finish(t, t->LoadFromBuffer(data, size, mipLevels, format));
}

TG2Texture2D* TG2TextureMgr::CreateTexture2DSharing(const std::string& name, TG2Texture2DBase& source) {
  TG2Texture2D* t = Begin<TG2Texture2D>(name);
  if (!t) return nullptr;
  // Sharing fails when the source holds no texture object; the new texture is then freed and the
  // caller gets null.
  return Finish(t, t->ShareImageOf(source) ? grOk : grInvalidCall);
}

TG2Texture2DRT* TG2TextureMgr::CreateTexture2DRT(const std::string& name, int width, int height, TG2Format format,
                                                 bool exact) {
  TG2Texture2DRT* t = Begin<TG2Texture2DRT>(name);
  if (!t) return nullptr;
  return Finish(t, t->MakeRenderTarget(width, height, format, exact));
}
