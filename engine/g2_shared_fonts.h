#pragma once
#include <string>

#include "engine/g2_result.h"

class TG2Core;
class TG2Font;
class TG2FontMgr;

// Fonts shared by face and size, made from TrueType faces on first request and named
// "SharedFont" followed by a running number. The game asks for them only when its own
// font files fail to load. Meant to be held by the core (or whoever owns the shared
// resources) and released before the core goes down.
class TG2SharedFonts {
public:
  explicit TG2SharedFonts(TG2Core* core) : m_Core(core) {}
  ~TG2SharedFonts() { Release(); }
  TG2SharedFonts(const TG2SharedFonts&) = delete;
  TG2SharedFonts& operator=(const TG2SharedFonts&) = delete;

  // The shared font with this face name and size, made when there is none yet; null when
  // the core is down or no face could be rasterised.
  TG2Font* RequestFont(const std::string& fontFace, int size);
  // Frees every shared font and gives the font manager back to the core.
  void Release();
  int Count();

private:
  bool CoreUp();

  TG2Core* m_Core;
  TG2FontMgr* m_Mgr = nullptr;
  int m_Counter = 0;
};
