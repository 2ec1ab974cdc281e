#include "platform/memory.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemory() {
  // Blocks up to 32 MiB come from the heap (and return to it when freed) rather than from
  // maps of their own; the heap's top is given back only past 256 MiB unused.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace platform
