// Sound files from disk reach the mixer through our WAV reader and the Vorbis decoder, both
// whole and streamed; neither may crash, hang, leak or read out of bounds on any input.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_decode.h"
#include "platform/null_audio_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::PcmData pcm;
  if (platform::DecodeAudio(data, size, pcm)) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0) __builtin_trap();
    if (pcm.samples.size() % size_t(pcm.channels) != 0) __builtin_trap();
    if (pcm.samples.size() > platform::kMaxDecodedSamples) __builtin_trap();
  }
  // Streamed as music is: read in pieces, rewind, read again.
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  if (auto s = platform::OggStream::Open(bytes)) {
    std::vector<int16_t> buf(1024 * 2);
    size_t total = 0;
    for (int i = 0; i < 4096; ++i) {
      const size_t n = s->Read(buf.data(), 1024);
      if (n > 1024) __builtin_trap();
      if (n == 0) break;
      total += n;
    }
    if (s->Rewind()) s->Read(buf.data(), 1024);
    (void)total;
  }
  platform::NullAudioDevice device;
  const int id = device.LoadSample(std::vector<uint8_t>(data, data + size));
  if (id >= 1) device.UnloadSample(id);
  return 0;
}
