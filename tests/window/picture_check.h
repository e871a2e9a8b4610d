#pragma once
// The screenshots the window tests take, read back and compared: a picture as RGB bytes, how far
// two pictures are apart and how many colours one has.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace pictures {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // three bytes a pixel, rows top to bottom
};

// The PNG at `file`; an empty picture (0 x 0) when it is missing or unreadable.
Picture load(const std::filesystem::path& file);

// The red, green and blue bytes of the pixel at column x, row y (both inside the picture).
inline const unsigned char* pixel(const Picture& p, int x, int y) {
    return &p.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                   static_cast<std::size_t>(x)) *
                  3];
}

// Mean difference per channel, 0..255; 255 when the sizes differ or a picture is empty.
double difference(const Picture& a, const Picture& b);

// How many different colours the picture has: a blank or one-colour screen has very few.
std::size_t distinctColours(const Picture& p);

// True when `program` is found on PATH (xvfb-run, which the window tests need).
bool onPath(const std::string& program);

}  // namespace pictures
