/*
 * Turns sound files held in memory into interleaved 16-bit samples, mono or stereo, and writes
 * such samples back as WAV. DecodeAudio picks the route by the first four bytes: Ogg data goes
 * through OggStream, which feeds vorbisfile from the byte vector, and the rest is read as WAV
 * chunks. Failures return false or null with a reason in error, and the output is meaningful only
 * after success.
 */
#include "platform/audio_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Returns false so a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Built byte by byte, because a chunk may start at an offset that is not a multiple of four.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

int16_t FromFloat(float f) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (!(f == f)) return 0;  // NaN
  f = std::clamp(f, -1.0f, 1.0f);
  // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
  return int16_t(f * 32767.0f);
}

}  // namespace

bool IsOgg(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string* error) {
  out = PcmData{};
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF WAVE file");
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFmt = false;
  const uint8_t* pcm = nullptr;
  size_t pcmBytes = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    const size_t len = Le32(chunk + 4);
    const size_t body = pos + 8;
    const size_t avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below need 16 bytes, and all of the chunk must be present.
      if (len < 16 || len > avail) return Fail(error, "damaged fmt chunk");
      format = Le16(chunk + 8);
      channels = Le16(chunk + 10);
      rate = Le32(chunk + 12);
      blockAlign = Le16(chunk + 20);
      bits = Le16(chunk + 22);
      if (format == kFormatExtensible) {
        if (len < 40) return Fail(error, "damaged extensible fmt chunk");
        format = Le16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Recorders that stream often leave the length unset or too long: take what is there.
      pcm = data + body;
      pcmBytes = std::min(len, avail);
      // Nothing after the data is read, so the fmt chunk has to come before it.
      break;
    }
    // Checked before pos moves, so a huge length cannot carry it past the end or make it wrap.
    if (len > avail) break;
    // A chunk of 5 bytes is followed by one filler byte, so the next starts 6 further on.
    pos = body + len + (len & 1);  // chunks are padded to even lengths
  }
  if (!haveFmt) return Fail(error, "no fmt chunk");
  if (!pcm) return Fail(error, "no data chunk");
  if (channels < 1 || channels > 2) return Fail(error, "only mono and stereo are played");
  if (rate < 1000 || rate > 384000) return Fail(error, "sample rate out of range");
  const bool isFloat = format == kFormatFloat && bits == 32;
  if (!(format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
    return Fail(error, "unsupported sample format");
  const size_t bytesPerSample = bits / 8;
  // The loop below steps by bytesPerSample alone, so samples stored in wider slots are refused:
  // 24-bit stereo must have blocks of 6.
  if (blockAlign != bytesPerSample * channels) return Fail(error, "block size does not match the format");
  // The divisions drop an incomplete last frame: 10 bytes of 16-bit stereo are 5 samples, and 4
  // are kept.
  const size_t count = pcmBytes / bytesPerSample / channels * channels;
  if (count > kMaxDecodedSamples) return Fail(error, "sound too long");
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = pcm + i * bytesPerSample;
    int16_t v = 0;
    if (isFloat) {
      float f;
      std::memcpy(&f, s, 4);
      v = FromFloat(f);
    } else if (bits == 8) {
      // Eight-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
      // 32512.
      v = int16_t((int(s[0]) - 128) << 8);
    } else {
      // The top two bytes of a little-endian sample are its 16-bit value.
      v = int16_t(Le16(s + bytesPerSample - 2));
    }
    out.samples[i] = v;
  }
  out.channels = channels;
  out.rate = int(rate);
  return true;
}

// --- Ogg Vorbis ---------------------------------------------------------------------------

struct OggStream::Impl {
  // Shared ownership keeps the bytes alive as long as the stream reads from them.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t pos = 0;
  OggVorbis_File vf{};
  // Set only once vorbisfile has opened the stream, so the destructor leaves vf alone after a
  // failed open.
  bool open = false;
  ~Impl() {
    if (open) ov_clear(&vf);
  }

  // Follows fread: copies what is left, at most the amount asked for, and returns whole items, 0
  // at the end.
  static size_t ReadCb(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* self = static_cast<Impl*>(source);
    const size_t want = size * nmemb;
    const size_t left = self->bytes->size() - self->pos;
    const size_t n = std::min(want, left);
    std::memcpy(ptr, self->bytes->data() + self->pos, n);
    self->pos += n;
    return size ? n / size : 0;
  }
  // Follows fseek: 0 on success, -1 for a target outside the data with the position unchanged. The
  // end itself is a valid target.
  static int SeekCb(void* source, ogg_int64_t offset, int whence) {
    auto* self = static_cast<Impl*>(source);
    const int64_t size = int64_t(self->bytes->size());
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(self->pos) : size;
    const int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    self->pos = size_t(target);
    return 0;
  }
  static long TellCb(void* source) { return long(static_cast<Impl*>(source)->pos); }
};

OggStream::OggStream(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* error) {
  if (!bytes || !IsOgg(bytes->data(), bytes->size())) {
    Fail(error, "not an Ogg file");
    return nullptr;
  }
  // vorbisfile keeps this address for its callbacks, so the Impl lives on the heap and stays put
  // when its owner moves.
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  // There is no close callback, since the vector frees itself.
  ov_callbacks cb{&Impl::ReadCb, &Impl::SeekCb, nullptr, &Impl::TellCb};
  if (ov_open_callbacks(impl.get(), &impl->vf, nullptr, 0, cb) != 0) {
    Fail(error, "not a Vorbis stream");
    return nullptr;
  }
  impl->open = true;
  vorbis_info* info = ov_info(&impl->vf, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    Fail(error, "only mono and stereo are played");
    return nullptr;
  }
  if (info->rate < 1000 || info->rate > 384000) {
    Fail(error, "sample rate out of range");
    return nullptr;
  }
  const int channels = info->channels;
  const int rate = int(info->rate);
  const ogg_int64_t total = ov_pcm_total(&impl->vf, -1);
  std::unique_ptr<OggStream> s(new OggStream(std::move(impl)));
  s->m_Channels = channels;
  s->m_Rate = rate;
  // An unknown length comes back negative and is stored as 0.
  s->m_TotalFrames = total > 0 ? total : 0;
  return s;
}

// Returns whole frames, fewer than asked for when the stream ends, breaks or changes its channel
// count.
size_t OggStream::Read(int16_t* out, size_t frames) {
  const size_t frameBytes = size_t(m_Channels) * 2;
  size_t done = 0;
  // A stream whose channel count changes between logical streams would corrupt the
  // interleaving; such chains end where the change happens.
  while (done < frames) {
    int section = 0;
    const size_t want = std::min<size_t>((frames - done) * frameBytes, 1 << 16);
    // One call may return less than requested, hence the loop. The last values ask for
    // little-endian, 2-byte, signed samples.
    const long got = ov_read(&m_Impl->vf, reinterpret_cast<char*>(out + done * m_Channels), int(want), 0, 2, 1, &section);
    if (got <= 0) break;  // end, or a hole/damage: stop rather than spin
    vorbis_info* info = ov_info(&m_Impl->vf, section);
    // The block just decoded is already in out but is not counted in done.
    if (!info || info->channels != m_Channels) break;
    done += size_t(got) / frameBytes;
  }
  return done;
}

bool OggStream::Rewind() { return ov_seekable(&m_Impl->vf) && ov_pcm_seek(&m_Impl->vf, 0) == 0; }

bool DecodeOgg(const uint8_t* data, size_t size, PcmData& out, std::string* error) {
  out = PcmData{};
  if (!data) return Fail(error, "not an Ogg file");
  // The stream needs shared ownership of its bytes, so the caller's data is copied.
  auto stream = OggStream::Open(std::make_shared<const std::vector<uint8_t>>(data, data + size), error);
  if (!stream) return false;
  if (size_t(stream->total_frames()) * stream->channels() > kMaxDecodedSamples) return Fail(error, "sound too long");
  out.channels = stream->channels();
  out.rate = stream->rate();
  std::vector<int16_t> buf(4096 * size_t(out.channels));
  for (;;) {
    const size_t n = stream->Read(buf.data(), 4096);
    if (n == 0) break;
    // The total checked above may be 0 for an unknown length, so the limit is held again for each
    // block.
    if (out.samples.size() + n * out.channels > kMaxDecodedSamples) return Fail(error, "sound too long");
    out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + ptrdiff_t(n * out.channels));
  }
  if (out.samples.empty()) return Fail(error, "no audio in the stream");
  return true;
}

bool DecodeAudio(const uint8_t* data, size_t size, PcmData& out, std::string* error) {
  // Null data goes on to DecodeWav, which reports it.
  if (data && IsOgg(data, size)) return DecodeOgg(data, size, out, error);
  return DecodeWav(data, size, out, error);
}

std::vector<uint8_t> EncodeWav16(const PcmData& pcm) {
  const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header gives 36 plus the data.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(kFormatPcm);
  put16(uint16_t(pcm.channels));
  put32(uint32_t(pcm.rate));
  // Bytes per second: 44100 Hz stereo gives 176400.
  put32(uint32_t(pcm.rate * pcm.channels * 2));
  put16(uint16_t(pcm.channels * 2));
  put16(16);
  tag("data");
  put32(dataBytes);
  for (int16_t s : pcm.samples) put16(uint16_t(s));
  return out;
}

}  // namespace platform
