/*
 * Appends log lines to a text file, opening and closing it for each write. Write takes the elapsed
 * seconds, has FormatEntry build the stamped line and passes it to WriteRaw. Start replaces the
 * old file, so calling it later discards entries already written. A file that cannot be opened is
 * skipped silently.
 */
#include "engine/g2_log.h"

#include <chrono>
#include <cstdio>

TG2Log::TG2Log(std::string path, std::function<double()> seconds)
    : m_Path(std::move(path)), m_Seconds(std::move(seconds)) {
  if (!m_Seconds) {
    auto start = std::chrono::steady_clock::now();
    m_Seconds = [start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  }
}

double TG2Log::Seconds() const { return m_Seconds(); }

std::string TG2Log::FormatEntry(uint64_t seconds, const std::string& source, const std::string& message) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%02llu:%02llu:%02llu] ", (unsigned long long)(seconds / 3600),
                (unsigned long long)(seconds / 60 % 60), (unsigned long long)(seconds % 60));
  std::string line = stamp;
  if (!source.empty()) {
    // The name is cut to 12 characters and centred in '='; an odd leftover goes right, so "Core1"
    // starts at (12 - 5) / 2 = 3 and leaves four behind it.
    std::string field(12, '=');
    std::string src = source.substr(0, 12);
    field.replace((12 - src.size()) / 2, src.size(), src);
    line += "[" + field + "] - ";
  }
  line += message;
  return line;
}

void TG2Log::Start(const std::string& headerText) {
  std::remove(m_Path.c_str());
  std::string text = headerText;
  if (!text.empty() && text.back() != '\n') text += "\n";
  // Header lines end in CR LF like every other line.
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  // Binary mode keeps the C library from expanding the "\n" of "\r\n" again on Windows.
  if (FILE* f = std::fopen(m_Path.c_str(), "ab")) {
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
}

void TG2Log::WriteRaw(const std::string& line) {
  if (FILE* f = std::fopen(m_Path.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fwrite("\r\n", 1, 2, f);
    std::fclose(f);
  }
}

void TG2Log::Write(const std::string& message, const std::string& source) {
  double s = Seconds();
  // A negative clock value is clamped because converting it to an unsigned integer is undefined.
  WriteRaw(FormatEntry(s < 0 ? 0 : (uint64_t)s, source, message));
}
