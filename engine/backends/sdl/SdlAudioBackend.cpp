/*
 * Plays clips on SDL_mixer channels and hands out voice ids to control them. Play gets a converted
 * chunk from ChunkFor, starts it on a channel and writes a fresh id into channelVoice_, whose
 * index is the channel number. Stop, SetVolume and IsPlaying find the channel again through
 * ChannelOf, and an id whose channel has been reused is simply no longer found. Update clears the
 * entries of channels that have finished.
 */
#include "engine/backends/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/SilentAudioBackend.h"

namespace engine::sdl {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        // Balances the SDL_InitSubSystem above, as no object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    // The device may open with other settings than requested; ChunkFor converts to the values read
    // here.
    Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    b->channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(32)), 0);
    return b;
}

// Playback stops before the chunks are freed, and the mixer closes after. The sample buffers
// belong to chunks_ and go with it once this body has run.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) {
        Mix_FreeChunk(c.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns null when conversion fails and caches nothing, so the next Play tries again. The raw
// pointer works as key because the entry's shared_ptr keeps the clip alive, so its address cannot
// pass to another clip.
Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const audio::AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) {
        return it->second.chunk;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        return nullptr;
    }
    Chunk c;
    c.clip = clip;
    const size_t bytes = clip->samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 mono samples are
    // 2000 bytes but become 4000 in stereo.
    c.pcm.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.pcm.data(), clip->samples.data(), bytes);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = c.pcm.data();
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        return nullptr;
    }
    // Trimmed before the chunk is made, because the chunk keeps a pointer into this buffer and its
    // size.
    c.pcm.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : bytes);
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (c.chunk == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));  // the vector's buffer moves with it, the chunk stays valid
    return chunk;
}

audio::VoiceId SdlAudioBackend::Play(const std::shared_ptr<const audio::AudioClip>& clip, float volume,
                                     bool loop) {
    if (!clip || clip->samples.empty()) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Doubles from 32 up to 256 channels; past that, a Play with no free channel returns 0.
    if (channel < 0 && channelVoice_.size() < 256) {  // every channel busy: add some
        channelVoice_.resize(
            static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channelVoice_.size() * 2))), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        return 0;
    }
    // Volume is clamped and scaled to the mixer's range of 0 to 128, so 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // Ids start at 1, leaving 0 to mean "no voice". Overwriting the entry retires the channel's
    // previous id.
    const audio::VoiceId id = next_++;
    channelVoice_[static_cast<size_t>(channel)] = id;
    return id;
}

int SdlAudioBackend::ChannelOf(audio::VoiceId voice) const {
    // Idle channels hold 0, so without this check voice 0 would match the first of them.
    if (voice == 0) {
        return -1;
    }
    for (size_t c = 0; c < channelVoice_.size(); ++c) {
        if (channelVoice_[c] == voice) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

void SdlAudioBackend::Stop(audio::VoiceId voice) {
    if (const int c = ChannelOf(voice); c >= 0) {
        Mix_HaltChannel(c);
        channelVoice_[static_cast<size_t>(c)] = 0;
    }
}

void SdlAudioBackend::SetVolume(audio::VoiceId voice, float volume) {
    if (const int c = ChannelOf(voice); c >= 0) {
        Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    }
}

// Asks the mixer too, since a finished voice keeps its entry until the next Update.
bool SdlAudioBackend::IsPlaying(audio::VoiceId voice) const {
    const int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudioBackend::Update(double) {
    for (size_t c = 0; c < channelVoice_.size(); ++c) {
        if (channelVoice_[c] != 0 && Mix_Playing(static_cast<int>(c)) == 0) {
            channelVoice_[c] = 0;
        }
    }
}

// Always returns a usable backend; a failed Open shows only in `note`.
std::unique_ptr<audio::AudioBackend> CreateAudioBackend(std::string& note) {
    std::string error;
    if (std::unique_ptr<SdlAudioBackend> sdl = SdlAudioBackend::Open(error)) {
        note = "audio: SDL_mixer";
        return sdl;
    }
    note = "audio: " + error + "; playing silently";
    return std::make_unique<audio::SilentAudioBackend>();
}

}  // namespace engine::sdl
