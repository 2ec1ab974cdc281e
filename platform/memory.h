#pragma once

namespace platform {

// Tells the C allocator to keep memory the program frees for its next allocations instead
// of handing it back to the system at once. Loading a level frees and takes again tens of
// megabytes (meshes, resampled animations, decoded images); given back, every page of it
// is faulted in again one by one, and on some (virtual) machines that costs more than the
// loading itself. Call once at start-up, before the first large allocation.
void KeepFreedMemory();

}  // namespace platform
