/*
 * Turns the index header and decoded B-tree pages into their PAGE-byte form on disk, and gives how
 * many entries a page holds for a key size; each encoder zeroes the whole page first.
 */
#include "runtime/ntx_page.h"

#include <algorithm>
#include <cstring>

namespace rt::ntx_detail {

std::uint16_t max_items_for(int key_size)
{
    // Each item costs key_size + 8 bytes plus a 2-byte offset; e.g. key 10: 1022 / 20 = 51, less 1
    // = 50.
    return static_cast<std::uint16_t>((PAGE - 2) / (static_cast<std::uint32_t>(key_size) + 10) - 1);
}

void encode_header(const Header& h, unsigned char* b)
{
    std::memset(b, 0, PAGE);
    put16(b, h.signature);
    put16(b + 2, h.version);
    put32(b + 4, h.root);
    put32(b + 8, h.free_page);
    put16(b + 12, h.item_size);
    put16(b + 14, h.key_size);
    put16(b + 16, h.key_dec);
    put16(b + 18, h.max_item);
    put16(b + 20, h.half_page);
    // At most 255 bytes are copied, so the zeroed page always leaves a terminating NUL.
    std::memcpy(b + EXPR_AT, h.expression.data(), std::min(h.expression.size(), EXPR_SIZE - 1));
    b[UNIQUE_AT] = h.unique ? 1 : 0;
}

void encode_page(const Page& pg, const Header& h, unsigned char* b)
{
    std::memset(b, 0, PAGE);
    const std::size_t n = pg.count();
    const std::size_t ks = h.key_size;
    const std::size_t base = 2 + 2 * (static_cast<std::size_t>(h.max_item) + 1);
    put16(b, static_cast<std::uint32_t>(n));
    // Offsets are written for every slot up to max_item, not just the used ones.
    for (std::size_t i = 0; i <= h.max_item; ++i)
        put16(b + 2 + 2 * i, static_cast<std::uint32_t>(base + i * h.item_size));
    // Runs to n inclusive: item n holds only the rightmost child, so child needs n + 1 elements.
    for (std::size_t i = 0; i <= n; ++i) {
        unsigned char* item = b + base + i * h.item_size;
        put32(item, pg.child[i]);
        if (i < n) {
            put32(item + 4, pg.recno[i]);
            std::memcpy(item + 8, pg.keys.data() + i * ks, ks);
        }
    }
}

} // namespace rt::ntx_detail
