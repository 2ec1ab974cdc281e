/*
 * Builds fonts from files or faces and keeps them by name, lending each one a shared 2D renderer.
 * Both factories run Begin, then a fill step, then Finish, which either lists the font or frees
 * it. A manager that is not initialised makes nothing.
 */
#include "engine/g2_font_mgr.h"

#include "engine/g2_render_2d.h"
#include "platform/file_system.h"

TG2FontMgr::TG2FontMgr() = default;

TG2FontMgr::~TG2FontMgr() {
  if (m_Initialized) TG2FontMgr::Finalize();
}

TG2Result TG2FontMgr::Initialize(TG2Core* core) {
  TG2Result r = TG2ResMgr::Initialize(core);
  if (G2ResFail(r)) return r;
  // Fonts can still be loaded and measured without a renderer; they just cannot print.
  if (core && G2ResFail(core->RequestMod(m_Render2D))) {
    // A failed request may still have set the pointer, so it is handed back before being cleared;
    // printing then stays off while loading goes on.
    if (m_Render2D) core->ReleaseMod(m_Render2D);
    m_Render2D = nullptr;
  }
  return grOk;
}

TG2Result TG2FontMgr::Finalize() {
  if (!m_Initialized) return grRedundantCall;
  // The fonts go first: they print through the renderer.
  TG2Result r = TG2ResMgr::Finalize();
  if (m_Render2D && m_Core) m_Core->ReleaseMod(m_Render2D);
  m_Render2D = nullptr;
  return r;
}

TG2Font* TG2FontMgr::FindFont(const std::string& name) const { return static_cast<TG2Font*>(Find(name)); }

TG2Font* TG2FontMgr::Begin(const std::string& name) {
  if (!m_Initialized) return nullptr;
  auto* f = new TG2Font();
  f->SetName(name);
  f->Initialize(m_Core);
  f->SetRender2D(m_Render2D);
  return f;
}

TG2Font* TG2FontMgr::Finish(TG2Font* font, TG2Result result) {
  if (G2ResFail(result)) {
    // The font is not yet listed here, so this is its only owner and must free it.
    delete font;
    return nullptr;
  }
  Add(font);
  return font;
}

TG2Font* TG2FontMgr::CreateFontFromFile(const std::string& name, const std::string& fileName, TG2Format format) {
  TG2Font* f = Begin(name);
  if (!f) return nullptr;
  if (!m_FileSystem) {
    // The default file system is made on first need and kept, so a later SetFileSystem(nullptr)
    // falls back to the same object.
    if (!m_OwnFileSystem) m_OwnFileSystem = std::make_unique<platform::FileSystem>(platform::FileSystem::ExecutableDir());
    m_FileSystem = m_OwnFileSystem.get();
  }
  return Finish(f, f->LoadFont(fileName, format, m_FileSystem));
}

TG2Font* TG2FontMgr::CreateFont(const std::string& name, const std::string& fontFace, int size) {
  TG2Font* f = Begin(name);
  if (!f) return nullptr;
  return Finish(f, f->MakeFont(fontFace, size));
}
