#pragma once
#include <cstdint>

// The high-resolution counter the engine timer and the game clock read. Behind an
// interface so that tests can step time by hand.
namespace platform {

class IClock {
public:
  virtual ~IClock() = default;
  virtual uint64_t Counter() const = 0;
  // Counter ticks per second (1000 for a millisecond count).
  virtual uint64_t Frequency() const = 0;
  // False when only a millisecond tick count is available.
  virtual bool HighResolution() const { return true; }
};

// The system's performance counter.
class SystemClock final : public IClock {
public:
  uint64_t Counter() const override;
  uint64_t Frequency() const override;
};

// A clock that moves only when told to. Used by tests and by tools that replay frames.
class ManualClock final : public IClock {
public:
  explicit ManualClock(uint64_t frequency = 1000000, bool highResolution = true)
      : m_Frequency(frequency), m_HighRes(highResolution) {}
  uint64_t Counter() const override { return m_Now; }
  uint64_t Frequency() const override { return m_Frequency; }
  bool HighResolution() const override { return m_HighRes; }

  void Set(uint64_t ticks) { m_Now = ticks; }
  void Advance(uint64_t ticks) { m_Now += ticks; }
  void AdvanceMs(double ms) { m_Now += uint64_t(ms * double(m_Frequency) / 1000.0 + 0.5); }

private:
  uint64_t m_Now = 0;
  uint64_t m_Frequency;
  bool m_HighRes;
};

}  // namespace platform
