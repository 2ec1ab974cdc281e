/*
 * Finds or makes fonts by face and size in a font manager requested from the core on first use and
 * given back by Release. Each path checks the core first, because the manager does not outlive it.
 */
#include "engine/g2_shared_fonts.h"

#include "engine/g2_core.h"
#include "engine/g2_font_mgr.h"

bool TG2SharedFonts::CoreUp() {
  // Once the core is down its module cleanup has freed the manager.
  if (m_Core && m_Core->Initialized()) return true;
  m_Mgr = nullptr;
  return false;
}

TG2Font* TG2SharedFonts::RequestFont(const std::string& fontFace, int size) {
  if (!CoreUp()) return nullptr;
  if (!m_Mgr && G2ResFail(m_Core->RequestMod(m_Mgr))) {
    // A failed request can still have set the pointer, so the module is handed back before it is
    // cleared.
    if (m_Mgr) m_Core->ReleaseMod(m_Mgr);
    m_Mgr = nullptr;
    return nullptr;
  }
  for (size_t i = 0; i < m_Mgr->Count(); ++i) {
    auto* f = static_cast<TG2Font*>(m_Mgr->At(i));
    if (f->FontFace() == fontFace && f->Size() == size) return f;
  }
  return m_Mgr->CreateFont("SharedFont" + std::to_string(++m_Counter), fontFace, size);
}

void TG2SharedFonts::Release() {
  if (m_Mgr && CoreUp()) m_Core->ReleaseMod(m_Mgr);
  m_Mgr = nullptr;
}

int TG2SharedFonts::Count() { return m_Mgr && CoreUp() ? int(m_Mgr->Count()) : 0; }
