// libFuzzer target for the table readers: the header parser and the field decoder over raw
// bytes, index keys copied from the record bytes against the key evaluator (they must be the
// same bytes), then the same bytes opened as a table file by the engine and read through.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "runtime/dbf_file.h"
#include "runtime/error.h"
#include "runtime/keyplan.h"
#include "runtime/workarea.h"

namespace {

// Accepts only a name that starts with a letter or underscore and holds only ASCII letters, digits
// and underscores, so it can stand in a key expression as it is; "SMENA_" passes, while "", "2X"
// and "A-B" fail.
bool plain_name(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// The key of every text, number and date field joined, copied from the bytes where the plan
// can, must equal what the evaluator computes.
void keys_from_bytes(const rt::DbfHeader& h, std::string_view bytes)
{
    std::string text;
    for (const rt::DbfField& f : h.fields) {
        if (!plain_name(f.def.name))
            continue;
        // Text fields enter the key by name, numbers through STR() and dates through DTOS(); other
        // types give an empty part and are left out, so fields NAME C, QTY N, D D give
        // "NAME+STR(QTY)+DTOS(D)".
        const std::string part = f.def.type == 'C'   ? f.def.name
                                 : f.def.type == 'N' ? "STR(" + f.def.name + ")"
                                 : f.def.type == 'D' ? "DTOS(" + f.def.name + ")"
                                                     : std::string();
        if (!part.empty())
            text += (text.empty() ? "" : "+") + part;
    }
    if (text.empty())
        return;
    // A parse or evaluation error ends this check quietly.
    try {
        const rt::KeyExpr expr = rt::KeyExpr::parse(text);
        const std::string blank = rt::dbf_blank_record(h);
        // The key length is measured on a blank record, so it does not depend on the fuzzed
        // values.
        const int key_len = expr.key_length(rt::RecordBytes(h, blank));
        rt::KeyPlan plan;
        // Where the plan cannot copy this key from the bytes, there is nothing to compare.
        if (!rt::key_plan(expr, h, key_len, plan))
            return;
        std::string copied(static_cast<std::size_t>(key_len), ' ');
        // Steps over whole records from the end of the header; a trailing partial record is not
        // visited.
        for (std::size_t at = h.header_len; at + h.record_len <= bytes.size(); at += h.record_len) {
            const std::string_view rec = bytes.substr(at, h.record_len);
            if (!rt::key_from_record(plan, rec.data(), copied.data()))
                continue;
            std::string computed = expr.evaluate(rt::RecordBytes(h, rec), key_len);
            // The evaluated key is padded or cut to key_len so it lines up with the copied buffer;
            // any difference traps, which libFuzzer reports as a crash.
            computed.resize(static_cast<std::size_t>(key_len), ' ');
            if (computed != copied)
                __builtin_trap();
        }
    } catch (const rt::Error&) {
    }
}

void decode_all(std::string_view bytes)
{
    rt::DbfHeader h;
    try {
        h = rt::parse_dbf_header(bytes, "FUZZ.DBF");
    } catch (const rt::Error&) {
        // A header the parser rejects ends the whole byte-level pass.
        return;
    }
    for (std::size_t at = h.header_len; at + h.record_len <= bytes.size(); at += h.record_len) {
        const std::string_view rec = bytes.substr(at, h.record_len);
        for (const rt::DbfField& f : h.fields)
            rt::dbf_decode(f, rec);
    }
    keys_from_bytes(h, bytes);
    std::string blank = rt::dbf_blank_record(h);
    for (const rt::DbfField& f : h.fields) {
        try {
            // Each field is encoded with "12.5" converted to its type; fields whose conversion or
            // encoding throws are skipped.
            rt::dbf_encode(f, rt::dbf_convert(f, std::string("12.5")), blank);
        } catch (const rt::Error&) {
        }
    }
}

void open_and_read(const uint8_t* data, size_t size)
{
    // The process id keeps parallel fuzzing processes off one file; each input overwrites it.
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
        // At most 1000 records are read, bounding the time spent on one input.
        for (rt::DBGOTOP(); !rt::EOF_() && steps < 1000; rt::DBSKIP(), ++steps)
            for (int i = 1; i <= rt::FCOUNT(); ++i)
                rt::FIELDGET(i);
        if (rt::DBAPPEND())
            rt::FIELDPUT(1, rt::Value{});
        rt::PACK();
    } catch (const rt::Error&) {
    }
    // Reached after both normal and caught paths, so every input starts with no area open.
    rt::DBCLOSEALL();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    decode_all(std::string_view(reinterpret_cast<const char*>(data), size));
    open_and_read(data, size);
    return 0;
}
