#pragma once
#include <string>
#include <vector>

// Facts about the machine for the engine log's header. Every value that cannot be read
// stays empty or -1; the header then keeps the bare label.
namespace platform {

struct SystemFacts {
  std::string os;
  bool cpuReadable = false;
  std::string cpuName, cpuIdentifier, cpuVendor;
  long cpuMhz = -1;
  int cpuCores = -1;
  std::vector<std::string> cpuExtensions;  // "MMX", "SSE", "SSE2", "SSE3" as present
  long memTotalMb = -1;
  long memAvailableMb = -1;
  int memLoadPercent = -1;
};

SystemFacts QuerySystemFacts();

// Parsers of the /proc texts, kept apart so tests can feed them fixed input.
void ParseCpuInfo(const std::string& text, SystemFacts& facts);
void ParseMemInfo(const std::string& text, SystemFacts& facts);
std::string ParseOsRelease(const std::string& text);

}  // namespace platform
