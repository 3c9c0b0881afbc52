/*
 * Plays clips as SDL2_mixer chunks on numbered channels and maps voice ids to those channels. The
 * first Play calls Open, which starts the SDL audio subsystem if needed, loads the mixer functions
 * and opens the device. If a step fails, that outcome is remembered and calls are forwarded to a
 * recording null backend instead. Two tables tie voices and channels together, and a voice id
 * reaches a channel only while both agree.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The list drives the field declarations, the direct linking and the lookup by name, so a mixer
// function added here gets all three.
#define TOVI_MIXER_FUNCTIONS(X)                                                                           \
  X(OpenAudio)                                                                                            \
  X(CloseAudio) X(AllocateChannels) X(LoadWAV_RW) X(FreeChunk) X(GroupAvailable) X(Volume) X(PlayChannel) \
      X(HaltChannel) X(Pause) X(Resume) X(Playing) X(Paused)

// The mixer's functions, looked up when a device is first opened (the library is loaded then).
struct MixerApi {
#define TOVI_MIXER_FIELD(f) decltype(&::Mix_##f) f = nullptr;
  TOVI_MIXER_FUNCTIONS(TOVI_MIXER_FIELD)
#undef TOVI_MIXER_FIELD
};

MixerApi mixer;

bool LoadMixer(std::string* error) {
  // Only success is remembered: after a failure, another backend object's Open tries again.
  static bool loaded = false;
  if (loaded) return true;
#ifdef TOVI_MIXER_LINKED
#define TOVI_MIXER_LINK(f) mixer.f = &::Mix_##f;
  TOVI_MIXER_FUNCTIONS(TOVI_MIXER_LINK)
#undef TOVI_MIXER_LINK
  (void)error;
#else
  void* lib = SDL_LoadObject(TOVI_MIXER_LIBRARY);
  if (!lib) {
    *error = SDL_GetError();
    return false;
  }
  std::string missing;
#define TOVI_MIXER_FIND(f)                                                         \
  mixer.f = reinterpret_cast<decltype(mixer.f)>(SDL_LoadFunction(lib, "Mix_" #f)); \
  if (!mixer.f) missing += " Mix_" #f;
  TOVI_MIXER_FUNCTIONS(TOVI_MIXER_FIND)
#undef TOVI_MIXER_FIND
  if (!missing.empty()) {
    *error = std::string(TOVI_MIXER_LIBRARY) + " lacks" + missing;
    // Clear the table before unloading, or the pointers already found would lead into a library
    // that is gone.
    mixer = MixerApi{};
    SDL_UnloadObject(lib);
    return false;
  }
#endif
  loaded = true;  // kept for the rest of the process
  return true;
}

}  // namespace

struct SdlMixerBackend::Impl {
  bool tried = false;
  bool open = false;
  bool initedSubsystem = false;
  int channels = 0;
  NullAudioBackend fallback;
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  std::unordered_map<VoiceId, int> voiceChannel;
  std::vector<VoiceId> channelVoice;  // who owns each channel now

  // Returns the channel a voice still owns, or -1. The map entry alone does not prove ownership,
  // so the channel's own record is checked too: if voice 5 maps to channel 3 but channelVoice[3]
  // is 9, the answer is -1 and voice 9 is left alone.
  int Channel(VoiceId v) const {
    auto it = voiceChannel.find(v);
    if (it == voiceChannel.end()) return -1;
    const int ch = it->second;
    return ch >= 0 && ch < static_cast<int>(channelVoice.size()) && channelVoice[static_cast<std::size_t>(ch)] == v
               ? ch
               : -1;
  }
  // Takes the count the mixer really allocated, so channelVoice has one slot per channel; new
  // slots start at 0, meaning no owner.
  void Grow(int n) {
    channels = mixer.AllocateChannels(n);
    channelVoice.resize(static_cast<std::size_t>(channels), 0);
  }
  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto it = chunks.find(clip.name);
    if (it != chunks.end()) return it->second;
    const std::vector<uint8_t> wav = EncodeWav(clip);
    // Mix_LoadWAV_RW converts the data into the device's format and keeps its own copy.
    Mix_Chunk* c = mixer.LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!c) Log::Warning("Audio: cannot load clip '" + clip.name + "': " + Mix_GetError());
    // A failed load is stored as null as well, so the clip is neither encoded nor warned about
    // again.
    chunks[clip.name] = c;
    return c;
  }
};

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {}

// Teardown runs in reverse: channels are halted before their chunks are freed, chunks go before
// the device closes, and the subsystem is quit only if this object started it.
SdlMixerBackend::~SdlMixerBackend() {
  if (impl_->open) {
    mixer.HaltChannel(-1);
    for (auto& kv : impl_->chunks)
      if (kv.second) mixer.FreeChunk(kv.second);
    mixer.CloseAudio();
  }
  if (impl_->initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Open() {
  Impl& m = *impl_;
  if (m.tried) return m.open;
  // Set before the attempt, so a failure is final for this object and later plays go straight to
  // the fallback.
  m.tried = true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); continuing without sound");
      return false;
    }
    m.initedSubsystem = true;
  }
  std::string missing;
  if (!LoadMixer(&missing)) {
    Log::Warning("Audio: the mixer library cannot be loaded (" + missing + "); continuing without sound");
    if (m.initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.initedSubsystem = false;
    return false;
  }
  if (mixer.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() + "); continuing without sound");
    if (m.initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.initedSubsystem = false;
    return false;
  }
  m.open = true;
  m.Grow(32);
  Log::Info(std::string("Audio: device open (") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
            ")");
  return true;
}

bool SdlMixerBackend::deviceOpen() const { return impl_->open; }
NullAudioBackend* SdlMixerBackend::fallback() { return impl_->tried && !impl_->open ? &impl_->fallback : nullptr; }

namespace {
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

VoiceId SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop) {
  Impl& m = *impl_;
  if (!Open()) return m.fallback.Play(clip, volume, loop);
  Mix_Chunk* chunk = m.ChunkFor(clip);
  if (!chunk) return 0;
  int ch = mixer.GroupAvailable(-1);
  if (ch < 0 && m.channels < 128) {
    m.Grow(m.channels * 2);
    ch = mixer.GroupAvailable(-1);
  }
  if (ch < 0) return 0;                 // every channel busy: drop the sound rather than cut another
  mixer.Volume(ch, MixVolume(volume));  // before it starts, so no buffer plays at the old volume
  if (mixer.PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
  const VoiceId id = NewVoiceId();
  // A voice that ended by itself keeps its entry until its channel is reused; erasing it here
  // keeps voiceChannel from growing with every sound.
  if (VoiceId old = m.channelVoice[static_cast<std::size_t>(ch)]) m.voiceChannel.erase(old);
  m.channelVoice[static_cast<std::size_t>(ch)] = id;
  m.voiceChannel[id] = ch;
  return id;
}

void SdlMixerBackend::Stop(VoiceId voice) {
  Impl& m = *impl_;
  if (!m.open) return m.fallback.Stop(voice);
  const int ch = m.Channel(voice);
  if (ch >= 0) {
    mixer.HaltChannel(ch);
    m.channelVoice[static_cast<std::size_t>(ch)] = 0;
  }
  m.voiceChannel.erase(voice);
}

void SdlMixerBackend::Pause(VoiceId voice) {
  if (!impl_->open) return impl_->fallback.Pause(voice);
  if (int ch = impl_->Channel(voice); ch >= 0) mixer.Pause(ch);
}

void SdlMixerBackend::Resume(VoiceId voice) {
  if (!impl_->open) return impl_->fallback.Resume(voice);
  if (int ch = impl_->Channel(voice); ch >= 0) mixer.Resume(ch);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
  if (!impl_->open) return impl_->fallback.SetVolume(voice, volume);
  if (int ch = impl_->Channel(voice); ch >= 0) mixer.Volume(ch, MixVolume(volume));
}

VoiceState SdlMixerBackend::State(VoiceId voice) const {
  if (!impl_->open) return impl_->fallback.State(voice);
  const int ch = impl_->Channel(voice);
  // A finished voice still owns its channel until reuse, so the mixer is asked whether it is
  // playing. Paused is tested second because SDL_mixer counts a paused channel as playing.
  if (ch < 0 || !mixer.Playing(ch)) return VoiceState::Stopped;
  return mixer.Paused(ch) ? VoiceState::Paused : VoiceState::Playing;
}

void SdlMixerBackend::StopAll() {
  Impl& m = *impl_;
  if (!m.open) return m.fallback.StopAll();
  mixer.HaltChannel(-1);
  std::fill(m.channelVoice.begin(), m.channelVoice.end(), 0);
  m.voiceChannel.clear();
}

}  // namespace engine
