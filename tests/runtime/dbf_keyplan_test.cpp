// Index keys copied straight from record bytes must give the very file the key evaluator
// gives: every key expression of the system, and some that the evaluator alone computes,
// built both ways over a table with varied values (blanks, empty dates, negative numbers,
// Serbian letters, deleted records, bytes other programs leave in fields) and compared byte
// for byte.
#include "test_dbf_support.h"

#include <algorithm>
#include <random>

#include "runtime/dbf_table.h"
#include "runtime/keyexpr.h"
#include "runtime/keyplan.h"
#include "runtime/ntx.h"

using namespace dbf_test;

namespace {

rt::Structure mixed_structure()
{
    return {
        {"SMENA_", 'N', 1, 0},      {"SMEND_", 'D', 8, 0},    {"MAS_ID_", 'C', 10, 0},  {"UUIDSMENE_", 'C', 36, 0},
        {"UUID_", 'C', 36, 0},      {"REBROJ_", 'N', 1, 0},   {"ZUVA_", 'N', 7, 0},     {"ROBS_", 'C', 5, 0},
        {"ROBN_", 'C', 25, 0},      {"FLAG_", 'L', 1, 0},     {"G0_", 'C', 1, 0},       {"RNAZIV_", 'C', 50, 0},
        {"ZBRINV_", 'C', 5, 0},     {"O0_", 'C', 1, 0},       {"MASINA1_", 'C', 10, 0}, {"KOL_", 'N', 12, 2},
    };
}

// The index as the evaluator alone builds it: each record's key, sorted with its record
// number.
void reference_index(const std::string& table, const std::string& expr_text, const std::string& ntx)
{
    rt::DbfTable t;
    ASSERT_TRUE(rt::dbf_open(t, table, false, true)) << rt::last_error();
    const rt::KeyExpr expr = rt::KeyExpr::parse(expr_text);
    const std::string blank = rt::dbf_blank_record(t.header);
    const rt::RecordBytes blank_src(t.header, blank);
    const int key_len = expr.key_length(blank_src);
    const int key_dec = expr.key_decimals(blank_src);
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    std::string rec;
    for (std::uint32_t r = 1; r <= rt::dbf_count(t); ++r) {
        rt::dbf_read(t, r, rec);
        std::string k = expr.evaluate(rt::RecordBytes(t.header, rec), key_len);
        k.resize(static_cast<std::size_t>(key_len), ' ');
        entries.emplace_back(k, r);
    }
    rt::dbf_close(t);
    std::sort(entries.begin(), entries.end());
    rt::NtxFile::create(ntx, expr_text, key_len, key_dec, entries);
}

// Overwrites a field's bytes in the file, as another program may have left them.
void patch_field(const std::string& table, std::uint32_t recno, const std::string& field, const std::string& bytes)
{
    std::string file = read_file(table);
    const auto u16 = [&](std::size_t at) {
        return std::size_t(static_cast<unsigned char>(file[at])) | std::size_t(static_cast<unsigned char>(file[at + 1])) << 8;
    };
    std::size_t offset = 1;
    for (const rt::FieldDef& f : mixed_structure()) {
        if (f.name == field)
            break;
        offset += static_cast<std::size_t>(f.len);
    }
    file.replace(u16(8) + (recno - 1) * u16(10) + offset, bytes.size(), bytes);
    std::ofstream(table, std::ios::binary | std::ios::trunc) << file;
}

} // namespace

class DbfKeyPlan : public TableTest {};

TEST_F(DbfKeyPlan, IndexKeysFromRecordBytesMatchTheEvaluatorByteForByte)
{
    ASSERT_TRUE(rt::DBCREATE("MIX", mixed_structure()));
    ASSERT_TRUE(rt::USE("MIX", {.alias = "", .shared = false}));
    std::mt19937 rnd(20261214);
    const char* names[] = {"ŽICA ČELIČNA", "šraf đ", "Ćevap ž", "lim", "", "ĐAK Š"};
    const auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 1200; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        if (i % 17 == 0)
            continue;   // a blank record: blank numbers, an empty date, blank text
        rt::FIELDPUT("SMENA_", double(pick(4)));
        if (i % 5 != 0)
            rt::FIELDPUT("SMEND_", rt::Date::from_ymd(2020 + pick(8), 1 + pick(12), 1 + pick(28)));
        rt::FIELDPUT("MAS_ID_", std::string(names[pick(6)]).substr(0, pick(12)));
        rt::FIELDPUT("UUIDSMENE_", "u-" + std::to_string(pick(50)));
        rt::FIELDPUT("UUID_", std::to_string(rnd()) + names[pick(6)]);
        rt::FIELDPUT("REBROJ_", double(pick(10)));
        rt::FIELDPUT("ZUVA_", double(pick(2000001) - 1000000));
        rt::FIELDPUT("ROBS_", std::to_string(pick(300)));
        rt::FIELDPUT("ROBN_", std::string(names[pick(6)]) + " " + std::to_string(pick(9)));
        rt::FIELDPUT("FLAG_", pick(2) == 1);
        rt::FIELDPUT("G0_", std::string(1, static_cast<char>('0' + pick(3))));
        rt::FIELDPUT("RNAZIV_", std::string(names[pick(6)]) + " " + names[pick(6)]);
        rt::FIELDPUT("ZBRINV_", std::to_string(pick(99999)));
        rt::FIELDPUT("O0_", pick(2) ? "A" : "");
        rt::FIELDPUT("MASINA1_", names[pick(6)]);
        rt::FIELDPUT("KOL_", (pick(2000001) - 1000000) / 100.0 + (pick(3) == 0 ? 0.005 : 0.0));
        if (pick(7) == 0)
            rt::DBDELETE();
    }
    rt::DBCLOSEAREA();

    // Bytes other programs write: numbers with leading zeros, left-aligned or cut short, an
    // invalid date, bytes code page 1250 leaves undefined, NUL padding, control bytes, a
    // negative zero.
    patch_field("MIX.DBF", 3, "ZUVA_", "0000012");
    patch_field("MIX.DBF", 4, "SMENA_", "x");
    patch_field("MIX.DBF", 5, "KOL_", "1.5         ");
    patch_field("MIX.DBF", 6, "SMEND_", "20261340");
    patch_field("MIX.DBF", 7, "MAS_ID_", std::string("AB\x81", 3));
    patch_field("MIX.DBF", 8, "MAS_ID_", std::string("M1\0\0\0\0\0\0\0\0", 10));
    patch_field("MIX.DBF", 9, "KOL_", "       -0.00");
    patch_field("MIX.DBF", 10, "SMEND_", "2026 101");
    patch_field("MIX.DBF", 11, "KOL_", "   12345.678");
    patch_field("MIX.DBF", 12, "SMENA_", "-");
    patch_field("MIX.DBF", 13, "SMEND_", "00000000");
    // A control byte, a DEL and an undefined byte deep in a long key field, past its first
    // eight bytes.
    patch_field("MIX.DBF", 14, "UUID_", std::string("ABCDEFGHIJKLMNOPQRS\x01TU", 22));
    patch_field("MIX.DBF", 15, "UUID_", std::string("0123456789abcdefg\x7F", 18));
    patch_field("MIX.DBF", 16, "UUIDSMENE_", std::string("u-12345678901234567890\x98", 23));
    // Small ordinals, which a key to fewer places takes from the field's last places, and
    // some that do not fit them.
    const char* ordinals[] = {"      7", "    -99", "    999", "   1000", "   -100", "      0", "     12"};
    for (std::size_t i = 0; i < std::size(ordinals); ++i)
        patch_field("MIX.DBF", 18 + static_cast<std::uint32_t>(i), "ZUVA_", ordinals[i]);

    const char* keys[] = {
        // the keys in use across the system
        "str(SMENA_)+DTOS(SMEND_)+MAS_ID_", "UUIDSMENE_", "UUID_", "REBROJ_", "ZUVA_", "MAS_ID_+str(ZUVA_,3)",
        "DTOS(SMEND_)+STR(SMENA_,1)+MAS_ID_+str(ZUVA_,3)", "DTOS(SMEND_)+STR(SMENA_)+MAS_ID_", "ROBS_", "ROBN_",
        "FLAG_", "G0_+RNAZIV_", "ZBRINV_", "G0_+O0_+RNAZIV_", "G0_+MASINA1_",
        // keys the evaluator computes alone, or only partly copied
        "STR(KOL_)", "str(KOL_,12,2)+MAS_ID_", "STR(ZUVA_,7)+ROBS_", "STR(ZUVA_,7,1)", "KOL_", "SMEND_",
        "STR(ZUVA_,4)+ROBS_", "STR(ZUVA_,3,0)", "STR(KOL_,8)",
        "UPPER(RNAZIV_)", "LEFT(MAS_ID_,3)+DTOS(SMEND_)", "SUBSTR(ROBN_,2,4)+TRIM(G0_)", "ALLTRIM(MAS_ID_)+ROBS_",
    };
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        ASSERT_NO_THROW(reference_index("MIX.DBF", key, "REF.NTX"));
        for (const bool shared : {false, true}) {
            ASSERT_TRUE(rt::USE("MIX", {.alias = "", .shared = shared}));
            ASSERT_TRUE(rt::INDEX_ON(key, "FAST")) << rt::last_error();
            rt::DBCLOSEAREA();
            const std::string ref = read_file("REF.NTX");
            ASSERT_GT(ref.size(), 1024u);
            // An index written over an older file carries on the older one's change counter.
            std::string fast = read_file("FAST.NTX");
            ASSERT_EQ(fast.size(), ref.size());
            fast.replace(2, 2, ref, 2, 2);
            EXPECT_TRUE(fast == ref) << (shared ? "shared" : "exclusive");
        }
    }
}
