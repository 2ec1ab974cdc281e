// The game's effect and music tables over the recording device: numbering, volumes,
// language variants, track choice and the failures that must leave a silent game.
#include <gtest/gtest.h>

#include "game/core/sound_effects.h"
#include "game/core/error_log.h"
#include "game/core/settings.h"
#include "sound_fixture.h"

namespace {

// Checks how GameSound turns ini tables and settings into sounds, by reading back what a recording
// null device received. The fixture builds a scratch folder, an ErrorLog and a GameSound. A test
// then usually writes WAV and ini files and changes settings before Start hands over the device,
// after which it loads, plays and inspects the device's play list, the sound list or the log text.
// The base class's own sound system stays unset here, so sounds are reached through
// sound->system(). The static rules are tested first, without a fixture.
class GameSoundTest : public SoundFolderTest {
protected:
  void SetUp() override {
    // The folder comes first because the log and GameSound are both built on *files.
    MakeFolder("sound", {"SoundFX", "Musix", "Ini"});
    errorlog = std::make_unique<ErrorLog>(*files);
    sound = std::make_unique<GameSound>(*files, *errorlog, settings);
  }
  // Kept apart from SetUp so that a test can place its files and settings first, or start without
  // this device.
  void Start() {
    auto dev = std::make_unique<platform::NullAudioDevice>();
    // The raw pointer is taken before the move; GameSound owns the device from then on, so device
    // must not be used after sound is gone.
    device = dev.get();
    ASSERT_TRUE(sound->init_sound({}, std::move(dev)));
  }
  // "SoundFX.ini" with one section per entry: file name (empty: no key) and volume.
  void PutEffects(const std::vector<std::pair<std::string, int>>& effects) {
    std::string ini;
    // The section number is the effect number, counted from 0. An empty name still writes its
    // section with a volume, so later entries keep their numbers.
    for (size_t k = 0; k < effects.size(); ++k) {
      ini += "[" + std::to_string(k) + "]\r\n";
      if (!effects[k].first.empty()) ini += "FileName=" + effects[k].first + "\r\n";
      ini += "Volume=" + std::to_string(effects[k].second) + "\r\n";
    }
    Put("SoundFX/SoundFX.ini", ini);
  }
  // Reads the log file afresh on each call and matches any part of it, so a message can be checked
  // without the text around it.
  bool Logged(const std::string& msg) { return Get("Errorlog.txt").find(msg) != std::string::npos; }
  // The sample id at a list position, or -1.
  int SampleAt(int pos) {
    TSound* s = sound->system()->Sounds(pos);
    return s ? s->ID() : -1;
  }

  // Declared before sound, so it is destroyed after it. Tests change its fields after GameSound is
  // constructed and expect the new values to count.
  Settings settings;
  std::unique_ptr<ErrorLog> errorlog;
  std::unique_ptr<GameSound> sound;
};

TEST(GameSoundRules, VolumeLevelTrackAndLanguage) {
  struct Vol {
    int file, vol, expect;
  };
  // The product is a percentage, cut to a whole number and held within 0 to 100: 150 x 50 gives
  // 75, 300 x 50 gives 150 and so 100, 45 x 90 gives 40.5 and so 40, and -10 gives 0.
  for (const Vol v : {Vol{150, 50, 75}, Vol{300, 50, 100}, Vol{100, 90, 90}, Vol{45, 90, 40}, Vol{-10, 90, 0}})
    EXPECT_EQ(GameSound::effect_volume(v.file, v.vol), v.expect) << v.file << " x " << v.vol;
  struct Lev {
    int level;
    const char* track;
  };
  // The rows fit level % 5 + 1: level 3 gives Level4, while 0, 5 and 40 leave no remainder and
  // give Level1.
  for (const Lev l : {Lev{5, "Level1"}, Lev{10, "Level1"}, Lev{15, "Level1"}, Lev{1, "Level2"}, Lev{2, "Level3"},
                      Lev{3, "Level4"}, Lev{4, "Level5"}, Lev{40, "Level1"}, Lev{0, "Level1"}})
    EXPECT_EQ(GameSound::level_track(l.level), l.track) << l.level;
  struct Lang {
    const char* name;
    int lang;
    const char* expect;
  };
  // Language 1 drops each "_en" in any letter case and leaves the case of the rest alone; language
  // 0 changes nothing.
  for (const Lang c : {Lang{"voice1_en.wav", 1, "voice1.wav"}, Lang{"VOICE1_EN.WAV", 1, "VOICE1.WAV"},
                       Lang{"a_En_b_eN.wav", 1, "a_b.wav"}, Lang{"voice1_en.wav", 0, "voice1_en.wav"},
                       Lang{"step.wav", 1, "step.wav"}})
    EXPECT_EQ(GameSound::language_file(c.name, c.lang), c.expect) << c.name;
  // Parent steps with either slash, absolute paths, drive letters and the empty name are all
  // refused.
  for (const char* bad : {"..\\Ini\\Game.ini", "a/../../b.wav", "/etc/passwd", "C:\\x.wav", ""})
    EXPECT_FALSE(GameSound::safe_relative_name(bad)) << bad;
  // Two dots inside a file name are not a parent step, so this one passes.
  EXPECT_TRUE(GameSound::safe_relative_name("voices\\a..b.wav"));
}

TEST_F(GameSoundTest, EffectsKeepTheirNumbersThroughMissingAndEmptyEntries) {
  PutWav("Musix/Menu.ogg.wav");  // not the menu track: the list still gets its position 0
  PutWav("SoundFX/a.wav");
  PutWav("SoundFX/b.wav");
  PutWav("SoundFX/c.wav");
  // Position 0 of the list belongs to the music, so effect n sits at n + 1: fx[3] is found at 4
  // and fx[66] at 67, which makes 68 positions in all.
  std::vector<std::pair<std::string, int>> fx(67, {"a.wav", 100});
  fx[1] = {"missing.wav", 100};
  fx[2] = {"", 100};
  fx[3] = {"b.wav", 100};
  fx[66] = {"c.wav", 100};
  PutEffects(fx);
  Start();
  sound->load_soundfx("SoundFX.ini", GameSound::kEffectCount);
  sound->system()->Update();
  sound->system()->Update();
  ASSERT_EQ(sound->system()->Count(), 68);
  EXPECT_TRUE(sound->system()->Sounds(2)->SilentPlaceholder());
  EXPECT_TRUE(sound->system()->Sounds(3)->SilentPlaceholder());
  EXPECT_TRUE(Logged("SFX Loading error: missing.wav"));
  EXPECT_TRUE(Logged("Error empty soundfile"));
  // Comparing sample ids shows which file landed at a position; had the missing entries been
  // skipped, the later ones would have moved up.
  const int b = SampleAt(4);
  const int c = SampleAt(67);
  EXPECT_NE(b, SampleAt(1));
  EXPECT_NE(c, b);

  // Effect 66 is the last list position; 67 and -1 play nothing.
  sound->play_sfx(66, 1, 2, 3);
  ASSERT_EQ(device->plays.size(), 1u);
  EXPECT_EQ(device->plays[0].sample, c);
  sound->play_sfx(67, 1, 2, 3);
  sound->play_sfx(-1, 1, 2, 3);
  sound->play_sfx(1, 1, 2, 3);  // the placeholder
  EXPECT_EQ(device->plays.size(), 1u);
  // Effect 2 has no file name and is as silent as the missing file, yet effect 3 after it still
  // plays b.wav.
  sound->play_sfx(2, 1, 2, 3);
  ASSERT_EQ(device->plays.size(), 1u);
  sound->play_sfx(3, 1, 2, 3);
  ASSERT_EQ(device->plays.size(), 2u);
  EXPECT_EQ(device->plays[1].sample, b);

  // Loading again replaces the effects but keeps the music position.
  sound->load_soundfx("SoundFX", GameSound::kEffectCount);
  // Appending instead of replacing would give 68 + 67 = 135.
  EXPECT_EQ(sound->system()->Count(), 68);
}

TEST_F(GameSoundTest, VolumeRulesAndEffectPosition) {
  PutWav("Musix/Menu.wav");
  PutWav("SoundFX/a.wav");
  PutEffects({{"a.wav", 150}, {"a.wav", 300}});
  settings.VolSound = 50;
  settings.Mono = 2;  // 3D effects
  Start();
  sound->load_soundfx("SoundFX.ini", 2);
  // The height 7 differs from the 1 passed to play_sfx, so the recorded y tells which of the two
  // was used.
  sound->system()->Position = {0, 7, -4};
  sound->play_sfx(0, 5, 1, 0);
  sound->play_sfx(1, 5, 1, 0);
  ASSERT_EQ(device->plays.size(), 2u);
  EXPECT_EQ(device->plays[0].params.volume, 75);
  EXPECT_EQ(device->plays[1].params.volume, 100);
  // The effect sounds at the listener's height: only x and z count.
  EXPECT_TRUE(device->plays[0].params.positioned);
  EXPECT_FLOAT_EQ(device->plays[0].params.position.x, 5);
  EXPECT_FLOAT_EQ(device->plays[0].params.position.y, 7);
  EXPECT_FLOAT_EQ(device->plays[0].params.position.z, 0);

  // The slider moves: the volumes follow from the file again.
  settings.VolSound = 100;
  // Effect 0 has 150 in the file, so a slider at 100 gives 150, held at 100.
  sound->update_sfxvolumes("SoundFX.ini", 2);
  sound->play_sfx(0, 0, 0, 0);
  EXPECT_EQ(device->plays.back().params.volume, 100);

  // No volume update follows this change, so play_sfx has to notice the zero itself and send
  // nothing to the device.
  settings.VolSound = 0;
  sound->play_sfx(0, 0, 0, 0);
  EXPECT_EQ(device->plays.size(), 3u);
}

TEST_F(GameSoundTest, GermanLoadsTheFileWithoutEn) {
  PutWav("Musix/Menu.wav");
  PutWav("SoundFX/voice1_en.wav");
  // The different sample rate tells the two files apart after loading, in addition to the name.
  PutWav("SoundFX/voice1.wav", 11025);
  PutEffects({{"Voice1_EN.wav", 100}});
  settings.Lang = 1;
  Start();
  sound->load_soundfx("SoundFX.ini", 1);
  EXPECT_EQ(sound->system()->Sounds(1)->Name(), "soundfx\\voice1.wav");
  EXPECT_EQ(sound->system()->Sounds(1)->FileFrequency(), 11025);
}

TEST_F(GameSoundTest, MusicTracksFallBackAndLoop) {
  PutWav("Musix/Menu.ogg");  // the content decides, not the extension
  PutWav("Musix/level2.wav", 11025);
  // Level2 is listed as .ogg but exists as .wav, Level3 exists as neither, and GameOver points out
  // of the music folder.
  Put("Musix/Musix.ini", "[Pelmora2]\r\nLevel2=Level2.ogg\r\nLevel3=Gone.ogg\r\nGameOver=..\\Ini\\Game.ini\r\n");
  Start();
  // Not listed: "Menu.ogg".
  ASSERT_TRUE(sound->load_music("Highscore", 0));
  EXPECT_EQ(sound->system()->Sounds(0)->Name(), "musix\\menu.ogg");
  EXPECT_EQ(sound->system()->Sounds(0)->SType(), TSoundType::stMusic);
  // Listed ".ogg" missing, its ".wav" there.
  sound->play_levelmusic(1);
  // Level 1 maps to the key "Level2", as in the level_track rule.
  EXPECT_EQ(sound->system()->Sounds(0)->Name(), "musix\\level2.wav");
  // Both tracks hold WAV data, yet the one named .ogg became stMusic and this one st2D.
  EXPECT_EQ(sound->system()->Sounds(0)->SType(), TSoundType::st2D);
  ASSERT_EQ(device->plays.size(), 1u);
  EXPECT_TRUE(device->plays[0].params.loop);
  EXPECT_EQ(device->plays[0].params.volume, 70);
  // Neither there: false, and the track stays as it was.
  EXPECT_FALSE(sound->load_music("Level3", 0));
  EXPECT_FALSE(sound->load_music("GameOver", 0));
  EXPECT_EQ(sound->system()->Sounds(0)->Name(), "musix\\level2.wav");

  // "VolMusic" 0: play and stop do nothing.
  settings.VolMusic = 0;
  sound->stop_music();
  EXPECT_EQ(sound->system()->Sounds(0)->Status(), 1);
  sound->play_music(0);
  EXPECT_EQ(device->plays.size(), 1u);
}

// A track the game cannot play leaves one line in the log, however often it is asked for.
TEST_F(GameSoundTest, MusicThatCannotPlayIsLoggedOncePerFile) {
  // Three kinds of failure: a file that does not decode, a listed file that is absent, and a path
  // that is refused.
  Put("Musix/Broken.ogg", "not a sound at all");
  Put("Musix/Musix.ini", "[Pelmora2]\r\nLevel1=Broken.ogg\r\nLevel3=Gone.ogg\r\nGameOver=..\\Ini\\Game.ini\r\n");
  Start();
  for (int round = 0; round < 2; ++round) {
    sound->load_music("Level1", 0);
    sound->load_music("Level3", 0);
    sound->load_music("GameOver", 0);
  }
  const std::string log = Get("Errorlog.txt");
  for (const char* line : {"Music file not playable: Musix\\Broken.ogg", "Music file missing: Gone.ogg",
                           "Music file refused: ..\\Ini\\Game.ini"}) {
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << line << " in\n" << log;
    // Without a first hit, at + 1 would wrap round to 0 and the search for a second line would
    // mean nothing.
    if (at != std::string::npos) {
      EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "twice: " << line;
    }
  }
}

TEST_F(GameSoundTest, CutsceneVolumesComeFromVolumeIni) {
  Put("Ini/Volume.ini", "[Pelmora2]\r\nloud.wav=80\r\nempty.wav=\r\nbad.wav=x\r\n");
  settings.VolSound = 50;
  settings.Errorlog = true;
  errorlog->set_markers_enabled(true);
  Start();
  // 80 from the file at a slider of 50 gives 40.
  EXPECT_EQ(sound->sound_volume("loud.wav"), 40);
  // An empty value counts as 90, so the slider makes it 45; the file keeps its empty entry.
  EXPECT_EQ(sound->sound_volume("empty.wav"), 45);
  // Text that is no number yields 90 without the slider applied.
  EXPECT_EQ(sound->sound_volume("bad.wav"), 90);
  EXPECT_EQ(sound->sound_volume("new.wav"), 45);
  // An unknown name is added to the file with the unscaled 90, not the 45 that was returned.
  EXPECT_NE(Get("Ini/Volume.ini").find("new.wav=90"), std::string::npos);
  EXPECT_EQ(Get("Ini/Volume.ini").find("empty.wav=90"), std::string::npos);
  EXPECT_TRUE(Logged("End Loadlanguage"));
}

TEST_F(GameSoundTest, WithoutADeviceTheGameIsSilentAndKeepsItsVolumes) {
  // OpenAL Soft picks its backend from this variable; an unknown name leaves it none to open.
  setenv("ALSOFT_DRIVERS", "none_such_driver", 1);
  EXPECT_FALSE(sound->init_sound());
  // The environment belongs to the whole process, so the null backend is set again before later
  // tests run.
  setenv("ALSOFT_DRIVERS", "null", 1);
  EXPECT_TRUE(Logged("Fehler beim Init Sound"));
  EXPECT_TRUE(sound->muted());
  EXPECT_EQ(sound->VolSound(), 0);
  EXPECT_EQ(sound->VolMusic(), 0);
  // The player's settings are untouched, so saving them writes no zeros.
  EXPECT_EQ(settings.VolSound, 90);
  EXPECT_EQ(settings.VolMusic, 70);
  // The sound system is null from here on, and these calls must all cope with that; load_music
  // reports false.
  sound->load_soundfx("SoundFX.ini", 67);
  sound->play_sfx(3, 0, 0, 0);
  EXPECT_FALSE(sound->load_music("Menu", 0));
  sound->play_levelmusic(3);
  sound->update_listener(1, 2, 3);
  EXPECT_EQ(sound->system(), nullptr);
}

TEST_F(GameSoundTest, StartUpSetsTheListenerAndFactors) {
  Start();
  EXPECT_FLOAT_EQ(device->rolloff, 0.5f);
  EXPECT_FLOAT_EQ(device->distance, 0.5f);
  EXPECT_FLOAT_EQ(device->doppler, 0.0f);
  sound->update_listener(4, 10, -4);
  EXPECT_FLOAT_EQ(device->listenerTop.y, 1);
  EXPECT_FLOAT_EQ(device->listenerPosition.x, 4);
  EXPECT_FLOAT_EQ(device->listenerFront.z, 1);  // the start-up's zero front faces the screen
}

}  // namespace
