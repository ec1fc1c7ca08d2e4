/*
 * Moves RGBA8 images between files and memory through stb, reversing the row order both ways
 * because files run top-down and Image runs bottom-up.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <stdexcept>

namespace engine::render {

Image LoadImageFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder deliver four channels whatever the file holds, so the row size
    // below never depends on `channels`, which receives the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        throw std::runtime_error("image \"" + path + "\": " + stbi_failure_reason());
    }
    Image image(w, h);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {  // files store the top row first
        std::memcpy(&image.rgba[static_cast<size_t>(h - 1 - y) * row], pixels + static_cast<size_t>(y) * row,
                    row);
    }
    stbi_image_free(pixels);
    return image;
}

void SavePng(const std::string& path, const Image& image) {
    if (image.Empty()) {
        throw std::runtime_error("cannot write PNG \"" + path + "\": the image is empty");
    }
    const size_t row = static_cast<size_t>(image.width) * 4;
    // The flip goes into a separate buffer, so the caller's image stays untouched; with height 3,
    // row 0 lands in row 2.
    std::vector<uint8_t> topDown(image.rgba.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(image.height - 1 - y) * row],
                    &image.rgba[static_cast<size_t>(y) * row], row);
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, topDown.data(), static_cast<int>(row)) ==
        0) {
        throw std::runtime_error("cannot write PNG \"" + path + "\"");
    }
}

}  // namespace engine::render
