// libFuzzer target for the NTX reader: any bytes as an index file must open and read, or
// give rt::Error; updates on what opened must not break memory either, nor the key
// expression found in the header when it is parsed and evaluated.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/error.h"
#include "runtime/keyexpr.h"
#include "runtime/ntx.h"

namespace {

// A record with a few fields of each type, blank but for the shift number.
struct FuzzRecord : rt::FieldSource {
    rt::Structure fields = {{"SMENA_", 'N', 1, 0}, {"SMEND_", 'D', 8, 0}, {"MAS_ID_", 'C', 10, 0},
                            {"FLAG_", 'L', 1, 0}, {"MAT_QTU_", 'N', 18, 2}};
    const rt::FieldDef* field_def(std::string_view name) const override
    {
        for (const rt::FieldDef& f : fields)
            if (f.name == name)
                return &f;
        return nullptr;
    }
    rt::Value field_value(std::string_view name) const override
    {
        return name == "SMENA_" ? rt::Value(2.0) : rt::Value{};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("kupon_fuzz_ntx_" + std::to_string(::getpid()) + ".NTX");
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        rt::NtxFile::open(p)->census();   // the count and order check a work area's open makes
    } catch (const rt::Error&) {
    }
    try {
        rt::ntx_verify(p);
        auto ntx = rt::NtxFile::open(p);
        try {
            const FuzzRecord rec;
            rt::KeyExpr::parse(ntx->key_expression()).evaluate(rec);
        } catch (const rt::Error&) {
        }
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
