// Reading a file someone else may have put at a path: only a regular file of a sane size, found
// at once; a folder, a device, a FIFO, a huge (sparse) file or a refused link is an answer, never a
// hang or a flood of memory.
#include "platform/engine/base/bounded_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace rl {
namespace {

namespace fs = std::filesystem;

class BoundedFileTest : public ::testing::Test {
protected:
    BoundedFileTest() {
        // The buffer has to be writable, because mkdtemp replaces the X characters in place with
        // the name it chose. Every test thus works in a folder of its own.
        std::string pattern = (fs::temp_directory_path() / "rl-bounded-file-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    ~BoundedFileTest() override {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do. Links are removed as links, so the target of the one to /dev/zero is left
        // alone.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const fs::path& file, const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file is closed before anything reads it.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path dir;
};

TEST_F(BoundedFileTest, WhatIsAtThePathDecidesTheAnswer) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // puts something at the path
        Links links;
        FileReadStatus status;
        const char* bytes;
    };
    const Case cases[] = {
        {"a file", [&](const fs::path& p) { write(p, "abc"); }, Links::Refuse, FileReadStatus::Ok, "abc"},
        {"an empty file", [&](const fs::path& p) { write(p, ""); }, Links::Refuse, FileReadStatus::Ok, ""},
        {"exactly the cap", [&](const fs::path& p) { write(p, std::string(16, 'x')); }, Links::Refuse,
         FileReadStatus::Ok, "xxxxxxxxxxxxxxxx"},
        {"a byte past the cap", [&](const fs::path& p) { write(p, std::string(17, 'x')); }, Links::Refuse,
         FileReadStatus::TooLarge, ""},
        {"a sparse 4 GB file",
         [&](const fs::path& p) {
             write(p, "");
             // Sets the length to 4294967296 bytes without writing them. The shift is done in
             // uintmax_t because 4 << 30 does not fit in a 32-bit int.
             fs::resize_file(p, std::uintmax_t{4} << 30);
         },
         Links::Follow, FileReadStatus::TooLarge, ""},
        {"nothing", [](const fs::path&) {}, Links::Follow, FileReadStatus::Missing, ""},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, Links::Follow,
         FileReadStatus::NotRegular, ""},
        {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, Links::Follow,
         FileReadStatus::NotRegular, ""},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Links::Follow,
         FileReadStatus::NotRegular, ""},
        {"a link to a file, refused",
         [&](const fs::path& p) {
             // The target lies beside the link under a name that no numbered case path can take.
             write(dir / "target", "abc");
             fs::create_symlink(dir / "target", p);
         },
         Links::Refuse, FileReadStatus::NotRegular, ""},
        {"a link to a file, followed",
         [&](const fs::path& p) {
             write(dir / "target2", "abc");
             fs::create_symlink(dir / "target2", p);
         },
         Links::Follow, FileReadStatus::Ok, "abc"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own path, case0, case1 and so on, so nothing made by an earlier case
        // is in the way.
        const fs::path path = dir / ("case" + std::to_string(n++));
        c.make(path);
        // The cap of 16 is inclusive: 16 bytes come back whole, while 17 give TooLarge and no
        // bytes at all, not the first 16.
        const BoundedRead read = readBoundedFile(path, 16, c.links);
        EXPECT_EQ(read.status, c.status) << read.error;
        EXPECT_EQ(read.bytes, c.bytes);
        if (read.status != FileReadStatus::Ok) {
            EXPECT_NE(read.error.find(path.string()), std::string::npos)
                << "the error names the path: " << read.error;
        }
    }
}

TEST_F(BoundedFileTest, ADeviceGivenByNameIsNoFile) {
    for (const char* device : {"/dev/zero", "/dev/null", "/dev/urandom"}) {
        // The cap of 1048576 bytes would stop a read of the endless devices, and /dev/null would
        // simply read as empty. The status is therefore what proves that the kind of file was
        // checked.
        const BoundedRead read = readBoundedFile(device, 1 << 20);
        EXPECT_EQ(read.status, FileReadStatus::NotRegular) << device;
        EXPECT_TRUE(read.bytes.empty());
    }
}

}  // namespace
}  // namespace rl
