/*
 * Turns the platform's clock into timer, update and render events. OnTimer runs one Tick and
 * catches what escapes from it; Tick calls the plugs, runs the update steps that are due, renders
 * if the cap allows and counts frames. All times are clock counter values, with m_Frequency counts
 * to the second, and SetEnabled(true) starts them afresh through Reset.
 */
#include "engine/g2_timer.h"

#include <cxxabi.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <typeinfo>

#include "platform/clock.h"

namespace {

std::string KindName(const std::type_info& t) {
  int status = 0;
  // The demangled name is allocated with malloc, so it is copied and then freed; free accepts the
  // null of a failed call. "St13runtime_error" becomes "std::runtime_error".
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string s = (status == 0 && name) ? name : t.name();
  std::free(name);
  return s;
}

}  // namespace

TG2Result TG2Timer::DoInitialize() {
  platform::IClock& clock = m_Core->Clock();
  m_QPCAvailable = clock.HighResolution();
  m_Frequency = clock.Frequency();
  if (m_Frequency == 0) m_Frequency = m_QPCAvailable ? 1 : 1000;
  return grOk;
}

void TG2Timer::DoFinalize() {
  // Stop while still counted as initialised so the stop is logged like any other.
  SetEnabled(false);
}

uint64_t TG2Timer::Now() const { return m_Core->Clock().Counter(); }

void TG2Timer::Reset() {
  m_FPS = 0;
  m_FrameCount = 0;
  uint64_t now = Now();
  m_FPSUpdateTime = m_PrevRenderTime = m_PrevUpdateTime = now;
  m_MaxRenderLag = m_MaxFPS > 0 ? m_Frequency / uint64_t(m_MaxFPS) : 0;
  // At 1000 counts a second and 50 updates the lag is 20 counts. SetTargetUPS only stores its
  // value, so a new rate reaches the lag here, at the next start.
  m_MaxUpdateLag = m_TargetUPS > 0 ? m_Frequency / uint64_t(m_TargetUPS) : 0;
}

void TG2Timer::SetEnabled(bool value) {
  if (!m_Initialized || value == m_Enabled) return;
  if (value) {
    // Moves the time marks to now, so the time spent stopped does not come due as update steps.
    Reset();
    m_TotalFPS = 0;
    m_TotalFPSCount = 0;
    m_Enabled = true;
    Log("Timer Started.");
  } else {
    m_Enabled = false;
    Log("Timer Stoped.");
    // The total gains one entry per FPS measurement, so a run that ends before the first one logs
    // no average.
    if (m_TotalFPSCount > 0) Log("Timer Average FPS = " + std::to_string(m_TotalFPS / m_TotalFPSCount));
  }
}

void TG2Timer::SetMode(TG2TimerMode mode) {
  if (mode == m_Mode) return;
  // The platform's loop is the only trigger there is, so switching modes re-arms nothing
  // beyond the restart of a running timer.
  if (m_Enabled) {
    SetEnabled(false);
    m_Mode = mode;
    SetEnabled(true);
  } else {
    m_Mode = mode;
  }
}

void TG2Timer::OnTimer() {
  if (!m_Initialized) return;
  try {
    Tick();
  } catch (const std::exception& e) {
    SetEnabled(false);
    m_Core->Log().Write("(E) " + KindName(typeid(e)) + ": " + e.what(), "Application");
    m_Core->MarkStopped();
  } catch (...) {
    SetEnabled(false);
    m_Core->Log().Write("(E) Exception: unknown failure", "Application");
    m_Core->MarkStopped();
  }
}

void TG2Timer::Tick() {
  // One reading serves the whole tick. A plug that restarts the timer makes Reset set marks later
  // than this value; the `now >=` tests below keep the unsigned subtractions from wrapping then.
  const uint64_t now = Now();

  if (m_Enabled) {
    ForEachPlug([](TG2PlugTimer& p) {
      if (p.OnTimer) p.OnTimer();
    });
  }

  // Update steps. A lag of 0 (TargetUPS 0) runs none rather than dividing by it.
  if (m_Enabled && m_MaxUpdateLag > 0 && now >= m_PrevUpdateTime) {
    const uint64_t elapsed = now - m_PrevUpdateTime;
    if (elapsed >= m_MaxUpdateLag) {
      // With a lag of 20 and 47 counts elapsed, two steps run and the mark moves by 40; the 7 left
      // over count towards the next step, so no time is lost to rounding.
      const uint64_t n = elapsed / m_MaxUpdateLag;
      m_PrevUpdateTime += n * m_MaxUpdateLag;
      for (uint64_t step = 0; step < n; ++step) {
        for (size_t i = 0; i < m_Plugs.size(); ++i) {
          // Tested before every call, so a plug that stops the timer also cancels the remaining
          // plugs, steps and this tick's render.
          if (!m_Enabled) return;
          auto* p = static_cast<TG2PlugTimer*>(m_Plugs[i].get());
          if (p->OnUpdate) p->OnUpdate();
        }
      }
      m_PrevUpdateTime = now - elapsed % m_MaxUpdateLag;
    }
  }

  // One render per tick unless a render rate cap holds it back.
  const uint64_t renderElapsed = now >= m_PrevRenderTime ? now - m_PrevRenderTime : 0;
  if (m_Enabled && (m_MaxFPS <= 0 || renderElapsed >= m_MaxRenderLag)) {
    // Set before OnRender so plugs can read it there. It stays 0 without update steps; the 7
    // counts left over above give 7 / 20 = 0.35.
    m_StepFraction = 0.0f;
    if (m_MaxUpdateLag > 0 && now >= m_PrevUpdateTime) {
      const double f = double(now - m_PrevUpdateTime) / double(m_MaxUpdateLag);
      m_StepFraction = f < 1.0 ? float(f) : std::nextafter(1.0f, 0.0f);
    }
    ForEachPlug([](TG2PlugTimer& p) {
      if (p.OnRender) p.OnRender();
    });
    ++m_FrameCount;
    m_PrevRenderTime = now;
  }

  // Closes the count once at least a second has passed; after a stall the window is longer, and
  // m_FPS is still the plain number of renders in it.
  if (now >= m_FPSUpdateTime && now - m_FPSUpdateTime >= m_Frequency) {
    m_FPS = m_FrameCount;
    m_TotalFPS += uint64_t(m_FrameCount);
    m_TotalFPSCount += 1;
    m_FrameCount = 0;
    m_FPSUpdateTime = now;
  }

  if (!m_FullSpeed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TG2Timer::PerfCheckStart() {
  if (m_Initialized) m_PerfCheckTime = Now();
}

void TG2Timer::PerfCheckEnd() {
  if (!m_Initialized || m_Frequency == 0) return;
  // The result is in seconds: 1500 counts at 1000 a second give 1.5. PerfCheckStart must have run
  // before.
  m_PerfCheckResult = float(double(Now() - m_PerfCheckTime) / double(m_Frequency));
}
