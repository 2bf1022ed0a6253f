// libFuzzer target for the table readers: the header parser and the field decoder over raw
// bytes, then the same bytes opened as a table file by the engine and read through.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "runtime/dbf_file.h"
#include "runtime/error.h"
#include "runtime/workarea.h"

namespace {

void decode_all(std::string_view bytes)
{
    rt::DbfHeader h;
    try {
        h = rt::parse_dbf_header(bytes, "FUZZ.DBF");
    } catch (const rt::Error&) {
        return;
    }
    for (std::size_t at = h.header_len; at + h.record_len <= bytes.size(); at += h.record_len) {
        const std::string_view rec = bytes.substr(at, h.record_len);
        for (const rt::DbfField& f : h.fields)
            rt::dbf_decode(f, rec);
    }
    std::string blank = rt::dbf_blank_record(h);
    for (const rt::DbfField& f : h.fields) {
        try {
            rt::dbf_encode(f, rt::dbf_convert(f, std::string("12.5")), blank);
        } catch (const rt::Error&) {
        }
    }
}

void open_and_read(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_dbf_" + std::to_string(::getpid()) + ".DBF")).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (!rt::USE(path, {.alias = "FUZZ", .shared = false}))
        return;
    try {
        std::uint32_t steps = 0;
        for (rt::DBGOTOP(); !rt::EOF_() && steps < 1000; rt::DBSKIP(), ++steps)
            for (int i = 1; i <= rt::FCOUNT(); ++i)
                rt::FIELDGET(i);
        if (rt::DBAPPEND())
            rt::FIELDPUT(1, rt::Value{});
        rt::PACK();
    } catch (const rt::Error&) {
    }
    rt::DBCLOSEALL();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    decode_all(std::string_view(reinterpret_cast<const char*>(data), size));
    open_and_read(data, size);
    return 0;
}
