// Voice lines through the distribution's speech synthesizer, run as a program with a fixed
// voice, speed and pitch (its output for the same text is the same bytes every time).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/content/sounds.h"
#include "tools/content/sounds_synth.h"

extern char** environ;

namespace content {

bool Speak(const std::string& text, bool german, platform::PcmData& out) {
  const std::filesystem::path tmp =
      std::filesystem::temp_directory_path() / ("pelmora-voice-" + std::to_string(getpid()) + ".wav");
  std::string wavArg = tmp.string();
  std::string voice = german ? "de" : "en";
  std::string textArg = text;
  // Speed 150 words a minute and pitch 40: a calm, low guide's voice.
  const char* argv[] = {"espeak-ng", "-v", voice.c_str(), "-s", "150", "-p", "40", "-w", wavArg.c_str(),
                        textArg.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(tmp);
    return false;
  }
  std::ifstream in(tmp, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(tmp);
  platform::PcmData pcm;
  if (!platform::DecodeWav(bytes.data(), bytes.size(), pcm) || pcm.channels != 1) return false;
  // Trim the silence around the words, then level it like the effects.
  auto loud = [](int16_t s) { return std::abs(int(s)) > 300; };
  const auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), loud);
  const auto last = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), loud).base();
  if (first >= last) return false;
  synth::Buffer b(0, pcm.rate);
  b.s.reserve(size_t(last - first) + size_t(pcm.rate / 10));
  for (auto it = first; it != last; ++it) b.s.push_back(float(*it) / 32768.0f);
  b.s.resize(b.s.size() + size_t(pcm.rate / 10), 0.0f);  // room for the last word to fade
  synth::Room(b, 0.25);  // said inside a tomb
  out = synth::Finish(b, 0.8);
  return true;
}

}  // namespace content
