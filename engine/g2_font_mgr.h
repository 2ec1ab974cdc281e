#pragma once
#include <memory>
#include <string>

#include "engine/g2_font.h"
#include "engine/g2_res_mgr.h"

namespace platform {
class FileSystem;
}
class TG2Render2D;

// Fonts by name. Each factory makes the font, names and initialises it and fills it; on
// success the font is listed and returned, otherwise freed and null returned. The fonts
// print through a 2D renderer the manager requests from the core.
class TG2FontMgr : public TG2ResMgr {
public:
  TG2FontMgr();
  ~TG2FontMgr() override;
  const char* ClassName() const override { return "TG2FontMgr"; }
  TG2Result Initialize(TG2Core* core) override;
  TG2Result Finalize() override;

  // Where file names are resolved; by default the folder of the executable.
  void SetFileSystem(const platform::FileSystem* fs) { m_FileSystem = fs; }

  TG2Font* FindFont(const std::string& name) const;
  TG2Font* CreateFontFromFile(const std::string& name, const std::string& fileName, TG2Format format = fmtUnknown);
  TG2Font* CreateFont(const std::string& name, const std::string& fontFace, int size);

  TG2Render2D* Render2D() const { return m_Render2D; }

private:
  TG2Font* Begin(const std::string& name);
  TG2Font* Finish(TG2Font* font, TG2Result result);

  TG2Render2D* m_Render2D = nullptr;
  const platform::FileSystem* m_FileSystem = nullptr;
  std::unique_ptr<platform::FileSystem> m_OwnFileSystem;
};
