/*
 * Answers audio calls from two maps and some public fields. LoadSample files an id with its rate
 * in loadedSamples, Play accepts only ids found there and opens an entry in m_Channels, and the
 * status, pause and stop calls look that entry up. No time passes here, so a channel leaves the
 * map only through StopSample, UnloadSample or StopAll.
 */
#include "platform/null_audio_device.h"

#include <cmath>

namespace platform {

int NullAudioDevice::LoadSample(std::vector<uint8_t> fileBytes) {
  ++loads;
  if (refuseLoads) return kAudioErrorDevice;
  PcmData pcm;
  // An Ogg is only opened for its rate, while a WAV is decoded whole into pcm.
  if (IsOgg(fileBytes.data(), fileBytes.size())) {
    auto stream = OggStream::Open(std::make_shared<const std::vector<uint8_t>>(std::move(fileBytes)));
    if (!stream) return kAudioErrorDecode;
    pcm.rate = stream->rate();
  } else if (!DecodeWav(fileBytes.data(), fileBytes.size(), pcm)) {
    return kAudioErrorDecode;
  }
  // Ids count up from 1 and are not handed out again after an unload.
  const int id = m_NextSample++;
  loadedSamples[id] = pcm.rate;
  return id;
}

void NullAudioDevice::UnloadSample(int sample) {
  StopSample(sample);
  loadedSamples.erase(sample);
}

void NullAudioDevice::StopSample(int sample) {
  std::erase_if(m_Channels, [&](const auto& kv) { return kv.second.sample == sample; });
}

int NullAudioDevice::SampleFrequency(int sample) const {
  auto it = loadedSamples.find(sample);
  return it == loadedSamples.end() ? 0 : it->second;
}

int NullAudioDevice::Play(int sample, const PlayParams& params) {
  if (!loadedSamples.count(sample)) return kAudioErrorNoSample;
  const int ch = m_NextChannel++;
  m_Channels[ch] = Channel{sample, false};
  plays.push_back({sample, ch, params});
  return ch;
}

ChannelStatus NullAudioDevice::Status(int channel) const {
  auto it = m_Channels.find(channel);
  // A channel that was stopped and one that never existed look the same.
  if (it == m_Channels.end()) return ChannelStatus::Stopped;
  return it->second.paused ? ChannelStatus::Paused : ChannelStatus::Playing;
}

void NullAudioDevice::PauseChannel(int channel, bool paused) {
  auto it = m_Channels.find(channel);
  if (it != m_Channels.end()) it->second.paused = paused;
}

void NullAudioDevice::SetChannelFrequency(int channel, int hz) {
  // One value serves all channels, and a dead channel leaves it unchanged.
  if (m_Channels.count(channel)) channelFrequency = hz;
}

void NullAudioDevice::StopAll() { m_Channels.clear(); }

void NullAudioDevice::SetListener(const AudioVec& position, const AudioVec& front, const AudioVec& top,
                                  const AudioVec& velocity) {
  listenerPosition = position;
  listenerFront = front;
  listenerTop = top;
  listenerVelocity = velocity;
}

bool NullAudioDevice::SetRolloffFactor(float f) {
  // NaN compares false with everything, so f < 0 alone would let it through.
  if (!std::isfinite(f) || f < 0) return false;
  rolloff = f;
  return true;
}
bool NullAudioDevice::SetDistanceFactor(float f) {
  // Zero is refused here, though the rolloff and Doppler factors accept it.
  if (!std::isfinite(f) || f <= 0) return false;
  distance = f;
  return true;
}
bool NullAudioDevice::SetDopplerFactor(float f) {
  if (!std::isfinite(f) || f < 0) return false;
  doppler = f;
  return true;
}

bool NullAudioDevice::SetReverbPreset(int preset) {
  if (!reverbOffered) return false;
  reverbPreset = preset;
  return true;
}

}  // namespace platform
