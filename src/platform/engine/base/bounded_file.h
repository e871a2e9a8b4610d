#pragma once
// Reading a file that someone else may have written (a cache, a scenario, level data, settings,
// the store's side files) without trusting what is at the path: it must be a regular file (never a
// device, a FIFO or a folder, which could block or never end), opened without waiting, and no
// larger than its kind allows. Anything else is an answer, never a hang or a flood of memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace rl {

enum class FileReadStatus {
    Ok,
    Missing,     // nothing at the path
    NotRegular,  // a folder, device, FIFO or socket (or, when links are refused, a link)
    TooLarge,    // larger than the cap of its kind
    Unreadable,  // the system refused to open or read it
};

struct BoundedRead {
    FileReadStatus status = FileReadStatus::Unreadable;
    std::string bytes;  // the whole file when Ok
    std::string error;  // why not, one line naming the path; empty when Ok

    bool ok() const { return status == FileReadStatus::Ok; }
};

enum class Links {
    Follow,  // a link to a regular file is read (a file a person may have linked: a scenario)
    Refuse,  // the path itself must be the file (the game's own files: a cache, a side file)
};

// Opens PATH for reading as a regular file: O_NONBLOCK (a FIFO cannot block the open), O_NOFOLLOW
// under Links::Refuse, then fstat checks the type. Returns the descriptor, or -1 with STATUS and
// ERROR set. The caller closes the descriptor.
int openRegularFile(const std::filesystem::path& path, Links links, FileReadStatus& status,
                    std::string& error);

// Reads the whole file at PATH if it is a regular file of at most MAXBYTES bytes.
BoundedRead readBoundedFile(const std::filesystem::path& path, std::size_t maxBytes,
                            Links links = Links::Follow);

// Caps by kind, in bytes: generous for what the game writes, far below what hurts.
inline constexpr std::size_t kMaxTrackCacheBytes = 64u << 20;    // a built track is 0.2 to 1 MB
inline constexpr std::size_t kMaxTextureCacheBytes = 32u << 20;  // a generated texture is 64 kB
inline constexpr std::size_t kMaxScenarioBytes = 4u << 20;       // scenarios are a few kB
inline constexpr std::size_t kMaxLevelDataBytes = 1u << 20;      // a level file is a few kB
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;       // settings.json is about 1 kB

}  // namespace rl
