#include "runtime/uuid.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <random>

namespace rt {

namespace {

// Reading the system's random device for every UUID is slow (a year of tickets
// makes tens of thousands); a generator seeded once from it is enough for keys.
// A forked child starts with a copy of its parent's generators: the fork handler
// counts the forks, and a generator seeded before the last fork seeds itself again,
// so parent and child never repeat a UUID and no UUID asks the system anything.
std::atomic<unsigned> forks{0};

void count_fork() { forks.fetch_add(1, std::memory_order_relaxed); }

unsigned forks_so_far()
{
    static const bool registered = [] {
        ::pthread_atfork(nullptr, nullptr, count_fork);
        return true;
    }();
    (void)registered;
    return forks.load(std::memory_order_relaxed);
}

std::mt19937_64& generator()
{
    thread_local std::mt19937_64 gen;
    thread_local bool seeded = false;
    thread_local unsigned seeded_at = 0;
    const unsigned now = forks_so_far();
    if (!seeded || seeded_at != now) {
        std::random_device device;
        std::array<std::uint32_t, 8> seed;
        for (std::uint32_t& word : seed)
            word = device();
        std::seed_seq sequence(seed.begin(), seed.end());
        gen.seed(sequence);
        seeded = true;
        seeded_at = now;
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
    char out[36];
    char* p = out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *p++ = '-';
        *p++ = hex[bytes[i] >> 4];
        *p++ = hex[bytes[i] & 0x0F];
    }
    return std::string(out, sizeof out);
}

} // namespace rt
