/*
 * Saves a block of four-byte pixels as a PNG and picks a time-stamped name that no file has yet.
 */
#include "app/window/screenshot_file.h"

#include <stb_image_write.h>

#include <system_error>

namespace rl::app {

std::string writePng(const std::filesystem::path& file, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < std::size_t(pixels.width) * std::size_t(pixels.height) * 4)
        return "screenshot " + file.string() + ": the window has nothing to show";
    std::error_code ec;
    // A bare file name has an empty parent path, which create_directories may report as an error,
    // so the step is skipped and ec stays clear.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "screenshot " + file.string() + ": cannot make its folder: " + ec.message();
    if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                        pixels.width * 4))
        return "screenshot " + file.string() + ": cannot write the file";
    return {};
}

std::filesystem::path screenshotPath(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = std::string("ridgeline-") + stamp;
    std::filesystem::path path = folder / (stem + ".png");
    std::error_code ec;
    // A second shot within the same second gets "-2", the next "-3". If exists fails it returns
    // false, which ends the loop with the current name.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace rl::app
