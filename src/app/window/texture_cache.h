#pragma once
// Generated textures kept on disk between runs, beside the built tracks: made once, then read back
// at every start. One file per texture in $XDG_CACHE_HOME/ridgeline/textures (else
// ~/.cache/ridgeline/textures), named by its key: the generator's name, its version and the size,
// so a changed generator (a new version) makes a new file. Anything wrong with a file (short,
// damaged, another key or size, not a plain file) is a miss: the texture is made and written again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rl::app {

// The folder, or empty when the environment names none (no HOME).
std::filesystem::path textureCacheFolder();

// KEY.rgba in the folder.
std::filesystem::path textureCacheFile(const std::filesystem::path& folder, const std::string& key);

// The RGBA8 pixels of a `size` x `size` texture in `file` if the file holds them under `key`.
std::optional<std::vector<std::uint8_t>> readCachedTexture(const std::filesystem::path& file,
                                                           const std::string& key, int size);
// Writes them (to a temporary name first, so a reader never sees half a file); false on a failure.
bool writeCachedTexture(const std::filesystem::path& file, const std::string& key, int size,
                        const std::vector<std::uint8_t>& pixels);

// The texture from the cache in `folder`, else made by `make` and stored there (with no folder,
// made and not stored). A failure to store is no failure: the pixels are made either way.
std::vector<std::uint8_t> cachedTexturePixels(const std::filesystem::path& folder, const std::string& key,
                                              int size,
                                              const std::function<std::vector<std::uint8_t>()>& make);

}  // namespace rl::app
