/*
 * Builds the text block that opens the log from the machine facts and optional OpenGL details
 * passed in. The small helpers turn negative numbers, which stand for unknown values, into empty
 * text, so a label stays in place even without a value. Nothing is written here; the whole block
 * is returned as one string.
 */
#include "engine/g2_log_header.h"

#include "platform/system_info.h"
#include "platform/window.h"

namespace {

std::string Num(long v) { return v >= 0 ? std::to_string(v) : std::string(); }
std::string Mb(long v) { return v >= 0 ? std::to_string(v) + "Mb" : std::string(); }

// Clang is tested first because it also defines __GNUC__ and would otherwise be reported as GCC.
std::string CompilerText() {
#if defined(__clang__)
  return "Clang " __clang_version__;
#elif defined(__GNUC__)
  return "GCC " __VERSION__;
#else
  return "Unspecified";
#endif
}

}  // namespace

std::string G2LogHeader(const platform::SystemFacts& f, const platform::GLInfo* gl) {
  std::string h;
  // Lines end in a bare "\n"; TG2Log::Start turns that into CR LF when it is given this text.
  auto line = [&h](const std::string& s) { h += s + "\n"; };
  // The shift takes the major byte and the mask the minor one, so 0x0101 prints as "1.1".
  line("Did2 v" + std::to_string(kG2EngineVersion >> 8) + "." + std::to_string(kG2EngineVersion & 0xFF) + " Log");
  line("Application Compiler: " + CompilerText());
  line("Did2 Config Options:");
  line("  Write Log - ON");
  line("  Report Memory Leaks - OFF");
  line("  Enable PerfHUD - OFF");
  line("  Use Inline - OFF");
  line("System Specs:");
  line("  OS: " + f.os);
  line("  CPU: ");
  if (f.cpuReadable) {
    line("    Name: " + f.cpuName);
    line("    Identifier: " + f.cpuIdentifier);
    line("    Vendor: " + f.cpuVendor);
    line("    Speed: " + (f.cpuMhz >= 0 ? std::to_string(f.cpuMhz) + "MHz" : std::string()));
    line("    Core Count: " + Num(f.cpuCores));
  } else {
    line("    Access Denied");
  }
  if (!f.cpuExtensions.empty()) {
    std::string ext = "    Extensions: ";
    for (const auto& e : f.cpuExtensions) ext += "[" + e + "]";
    line(ext);
  }
  line("  Memory:");
  line("    Total: " + Mb(f.memTotalMb));
  line("    Available: " + Mb(f.memAvailableMb));
  line("    " + (f.memLoadPercent >= 0 ? std::to_string(f.memLoadPercent) : std::string()) + "% in use");
  line("  Video Memory:");
  // Without a context, -1 is passed on so that Mb leaves the value blank.
  line("    Total: " + Mb(gl ? gl->totalVramMb : -1));
  line("    Available: " + Mb(gl ? gl->availableVramMb : -1));
  std::string display;
  // Version and vendor are added only behind a known renderer name; without one the whole value
  // stays empty.
  if (gl && !gl->renderer.empty()) {
    display = gl->renderer;
    if (!gl->version.empty()) display += " (OpenGL " + gl->version + ")";
    if (!gl->vendor.empty()) display += ", " + gl->vendor;
  }
  line("  Display Device: " + display);
  line("DirectX Info:");
  line("  D3DX SDK Version: 33");
  line("  D3DX Lib: d3dx9_33.dll");
  line("  DirectX Installed Version: Unspecified");
  return h;
}
