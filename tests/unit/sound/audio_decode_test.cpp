// Our WAV reader on well-formed files of every sample format we take and on damaged ones.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio_decode.h"

namespace {

// A WAVE file with one fmt chunk and one data chunk, fields given raw so tests can lie.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align,
                         const std::vector<uint8_t>& data, uint32_t dataLen = UINT32_MAX, uint32_t fmtLen = 16) {
  // fmtLen and dataLen change only the length fields; the bytes written stay the same. A dataLen
  // of UINT32_MAX means the true size.
  std::vector<uint8_t> o;
  // Lowest byte first, as WAVE files need, whatever the byte order of the machine.
  auto p32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> 8 * i)); };
  auto p16 = [&](uint16_t v) { o.push_back(uint8_t(v)); o.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { o.insert(o.end(), t, t + 4); };
  tag("RIFF");
  p32(0);
  tag("WAVE");
  tag("LIST");  // an unknown chunk of odd length, padded, before the format
  // The length says 3 but four bytes follow, because chunks start at even offsets. A reader that
  // skips only 3 would miss the format chunk.
  p32(3);
  o.insert(o.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  p32(fmtLen);
  p16(format);
  p16(channels);
  p32(rate);
  p32(rate * align);
  p16(align);
  p16(bits);
  tag("data");
  p32(dataLen == UINT32_MAX ? uint32_t(data.size()) : dataLen);
  o.insert(o.end(), data.begin(), data.end());
  return o;
}

TEST(AudioDecode, ReadsEveryPcmFormatToSixteenBits) {
  float f[2] = {0.5f, -2.0f};
  std::vector<uint8_t> flt(8);
  std::memcpy(flt.data(), f, 8);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int channels;
    std::vector<int16_t> expect;
  };
  // 8-bit samples are unsigned around 128, so 255 gives 127 * 256 = 32512. 24-bit ones lose their
  // lowest byte. Floats are clamped to -1 and 1, then scaled by 32767 and cut: 0.5 gives 16383. Of
  // the 1000 bytes claimed in the last case five exist, which make two whole samples; the odd byte
  // is dropped.
  const Case cases[] = {
      {"8-bit", Wav(1, 1, 8000, 8, 1, {0, 128, 255}), 1, {-32768, 0, 32512}},
      {"16-bit stereo", Wav(1, 2, 22050, 16, 4, {0x34, 0x12, 0xFF, 0xFF}), 2, {0x1234, -1}},
      {"24-bit", Wav(1, 1, 44100, 24, 3, {0x00, 0x34, 0x12}), 1, {0x1234}},
      {"float, clamped", Wav(3, 1, 44100, 32, 4, flt), 1, {16383, -32767}},
      {"data longer than the file", Wav(1, 1, 8000, 16, 2, {1, 0, 2, 0, 3}, 1000), 1, {1, 2}},
  };
  for (const Case& c : cases) {
    platform::PcmData pcm;
    std::string err;
    ASSERT_TRUE(platform::DecodeWav(c.file.data(), c.file.size(), pcm, &err)) << c.what << ": " << err;
    EXPECT_EQ(pcm.channels, c.channels) << c.what;
    EXPECT_EQ(pcm.samples, c.expect) << c.what;
  }
}

TEST(AudioDecode, RefusesDamagedFiles) {
  const std::vector<uint8_t> two = {0, 0, 0, 0};
  std::vector<uint8_t> noData = Wav(1, 1, 8000, 16, 2, two);
  // Tag, length and four sample bytes make 12, so what remains ends right after the format chunk.
  noData.resize(noData.size() - 12);  // cut into the data chunk header
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // Each file breaks one rule. In "block size lies", two channels of 16 bits need 4 bytes a block
  // but the header says 2; the huge fmt length must be refused without overflowing the position.
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"no chunks", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"no data chunk", noData},
      {"six channels", Wav(1, 6, 8000, 16, 12, two)},
      {"no channels", Wav(1, 0, 8000, 16, 0, two)},
      {"12-bit", Wav(1, 1, 8000, 12, 2, two)},
      {"compressed", Wav(2, 1, 8000, 4, 1, two)},
      {"rate zero", Wav(1, 1, 0, 16, 2, two)},
      {"block size lies", Wav(1, 2, 8000, 16, 2, two)},
      {"fmt longer than the file", Wav(1, 1, 8000, 16, 2, two, UINT32_MAX, 0x7FFFFFF0)},
      {"Ogg magic, no stream", {'O', 'g', 'g', 'S', 1, 2, 3}},
  };
  for (const Case& c : cases) {
    platform::PcmData pcm;
    std::string err;
    // DecodeAudio is used instead of DecodeWav because the list also holds an Ogg start. A refusal
    // has to give a reason and leave no samples behind.
    EXPECT_FALSE(platform::DecodeAudio(c.file.data(), c.file.size(), pcm, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
    EXPECT_TRUE(pcm.samples.empty()) << c.what;
  }
}

TEST(AudioDecode, WritesWhatItReads) {
  platform::PcmData pcm;
  pcm.channels = 2;
  pcm.rate = 32000;
  // Both ends of the 16-bit range are included, and six samples in two channels come back as three
  // frames.
  pcm.samples = {1, -2, 300, -32768, 32767, 0};
  const auto bytes = platform::EncodeWav16(pcm);
  platform::PcmData back;
  ASSERT_TRUE(platform::DecodeWav(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.samples, pcm.samples);
  EXPECT_EQ(back.rate, 32000);
  EXPECT_EQ(back.frames(), 3u);
}

}  // namespace
