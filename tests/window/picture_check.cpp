/*
 * Decodes screenshots to RGB bytes with stb_image and measures them byte by byte; a failed load
 * travels on as an empty picture.
 */
#include "window/picture_check.h"

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace pictures {

Picture load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    // The final 3 has stb_image convert to RGB, whatever channel count the file has.
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return {};
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

double difference(const Picture& a, const Picture& b) {
    // Two failed loads also score 255, not 0, and the division below never meets a zero size.
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 255.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

std::size_t distinctColours(const Picture& p) {
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        seen.insert(std::uint32_t(p.rgb[i]) << 16 | std::uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
    return seen.size();
}

bool onPath(const std::string& program) {
    // The shell looks the name up without running the program; status 0 means found.
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace pictures
