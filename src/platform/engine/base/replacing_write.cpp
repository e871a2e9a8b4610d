/*
 * Writes a complete temporary file next to the target and renames it into place, reporting any
 * failed step as false.
 */
#include "platform/engine/base/replacing_write.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace rl {

bool writeFileReplacing(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    // A bare file name has no parent, and create_directories would report an error for an empty
    // path.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return false;
    }
    // The process id keeps two running copies of the game from writing the same temporary.
    const std::filesystem::path temporary =
        file.string() + ".tmp-" + std::to_string(static_cast<long long>(::getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk shows in the stream's state before
        // the old file is replaced.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace rl
