/*
 * Gives the NTX tests a fresh scratch folder named after the process and the current test,
 * whole-file reading and writing of bytes, and little-endian reads and writes of 16- and 32-bit
 * fields and of text at a byte offset. scratch_dir records each folder it makes in one
 * function-local static list whose destructor removes them all, ignoring errors, when the program
 * ends, so a test need not remove its own folder.
 */
#pragma once
// Helpers of the NTX tests: a scratch folder per test, whole-file bytes, little-endian fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace ntx_test {

using Bytes = std::vector<unsigned char>;

// The scratch folders of this run, removed when the test program ends.
struct ScratchFolders {
    std::vector<std::filesystem::path> made;
    ~ScratchFolders()
    {
        std::error_code ec;
        for (const auto& d : made)
            std::filesystem::remove_all(d, ec);
    }
};

inline std::filesystem::path scratch_dir()
{
    static ScratchFolders folders;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("kupon_ntx_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // A folder left by an earlier run of the same test in this process is emptied first, so each
    // call starts from nothing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folders.made.push_back(dir);
    return dir;
}

inline Bytes read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only the first n bytes of b are written, so a test can write a cut-short copy of a file; n must
// not exceed b.size().
inline void write_bytes(const std::filesystem::path& p, const Bytes& b, std::size_t n)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(n));
}

inline unsigned u16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
// Built from two 16-bit halves, low half first: the bytes 01 02 03 04 give 0x04030201.
inline std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | (std::uint32_t(u16(b, at + 2)) << 16); }
inline void set16(Bytes& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}
// Overwrites in place; b must already hold at + s.size() bytes, since the vector is not grown.
inline void set_text(Bytes& b, std::size_t at, const std::string& s) { std::copy(s.begin(), s.end(), b.begin() + at); }

} // namespace ntx_test
