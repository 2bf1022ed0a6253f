// libFuzzer target for the NTX reader: any bytes as an index file must open and read, or
// give rt::Error; updates on what opened must not break memory either.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/error.h"
#include "runtime/ntx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("kupon_fuzz_ntx_" + std::to_string(::getpid()) + ".NTX");
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        rt::ntx_verify(p);
        auto ntx = rt::NtxFile::open(p);
        bool found = false;
        ntx->seek("A", found);
        const std::string key(static_cast<std::size_t>(ntx->key_length()), 'M');
        for (std::uint32_t r = 1; r <= 40; ++r)
            ntx->insert(key, r);
        for (std::uint32_t r = 1; r <= 40; r += 2)
            ntx->remove(key, r);
        rt::ntx_verify(p);
    } catch (const rt::Error&) {
    }
    return 0;
}
