#pragma once
// A fresh scratch folder under the system's temp folder for one test, removed with everything in
// it when the test is done. Every test that needs a folder of its own takes one from here.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace rl::test {

class TempDir {
public:
    // PREFIX names the folder ("rl-store" gives /tmp/rl-store-a1B2c3), so a leftover says whose it is.
    explicit TempDir(const std::string& prefix = "rl-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder " + pattern);
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace rl::test
