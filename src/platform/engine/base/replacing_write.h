#pragma once
// Writing a whole file so that a reader never meets half of it: the bytes go to a temporary file
// beside it, which is then renamed over the old one. A cut write leaves the old file (or none),
// never a torn one; the temporary is removed when anything fails.

#include <filesystem>
#include <string_view>

namespace rl {

// Writes BYTES as the whole of FILE, making its folder when missing. False when the folder, the
// write or the rename failed (FILE is then as it was).
bool writeFileReplacing(const std::filesystem::path& file, std::string_view bytes);

}  // namespace rl
