/*
 * Collects facts about the machine from two /proc files, the OS release file and uname.
 * QuerySystemFacts reads a file whole and passes the text to its parser, so the parsers work on
 * plain strings. A file that cannot be opened becomes an empty string, which the parsers accept
 * and which leaves their fields at the defaults.
 */
#include "platform/system_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string ReadAll(const char* path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

void ParseCpuInfo(const std::string& text, SystemFacts& facts) {
  std::istringstream in(text);
  std::string line;
  int processors = 0;
  bool first = true;
  std::string family, model, stepping, flags;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      if (processors > 0) first = false;  // blank line ends the first processor's block
      continue;
    }
    std::string key = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (key == "processor") {
      ++processors;
      continue;
    }
    // Later processors are still counted above, but their details are ignored; the first one
    // stands for the machine.
    if (!first) continue;
    if (key == "model name") facts.cpuName = value;
    else if (key == "vendor_id") facts.cpuVendor = value;
    else if (key == "cpu family") family = value;
    else if (key == "model") model = value;
    else if (key == "stepping") stepping = value;
    else if (key == "cpu MHz") {
      try {
        // Rounds to the nearest MHz: 2399.7 gives 2400. A value that is not a number makes stod
        // throw, and cpuMhz then keeps its -1.
        facts.cpuMhz = long(std::stod(value) + 0.5);
      } catch (...) {
      }
    } else if (key == "flags") flags = " " + value + " ";
  }
  if (processors == 0) return;
  facts.cpuReadable = true;
  facts.cpuCores = processors;
  if (!family.empty())
    facts.cpuIdentifier = "Family " + family + " Model " + model + " Stepping " + stepping;
  // flags is padded with a space at both ends, so a search for " sse " matches a whole word and
  // does not hit sse2.
  auto has = [&](const char* f) { return flags.find(std::string(" ") + f + " ") != std::string::npos; };
  if (has("mmx")) facts.cpuExtensions.push_back("MMX");
  if (has("sse")) facts.cpuExtensions.push_back("SSE");
  if (has("sse2")) facts.cpuExtensions.push_back("SSE2");
  // Linux lists SSE3 under the name pni.
  if (has("pni")) facts.cpuExtensions.push_back("SSE3");
}

void ParseMemInfo(const std::string& text, SystemFacts& facts) {
  std::istringstream in(text);
  std::string key;
  long total = -1, avail = -1;
  while (in >> key) {
    long kb = 0;
    if (!(in >> kb)) break;
    std::string unit;
    // Eats the rest of the line, unit included, so the next read starts at a key.
    std::getline(in, unit);
    if (key == "MemTotal:") total = kb;
    else if (key == "MemAvailable:") avail = kb;
  }
  if (total > 0) facts.memTotalMb = total / 1024;
  if (avail >= 0) facts.memAvailableMb = avail / 1024;
  // Worked out from the kB values before they are cut to MiB: 16000 total and 4000 available give
  // 75.
  if (total > 0 && avail >= 0) facts.memLoadPercent = int((total - avail) * 100 / total);
}

std::string ParseOsRelease(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string v = line.substr(12);
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return {};
}

SystemFacts QuerySystemFacts() {
  SystemFacts facts;
  facts.os = ParseOsRelease(ReadAll("/etc/os-release"));
  struct utsname u;
  if (uname(&u) == 0) {
    std::string kernel = std::string(u.sysname) + " " + u.release;
    facts.os = facts.os.empty() ? kernel : facts.os + " (" + kernel + ")";
  }
  ParseCpuInfo(ReadAll("/proc/cpuinfo"), facts);
  ParseMemInfo(ReadAll("/proc/meminfo"), facts);
  return facts;
}

}  // namespace platform
