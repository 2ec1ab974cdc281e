// The editor's autosave side file is read back at the next start; a damaged or foreign
// file must be refused or give values the editor can show, never crash.
#include <cstdint>
#include <span>

#include "game/level/editor_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  editor::Autosave a;
  if (editor::decode_autosave(std::span<const uint8_t>(data, size), a)) {
    if (a.cursorx < 0 || a.cursorx > 99 || a.cursory < 0 || a.cursory > 99) __builtin_trap();
    if (a.nwelt < 1 || a.nwelt > 8) __builtin_trap();
    if (editor::encode_autosave(a).size() != size) __builtin_trap();
  }
  return 0;
}
