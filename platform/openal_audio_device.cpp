// The audio device over OpenAL Soft: the real output and the loopback renderer share
// everything but how the device is opened and who pulls the samples.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "platform/audio_decode.h"
#include "platform/audio_device.h"

namespace platform {
namespace {

// Must not exceed kSlotBits, or two slots would share channel ids.
constexpr int kChannels = 32;
// Slot index lives in the low bits of a channel id, the slot's generation above them.
constexpr int kSlotBits = 64;
// kSlotBits is a multiplier, not a number of bits. The largest id is 16777215 * 64 + 31 + 1 =
// 1073741792, which still fits a 32-bit int.
constexpr uint32_t kMaxGeneration = (1u << 24) - 1;
// Streamed music: four buffers of about a tenth of a second each at 44.1 kHz keep well
// ahead of the 50 update steps per second that refill them.
constexpr int kStreamBuffers = 4;
// At 44.1 kHz one full buffer lasts 8192 / 44100, about 0.19 s, and four last about 0.74 s.
constexpr size_t kStreamFrames = 8192;
// Ogg files longer than this are streamed; shorter ones (effects) are decoded whole.
constexpr double kStreamAboveSeconds = 4.0;

// The position in this table is the number SetReverbPreset takes, so inserting or reordering
// entries changes what callers get.
const std::array<EFXEAXREVERBPROPERTIES, 26> kReverbPresets = {{
    EFX_REVERB_PRESET_GENERIC,     EFX_REVERB_PRESET_PADDEDCELL,      EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,    EFX_REVERB_PRESET_LIVINGROOM,      EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM,  EFX_REVERB_PRESET_CONCERTHALL,     EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,       EFX_REVERB_PRESET_HANGAR,          EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,     EFX_REVERB_PRESET_STONECORRIDOR,   EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,      EFX_REVERB_PRESET_CITY,            EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,      EFX_REVERB_PRESET_PLAIN,           EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,   EFX_REVERB_PRESET_UNDERWATER,      EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,       EFX_REVERB_PRESET_PSYCHOTIC,
}};

bool Finite(float f) { return std::isfinite(f); }

// The game is left-handed with z into the screen; OpenAL is right-handed with -z ahead.
void ToAl(const AudioVec& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Plays samples on a fixed pool of slots, each with its own source and stream buffers. Play claims
// a slot, and Update refills streams and frees slots whose sound has ended, so it has to run
// regularly. OpenAL calls act on the current context, hence the calls to Use before them. OpenAL
// also keeps an error until it is read, which is why some methods end by reading and dropping it.
class OpenALDevice final : public LoopbackAudioDevice {
public:
  ~OpenALDevice() override { Close(); }

  // On failure this returns with whatever was made so far still held; the destructor frees it
  // through Close.
  bool Open(bool loopback, int rate, std::string* error) {
    m_Loopback = loopback;
    if (loopback) {
      m_Device = alcLoopbackOpenDeviceSOFT(nullptr);
      if (!m_Device) return Err(error, "no loopback device");
      if (!alcIsRenderFormatSupportedSOFT(m_Device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        return Err(error, "loopback format refused");
      // Pairs of name and value, ended by a zero. The format must match what Render hands out,
      // interleaved stereo floats; HRTF is off so that the output is not filtered for headphones.
      const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
      m_Context = alcCreateContext(m_Device, attrs);
      m_Rate = rate;
    } else {
      m_Device = alcOpenDevice(nullptr);
      if (!m_Device) return Err(error, "no audio device");
      m_Context = alcCreateContext(m_Device, nullptr);
      ALCint r = 0;
      // The real device chooses its own rate, so it is read back and the rate argument goes unused
      // here.
      alcGetIntegerv(m_Device, ALC_FREQUENCY, 1, &r);
      m_Rate = r;
    }
    if (!m_Context) return Err(error, "no audio context");
    Use();
    // With this model a source gets no louder inside its reference distance and no quieter beyond
    // its maximum distance, the two values Play sets.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    m_Slots.resize(kChannels);
    for (Slot& s : m_Slots) {
      alGenSources(1, &s.source);
      alGenBuffers(kStreamBuffers, s.streamBuffers.data());
    }
    // One check serves the whole pool, because the first error stays until it is read.
    if (alGetError() != AL_NO_ERROR) return Err(error, "cannot make the channel pool");
    // Reverb is optional: if this part fails, m_Efx stays false and Open still succeeds.
    if (alcIsExtensionPresent(m_Device, "ALC_EXT_EFX")) {
      alGenAuxiliaryEffectSlots(1, &m_FxSlot);
      alGenEffects(1, &m_FxEffect);
      m_Efx = alGetError() == AL_NO_ERROR && m_FxSlot && m_FxEffect;
    }
    const ALCchar* name = alcGetString(m_Device, ALC_DEVICE_SPECIFIER);
    m_Name = std::string(loopback ? "OpenAL Soft loopback" : "OpenAL Soft") + (name ? std::string(" (") + name + ")" : "");
    return true;
  }

  // --- samples ----------------------------------------------------------------------------
  int LoadSample(std::vector<uint8_t> bytes) override {
    Use();
    Sample s;
    if (IsOgg(bytes.data(), bytes.size())) {
      // The encoded bytes move into shared ownership, so the probe and any later playback can read
      // them without a copy.
      auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
      auto probe = OggStream::Open(shared);
      if (!probe) return kAudioErrorDecode;
      // At 44100 Hz the limit is 176400 frames; a track of exactly that length is still decoded
      // whole.
      if (probe->total_frames() > int64_t(kStreamAboveSeconds * probe->rate())) {
        s.stream = shared;
        s.rate = probe->rate();
        s.channels = probe->channels();
      } else {
        PcmData pcm;
        if (!DecodeOgg(shared->data(), shared->size(), pcm)) return kAudioErrorDecode;
        if (!MakeBuffer(pcm, s)) return kAudioErrorDevice;
      }
    } else {
      PcmData pcm;
      if (!DecodeWav(bytes.data(), bytes.size(), pcm)) return kAudioErrorDecode;
      if (!MakeBuffer(pcm, s)) return kAudioErrorDevice;
    }
    const int id = m_NextSample++;
    m_Samples.emplace(id, std::move(s));
    return id;
  }

  void UnloadSample(int sample) override {
    auto it = m_Samples.find(sample);
    if (it == m_Samples.end()) return;
    // The channels must let go of the buffer first, since OpenAL refuses to delete one that is
    // attached to a source.
    StopSample(sample);
    Use();
    if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
    m_Samples.erase(it);
  }

  void StopSample(int sample) override {
    Use();
    for (Slot& s : m_Slots)
      if (s.active && s.sample == sample) Release(s);
  }

  int SampleFrequency(int sample) const override {
    auto it = m_Samples.find(sample);
    return it == m_Samples.end() ? 0 : it->second.rate;
  }

  // --- channels ---------------------------------------------------------------------------
  int Play(int sample, const PlayParams& p) override {
    auto it = m_Samples.find(sample);
    if (it == m_Samples.end()) return kAudioErrorNoSample;
    Use();
    const int index = PickSlot(p.priority);
    if (index < 0) return kAudioErrorNoChannel;
    Slot& s = m_Slots[size_t(index)];
    // Needed for a free slot too: a sound that has ended but was not yet collected by Update still
    // has its buffer attached.
    Release(s);
    const Sample& smp = it->second;
    // A new generation makes earlier channel ids of this slot stale. It wraps to 1, not 0.
    s.generation = s.generation >= kMaxGeneration ? 1 : s.generation + 1;
    s.active = true;
    s.sample = sample;
    s.priority = p.priority;
    // Grows with each Play, so PickSlot can tell which of two equal sounds is older.
    s.serial = ++m_Serial;
    s.paused = false;
    s.loop = p.loop;
    s.rate = smp.rate;
    s.positioned = p.positioned;

    const ALuint src = s.source;
    alSourcef(src, AL_GAIN, std::clamp(p.volume, 0, 100) / 100.0f);
    alSourcef(src, AL_PITCH, Pitch(p.frequency, smp.rate));
    if (p.positioned) {
      ALfloat pos[3], vel[3];
      ToAl(p.position, pos);
      ToAl(p.velocity, vel);
      alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
      alSourcefv(src, AL_POSITION, pos);
      alSourcefv(src, AL_VELOCITY, vel);
      // Keeps the reference distance above zero and the maximum at or above it: minDist 5 with
      // maxDist 2 gives 5 for both.
      const float minDist = std::max(p.minDist, 0.001f);
      alSourcef(src, AL_REFERENCE_DISTANCE, minDist);
      alSourcef(src, AL_MAX_DISTANCE, std::max(p.maxDist, minDist));
      alSourcef(src, AL_ROLLOFF_FACTOR, m_Rolloff);
    } else {
      // Pan on a half circle in front of the listener: 0 hard left, 100 hard right.
      const float x = std::clamp((p.pan - 50) / 50.0f, -1.0f, 1.0f);
      // The square root keeps the source at distance 1 whatever the pan: 75 gives x = 0.5 and z =
      // -0.866. These are already OpenAL axes, so ToAl is not used.
      const ALfloat pos[3] = {x, 0.0f, -std::sqrt(1.0f - x * x)};
      const ALfloat zero[3] = {0, 0, 0};
      alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcefv(src, AL_POSITION, pos);
      // The source may have served a moving sound before, whose velocity would otherwise still
      // bend the pitch.
      alSourcefv(src, AL_VELOCITY, zero);
      alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    }
    if (m_Efx) alSource3i(src, AL_AUXILIARY_SEND_FILTER, ALint(m_FxSlot), 0, AL_FILTER_NULL);

    if (smp.stream) {
      // Each playback has its own decoder over the shared bytes, so one track can run on two
      // channels at different places.
      s.stream = OggStream::Open(smp.stream);
      if (!s.stream) {
        s.active = false;
        return kAudioErrorDecode;
      }
      s.format = smp.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
      s.streamEnded = false;
      // A looping source would repeat its queue and not report buffers as processed, so Update
      // could not refill them; Fill does the looping instead.
      alSourcei(src, AL_LOOPING, AL_FALSE);
      // Fill returns false once the track has ended, so a short track may queue fewer than four
      // buffers.
      for (ALuint b : s.streamBuffers)
        if (Fill(s, b)) alSourceQueueBuffers(src, 1, &b);
    } else {
      alSourcei(src, AL_BUFFER, ALint(smp.buffer));
      alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }
    if (m_AllPaused) {
      s.paused = true;
    } else {
      alSourcePlay(src);
    }
    // Catches errors raised since the flag was last read; the slot goes back to the pool.
    if (alGetError() != AL_NO_ERROR) {
      Release(s);
      return kAudioErrorDevice;
    }
    // Slot 3 in generation 2 gives 2 * 64 + 3 + 1 = 132. Find reverses it: 131 % 64 is 3 and 131 /
    // 64 is 2.
    return int(s.generation) * kSlotBits + index + 1;
  }

  ChannelStatus Status(int channel) const override {
    const Slot* s = Find(channel);
    if (!s || !Busy(*s)) return ChannelStatus::Stopped;
    return s->paused ? ChannelStatus::Paused : ChannelStatus::Playing;
  }

  void PauseChannel(int channel, bool paused) override {
    Slot* s = Find(channel);
    if (!s || !Busy(*s) || s->paused == paused) return;
    Use();
    s->paused = paused;
    // While everything is paused, lifting the pause of one channel changes only its flag and does
    // not start the source.
    if (paused) alSourcePause(s->source);
    else if (!m_AllPaused) alSourcePlay(s->source);
  }

  void SetChannelFrequency(int channel, int hz) override {
    Slot* s = Find(channel);
    if (!s) return;
    Use();
    alSourcef(s->source, AL_PITCH, Pitch(hz, s->rate));
  }

  void PauseAll(bool paused) override {
    if (paused == m_AllPaused) return;
    Use();
    m_AllPaused = paused;
    for (Slot& s : m_Slots) {
      // Channels paused on their own are skipped, so lifting the global pause does not start them.
      if (!Busy(s) || s.paused) continue;
      if (paused) alSourcePause(s.source);
      else alSourcePlay(s.source);
    }
  }

  void StopAll() override {
    Use();
    for (Slot& s : m_Slots)
      if (s.active) Release(s);
  }

  // --- listener ---------------------------------------------------------------------------
  void SetListener(const AudioVec& position, const AudioVec& front, const AudioVec& top,
                   const AudioVec& velocity) override {
    Use();
    ALfloat pos[3], vel[3], ori[6];
    ToAl(position, pos);
    ToAl(velocity, vel);
    // A zero front, or one along the up vector, leaves no orientation: face into the screen.
    AudioVec f = front, t = top;
    const float cx = f.y * t.z - f.z * t.y, cy = f.z * t.x - f.x * t.z, cz = f.x * t.y - f.y * t.x;
    // The cross product of front and top is close to zero if either is zero or both are parallel;
    // the limit is on its squared length, so it means a length below 0.000001.
    if (cx * cx + cy * cy + cz * cz < 1e-12f) {
      f = {0, 0, 1};
      t = {0, 1, 0};
    }
    ToAl(f, ori);
    ToAl(t, ori + 3);
    // A position with NaN or infinity drops the whole call, and the listener stays as it was.
    if (!Finite(pos[0]) || !Finite(pos[1]) || !Finite(pos[2])) return;
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_VELOCITY, vel);
    alListenerfv(AL_ORIENTATION, ori);
    alGetError();
  }

  bool SetRolloffFactor(float f) override {
    if (!Finite(f) || f < 0) return false;
    Use();
    // Stored for later Play calls and applied at once to positioned sounds. Panned sounds keep
    // their rolloff of zero.
    m_Rolloff = f;
    for (Slot& s : m_Slots)
      if (s.active && s.positioned) alSourcef(s.source, AL_ROLLOFF_FACTOR, f);
    return true;
  }
  bool SetDistanceFactor(float f) override {
    if (!Finite(f) || f <= 0) return false;
    Use();
    m_DistanceFactor = f;
    // Only the effects extension has a unit length (it shapes air absorption and reverb).
    if (m_Efx) alListenerf(AL_METERS_PER_UNIT, f);
    alGetError();
    return true;
  }
  bool SetDopplerFactor(float f) override {
    if (!Finite(f) || f < 0) return false;
    Use();
    m_Doppler = f;
    alDopplerFactor(f);
    return alGetError() == AL_NO_ERROR;
  }
  float RolloffFactor() const override { return m_Rolloff; }
  float DistanceFactor() const override { return m_DistanceFactor; }
  float DopplerFactor() const override { return m_Doppler; }

  bool ReverbOffered() const override { return m_Efx; }
  bool SetReverbPreset(int preset) override {
    if (!m_Efx) return false;
    Use();
    // A number outside the table switches the reverb off and counts as success.
    if (preset < 0 || preset >= int(kReverbPresets.size())) {
      alEffecti(m_FxEffect, AL_EFFECT_TYPE, AL_EFFECT_NULL);
    } else {
      const EFXEAXREVERBPROPERTIES& r = kReverbPresets[size_t(preset)];
      // The type has to come first, because the reverb parameters are valid only on a reverb
      // effect.
      alEffecti(m_FxEffect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
      alEffectf(m_FxEffect, AL_REVERB_DENSITY, r.flDensity);
      alEffectf(m_FxEffect, AL_REVERB_DIFFUSION, r.flDiffusion);
      alEffectf(m_FxEffect, AL_REVERB_GAIN, r.flGain);
      alEffectf(m_FxEffect, AL_REVERB_GAINHF, r.flGainHF);
      alEffectf(m_FxEffect, AL_REVERB_DECAY_TIME, r.flDecayTime);
      alEffectf(m_FxEffect, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
      alEffectf(m_FxEffect, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
      alEffectf(m_FxEffect, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
      alEffectf(m_FxEffect, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
      alEffectf(m_FxEffect, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
      alEffectf(m_FxEffect, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
      alEffectf(m_FxEffect, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
      alEffecti(m_FxEffect, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
    }
    // The slot takes a copy of the effect's settings when it is attached, so this must follow
    // every change.
    alAuxiliaryEffectSloti(m_FxSlot, AL_EFFECTSLOT_EFFECT, ALint(m_FxEffect));
    return alGetError() == AL_NO_ERROR;
  }

  void Update() override {
    Use();
    for (Slot& s : m_Slots) {
      if (!s.active) continue;
      // Sounds held in a single buffer need no refilling; they only give their slot back when
      // finished.
      if (!s.stream) {
        if (!Busy(s)) Release(s);
        continue;
      }
      ALint processed = 0;
      alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
      // Played buffers are taken off, refilled and queued again. After the end of the track Fill
      // returns false and they stay off, so the queue shrinks to nothing.
      while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(s.source, 1, &b);
        if (Fill(s, b)) alSourceQueueBuffers(s.source, 1, &b);
      }
      ALint state = 0, queued = 0;
      alGetSourcei(s.source, AL_SOURCE_STATE, &state);
      // Read after the refill, so a stopped source with buffers queued has starved, while one with
      // none has nothing left to play.
      alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
      if (state == AL_STOPPED) {
        // Ran dry after a stall: start again from what is queued.
        if (queued > 0 && !s.paused && !m_AllPaused) alSourcePlay(s.source);
        else if (queued == 0) Release(s);
      }
    }
    alGetError();
  }

  std::string Describe() const override { return m_Name; }

  // The caller's array must hold frames * 2 floats. On the loopback device time advances only by
  // these calls, so Update has to run between them to keep streams fed.
  void Render(float* out, size_t frames) override {
    if (!m_Loopback) {
      std::fill(out, out + frames * 2, 0.0f);
      return;
    }
    Use();
    alcRenderSamplesSOFT(m_Device, out, ALCsizei(frames));
  }
  int OutputRate() const override { return m_Rate; }

private:
  // A loaded sample has either a buffer or encoded stream data, not both.
  struct Sample {
    ALuint buffer = 0;
    int rate = 0;
    int channels = 0;
    std::shared_ptr<const std::vector<uint8_t>> stream;  // encoded, for streamed tracks
  };
  // The source and stream buffers are made in Open and live until Close; the other fields describe
  // the current playback.
  struct Slot {
    ALuint source = 0;
    std::array<ALuint, kStreamBuffers> streamBuffers{};
    uint32_t generation = 0;
    bool active = false;
    int sample = 0;
    int priority = 0;
    uint64_t serial = 0;
    bool paused = false;
    // Read by Fill for streams only; whole buffers loop inside OpenAL.
    bool loop = false;
    bool positioned = false;
    int rate = 0;
    std::unique_ptr<OggStream> stream;
    // The decoder has nothing more to give, though queued buffers may still be sounding.
    bool streamEnded = false;
    ALenum format = AL_FORMAT_MONO16;
  };

  static bool Err(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
  }

  // The current context is shared by the whole process, so a second device may have replaced it
  // since the last call.
  void Use() const {
    if (m_Context && alcGetCurrentContext() != m_Context) alcMakeContextCurrent(m_Context);
  }

  static float Pitch(int hz, int rate) {
    // Without a usable frequency the sound plays at its own speed. Otherwise the ratio is used:
    // 44100 asked of a 22050 Hz sample gives 2.0.
    if (hz <= 0 || rate <= 0) return 1.0f;
    return std::clamp(float(hz) / float(rate), 0.05f, 8.0f);
  }

  bool MakeBuffer(const PcmData& pcm, Sample& s) {
    // Drops any older error, so that the check below judges only these calls.
    alGetError();
    alGenBuffers(1, &s.buffer);
    alBufferData(s.buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
      if (s.buffer) alDeleteBuffers(1, &s.buffer);
      s.buffer = 0;
      return false;
    }
    s.rate = pcm.rate;
    s.channels = pcm.channels;
    return true;
  }

  // Decodes the next piece of a streamed channel into `b`; at the end of a looping track
  // it carries on from the start inside the same buffer, so the loop point has no gap.
  bool Fill(Slot& s, ALuint b) {
    if (s.streamEnded || !s.stream) return false;
    const size_t ch = size_t(s.stream->channels());
    // One scratch array serves all slots, which works because alBufferData copies the samples.
    m_StreamScratch.resize(kStreamFrames * ch);
    size_t got = 0;
    bool rewound = false;
    // Reads until the buffer is full or the track ends. If a looping track has 3000 frames left,
    // the other 5192 come from its start.
    while (got < kStreamFrames) {
      const size_t n = s.stream->Read(m_StreamScratch.data() + got * ch, kStreamFrames - got);
      got += n;
      if (n > 0) {
        rewound = false;
        continue;
      }
      // End of the track: loop back once per empty read (a track that yields nothing
      // after rewinding is damaged and ends instead of spinning).
      if (!s.loop || rewound || !s.stream->Rewind()) {
        s.streamEnded = true;
        break;
      }
      rewound = true;
    }
    // A last piece shorter than the buffer is still queued; only an empty one is refused.
    if (got == 0) return false;
    alBufferData(b, s.format, m_StreamScratch.data(), ALsizei(got * ch * sizeof(int16_t)), s.stream->rate());
    return alGetError() == AL_NO_ERROR;
  }

  Slot* Find(int channel) { return const_cast<Slot*>(std::as_const(*this).Find(channel)); }
  const Slot* Find(int channel) const {
    if (channel < 1) return nullptr;
    const int index = (channel - 1) % kSlotBits;
    const uint32_t gen = uint32_t((channel - 1) / kSlotBits);
    // The remainder can reach 63, but the pool has only kChannels slots.
    if (index >= int(m_Slots.size())) return nullptr;
    const Slot& s = m_Slots[size_t(index)];
    // Comparing the generation keeps an old id from reaching the sound that has since taken over
    // the slot.
    return s.active && s.generation == gen ? &s : nullptr;
  }

  bool Busy(const Slot& s) const {
    if (!s.active) return false;
    // Answered from the flag, without asking OpenAL for the source's state.
    if (s.paused) return true;
    Use();
    ALint state = 0;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
    // A stream that ran dry is still playing until its last buffer was heard.
    return s.stream && !s.streamEnded;
  }

  // Returns the first slot that is not busy. Otherwise the candidate is the sound of lowest
  // priority and, among equals, the oldest: priorities 5, 3, 3 with serials 1, 4, 2 pick the
  // third. It gives way only to a newcomer of equal or higher priority; one with priority 2 would
  // get -1.
  int PickSlot(int priority) {
    int victim = -1;
    for (int i = 0; i < int(m_Slots.size()); ++i) {
      const Slot& s = m_Slots[size_t(i)];
      if (!Busy(s)) return i;
      if (victim < 0 || s.priority < m_Slots[size_t(victim)].priority ||
          (s.priority == m_Slots[size_t(victim)].priority && s.serial < m_Slots[size_t(victim)].serial))
        victim = i;
    }
    if (victim >= 0 && m_Slots[size_t(victim)].priority <= priority) return victim;
    return -1;
  }

  void Release(Slot& s) {
    // Stopping comes first, because OpenAL does not allow the buffer of a playing or paused source
    // to change. Setting buffer 0 then detaches a single buffer or empties the stream queue,
    // leaving the stream buffers free for the next use.
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    s.stream.reset();
    s.active = false;
    s.paused = false;
    alGetError();
  }

  // Tears down in order of dependence: sources before the buffers they use, then the context, then
  // the device.
  void Close() {
    if (m_Context) {
      Use();
      for (Slot& s : m_Slots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
        alDeleteBuffers(kStreamBuffers, s.streamBuffers.data());
      }
      for (auto& [id, smp] : m_Samples)
        if (smp.buffer) alDeleteBuffers(1, &smp.buffer);
      if (m_Efx) {
        alDeleteAuxiliaryEffectSlots(1, &m_FxSlot);
        alDeleteEffects(1, &m_FxEffect);
      }
      // A context must not be current when it is destroyed.
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(m_Context);
      m_Context = nullptr;
    }
    // Outside the block above, since Open can fail with a device but no context.
    if (m_Device) alcCloseDevice(m_Device);
    m_Device = nullptr;
  }

  ALCdevice* m_Device = nullptr;
  ALCcontext* m_Context = nullptr;
  bool m_Loopback = false;
  int m_Rate = 0;
  std::string m_Name;
  bool m_Efx = false;
  ALuint m_FxSlot = 0, m_FxEffect = 0;
  std::map<int, Sample> m_Samples;
  int m_NextSample = 1;
  // Sized once in Open and not resized later, so references to slots stay valid.
  std::vector<Slot> m_Slots;
  uint64_t m_Serial = 0;
  bool m_AllPaused = false;
  float m_Rolloff = 1.0f, m_DistanceFactor = 1.0f, m_Doppler = 1.0f;
  std::vector<int16_t> m_StreamScratch;
};

}  // namespace

int ReverbPresetCount() { return int(kReverbPresets.size()); }

std::unique_ptr<AudioDevice> OpenAudioDevice(std::string* error) {
  auto d = std::make_unique<OpenALDevice>();
  // On failure the half-opened device is destroyed on return, and error holds the reason.
  if (!d->Open(false, 0, error)) return nullptr;
  return d;
}

std::unique_ptr<LoopbackAudioDevice> OpenLoopbackAudioDevice(int rate, std::string* error) {
  auto d = std::make_unique<OpenALDevice>();
  if (!d->Open(true, rate, error)) return nullptr;
  return d;
}

}  // namespace platform
