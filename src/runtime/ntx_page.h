#pragma once
// The NTX file layout and the codec that puts the header and the B-tree pages into bytes,
// shared by the open index (ntx.cpp), which writes each page an update changes, and the
// writer of a new file (ntx_write.cpp), which lays every page out at once. Reading a page
// back, with its checks against the file it came from, is the open index's. Pure functions
// over bytes. Not for code outside the runtime.
//
// The layout (all numbers little-endian):
//   header page at 0: signature u16 (6), version u16 (a change counter), root page offset u32,
//     first free page offset u32 (0: none), item size u16 (key size + 8), key size u16,
//     key decimals u16, max items u16, half page u16, key expression char[256] at 22 (NUL
//     terminated), unique flag u8 at 278, the rest zero.
//   B-tree page (1024 bytes, at a multiple of 1024): item count u16, then max items + 1 item
//     offsets u16 (from the start of the page), then the items {left page offset u32, record
//     number u32, key bytes}. Items 0..count-1 are entries; item "count" holds only the page
//     offset of the rightmost subtree. A leaf has every left page offset 0. Every entry is
//     in exactly one page; an in-order walk gives the keys in ascending byte order.
//   free page: its first u32 is the offset of the next free page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::ntx_detail {

constexpr std::uint32_t PAGE = 1024;
constexpr std::uint16_t SIGNATURE = 6;
constexpr std::size_t EXPR_AT = 22;
constexpr std::size_t EXPR_SIZE = 256;
constexpr std::size_t UNIQUE_AT = 278;
constexpr int MAX_KEY = 256;

inline std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

struct Header {
    std::uint16_t signature = SIGNATURE;
    std::uint16_t version = 1;
    std::uint32_t root = 0;
    std::uint32_t free_page = 0;
    std::uint16_t item_size = 0;
    std::uint16_t key_size = 0;
    std::uint16_t key_dec = 0;
    std::uint16_t max_item = 0;
    std::uint16_t half_page = 0;
    std::string expression;
    bool unique = false;
};

// As many items as fit a page next to their offsets and the count, less the item that only
// holds the rightmost subtree.
std::uint16_t max_items_for(int key_size);

// The header page of h: PAGE bytes at b.
void encode_header(const Header& h, unsigned char* b);

// One decoded B-tree page. child has count + 1 elements (all 0 in a leaf).
struct Page {
    std::uint32_t offset = 0;
    std::vector<std::uint32_t> child{0};
    std::vector<std::uint32_t> recno;
    std::string keys;   // count * key size bytes

    std::size_t count() const { return recno.size(); }
    bool leaf() const { return child[0] == 0; }
};

// The page pg of an index with the header h: PAGE bytes at b.
void encode_page(const Page& pg, const Header& h, unsigned char* b);

} // namespace rt::ntx_detail
