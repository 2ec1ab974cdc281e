// The sound system's list, sharing, sweep and listener rules, on the recording device.
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace {

using ST = TSoundType;

// Each test starts with an open system and an empty list. Tests that loop over rows and count
// loads or log lines call SetUpSound again, so that the counts start from zero.
class SoundSystemTest : public SoundFolderTest {
protected:
  void SetUp() override { SetUpSound(); }
};

TEST_F(SoundSystemTest, SharesOneSamplePerFileAndType) {
  struct Case {
    ST first, second;
    int loads;
  };
  // A sample is shared only if both file and type match: the same file as 2D and 3D needs two
  // loads and gets two ids.
  for (const Case c : {Case{ST::st2D, ST::st2D, 1}, Case{ST::st2D, ST::st3D, 2}, Case{ST::st3D, ST::st3D, 1}}) {
    SetUpSound();
    PutWav("SoundFX/step.wav");
    TSound* a = system->AddSound("SoundFX\\step.wav", c.first, 0);
    // The name differs only in case and still means the same file. Both entries then carry the
    // same stored name, and the lookup below returns the later one.
    TSound* b = system->AddSound("SoundFX\\STEP.wav", c.second, 0);
    EXPECT_TRUE(a->Loaded() && b->Loaded());
    EXPECT_EQ(device->loads, c.loads);
    EXPECT_EQ(a->ID() == b->ID(), c.loads == 1);
    EXPECT_EQ(CountLog("Sound loaded: SoundFX\\step.wav"), 1);
    // A shared sample logs no second line: one load leaves 0 lines for this spelling, two loads
    // leave 1.
    EXPECT_EQ(CountLog("Sound loaded: SoundFX\\STEP.wav"), c.loads - 1);
    // Names are stored in lower case, so the lookup ignores the argument's case.
    EXPECT_EQ(system->FindByFileName("soundfx\\Step.WAV"), b);
  }
}

TEST_F(SoundSystemTest, MissingFileStaysUntilUpdateAndOutOfRangeIsNone) {
  PutWav("SoundFX/a.wav");
  system->AddSound("SoundFX\\a.wav", ST::st2D, 0);
  // Placed between two good sounds, so the sweep has to close a gap: the sound at position 2 moves
  // to 1. Whoever relies on fixed positions needs a placeholder instead.
  TSound* missing = system->AddSound("SoundFX\\gone.wav", ST::st2D, 0);
  system->AddSound("SoundFX\\a.wav", ST::st3D, 0);
  EXPECT_FALSE(missing->Loaded());
  EXPECT_EQ(CountLog("Sound not loaded: File \"SoundFX\\gone.wav\" doesnt exists"), 1);
  EXPECT_EQ(system->Count(), 3);
  EXPECT_EQ(system->Sounds(1), missing);
  EXPECT_EQ(missing->Play(false), 0);
  system->Update();
  EXPECT_EQ(system->Count(), 2);
  EXPECT_EQ(system->Sounds(-1), nullptr);
  // Count() is one past the last position, so it gives null just as -1 does.
  EXPECT_EQ(system->Sounds(system->Count()), nullptr);

  // A silent placeholder holds its place through the sweep and plays nothing.
  TSound* hole = system->AddSilentPlaceholder("gone.wav", ST::st2D, 0);
  system->Update();
  EXPECT_EQ(system->Count(), 3);
  EXPECT_EQ(system->Sounds(2), hole);
  EXPECT_EQ(hole->Play(false), 0);
  EXPECT_TRUE(device->plays.empty());
}

TEST_F(SoundSystemTest, DamagedFileIsLoggedWithItsCodeAndSwept) {
  // The file exists but holds no usable sound data, so the log gets the line with an error code
  // instead of the one for a missing file.
  Put("SoundFX/bad.wav", "RIFF....WAVEjunk");
  TSound* s = system->AddSound("SoundFX\\bad.wav", ST::st2D, 0);
  EXPECT_FALSE(s->Loaded());
  EXPECT_EQ(CountLog("Sound not loaded: SoundFX\\bad.wav. ErrorCode: -2"), 1);
  system->Update();
  EXPECT_EQ(system->Count(), 0);
}

TEST_F(SoundSystemTest, EveryPlayIsANewChannelAndStopEndsAllSharers) {
  PutWav("SoundFX/a.wav");
  PutWav("SoundFX/b.wav");
  // a and a2 share one sample, while other has its own and must not be touched by their Stop.
  TSound* a = system->AddSound("SoundFX\\a.wav", ST::st2D, 0);
  TSound* a2 = system->AddSound("SoundFX\\a.wav", ST::st2D, 0);
  TSound* other = system->AddSound("SoundFX\\b.wav", ST::st2D, 0);
  const int first = a->Play(false);
  const int second = a->Play(false);
  a2->Play(true);
  other->Play(false);
  EXPECT_NE(first, second);
  EXPECT_EQ(device->Status(first), platform::ChannelStatus::Playing);
  EXPECT_EQ(a->Status(), 1);
  // Stop works on the sample, not on the entry: it also ends the two channels that were started
  // through a.
  a2->Stop();
  EXPECT_EQ(a->Status(), 0);
  EXPECT_EQ(a2->Status(), 0);
  EXPECT_EQ(device->Status(first), platform::ChannelStatus::Stopped);
  EXPECT_EQ(other->Status(), 1);
  other->Pause(true);
  // The states are 0 for stopped, 1 for playing and 2 for paused, and a paused sound does not
  // count as playing.
  EXPECT_EQ(other->Status(), 2);
  EXPECT_FALSE(other->IsPlaying());
}

TEST_F(SoundSystemTest, PlayPassesTypeRulesAndStoredParametersTakeEffectAtTheNextPlay) {
  PutWav("SoundFX/a.wav", 11025);
  TSound* s3 = system->AddSound("SoundFX\\a.wav", ST::st3D, 0);
  // The same file with another type is a separate sample, so the volume of 75 set on s3 does not
  // reach s2, which plays at its own 80.
  TSound* s2 = system->AddSound("SoundFX\\a.wav", ST::st2D, 0);
  s3->SetVolume(75);
  s3->SetFrequency(22050);
  s3->Play({5, 1, 2}, false);
  s3->SetMinDist(10);  // while it plays: nothing changes until the next play
  // A reference into the device's list of plays. Finish with it before the next Play, which adds
  // an entry and may move the earlier ones.
  const auto& p3 = device->plays.back().params;
  EXPECT_TRUE(p3.positioned);
  EXPECT_EQ(p3.priority, 50);
  EXPECT_EQ(p3.volume, 75);
  // The frequency that was set replaces the file's 11025 for the play, while FileFrequency keeps
  // reporting the file's own rate.
  EXPECT_EQ(p3.frequency, 22050);
  EXPECT_FLOAT_EQ(p3.minDist, 400);
  EXPECT_FLOAT_EQ(p3.maxDist, 4000);
  EXPECT_FLOAT_EQ(p3.position.x, 5);
  s3->Play(false);
  EXPECT_FLOAT_EQ(device->plays.back().params.minDist, 10);
  s2->Play(true);
  const auto& p2 = device->plays.back().params;
  EXPECT_FALSE(p2.positioned);
  EXPECT_EQ(p2.priority, 128);
  EXPECT_EQ(p2.pan, 50);
  EXPECT_EQ(p2.volume, 80);  // the default
  EXPECT_TRUE(p2.loop);
  EXPECT_EQ(s2->FileFrequency(), 11025);
}

TEST_F(SoundSystemTest, UpdateFacesADegenerateListenerIntoTheScreen) {
  struct Case {
    TSoundVec front, top, expect;
  };
  // A zero front has no direction, and a front parallel to the top, such as (0, 2, 0) with (0, 1,
  // 0), spans no plane with it. Both become (0, 0, 1); a usable front passes unchanged.
  for (const Case c : {Case{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Case{{0, 2, 0}, {0, 1, 0}, {0, 0, 1}},
                       Case{{1, 0, 0}, {0, 1, 0}, {1, 0, 0}}}) {
    system->Front = c.front;
    system->Top = c.top;
    system->Position = {3, 4, -5};
    system->Update();
    EXPECT_FLOAT_EQ(device->listenerFront.x, c.expect.x);
    EXPECT_FLOAT_EQ(device->listenerFront.z, c.expect.z);
    EXPECT_FLOAT_EQ(device->listenerPosition.z, -5);
  }
}

TEST_F(SoundSystemTest, RefusedFactorIsLoggedAndReadBack) {
  EXPECT_FLOAT_EQ(system->SystemParams().RolloffFactor, 0.003f);
  // Only the negative distance factor is refused. It keeps its earlier 0.032, and the factors
  // before and after it are still applied.
  system->SetSystemParams({0.5f, -1.0f, 0.0f});
  EXPECT_EQ(CountLog("TSoundSystem: Unable to set DistanceFactor. ErrorCode: -3"), 1);
  EXPECT_FLOAT_EQ(system->SystemParams().DistanceFactor, 0.032f);
  EXPECT_FLOAT_EQ(system->SystemParams().RolloffFactor, 0.5f);
  EXPECT_FLOAT_EQ(device->doppler, 0.0f);
}

TEST_F(SoundSystemTest, UnloadGroupAndSweep) {
  PutWav("SoundFX/a.wav");
  PutWav("SoundFX/b.wav");
  system->AddSound("SoundFX\\a.wav", ST::st2D, 0);
  system->AddSound("SoundFX\\b.wav", ST::st2D, 1);
  // Unloading frees and logs the sound; the following Update takes the entry off the list. Group
  // -1 below means every group, so it also removes the sound in group 0.
  system->UnloadGroup(1);
  EXPECT_EQ(CountLog("Sound unloaded: soundfx\\b.wav"), 1);
  system->Update();
  EXPECT_EQ(system->Count(), 1);
  system->UnloadGroup(-1);
  system->Update();
  EXPECT_EQ(system->Count(), 0);
}

TEST_F(SoundSystemTest, NoDeviceGivesNoSystemAndALogLine) {
  // A device that cannot open is reported exactly like a missing sound card.
  std::vector<std::string> lines;
  setenv("ALSOFT_DRIVERS", "none_such_driver", 1);
  // Without a device argument Create opens one itself, which the driver name set above makes fail.
  // The variable is put back before the checks, so a failing ASSERT cannot leave it changed for
  // other tests.
  auto s = TSoundSystem::Create(*files, [&](const std::string& m) { lines.push_back(m); });
  setenv("ALSOFT_DRIVERS", "null", 1);
  EXPECT_FALSE(s);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "TSoundSystem: Unable init sound system. ErrorCode: -3");
}

}  // namespace
