#include "engine/g2_graphics.h"

#include "engine/g2_timer.h"
#include "platform/window.h"

TG2Result TG2Graphics::DoInitialize() {
  m_Window = m_Core->Handle();
  if (m_Window) {
    m_Width = m_Window->ClientWidth();
    m_Height = m_Window->ClientHeight();
  }
  // The device check runs first in every tick, before input and the application.
  if (G2ResOk(m_Core->RequestPlug(m_PlugTimer))) m_PlugTimer->OnTimer = [this] { DeviceCheck(); };
  return grOk;
}

void TG2Graphics::DoFinalize() {
  if (m_PlugTimer) {
    TG2Plug* p = m_PlugTimer;
    m_Core->Timer()->ReleasePlug(p);
    m_PlugTimer = nullptr;
  }
  m_Window = nullptr;
}

bool TG2Graphics::CanRender() const {
  return m_Initialized && m_Window && !m_Window->Minimized() && m_Window->ContextValid();
}

void TG2Graphics::FireDeviceLost() {
  ForEachPlug([](TG2PlugGraphics& p) {
    if (p.OnDeviceLost) p.OnDeviceLost();
  });
}

void TG2Graphics::FireDeviceReset() {
  ForEachPlug([](TG2PlugGraphics& p) {
    if (p.OnDeviceReset) p.OnDeviceReset();
  });
}

void TG2Graphics::FireParamsChange() {
  ForEachPlug([](TG2PlugGraphics& p) {
    if (p.OnParamsChange) p.OnParamsChange();
  });
}

TG2Result TG2Graphics::SetSize(int width, int height) {
  if (!m_Initialized) return grNotInitialized;
  if (width <= 0 || height <= 0) return grInvalidCall;
  if (width == m_Width && height == m_Height) return grOk;
  FireDeviceLost();
  if (m_Window) m_Window->SetClientSize(width, height);
  m_Width = width;
  m_Height = height;
  FireDeviceReset();
  FireParamsChange();
  return grOk;
}

void TG2Graphics::DeviceCheck() {
  if (!m_Window || m_Window->Minimized()) return;
  int w = m_Window->ClientWidth(), h = m_Window->ClientHeight();
  if (w > 0 && h > 0 && (w != m_Width || h != m_Height)) {
    FireDeviceLost();
    m_Width = w;
    m_Height = h;
    FireDeviceReset();
  }
}
