#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Sound files in memory: RIFF WAVE (PCM 8/16/24/32-bit and 32-bit float) decoded by our
// own reader, Ogg Vorbis through libvorbisfile. Everything comes out as interleaved signed
// 16-bit samples, one or two channels, because that is all the mixer takes. Decoders report
// failure with a reason and never throw; sizes and counts from the file are checked before
// anything is allocated.
namespace platform {

struct PcmData {
  int channels = 0;  // 1 or 2
  int rate = 0;      // frames per second
  std::vector<int16_t> samples;  // interleaved, frames * channels
  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  double seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }
};

// Nothing we play is longer than this; a file claiming more is refused rather than filling
// memory (ten minutes of stereo at 48 kHz).
constexpr size_t kMaxDecodedSamples = size_t(48000) * 2 * 600;

bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string* error = nullptr);
bool DecodeOgg(const uint8_t* data, size_t size, PcmData& out, std::string* error = nullptr);
// By content: "RIFF"..."WAVE" or "OggS".
bool DecodeAudio(const uint8_t* data, size_t size, PcmData& out, std::string* error = nullptr);

bool IsOgg(const uint8_t* data, size_t size);

// Pulls an Ogg Vorbis file through the decoder a piece at a time (music is streamed, not
// held decoded). The encoded bytes are shared, so many streams of one track cost little.
class OggStream {
public:
  // Null (with `error` set) when the bytes are not a playable Vorbis stream.
  static std::unique_ptr<OggStream> Open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                         std::string* error = nullptr);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int channels() const { return m_Channels; }
  int rate() const { return m_Rate; }
  // Frames of the whole stream (0 when unknown).
  int64_t total_frames() const { return m_TotalFrames; }

  // Up to `frames` interleaved frames into `out`; returns the frames written, 0 at the end
  // of the stream or on a damaged page (a damaged stream ends rather than hangs).
  size_t Read(int16_t* out, size_t frames);
  // Back to the first sample; false when the stream cannot seek.
  bool Rewind();

private:
  struct Impl;
  explicit OggStream(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_Impl;
  int m_Channels = 0;
  int m_Rate = 0;
  int64_t m_TotalFrames = 0;
};

// A canonical 16-bit PCM WAVE file, for the tools and the tests.
std::vector<uint8_t> EncodeWav16(const PcmData& pcm);

}  // namespace platform
