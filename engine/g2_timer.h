#pragma once
#include <cstdint>
#include <functional>

#include "engine/g2_core.h"

// Timer events: once per tick, once per fixed update step, once per render.
class TG2PlugTimer : public TG2Plug {
public:
  std::function<void()> OnTimer;
  std::function<void()> OnUpdate;
  std::function<void()> OnRender;
};

// What drives the ticks. Here the platform's frame loop always calls OnTimer;
// tmManual only says that the caller does so itself (tests, TG2App::Loop).
enum TG2TimerMode : uint8_t { tmAppIdle = 0, tmWinTimer = 1, tmManual = 2 };

// Fixed-step timer: runs as many update steps as real time says are due (no upper bound:
// after a stall every missed step runs back to back), then renders once.
class TG2Timer : public TG2EngineOf<TG2PlugTimer> {
public:
  const char* SourceName() const override { return "Timer"; }

  bool Enabled() const { return m_Enabled; }
  // Ignored while the engine is down or when the value does not change.
  void SetEnabled(bool value);

  TG2TimerMode Mode() const { return m_Mode; }
  void SetMode(TG2TimerMode mode);

  int32_t FPS() const { return m_FPS; }
  // How far real time has run into the next update step when the last render began,
  // 0 up to (not including) 1: drawing blends the last two update states by it, so
  // motion stays even at frame rates that are not a multiple of the update rate.
  float StepFraction() const { return m_StepFraction; }
  // Length of one update step in milliseconds; 0 when TargetUPS <= 0.
  float SpeedFactor() const { return m_TargetUPS > 0 ? 1000.0f / float(m_TargetUPS) : 0.0f; }
  int32_t MaxFPS() const { return m_MaxFPS; }
  // Takes effect with the next render (0: no cap).
  void SetMaxFPS(int32_t v) {
    m_MaxFPS = v;
    m_MaxRenderLag = v > 0 ? m_Frequency / uint64_t(v) : 0;
  }
  int32_t TargetUPS() const { return m_TargetUPS; }
  void SetTargetUPS(int32_t v) { m_TargetUPS = v; }
  bool FullSpeed() const { return m_FullSpeed; }
  void SetFullSpeed(bool v) { m_FullSpeed = v; }
  bool QPCAvailable() const { return m_QPCAvailable; }
  uint64_t Frequency() const { return m_Frequency; }

  // One tick. A failure escaping a plug switches the timer off, logs it under
  // "Application" and marks the core stopped; the core is torn down by its owner after
  // this returns.
  void OnTimer();

  void PerfCheckStart();
  void PerfCheckEnd();
  float PerfCheckResult() const { return m_PerfCheckResult; }

protected:
  TG2Result DoInitialize() override;
  void DoFinalize() override;

private:
  void Tick();
  void Reset();
  uint64_t Now() const;

  TG2TimerMode m_Mode = tmWinTimer;
  bool m_Enabled = false;
  int32_t m_MaxFPS = 0;
  int32_t m_TargetUPS = 50;
  bool m_FullSpeed = true;
  bool m_QPCAvailable = true;
  int32_t m_FPS = 0;
  uint64_t m_FPSUpdateTime = 0;
  int32_t m_FrameCount = 0;
  uint64_t m_Frequency = 1000;
  uint64_t m_MaxRenderLag = 0;
  uint64_t m_PrevRenderTime = 0;
  uint64_t m_MaxUpdateLag = 0;
  uint64_t m_PrevUpdateTime = 0;
  uint64_t m_TotalFPS = 0;
  uint64_t m_TotalFPSCount = 0;
  uint64_t m_PerfCheckTime = 0;
  float m_PerfCheckResult = 0.0f;
  float m_StepFraction = 0.0f;
};
