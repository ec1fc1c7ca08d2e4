#pragma once
// Registration of the audio layer's content: the AudioSource component type and the loader of sounds/
// (RIFF/WAVE files, see AudioClip.h; the clip is named after the file).
#include "engine/core/RuntimeFwd.h"

namespace engine::audio {

void RegisterAudioContentTypes(Runtime& runtime);

}  // namespace engine::audio
