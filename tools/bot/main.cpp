// pelmora-bot [--data DIR] [--seed N] [--record FILE] [--draw-every N] LEVEL...
// Plays each level from its files through the real game, from the entrance to the tally,
// with the level bot steering the hero step by step. Prints one JSON line per level and
// exits 0 when every level was finished, 1 when one was not, 2 for bad arguments.
#include <chrono>
#include <charconv>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/level_check.h"
#include "platform/file_system.h"
#include "platform/memory.h"
#include "tools/autoplay/autoplay_driver.h"

namespace {

int Usage() {
  std::cerr << "usage: pelmora-bot [--data DIR] [--seed N] [--record FILE] [--draw-every N] LEVEL...\n"
               "  LEVEL: a campaign level (\"Level\\tomb03-2\") or a user level (\"userlevel\\name\")\n";
  return 2;
}

// Leading zeros pass, so the "03" of a level name gives 3; an empty string, trailing characters
// and values outside lo..hi do not.
bool ToInt(const std::string& s, long long lo, long long hi, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

// Puts a backslash before quotes and backslashes and turns a newline into \n, which keeps each
// report on one line: Level\tomb03-2 is printed with its backslash doubled.
std::string JsonString(const std::string& s) {
  std::string o = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') o += '\\';
    if (c == '\n') {
      o += "\\n";
      continue;
    }
    o += c;
  }
  return o + "\"";
}

// "Level\tomb03-2" -> the script line "level 3 2"; "userlevel\name" -> "userlevel name".
bool LevelLine(const std::string& name, std::string& line) {
  // The lower-case copy serves only for matching; a user level's name goes into the script in the
  // case it was given.
  std::string lower;
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  // Both prefixes are 10 characters long. A bare prefix with no name after it fails the size test
  // and is then refused below, since it doesn't start with "level".
  for (const char* prefix : {"userlevel\\", "userlevel/"})
    if (lower.rfind(prefix, 0) == 0 && name.size() > 10) {
      line = "userlevel " + name.substr(10);
      return true;
    }
  const int place = levelcheck::PlaceOfName(name);
  const size_t at = lower.rfind("tomb");
  if (place == 0 || at == std::string::npos || (lower.rfind("level\\", 0) != 0 && lower.rfind("level/", 0) != 0))
    return false;
  long long world = 0;
  // For "level\tomb03-2", at is 6, so the digits start at 10 and run up to the '-' at 12: "03",
  // world 3. Without a '-' the count is huge and substr stops at the end of the name.
  const std::string digits = lower.substr(at + 4, lower.find('-', at) - at - 4);
  if (!ToInt(digits, 1, 8, world)) return false;
  line = "level " + std::to_string(world) + " " + std::to_string(place);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepFreedMemory();
  autoplay::DriverOptions o;
  o.dataDir = platform::FileSystem::ExecutableDir();
  // A small window and one drawn frame in 50 are the defaults here; only the drawing interval can
  // be changed by an option.
  o.width = 320;
  o.height = 240;
  o.drawEvery = 50;
  std::string record;
  std::vector<std::string> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    long long v = 0;
    if (a == "--data" && hasValue) {
      o.dataDir = argv[++i];
      if (!o.dataDir.empty() && o.dataDir.back() != '/') o.dataDir += '/';
    } else if (a == "--seed" && hasValue) {
      if (!ToInt(argv[++i], 0, 0xFFFFFFFFll, v)) return Usage();
      o.seed = uint32_t(v);
    } else if (a == "--draw-every" && hasValue) {
      if (!ToInt(argv[++i], 1, 1000, v)) return Usage();
      o.drawEvery = int(v);
    } else if (a == "--record" && hasValue) {
      record = argv[++i];
    } else if (!a.empty() && a[0] != '-') {
      levels.push_back(a);
    } else {
      return Usage();
    }
  }
  if (levels.empty()) return Usage();
  int failed = 0;
  // Names are checked one by one as their turn comes, so a bad name ends the run with 2 after the
  // levels before it were played and reported.
  for (size_t n = 0; n < levels.size(); ++n) {
    std::string line;
    if (!LevelLine(levels[n], line)) {
      std::cerr << "pelmora-bot: not a level name: " << levels[n] << "\n";
      return 2;
    }
    autoplay::DriverOptions lo = o;
    // With several levels each gets its own recording, numbered from 1: "run" becomes "run.1",
    // "run.2" and so on. A single level keeps the plain name.
    if (!record.empty()) lo.recordPath = levels.size() == 1 ? record : record + "." + std::to_string(n + 1);
    std::ostringstream out, err;
    const auto t0 = std::chrono::steady_clock::now();
    // The level goes through the same script runner as pelmora-autoplay, as three lines: load, a
    // short wait, then the bot with its step limit. Output and errors are caught in strings
    // because the verdict is read from them.
    const int rc = autoplay::run_autoplay(lo, line + "\nwait 60\nbot within 40000\n", out, err);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::string end = out.str();
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r')) end.pop_back();
    // A zero return code is not enough: the final report must also name the tally state.
    const bool finished = rc == 0 && end.find("\"state\":\"StateBonusTally\"") != std::string::npos;
    std::string reason;
    if (!finished) {
      const size_t s = end.find("\"state\":\"");
      // The searched key is 9 characters long, so the state name runs from s + 9 to the next
      // quote.
      reason = s == std::string::npos ? "the game did not run" : "ended in " + end.substr(s + 9, end.find('"', s + 9) - s - 9);
      const std::string e = err.str();
      const size_t b = e.find("bot: ");
      // Adds the rest of the first "bot: " line from the error text, without the 5-character
      // prefix.
      if (b != std::string::npos) reason += "; " + e.substr(b + 5, e.find('\n', b) - b - 5);
    }
    if (!finished) ++failed;
    // A stream of its own keeps the three-digit precision away from std::cout; 12.345 prints as
    // 12.3.
    std::ostringstream wallText;
    wallText.precision(3);
    wallText << wall;
    // The driver's report goes in unquoted, as a nested JSON value, which is why its line ends
    // were trimmed; null takes its place when there was none. std::endl flushes, so each result
    // shows as soon as its level ends.
    std::cout << "{\"level\":" << JsonString(levels[n]) << ",\"finished\":" << (finished ? "true" : "false")
              << ",\"reason\":" << JsonString(reason) << ",\"wall_s\":" << wallText.str()
              << ",\"end\":" << (end.empty() ? "null" : end) << "}" << std::endl;
  }
  return failed ? 1 : 0;
}
