#pragma once
// An RGBA8 image, rows stored bottom-up (row 0 is the bottom), matching GL textures and the UI's
// bottom-left origin. Colours are straight (not premultiplied) alpha.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    std::array<uint8_t, 4> Pixel(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    void SetPixel(int x, int y, std::array<uint8_t, 4> p) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        for (size_t c = 0; c < 4; ++c) {
            rgba[i + c] = p[c];
        }
    }
};

// Loads a PNG (or any format stb_image reads) as RGBA8, bottom row first. Throws std::runtime_error naming
// the file and the decoder's reason when it cannot be read.
Image LoadImageFile(const std::string& path);
// Writes a PNG; throws std::runtime_error naming the file on failure.
void SavePng(const std::string& path, const Image& image);

}  // namespace engine::render
