#pragma once
// Texts of settings files as the tests of the office's settings read and write them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// The bytes of a file ("" when it cannot be read).
inline std::string bytes_of(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How many times `part` stands in `text`.
inline std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// What a writer leaves beside a settings file it writes in place: the whole new text, closed by
// its length and sum.
inline std::string whole_copy(const std::string& text)
{
    std::uint64_t sum = 14695981039346656037ull;
    for (const char c : text)
        sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char end[64];
    std::snprintf(end, sizeof end, "%zu %016llx\r\n", text.size(), static_cast<unsigned long long>(sum));
    return text + ";kopija-cela " + end;
}

} // namespace testing_support
