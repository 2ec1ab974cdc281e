#pragma once
#include <string>
#include <vector>

#include "platform/audio_decode.h"

// The game's 67 sound effects ("SoundFX\\", section k of "SoundFX.ini" = effect k), made by
// our synthesizer, the three voice lines in English ("_en") and German, and the music.
namespace content {

class ContentTree;

struct EffectInfo {
  const char* file;   // in "SoundFX\\"; voice lines name their English file ("_en")
  const char* event;  // what the game plays it for
  double minSeconds, maxSeconds;  // the length that fits the event
  int volume;                     // "Volume" of its section
  bool silent = false;            // the unused numbers share one silent file
  bool voice = false;
  bool quiet = false;             // meant to sit under the others (level check)
};

// Effect k at index k.
const std::vector<EffectInfo>& EffectTable();
// The effect's samples (mono, 22,050 Hz). Voice lines come from speech (`german` picks
// the language); the others ignore it.
platform::PcmData MakeEffect(int k, bool german = false);
std::string SoundFxIni();

struct TrackInfo {
  const char* name;  // the track name the game asks "Musix.ini" for
  const char* file;  // in "Musix\\"
};
const std::vector<TrackInfo>& TrackTable();
// One loop of the track, stereo: its end flows into its start without a seam.
platform::PcmData MakeTrack(int index);
std::string MusixIni();

// Vorbis at a fixed quality and a fixed stream serial number, so the same samples always
// give the same file.
bool EncodeOggVorbis(const platform::PcmData& pcm, float quality, std::vector<uint8_t>& out);

// Speech for a voice line, or false when no speech synthesizer is installed.
bool Speak(const std::string& text, bool german, platform::PcmData& out);

void WriteSounds(ContentTree& tree);
void WriteMusic(ContentTree& tree);

}  // namespace content
