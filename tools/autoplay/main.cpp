// pelmora-autoplay [--data DIR] [--seed N] [--size WxH|game] [--trace FILE]
//                  [--draw-every N] [--fps N] [--no-smooth] [--cutscenes] [--realtime] [--record FILE | --replay FILE] SCRIPT
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/file_system.h"
#include "platform/user_folders.h"
#include "platform/memory.h"
#include "tools/autoplay/autoplay_driver.h"

namespace {

// Returns the exit code, so a bad argument can end main with `return Usage()`; an unreadable
// script ends with the same 2.
int Usage() {
  std::cerr << "usage: pelmora-autoplay [--data DIR] [--seed N] [--size WxH|game] [--trace FILE] "
               "[--draw-every N] [--fps N] [--no-smooth] [--cutscenes] [--realtime] [--record FILE | --replay FILE] SCRIPT\n";
  return 2;
}

// The whole string must be one decimal number: from_chars stops at the first character that
// doesn't fit, so "12x" leaves p short of the end and is refused. The range is checked last, so v
// may already hold the parsed number when the result is false.
bool ToInt(const std::string& s, long long lo, long long hi, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepFreedMemory();
  autoplay::DriverOptions o;
  // Empty stands for "no --data given"; the fallback after the loop depends on it.
  o.dataDir.clear();
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option whose value is missing matches none of the branches that need one and, as it
    // starts with '-', ends in the usage text.
    const bool hasValue = i + 1 < argc;
    long long v = 0;
    if (a == "--data" && hasValue) {
      o.dataDir = argv[++i];
      if (!o.dataDir.empty() && o.dataDir.back() != '/') o.dataDir += '/';
    } else if (a == "--seed" && hasValue) {
      if (!ToInt(argv[++i], 0, 0xFFFFFFFFll, v)) return Usage();
      o.seed = uint32_t(v);
    } else if (a == "--size" && hasValue && std::string(argv[i + 1]) == "game") {
      // The window the game itself opens: its "Resolution", held to the screen.
      ++i;
      // This case has to come before the general --size branch, where "game" has no 'x' and would
      // be refused.
      o.width = o.height = 0;
    } else if (a == "--size" && hasValue) {
      const std::string s = argv[++i];
      const size_t x = s.find('x');
      // "640x480" splits at index 3 into 640 and 480; "640x480x2" fails because "480x2" is not a
      // whole number.
      long long w = 0, h = 0;
      if (x == std::string::npos || !ToInt(s.substr(0, x), 64, 8192, w) || !ToInt(s.substr(x + 1), 64, 8192, h))
        return Usage();
      o.width = int(w);
      o.height = int(h);
    } else if (a == "--draw-every" && hasValue) {
      if (!ToInt(argv[++i], 1, 1000, v)) return Usage();
      o.drawEvery = int(v);
    } else if (a == "--fps" && hasValue) {
      if (!ToInt(argv[++i], 1, 1000, v)) return Usage();
      o.fps = int(v);
    } else if (a == "--no-smooth") {
      o.smooth = false;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--cutscenes") {
      o.cutscenes = true;
    } else if (a == "--trace" && hasValue) {
      o.tracePath = argv[++i];
    } else if (a == "--record" && hasValue) {
      o.recordPath = argv[++i];
    } else if (a == "--replay" && hasValue) {
      o.replayPath = argv[++i];
    } else if (!a.empty() && a[0] != '-' && scriptPath.empty()) {
      // The first bare word is the script; a second one falls through to the usage text.
      scriptPath = a;
    } else {
      return Usage();
    }
  }
  // Recording and replaying exclude each other within one run.
  if (scriptPath.empty() || (!o.recordPath.empty() && !o.replayPath.empty())) return Usage();
  // Without --data the driver picks its folder as the game does (the player's own folders
  // for a copy in a read-only folder).
  if (o.dataDir.empty()) o.dataDir = platform::PickGameFolder(platform::FileSystem::ExecutableDir()).base;
  std::ifstream f(scriptPath, std::ios::binary);
  if (!f) {
    std::cerr << "pelmora-autoplay: cannot read " << scriptPath << "\n";
    return 2;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return autoplay::run_autoplay(o, ss.str(), std::cout, std::cerr);
}
