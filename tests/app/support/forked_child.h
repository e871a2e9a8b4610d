#pragma once
// Work that needs a private mount namespace (a read-only folder, a tiny disk), done in a forked
// child so that the test's own process keeps its view of the disk.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace rl::app::test {

struct ChildResult {
    bool skipped = false;  // the child could not set up the fault (reason in text)
    std::string text;      // failures, one a line; empty when every check held
};

// Runs BODY in a forked child and waits. BODY returns "" when every check held, the failures, or
// "SKIP: reason". The child never returns into the test framework.
ChildResult runInChild(const std::function<std::string()>& body);

// In the child: mounts of its own. Each returns "" or "SKIP: reason" (or a failure).
std::string enterPrivateMounts();
std::string bindReadOnly(const std::filesystem::path& dir);
std::string remountWritable(const std::filesystem::path& dir);
std::string mountTinyDisk(const std::filesystem::path& dir, std::size_t bytes);
// Writes FILE until the disk is full; false if it never reported "no space".
bool fillDisk(const std::filesystem::path& file);

// Every regular file under DIR, relative name -> bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

// Collects failed checks as lines.
class Checks {
public:
    void operator()(bool ok, const std::string& what) {
        if (!ok) m_failures += what + "\n";
    }
    const std::string& failures() const { return m_failures; }

private:
    std::string m_failures;
};

}  // namespace rl::app::test
