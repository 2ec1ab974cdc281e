/*
 * Owns the audio device and the list of sounds, and connects the two. Create opens the device,
 * applies the factors and returns a system that is ready for AddSound. A sound whose load failed
 * or that was unloaded stays in the list until Update sweeps it, so pointers and positions hold
 * until then unless Free is called. Update also passes the listener's public fields to the device.
 */
#include "sound/sound_system.h"

#include <algorithm>
#include <cctype>

#include "platform/audio_device.h"
#include "platform/file_system.h"

namespace {
constexpr const char* kClassName = "TSoundSystem";
}

TSoundSystem::TSoundSystem(const platform::FileSystem& files, std::unique_ptr<platform::AudioDevice> device)
    : m_Files(files), m_Device(std::move(device)) {}

std::unique_ptr<TSoundSystem> TSoundSystem::Create(const platform::FileSystem& files, TLogProc log) {
  return Create(files, std::move(log), nullptr);
}

std::unique_ptr<TSoundSystem> TSoundSystem::Create(const platform::FileSystem& files, TLogProc log,
                                                   std::unique_ptr<platform::AudioDevice> device) {
  if (!device) device = platform::OpenAudioDevice();
  if (!device) {
    // No system exists yet to log through, so the callback is called directly.
    if (log) log(std::string(kClassName) + ": Unable init sound system. ErrorCode: " + std::to_string(platform::kAudioErrorDevice));
    return nullptr;
  }
  std::unique_ptr<TSoundSystem> s(new TSoundSystem(files, std::move(device)));
  // Set before the factors are applied, so that a refused factor can be logged.
  s->DoLog = std::move(log);
  s->SetSystemParams({0.003f, 0.032f, 1.0f});
  s->Log(std::string(kClassName) + ": " + s->m_Device->Describe());
  return s;
}

// The list must be emptied here: m_Device is declared after FList and so is destroyed before it,
// while a loaded sound's destructor still calls the device.
TSoundSystem::~TSoundSystem() {
  while (!FList.empty()) FList.pop_back();  // last first; each unloads its sample
}

TSound* TSoundSystem::AddSound(std::string_view FileName, TSoundType ASType, int32_t AGroup) {
  FList.push_back(std::unique_ptr<TSound>(new TSound(*this)));
  TSound* s = FList.back().get();
  s->LoadFromFile(FileName, ASType, AGroup);
  return s;
}

TSound* TSoundSystem::AddSilentPlaceholder(std::string_view name, TSoundType ASType, int32_t AGroup) {
  FList.push_back(std::unique_ptr<TSound>(new TSound(*this)));
  TSound* s = FList.back().get();
  s->FSType = ASType;
  s->FGroup = AGroup;
  s->MakeSilentPlaceholder(name);
  return s;
}

TSound* TSoundSystem::FindByFileName(std::string_view FileName) const {
  std::string lower(FileName);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Searches from the end, so the newest of several entries with the same name wins.
  for (auto it = FList.rbegin(); it != FList.rend(); ++it)
    if ((*it)->Name() == lower) return it->get();
  return nullptr;
}

TSoundVec TSoundSystem::EffectiveFront() const {
  const TSoundVec& f = Front;
  const TSoundVec& t = Top;
  // The cross product is zero when the vectors are parallel or either one is zero. Front (0, 0, 1)
  // with top (0, 1, 0) gives length 1 and is kept; front equal to top gives 0 and falls back.
  const float cx = f.y * t.z - f.z * t.y, cy = f.z * t.x - f.x * t.z, cz = f.x * t.y - f.y * t.x;
  if (cx * cx + cy * cy + cz * cz < 1e-12f) return {0, 0, 1};
  return f;
}

void TSoundSystem::Update() {
  const TSoundVec front = EffectiveFront();
  m_Device->SetListener({Position.x, Position.y, Position.z}, {front.x, front.y, front.z}, {Top.x, Top.y, Top.z},
                        {Velocity.x, Velocity.y, Velocity.z});
  m_Device->Update();
  // Going backwards keeps the indices still to be visited valid after an erase. Sounds behind a
  // removed one move down one position.
  for (size_t i = FList.size(); i-- > 0;)
    if (!FList[i]->Loaded()) FList.erase(FList.begin() + ptrdiff_t(i));
}

void TSoundSystem::Pause() { m_Device->PauseAll(FPause == 0); }

void TSoundSystem::Stop() {
  m_Device->StopAll();
  for (auto& s : FList) s->Channel = 0;
}

// Entries stay listed until the next Update. Unload clears the placeholder mark too, so
// placeholders of the group are then swept as well.
void TSoundSystem::UnloadGroup(int32_t AGroup) {
  for (auto& s : FList)
    if (AGroup == -1 || s->Group() == AGroup) s->Unload();
}

void TSoundSystem::Free(TSound* sound) {
  // Compares addresses without following the pointer, so null or an unlisted sound matches nothing
  // and is ignored.
  auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& p) { return p.get() == sound; });
  if (it != FList.end()) FList.erase(it);
}

TSound* TSoundSystem::Sounds(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FList[size_t(index)].get();
}

void TSoundSystem::SetSystemParams(const TSystemParams& p) {
  FSystemParams = p;
  if (!m_Device->SetRolloffFactor(p.RolloffFactor)) {
    Log(std::string(kClassName) + ": Unable to set RolloffFactor. ErrorCode: " + std::to_string(platform::kAudioErrorDevice));
    // Takes back the device's value, so SystemParams reports what is in force and not the refused
    // request.
    FSystemParams.RolloffFactor = m_Device->RolloffFactor();
  }
  if (!m_Device->SetDistanceFactor(p.DistanceFactor)) {
    Log(std::string(kClassName) + ": Unable to set DistanceFactor. ErrorCode: " + std::to_string(platform::kAudioErrorDevice));
    FSystemParams.DistanceFactor = m_Device->DistanceFactor();
  }
  if (!m_Device->SetDopplerFactor(p.DopplerFactor)) {
    Log(std::string(kClassName) + ": Unable to set DopplerFactor. ErrorCode: " + std::to_string(platform::kAudioErrorDevice));
    FSystemParams.DopplerFactor = m_Device->DopplerFactor();
  }
}

void TSoundSystem::SetHardwareAcceleration(bool use3D, bool useEAX) {
  Log(std::string(kClassName) + ": Hardware acceleration (" + (use3D ? "3D on" : "3D off") + ", " +
      (useEAX ? "EAX on" : "EAX off") + ") is left to the mixer");
}

void TSoundSystem::SetSpeakerMode(int32_t mode) {
  Log(std::string(kClassName) + ": Speaker mode " + std::to_string(mode) + " is left to the mixer");
}

int32_t TSoundSystem::EAXVersion() const { return m_Device->ReverbOffered() ? 2 : 0; }

void TSoundSystem::SetEAXListenerProperties(int32_t version, int32_t properties) {
  Log(std::string(kClassName) + ": EAX listener properties (version " + std::to_string(version) + ", " +
      std::to_string(properties) + ") are not used");
}

void TSoundSystem::SetEAXPreset(int32_t preset) {
  if (!m_Device->SetReverbPreset(preset))
    Log(std::string(kClassName) + ": No reverb on this device, preset " + std::to_string(preset) + " skipped");
}
