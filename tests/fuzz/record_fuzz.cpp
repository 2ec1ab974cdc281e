// Recordings are files people pass around: any bytes must either be refused or parse into
// a recording that writes back to text that parses to the same recording.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/flow/input_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  Recording r;
  std::string error;
  if (!parse_recording(std::string(reinterpret_cast<const char*>(data), size), r, &error)) return 0;
  Recording again;
  if (!parse_recording(recording_text(r), again, &error)) std::abort();
  if (recording_text(again) != recording_text(r)) std::abort();
  return 0;
}
