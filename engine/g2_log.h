#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The engine log "G2Log.txt". Every entry is appended with a fresh open/append/close so
// the file is complete whatever happens to the process. The log is owned by the core;
// code that has no core at hand (loaders used by tools) may pass nullptr and log nothing.
class TG2Log {
public:
  // `path`: the log file. `seconds` returns the seconds since the log started; by default
  // a monotonic clock taken at construction. Tests pass their own.
  explicit TG2Log(std::string path, std::function<double()> seconds = {});

  // Deletes any old file and writes the given header lines without time stamps.
  void Start(const std::string& headerText);
  // "[hh:mm:ss] [====Src=====] - message" (the source field only when source is not empty).
  void Write(const std::string& message, const std::string& source = "");
  // A line without time stamp ("VRAM Leak: ..." and the header).
  void WriteRaw(const std::string& line);

  const std::string& Path() const { return m_Path; }
  double Seconds() const;

  static std::string FormatEntry(uint64_t seconds, const std::string& source, const std::string& message);

private:
  std::string m_Path;
  std::function<double()> m_Seconds;
};

// Helper for code that holds an optional log.
inline void G2LogWrite(TG2Log* log, const std::string& message, const std::string& source) {
  if (log) log->Write(message, source);
}
