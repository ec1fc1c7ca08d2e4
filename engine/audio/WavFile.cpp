/*
 * Converts between WAV bytes and 16-bit clips. Reading loads the whole file, walks its chunks to
 * find the format and the data, checks both, then converts each sample to 16 bits. Writing builds
 * the complete file in memory before it touches the disk. Both directions go through the
 * little-endian helpers, so the result does not depend on the machine's byte order.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/AudioClip.h"

namespace engine::audio {
namespace {

// The caller must make sure that four bytes exist from `at`; nothing is checked here.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

AudioClip ParseWav(std::span<const uint8_t> b, const std::string& name) {
    const auto fail = [&](const std::string& why) {
        return std::runtime_error("WAV \"" + name + "\": " + why);
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        throw fail("not a RIFF/WAVE file");
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::span<const uint8_t> data;
    bool haveFormat = false, haveData = false;
    // Unknown chunks are skipped, and a repeated chunk replaces the earlier one. Format and data
    // are judged only after the loop, so they may come in either order.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(b, at + 4);
        // The loop condition guarantees at + 8 <= b.size(), so this subtraction cannot wrap below
        // zero.
        if (size > b.size() - at - 8) {
            throw fail("chunk \"" + std::string(reinterpret_cast<const char*>(b.data() + at), 4) +
                       "\" runs past the end of the file");
        }
        const std::span<const uint8_t> body = b.subspan(at + 8, size);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16) {
                throw fail("format chunk too short");
            }
            format = U16(body, 0);
            channels = U16(body, 2);
            rate = U32(body, 4);
            bits = U16(body, 14);
            // Bytes 24 and 25 of the body are read next, hence the minimum of 26.
            if (format == 0xFFFE && size >= 26) {
                format = U16(body, 24);  // the sub-format's first two bytes are the plain format tag
            }
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = body;
            haveData = true;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte body
        // advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        throw fail(haveFormat ? "no data chunk" : "no format chunk");
    }
    if (channels < 1 || channels > 2) {
        throw fail(std::to_string(channels) + " channels (1 or 2 supported)");
    }
    if (rate < 1000 || rate > 192000) {
        throw fail("sample rate " + std::to_string(rate) + " outside 1000..192000");
    }
    // These checks also keep the divisions below from dividing by zero.
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == 3 && bits == 32;
    if (!pcm && !floats) {
        throw fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
                   " bits (PCM 8/16/24/32 or float 32 supported)");
    }
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    const size_t bytesPer = bits / 8;
    // Rounds down to whole frames. For 24-bit stereo, 16 bytes give 16 / 3 = 5 samples, 5 / 2 = 2
    // frames and so 4 samples; the rest is dropped.
    const size_t count = data.size() / bytesPer / channels * channels;
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * bytesPer;
        int32_t v = 0;
        if (floats) {
            float f;
            std::memcpy(&f, data.data() + at, 4);
            // Clamping first keeps the result within 16 bits: 1.0 becomes 32767, -1.0 becomes
            // -32767, and 2.0 also ends at 32767.
            v = static_cast<int32_t>(std::clamp(f, -1.f, 1.f) * 32767.f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            v = (static_cast<int32_t>(data[at]) - 128) << 8;
        } else {
            v = static_cast<int16_t>(U16(data, at + bytesPer - 2));  // the two most significant bytes
        }
        clip.samples[i] = static_cast<int16_t>(v);
    }
    return clip;
}

AudioClip LoadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("WAV \"" + path + "\": cannot open the file");
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // ParseWav knows only the bare file name, so the full path is added to its message here.
    try {
        return ParseWav(bytes, std::filesystem::path(path).stem().string());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (" + path + ")");
    }
}

void SaveWav(const std::string& path, const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36 plus the data. 100 samples give
    // 200 data bytes and a size of 236.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(clip.channels));
    PutU32(out, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second: 44100 Hz mono gives 88200.
    PutU32(out, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
    PutU16(out, static_cast<uint16_t>(clip.channels * 2));
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (int16_t s : clip.samples) {
        PutU16(out, static_cast<uint16_t>(s));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that could not be opened also leaves the stream failed, so this check covers that
    // case too.
    if (!file) {
        throw std::runtime_error("cannot write WAV \"" + path + "\"");
    }
}

}  // namespace engine::audio
