/*
 * Checks the clip bank first, then how sources play, pause and stop, and last the choice of sound
 * output. Most playing tests run on the null backend, which records each play and lets voices run
 * out as frames pass, so volumes and endings can be read without a device. The bank, the current
 * backend and the listener volume are shared by the whole process; the fixture sets the last two
 * afresh around each test, while clips defined here stay in the bank.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "Fixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Unheard (the null backend), a clip is made when first asked for; Load makes the rest.
TEST(ClipBank, AClipIsMadeWhenFirstAskedForAndLoadMakesTheRest) {
  // Static because the recipes keep pointers to these counters and stay in the bank after the test
  // returns.
  static int madeA = 0, madeB = 0;
  auto recipe = [](int* count, int samples) {
    return [count, samples] {
      ++*count;
      AudioClip c;
      c.sampleRate = 1000;
      c.samples.assign(static_cast<std::size_t>(samples), 7);
      return c;
    };
  };
  AudioClips::Define("test_lazy_a", recipe(&madeA, 10));
  AudioClips::Define("test_lazy_b", recipe(&madeB, 20));
  const AudioClip* a = AudioClips::Find("test_lazy_a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "test_lazy_a");
  // 10 samples at 1000 per second last 0.01 s.
  EXPECT_FLOAT_EQ(a->length(), 0.01f);
  EXPECT_EQ(madeA, 1);
  EXPECT_EQ(madeB, 0);
  AudioClips::Load();
  EXPECT_EQ(madeB, 1);
  EXPECT_EQ(AudioClips::Find("test_lazy_b")->samples.size(), 20u);
  // Load must leave a finished clip where it is: the pointer handed out earlier still holds and
  // the recipe has not run twice.
  EXPECT_EQ(AudioClips::Find("test_lazy_a"), a);
  EXPECT_EQ(madeA, 1);
}

TEST(ClipBank, EveryListedClipIsAudibleBoundedAndClickFree) {
  std::set<std::string> names;
  for (const std::string& n : AudioClips::Names())
    if (n.rfind("test_", 0) != 0) names.insert(n);  // the bank tests' own clips
  // Comparing whole sets catches a clip missing from the bank as well as one missing from the
  // list.
  EXPECT_EQ(names, std::set<std::string>(kClipNames.begin(), kClipNames.end()));
  // Two names with identical samples collapse into one entry here, which the size check after the
  // loop reports.
  std::set<std::vector<int16_t>> distinct;
  for (const char* name : kClipNames) {
    SCOPED_TRACE(name);
    const AudioClip* c = AudioClips::Find(name);
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->length(), 0.02f);
    EXPECT_LE(c->length(), 10.f);
    // A double, since three full-scale samples squared already exceed a 32-bit int.
    double sum = 0;
    int peak = 0;
    for (int16_t s : c->samples) {
      sum += double(s) * s;
      peak = std::max(peak, std::abs(int(s)));
    }
    const double rms = std::sqrt(sum / c->samples.size()) / 32767.0;
    EXPECT_GT(rms, 0.02);  // clearly audible
    EXPECT_GT(peak, 0.4 * 32767);
    // 0.75 of full scale cuts to 24575; the extra 1 leaves room for rounding.
    EXPECT_LE(peak, int(0.75 * 32767) + 1);  // headroom: several sounds may overlap
    const int first = c->samples.front(), last = c->samples.back();
    if (std::string(name) == "music_loop") {
      // The loop joins without a jump: the step from the end to the start is like its neighbours.
      const std::size_t n = c->samples.size();
      const int before = std::abs(c->samples[n - 1] - c->samples[n - 2]), after = std::abs(c->samples[1] - first);
      // With neighbouring steps of 100 and 60 the join may jump by 3 * 100 / 2 + 50 = 200. The 50
      // keeps the limit usable where the wave is nearly flat.
      EXPECT_LE(std::abs(first - last), 3 * std::max(before, after) / 2 + 50);
    } else {
      EXPECT_LT(std::abs(first) + std::abs(last), 100);  // starts and stops without a click
    }
    distinct.insert(c->samples);
  }
  EXPECT_EQ(distinct.size(), kClipNames.size());
  EXPECT_EQ(AudioClips::Find("no_such_clip"), nullptr);

  const AudioClip* beep = AudioClips::Find("beep");
  const auto wav = EncodeWav(*beep);
  // A 44-byte header, then two bytes for each 16-bit sample.
  ASSERT_EQ(wav.size(), 44 + 2 * beep->samples.size());
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVE", 4), 0);
  int16_t s0;
  std::memcpy(&s0, wav.data() + 44, 2);
  EXPECT_EQ(s0, beep->samples[0]);
}

class AudioTest : public presentation::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    AudioListener::volume = 1.f;
    rec = Audio::UseNull();
  }
  void TearDown() override {
    SceneTest::TearDown();
    Audio::Shutdown();
    AudioListener::volume = 1.f;
  }
  AudioSource* Source(const char* clip, const char* name = "speaker") {
    auto* s = scene->CreateGameObject(name)->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  // Points to the recorder SetUp installed. Tests that switch the backend must not go on using it;
  // they ask Audio::recorder() or keep their own pointer.
  NullAudioBackend* rec = nullptr;
};

TEST_F(AudioTest, RecordsPlaysWithVolumeListenerAndMuteAppliedLive) {
  AudioSource* s = Source("chime");
  s->volume = 0.5f;
  AudioListener::volume = 0.8f;
  s->Play();
  ASSERT_EQ(rec->played().size(), 1u);
  EXPECT_EQ(rec->played()[0].clip, "chime");
  // Source volume times listener volume: 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(rec->played()[0].volume, 0.4f);
  EXPECT_TRUE(s->isPlaying());

  s->mute = true;
  Frames(1);
  EXPECT_TRUE(s->isPlaying());  // mute silences, it does not stop
  EXPECT_FLOAT_EQ(rec->LiveVolume("chime"), 0.f);
  s->PlayOneShot("pop");
  // A muted one-shot is still started and recorded, at volume 0, so it can be heard once the mute
  // is lifted.
  EXPECT_FLOAT_EQ(rec->LastPlayed()->volume, 0.f);
  s->mute = false;
  AudioListener::volume = 0.25f;
  Frames(1);
  EXPECT_FLOAT_EQ(rec->LiveVolume("chime"), 0.125f);
  EXPECT_FLOAT_EQ(rec->LiveVolume("pop"), 0.125f);  // one-shots follow their source too
  s->volume = 7.f;                                  // out of range: clamped to 1
  s->PlayOneShot("coin_clink", 0.5f);
  // 1 (clamped) * 0.25 (listener) * 0.5 (the shot's own scale) = 0.125; without the clamp it would
  // be 0.875.
  EXPECT_FLOAT_EQ(rec->LastPlayed()->volume, 0.125f);
  EXPECT_EQ(rec->CountPlayed("chime"), 1);  // one-shots did not restart the clip
}

TEST_F(AudioTest, VoicesEndPauseLoopAndStopWithTheirObject) {
  AudioSource* bell = Source("register_bell");
  AudioSource* music = Source("music_loop", "BG");
  music->loop = true;
  bell->Play();
  music->Play();
  const float len = AudioClips::Find("register_bell")->length();
  Seconds(len * 0.5);
  bell->Pause();
  EXPECT_FALSE(bell->isPlaying());
  EXPECT_TRUE(bell->isPaused());
  Seconds(len * 2);  // paused time does not count
  bell->UnPause();
  EXPECT_TRUE(bell->isPlaying());
  // 0.5 before the pause and 0.6 after it make 1.1 lengths, so the bell is over. Had UnPause
  // started it again from the beginning, it would still be playing.
  Seconds(len * 0.6);
  EXPECT_FALSE(bell->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(rec->liveVoices(), 1);

  music->gameObject()->SetActive(false);
  EXPECT_EQ(rec->liveVoices(), 0);
  const uint64_t since = Log::lastSeq();
  music->Play();  // an inactive source stays silent, with a warning
  EXPECT_TRUE(Log::Contains("cannot play", since));
  music->gameObject()->SetActive(true);
  music->Play();
  Destroy(music->gameObject());
  // The destroyed object's voice is checked after a frame has passed, not straight after Destroy.
  Frames(1);
  EXPECT_EQ(rec->liveVoices(), 0);
}

TEST_F(AudioTest, UnknownClipIsReportedAndNothingPlays) {
  AudioSource* s = Source("fanfare");
  const uint64_t since = Log::lastSeq();
  s->Play();
  s->PlayOneShot("");
  EXPECT_TRUE(Log::Contains("no clip named 'fanfare'", since));
  EXPECT_EQ(rec->totalPlayed(), 0u);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MissingDeviceFallsBackToRecordingWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::UseDevice();
  AudioSource* s = Source("beep");
  // Taken after UseDevice, so the line counted below has to come from the plays: the device is
  // tried at the first one, and the second must not report it again.
  const uint64_t since = Log::lastSeq();
  s->Play();
  s->Play();
  int lines = 0;
  for (const auto& l : Log::Since(since)) lines += l.text.find("no sound device") != std::string::npos;
  EXPECT_EQ(lines, 1);
  ASSERT_NE(Audio::recorder(), nullptr);
  // Both plays count, including the first, which found no device.
  EXPECT_EQ(Audio::recorder()->CountPlayed("beep"), 2);
  EXPECT_TRUE(s->isPlaying());
  unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, DeviceBackendPlaysAndStopsOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = std::make_unique<SdlMixerBackend>();
  // Audio takes ownership in the next line, so this pointer holds only until Shutdown.
  SdlMixerBackend* d = device.get();
  Audio::Use(std::move(device));
  AudioSource* s = Source("music_loop");
  s->loop = true;
  s->Play();
  ASSERT_TRUE(d->deviceOpen());
  EXPECT_EQ(Audio::recorder(), nullptr);
  EXPECT_TRUE(s->isPlaying());
  s->Pause();
  EXPECT_TRUE(s->isPaused());
  s->UnPause();
  for (int i = 0; i < 40; ++i) s->PlayOneShot("click");  // more than the channels there are
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Shut down while the dummy driver is still set. TearDown calls Shutdown once more, so a second
  // call has to be harmless.
  Audio::Shutdown();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
