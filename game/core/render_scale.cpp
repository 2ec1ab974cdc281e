#include "game/core/render_scale.h"

#include <algorithm>
#include <cmath>

namespace {

float quantise(float s) {
  const float q = std::floor(s / RenderScaleControl::kStep + 1e-3f) * RenderScaleControl::kStep;
  return std::clamp(q, RenderScaleControl::kMin, RenderScaleControl::kMax);
}

}  // namespace

void RenderScaleControl::SetFixed(int32_t percent) {
  m_Fixed = percent <= 0 ? 0 : std::clamp<int32_t>(percent, 50, 100);
  m_Scale = m_Fixed == 0 ? kMax : float(m_Fixed) / 100.0f;
  m_WindowStart = -1;
  m_QuickSince = -1;
  m_TryWait = kFirstTry;
  m_Trying = false;
}

void RenderScaleControl::Change(float to, double now) {
  m_Scale = quantise(to);
  // The frames of the old scale say nothing about the new one.
  m_WindowStart = now;
  m_Sum = 0;
  m_Count = 0;
}

void RenderScaleControl::OnFrame(double now, double seconds) {
  if (m_Fixed != 0) return;
  if (m_WindowStart < 0) {
    m_WindowStart = now;
    m_Sum = 0;
    m_Count = 0;
    return;
  }
  m_Sum += std::max(0.0, seconds);
  ++m_Count;
  if (now - m_WindowStart < kWindow || m_Count == 0) return;
  const double mean = m_Sum / m_Count;
  const double windowEnd = now;

  if (mean > kBudget * 1.08) {
    // Slow: the scene's cost goes with its pixels, so the side shrinks by the square root
    // of how far the second missed; at least one step, at most two.
    const float want = m_Scale * float(std::sqrt(kBudget / mean));
    const float to = std::clamp(want, m_Scale - 2 * kStep, m_Scale - kStep);
    if (m_Trying) {
      m_TryWait = std::min(kLongestTry, m_TryWait * 2);
      m_Trying = false;
      Change(std::min(to, m_TriedFrom), windowEnd);
    } else if (m_Scale > kMin) {
      Change(to, windowEnd);
    } else {
      Change(m_Scale, windowEnd);
    }
    m_QuickSince = -1;
    return;
  }

  // Quick enough: a try that held a whole second is proven.
  if (m_Trying) {
    m_Trying = false;
    m_TryWait = kFirstTry;
  }
  if (m_QuickSince < 0) m_QuickSince = m_WindowStart;
  const bool roomy = mean < kBudget * 0.75;
  const double wait = roomy ? std::max(2 * kWindow, m_TryWait / 2) : m_TryWait;
  if (m_Scale < kMax && windowEnd - m_QuickSince >= wait - 1e-9) {
    m_Trying = true;
    m_TriedFrom = m_Scale;
    m_QuickSince = -1;
    Change(m_Scale + kStep, windowEnd);
    return;
  }
  m_WindowStart = windowEnd;
  m_Sum = 0;
  m_Count = 0;
}
