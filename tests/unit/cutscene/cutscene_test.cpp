/*
 * Tests cutscene playback in two layers. The timeline and file tests pass hand-made keys, events
 * and byte buffers straight to the functions and compare the results with worked numbers. The
 * CutsceneGame tests build a whole Game over a fresh output folder, write a scene script and its
 * companion files there, then load and play them. Their time comes from FakeClock or is set by
 * hand in nroundtime, so no test has to wait. Files must be written before loading, and loading
 * must come before frames or events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/core/game.h"
#include "game/cutscene/xscene_files.h"
#include "game/cutscene/xscene_player.h"
#include "game/cutscene/xscene_state.h"
#include "game/cutscene/xscene_timeline.h"
#include "game/flow/render_frame.h"
#include "platform/audio_decode.h"
#include "platform/clock.h"
#include "platform/null_audio_device.h"
#include "sound/sound_system.h"

namespace {

namespace fs = std::filesystem;

TTimerrecord Key(float t, float x, bool linear = false) {
  TTimerrecord k;
  k.ntime = t;
  k.PosX = x;
  k.Xto = x * 2;
  k.bollinear = linear;
  return k;
}

TEST(CutsceneTimeline, CameraHoldsOnEqualKeysAndEasesHalfwayAtHalfTime) {
  TTimelist cam = default_timelist();
  // Key i lies at 4i seconds with the eye at x = 10i and, through Key, the look-at point at 20i.
  // At 2.0 s the camera is halfway from key 0 to key 1, which gives 5 and 10; at 1.0 s a straight
  // line would give 2.5.
  for (int i = 0; i < kTimelistKeys; ++i) cam[size_t(i)] = Key(float(i) * 4, float(i) * 10);
  TG2Vec3 eye{-1, -1, -1}, at;
  ASSERT_TRUE(camera_at(cam, 2.0, eye, at));
  EXPECT_FLOAT_EQ(eye.x, 5.0f) << "eased: halfway at half time";
  EXPECT_FLOAT_EQ(at.x, 10.0f);
  ASSERT_TRUE(camera_at(cam, 1.0, eye, at));
  EXPECT_LT(eye.x, 2.5f) << "eased: slow at the start";
  // Keys 98 and 99 share their time: past key 98 the camera holds where it was.
  cam[99].ntime = cam[98].ntime;
  // The -1 is a marker: when camera_at returns false it must leave the caller's eye alone, and a
  // write would show here.
  eye = {-1, -1, -1};
  EXPECT_FALSE(camera_at(cam, 400.0, eye, at));
  EXPECT_FLOAT_EQ(eye.x, -1.0f);
  // A file whose unused keys are zero: after the last key in use every later key counts as
  // passed, and keys 98 and 99 (both at 0) hold the camera.
  TTimelist zeros{};
  zeros[0] = Key(0, 0);
  zeros[1] = Key(4, 10);
  EXPECT_FALSE(camera_at(zeros, 2.0, eye, at));
}

TEST(CutsceneTimeline, InterpolationTable) {
  struct Case {
    bool linear;
    float t;
    float want;
  } cases[] = {{true, 0, 2}, {true, 1, 4}, {true, 2, 6}, {false, 0, 2}, {false, 1, 4}, {false, 2, 6}};
  // The value runs from 2 at time 0 to 6 at time 2. Linear and eased agree at both ends and in the
  // middle, so the table can't tell them apart. The check after the loop does, at 0.5, where the
  // straight line gives 3 and easing lags behind.
  for (const Case& c : cases) EXPECT_NEAR(xinterpolate(c.linear, 6, 2, 2, 0, c.t), c.want, 1e-5f) << c.linear << " " << c.t;
  EXPECT_LT(xinterpolate(false, 6, 2, 2, 0, 0.5f), xinterpolate(true, 6, 2, 2, 0, 0.5f));
}

TEST(CutsceneTimeline, AnimationLoopsOrHoldsAtItsRangeEnd) {
  for (bool loop : {true, false}) {
    TTimelist l = default_timelist();
    l[0].nanimS = 6, l[0].nanimE = 12, l[0].nSpeed = 1, l[0].bolLoop = loop, l[0].ntime = 0;
    l[1].ntime = 100;
    XMeshPose p;
    p.nanimpos = 60;
    // 500 frames a second at speed 1: 0.1 s runs 50 frames, past the end at 120.
    set_posrot(p, l, 0.5, 0.1, true);
    EXPECT_FLOAT_EQ(p.nanimpos, 110.0f);
    // Another 50 frames would reach 160. The key's range 6 to 12 stands for positions 60 to 120,
    // so a looping animation restarts at 60 without carrying over the extra 40, and one that
    // doesn't loop stops at 120.
    set_posrot(p, l, 0.6, 0.1, true);
    EXPECT_FLOAT_EQ(p.nanimpos, loop ? 60.0f : 120.0f) << "loop " << loop;
  }
}

TEST(CutsceneTimeline, ExplosionStrengthReachesThePose) {
  TTimelist l = default_timelist();
  l[0].expl = 5;
  l[1].expl = 10;
  XMeshPose p;
  // The strength comes from the key in force and isn't blended towards the next one: exactly 5
  // here, exactly 10 at 1.5 s.
  set_posrot(p, l, 0.5, 0.02, true);
  EXPECT_FLOAT_EQ(p.explosion, 5.0f);
  set_posrot(p, l, 1.5, 0.02, true);
  EXPECT_FLOAT_EQ(p.explosion, 10.0f);
}

TEST(CutsceneTimeline, LateSoundEventIsDoneWithoutPlaying) {
  struct Case {
    double t;
    bool due, play;
  } cases[] = {{1.9, false, false}, {2.0, true, true}, {2.99, true, true}, {3.0, true, false}, {10, true, false}};
  // The event is set for 2 s. It is due at exactly 2.0 and still plays at 2.99, but from a full
  // second late it is only marked done. Presetting play to true shows that the function writes
  // false itself.
  for (const Case& c : cases) {
    TXSfxRec r;
    r.time = 2;
    r.name = "x.wav";
    bool play = true;
    EXPECT_EQ(sound_event_due(r, c.t, play), c.due) << c.t;
    EXPECT_EQ(play, c.play) << c.t;
    EXPECT_EQ(r.done, c.due);
    if (c.due) {
      EXPECT_FALSE(sound_event_due(r, c.t + 0.1, play)) << "an event plays once";
    }
  }
}

TEST(CutsceneTimeline, SpeakersAndFlyingLetters) {
  EXPECT_EQ(speaker_of("xs_intro_control1_en.wav"), 1);
  EXPECT_EQ(speaker_of("XS_PILOT-1.wav"), 2);
  EXPECT_EQ(speaker_of("b_pilot2.wav"), 3);
  EXPECT_EQ(speaker_of("rumble.wav"), 0);
  // Letter 0 is still hidden at exactly 6.0 and already gone at exactly 18.0.
  EXPECT_FALSE(flytext_letter(0, 10, 6.0).visible);
  EXPECT_TRUE(flytext_letter(0, 10, 6.1).visible);
  EXPECT_FALSE(flytext_letter(0, 10, 18.0).visible);
  EXPECT_FLOAT_EQ(flytext_letter(1, 10, 9.5).shift, -256.0f);  // odd: from the left
  EXPECT_FLOAT_EQ(flytext_letter(2, 10, 9.5).shift, 256.0f);
  EXPECT_EQ(flytext_letter(2, 10, 11.0).alpha, 200);
}

TEST(CutsceneFiles, RecordsRoundTripAndStringsClampToTheirField) {
  std::array<TXSfxRec, kSfxRecords> sfx{};
  sfx[3].time = 2.5f;
  sfx[3].name = "a.wav";
  sfx[3].done = true;
  std::vector<uint8_t> b = write_sfx(sfx);
  ASSERT_EQ(b.size(), 6400u);
  b[10] = 255;  // a length byte claiming more than the 50 bytes of its field
  std::array<TXSfxRec, kSfxRecords> back{};
  ASSERT_TRUE(read_sfx(b, back));
  EXPECT_EQ(back[0].name.size(), 50u);
  EXPECT_EQ(back[3].name, "a.wav");
  EXPECT_FALSE(back[3].done) << "done flags are cleared at load";
  std::array<TXTextRec, kTextRecords> texts{};
  // Records have a fixed size, so writing cuts this text to the 101 characters its field holds.
  texts[99].text = std::string(300, 'w');
  std::vector<uint8_t> t = write_texts(texts);
  ASSERT_EQ(t.size(), 12000u);
  // Byte 18 is the length byte of the first text. Reading has to limit it as well, since a file
  // can claim more than the field has.
  t[18] = 200;
  std::array<TXTextRec, kTextRecords> tb{};
  ASSERT_TRUE(read_texts(t, tb));
  EXPECT_EQ(tb[0].text.size(), 101u);
  EXPECT_EQ(tb[99].text, std::string(101, 'w'));
  t.pop_back();
  EXPECT_FALSE(read_texts(t, tb));
}

TEST(CutsceneFiles, ScriptKeepsTheUnknownClassWordQuirk) {
  XSceneScript s;
  ASSERT_TRUE(parse_scene_script("1,5\n20\n3\nTXViewMesh\na.x\na.png\n0,5\nTXViewMeshDid2\nb.x\n\n1\nTXOther\nc.xyz\nc.png\n2\n", s));
  EXPECT_EQ(s.length, 20);
  ASSERT_EQ(s.meshes.size(), 3u);
  EXPECT_FLOAT_EQ(s.meshes[0].scale, 0.5f);
  EXPECT_EQ(s.meshes[1].mesh, "b.x");
  EXPECT_EQ(s.meshes[1].texture, "");
  EXPECT_EQ(s.meshes[2].mesh, "c.x") << "an unknown class word drops the mesh line's last two characters";
  EXPECT_FALSE(parse_scene_script("x\n20\n0\n", s)) << "line 1 must convert";
  EXPECT_FALSE(parse_scene_script("1\n20\n2\nTXViewMesh\na.x\na.png\n1\n", s));
  EXPECT_EQ(s.meshes.size(), 1u) << "the groups before the fault are kept";
}

class FakeClock : public platform::IClock {
public:
  uint64_t Counter() const override { return now; }
  // One tick is a millisecond, so Frame(500) moves time by half a second.
  uint64_t Frequency() const override { return 1000; }
  uint64_t now = 1000;
};

class CutsceneGame : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(PELMORA_TEST_OUTPUT) / "cutscene" / info->name();
    // An Errorlog.txt left by an earlier run could satisfy this run's log checks.
    fs::remove_all(dir);
    fs::create_directories(dir / "Data" / "Cutscenes");
    game = std::make_unique<Game>(dir.string(), &clock);
    pick_tick_source(*game);
  }
  void Put(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // The game already exists when a test writes files, so its file cache is dropped for the new
    // file to be found.
    game->files.InvalidateCache();
  }
  void Put(const std::string& rel, const std::string& text) { Put(rel, std::vector<uint8_t>(text.begin(), text.end())); }
  std::string Log() {
    std::ifstream in(dir / "Errorlog.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // One frame of the frame loop in the cutscene state, `ms` after the last.
  void Frame(uint64_t ms) {
    clock.now += ms;
    render_frame(*game);
  }

  fs::path dir;
  // Declared before the game, which is given its address: members are destroyed in reverse order,
  // so the clock outlives the game.
  FakeClock clock;
  std::unique_ptr<Game> game;
};

TEST_F(CutsceneGame, OldFormCameraIsReadWhenTheNewFormFails) {
  Put("Data/Cutscenes/t.scn", "1,0\n20\n0\n");
  TTimelist cam = default_timelist();
  cam[1].PosX = 5, cam[1].Yto = 7;
  std::vector<uint8_t> old;
  write_old_timelist(cam, old);
  ASSERT_EQ(old.size(), 4000u);
  Put("Data/Cutscenes/t.scn.cam", old);
  load_xscene_files(*game, "t.scn");
  const XSceneState& xs = xscene(*game);
  EXPECT_EQ(xs.xscenelength, 20);
  EXPECT_FLOAT_EQ(xs.camera[1].PosX, 5.0f);
  EXPECT_FLOAT_EQ(xs.camera[1].Yto, 7.0f);
  EXPECT_NE(Log().find("Error loading cam for xscene"), std::string::npos);
  EXPECT_NE(Log().find("Error loading sfx for xscene"), std::string::npos) << "missing companions are logged";
}

TEST_F(CutsceneGame, SceneEndsOnTheFirstFrameAfterItsLengthAndEscapeOnlyAfterOneSecond) {
  Put("Data/Cutscenes/t.scn", "1,0\n20\n0\n");
  int frames = 0, ends = 0;
  game->hooks.load_cutscene = [&](const std::string& n) {
    load_xscene(*game, n);
    return !game->flow.bolsceneover;
  };
  game->hooks.play_cutscene_frame = [&] {
    ++frames;
    render_xscene(*game);
  };
  game->hooks.end_cutscene = [&] { ++ends; };
  game->flow.nstate = StateCutscene;
  game->hooks.load_cutscene("t.scn");
  reset_scenetime(*game);
  game->flow.bolescheld = true;  // Escape held from the start
  Frame(500);
  EXPECT_EQ(ends, 0) << "Escape does nothing in the first second";
  // Escape must be let go here, or the frames past one second would end the scene early.
  game->flow.bolescheld = false;
  // Half a second has passed, and 39 more halves make 20.0 s. Reaching the length exactly doesn't
  // count as over, but 20.02 s does.
  for (int i = 0; i < 39; ++i) Frame(500);  // 20.0 s
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(game->flow.bolsceneover);
  Frame(20);  // the first frame after 20 s marks it over, the next one ends it
  EXPECT_TRUE(game->flow.bolsceneover);
  Frame(20);
  EXPECT_EQ(ends, 1);

  ends = 0;
  game->flow.nstate = StateCutscene;
  game->hooks.load_cutscene("t.scn");
  reset_scenetime(*game);
  Frame(1100);
  game->flow.bolescheld = true;
  Frame(20);
  EXPECT_EQ(ends, 1) << "Escape after one second ends the scene";
}

// Event k plays the sound named in event k, whatever comes before it: events without a
// name, a file that is missing, and the sound system's sweep of unloaded sounds between
// loading and playing.
TEST_F(CutsceneGame, EachSoundEventPlaysItsOwnSound) {
  fs::create_directories(dir / "SoundFX");
  // A tenth of a second of sound. The two files differ in their rate, which is how played_rate
  // tells them apart later.
  auto wav = [](int rate) {
    platform::PcmData pcm;
    pcm.channels = 1, pcm.rate = rate;
    pcm.samples.assign(size_t(rate / 10), 1000);
    return platform::EncodeWav16(pcm);
  };
  Put("SoundFX/a.wav", wav(11025));
  Put("SoundFX/b.wav", wav(22050));
  std::array<TXSfxRec, kSfxRecords> sfx{};
  sfx[0] = {0.5f, 0, false, "a.wav"};
  sfx[1] = {0.6f, 0, false, ""};
  sfx[2] = {0.7f, 0, false, "missing.wav"};
  sfx[3] = {1.0f, 0, false, "b.wav"};
  Put("Data/Cutscenes/s.scn", "1,0\n20\n0\n");
  Put("Data/Cutscenes/s.scn.sfx", write_sfx(sfx));
  auto dev = std::make_unique<platform::NullAudioDevice>();
  // The sound system takes ownership below; this plain pointer only serves to look at the recorded
  // plays.
  platform::NullAudioDevice* device = dev.get();
  ASSERT_TRUE(game->sound.init_sound({}, std::move(dev)));
  load_xscene_files(*game, "s.scn");
  load_xsounds(*game);
  game->sound.system()->Update();  // sweeps whatever failed to load
  auto played_rate = [&] { return device->loadedSamples.at(device->plays.back().sample); };
  game->clock.nroundtime = 0.55;
  play_xscene_events(*game, {});
  ASSERT_EQ(device->plays.size(), 1u) << "event 0 plays at its time";
  EXPECT_EQ(played_rate(), 11025);
  // Events 1, 2 and 3 are all due now and less than a second late, but only event 3 has a sound to
  // play, so the count grows by one.
  game->clock.nroundtime = 1.05;
  play_xscene_events(*game, {});
  ASSERT_EQ(device->plays.size(), 2u) << "the missing file plays nothing";
  EXPECT_EQ(played_rate(), 22050) << "event 3 plays b.wav, not the sound of the event before it";
  EXPECT_NE(Log().find("SFX Loading error: missing.wav"), std::string::npos);
}

}  // namespace
