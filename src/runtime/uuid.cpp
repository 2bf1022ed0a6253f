#include "runtime/uuid.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>

namespace rt {

namespace {

// Reading the system's random device for every UUID is slow (a year of tickets
// makes tens of thousands); a generator seeded once from it is enough for keys.
// It is seeded again in a forked child so parent and child never repeat a UUID.
std::mt19937_64& generator()
{
    thread_local std::mt19937_64 gen;
    thread_local pid_t seeded_for = 0;
    if (seeded_for != ::getpid()) {
        std::random_device device;
        std::array<std::uint32_t, 8> seed;
        for (std::uint32_t& word : seed)
            word = device();
        std::seed_seq sequence(seed.begin(), seed.end());
        gen.seed(sequence);
        seeded_for = ::getpid();
    }
    return gen;
}

} // namespace

std::string NEW_UUID()
{
    std::mt19937_64& gen = generator();
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t r = gen();
        for (int k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace rt
