// A picture of 8-bit RGB pixels and its PNG file, for the pictures the exchange's web pages show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exchange_server {

struct RGB_IMAGE {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> Pixels; // rows top to bottom, three bytes a pixel

    RGB_IMAGE(int width, int height, uint32_t rgb);
    // Sets one pixel; points outside the picture are passed over.
    void Set(int x, int y, uint32_t rgb);
    void FillRect(int left, int top, int right, int bottom, uint32_t rgb); // right and bottom excluded
};

// The PNG file of the picture (colour type 2, 8 bits a sample, deflate-compressed).
std::string EncodePng(const RGB_IMAGE& image);

} // namespace exchange_server
