#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Inflates one complete raw deflate stream (no zlib or gzip wrapper) into `dst`.
// `dict` (may be empty) primes the window, as MSZIP blocks need the previous block's
// output. Fails, with `error` set, on corrupt data, on a stream that does not end inside
// `src`, or when the output would not fit into `dstCapacity` bytes.
bool InflateRaw(const uint8_t* src, size_t srcSize, const uint8_t* dict, size_t dictSize, uint8_t* dst,
                size_t dstCapacity, size_t* produced, std::string* error);

}  // namespace platform
