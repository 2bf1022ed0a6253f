// The dBASE III file layout our tables have on disk, and the foreign layouts we read.
#include "test_dbf_support.h"

#include "runtime/dbf_file.h"
#include "runtime/dbf_table.h"
#include "runtime/error.h"
#include "runtime/codepage.h"
#include "runtime/text.h"

using namespace dbf_test;

namespace {

class DbfFormat : public TableTest {};

} // namespace

TEST_F(DbfFormat, NewTableIsDbase3WithCodePage1250)
{
    rt::set_clock({[] { return rt::Date::from_ymd(2026, 3, 1); }, {}});
    ASSERT_TRUE(rt::DBCREATE("KUPON1", ticket_structure())) << rt::last_error();
    ASSERT_TRUE(fs::exists("KUPON1.DBF"));
    ASSERT_TRUE(rt::USE("KUPON1", {.shared = false}));
    ASSERT_TRUE(rt::DBAPPEND());
    rt::FIELDPUT("ZNAK_", std::string("S"));
    rt::FIELDPUT("MAT_NAME_", std::string("ŽICA ČELIČNA"));
    rt::FIELDPUT("MAT_QTU_", 12.345);
    rt::FIELDPUT("ZUVA_", -3.0);
    rt::FIELDPUT("FLAG_", true);
    rt::FIELDPUT("SMEND_", rt::Date::from_ymd(2026, 3, 1));
    ASSERT_TRUE(rt::DBAPPEND());
    rt::DBDELETE();
    rt::DBCLOSEAREA();
    rt::reset_clock();

    const std::string b = read_file("KUPON1.DBF");
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x03);
    EXPECT_EQ(b[1], 126);   // 2026
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(u32(b, 4), 2u);
    const unsigned header_len = u16(b, 8);
    EXPECT_EQ(header_len, 32u + 30 * 32 + 1);
    EXPECT_EQ(static_cast<unsigned char>(b[29]), 0xC8);
    EXPECT_EQ(b[header_len - 1], '\x0D');
    // Descriptors: names NUL-padded, type, length, decimals.
    EXPECT_EQ(b.substr(32, 11), std::string("ZNAK_\0\0\0\0\0\0", 11));
    EXPECT_EQ(b.substr(32 + 29 * 32, 11), std::string("UUIDSMENE_\0", 11));
    EXPECT_EQ(b[32 + 11 * 32 + 11], 'N');
    EXPECT_EQ(b[32 + 11 * 32 + 16], 18);
    EXPECT_EQ(b[32 + 11 * 32 + 17], 2);
    int record_len = 1;
    for (const auto& f : ticket_structure())
        record_len += f.len;
    EXPECT_EQ(u16(b, 10), static_cast<unsigned>(record_len));
    ASSERT_EQ(b.size(), header_len + 2u * record_len + 1);
    EXPECT_EQ(b.back(), '\x1A');

    const std::string r1 = b.substr(header_len, record_len);
    EXPECT_EQ(r1[0], ' ');
    EXPECT_EQ(r1.substr(1, 1), "S");
    EXPECT_EQ(r1.substr(1 + 1 + 36, 7), "     -3");
    EXPECT_EQ(r1.substr(1 + 1 + 36 + 7 + 1, 1), "T");
    const std::size_t name_at = 1 + 1 + 36 + 7 + 1 + 1 + 10 + 25 + 50 + 5 + 25;
    EXPECT_EQ(r1.substr(name_at, 12), "\x8EICA \xC8"
                                      "ELI\xC8NA");
    EXPECT_EQ(r1.substr(name_at + 50, 18), "             12.35");
    EXPECT_EQ(r1.substr(record_len - 36 - 8, 8), "20260301");
    EXPECT_EQ(b[header_len + record_len], '*');
}

TEST_F(DbfFormat, StructureListIsValidatedAndNamesTrimmed)
{
    rt::Structure s = small_structure();
    s[0].name = "  naziv_   ";
    s[2].len = 10;   // a date is always 8 wide
    ASSERT_TRUE(rt::DBCREATE("T1", s)) << rt::last_error();
    ASSERT_TRUE(rt::USE("T1"));
    const rt::Structure got = rt::DBSTRUCT();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (rt::FieldDef{"NAZIV_", 'C', 20, 0}));
    EXPECT_EQ(got[2], (rt::FieldDef{"DATUM_", 'D', 8, 0}));
    rt::DBCLOSEAREA();

    const struct { const char* what; rt::Structure s; } bad[] = {
        {"empty", {}},
        {"name too long", {{"ABCDEFGHIJK", 'C', 5, 0}}},
        {"name with a blank inside", {{"AB CD", 'C', 5, 0}}},
        {"duplicate", {{"A", 'C', 5, 0}, {"a", 'N', 5, 0}}},
        {"text too wide", {{"A", 'C', 255, 0}}},
        {"zero width", {{"A", 'C', 0, 0}}},
        {"number too wide", {{"A", 'N', 21, 0}}},
        {"decimals leave no digit", {{"A", 'N', 3, 2}}},
        {"memo", {{"A", 'M', 10, 0}}},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(rt::DBCREATE("BAD", c.s)) << c.what;
        EXPECT_NE(rt::last_error().find("BAD.DBF"), std::string::npos) << c.what << ": " << rt::last_error();
        EXPECT_FALSE(fs::exists("BAD.DBF")) << c.what;
    }
}

TEST_F(DbfFormat, LanguageByteZeroReadsAsCodePage1250)
{
    const std::string rec = std::string(" ") + "\x8E" "ICA \xC8" "ELI\xC8" "NA" + std::string(8, ' ');
    write_file("OLD.DBF", hand_table(0x03, 0x00, {{"NAZIV_", 'C', 20, 0}}, {rec}, 1));
    ASSERT_TRUE(rt::USE("OLD")) << rt::last_error();
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string("ŽICA ČELIČNA        ")));
}

TEST_F(DbfFormat, ForeignTablesKeepUnknownFieldsWhenRewritten)
{
    // dBASE III with a memo field (0x83): the memo pointer is carried raw.
    const std::string rec = std::string(" ") + "0000000004" + "ART1 " + "        12";
    write_file("SP_ROBE.DBF",
               hand_table(0x83, 0x00, {{"OPIS_", 'M', 10, 0}, {"ROBS_", 'C', 5, 0}, {"CENA_", 'N', 10, 0}},
                          {rec}, 1));
    ASSERT_TRUE(rt::USE("SP_ROBE")) << rt::last_error();
    EXPECT_EQ(rt::DBSTRUCT()[0], (rt::FieldDef{"OPIS_", 'M', 10, 0}));
    EXPECT_EQ(rt::FIELDGET("OPIS_"), rt::Value(std::string("0000000004")));
    ASSERT_FALSE(rt::EOF_());
    ASSERT_EQ(rt::RECNO(), 1u);
    ASSERT_TRUE(rt::RLOCK());
    rt::FIELDPUT("CENA_", 15.0);
    EXPECT_THROW(rt::FIELDPUT("OPIS_", std::string("x")), rt::Error);
    rt::DBUNLOCK();
    rt::DBCLOSEAREA();
    const std::string b = read_file("SP_ROBE.DBF");
    EXPECT_EQ(b.substr(32 + 3 * 32 + 1, 26), std::string(" 0000000004ART1         15"));
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x83);

    // Visual FoxPro: read, never written.
    write_file("VFP.DBF", hand_table(0x30, 0x03, {{"ROBS_", 'C', 5, 0}, {"IZNOS_", 'Y', 8, 4}},
                                     {std::string(" ART2 ") + std::string(8, '\0')}, 1));
    ASSERT_TRUE(rt::USE("VFP")) << rt::last_error();
    EXPECT_EQ(rt::FIELDGET("ROBS_"), rt::Value(std::string("ART2 ")));
    EXPECT_THROW(rt::FIELDPUT("ROBS_", std::string("X")), rt::Error);
    EXPECT_FALSE(rt::DBAPPEND());

    // dBASE 7 and other layouts: a clear refusal naming the file.
    write_file("D7.DBF", hand_table(0x04, 0x00, {{"A", 'C', 5, 0}}, {}, 0));
    EXPECT_FALSE(rt::USE("D7"));
    EXPECT_NE(rt::last_error().find("D7.DBF"), std::string::npos) << rt::last_error();
}

TEST_F(DbfFormat, ShortFileCountsOnlyWholeRecords)
{
    // The header announces 5 records, the file holds 2 and a half.
    const std::string r = " abc  ";
    std::string b = hand_table(0x03, 0xC8, {{"A", 'C', 5, 0}}, {r, r}, 5);
    b.pop_back();        // the end mark
    b += " ab";          // half a record
    write_file("SHORT.DBF", b);
    ASSERT_TRUE(rt::USE("SHORT", {.shared = false})) << rt::last_error();
    EXPECT_EQ(rt::RECCOUNT(), 2u);
    ASSERT_TRUE(rt::DBAPPEND());
    rt::FIELDPUT("A", std::string("new"));
    rt::DBCLOSEAREA();
    ASSERT_TRUE(rt::USE("SHORT"));
    EXPECT_EQ(rt::RECCOUNT(), 3u);
    rt::DBGOTO(3);
    EXPECT_EQ(rt::FIELDGET("A"), rt::Value(std::string("new  ")));
}

TEST(DbfCodec, ValuesAreCutRoundedOrRefused)
{
    rt::DbfHeader h = rt::make_dbf_header(
        {{"T", 'C', 5, 0}, {"N", 'N', 6, 2}, {"I", 'N', 3, 0}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}}, "X.DBF", {});
    std::string rec = rt::dbf_blank_record(h);
    const auto& f = h.fields;

    rt::dbf_encode(f[0], std::string("ČĆŽŠĐxyz"), rec);   // cut by characters
    EXPECT_EQ(rt::dbf_decode(f[0], rec), rt::Value(std::string("ČĆŽŠĐ")));
    rt::dbf_encode(f[0], std::string("a中€b"), rec);      // a letter 1250 lacks is replaced
    EXPECT_EQ(rt::dbf_decode(f[0], rec), rt::Value(std::string("a?€b ")));
    rt::dbf_encode(f[1], 2.345, rec);                       // rounded half away from zero
    EXPECT_EQ(rec.substr(6, 6), "  2.35");
    rt::dbf_encode(f[1], -2.345, rec);
    EXPECT_EQ(rec.substr(6, 6), " -2.35");
    rt::dbf_encode(f[2], 999.0, rec);
    EXPECT_THROW(rt::dbf_encode(f[2], 1000.0, rec), rt::Error);
    EXPECT_EQ(rec.substr(12, 3), "999");   // a refused value leaves the field as it was
    EXPECT_THROW(rt::dbf_encode(f[2], std::string("7"), rec), rt::Error);
    try {
        rt::dbf_encode(f[1], 12345.0, rec);
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find(" N"), std::string::npos) << e.what();
    }
    rt::dbf_encode(f[3], rt::Date(), rec);
    EXPECT_EQ(rec.substr(15, 8), "        ");
    EXPECT_TRUE(rt::as_date(rt::dbf_decode(f[3], rec)).empty());
    rt::dbf_encode(f[4], rt::Value{}, rec);   // nil: blank, reads false
    EXPECT_EQ(rt::dbf_decode(f[4], rec), rt::Value(false));

    // Bytes that are no number or date read as the empty value.
    rec.replace(6, 6, "**.***");
    rec.replace(15, 8, "2026x301");
    EXPECT_EQ(rt::dbf_decode(f[1], rec), rt::Value(0.0));
    EXPECT_TRUE(rt::as_date(rt::dbf_decode(f[3], rec)).empty());
}

// A table made like an open one has the header made from that one's structure, whatever
// the open one's own header carried (another version, language, date, count, padding).
TEST(DbfCodec, ATableMadeLikeAnotherHasTheHeaderOfItsStructure)
{
    const rt::Date today = rt::Date::from_ymd(2026, 12, 14);
    const std::vector<rt::Structure> structures = {
        dbf_test::ticket_structure(),
        {{"T", 'C', 300, 0}, {"N", 'N', 6, 2}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}},
    };
    for (const rt::Structure& s : structures) {
        rt::DbfHeader foreign = rt::make_dbf_header(s, "X.DBF", rt::Date::from_ymd(1999, 1, 2), true);
        foreign.count = 7;
        foreign.language = 0x57;
        std::string bytes = rt::dbf_header_bytes(foreign);
        bytes[0] = 0x30;   // Visual FoxPro: a back-link after the field list
        bytes += std::string(263, '\0');
        bytes[8] = static_cast<char>(bytes.size() & 0xFF);
        bytes[9] = static_cast<char>(bytes.size() >> 8);
        const rt::DbfHeader open = rt::parse_dbf_header(bytes, "X.DBF");
        for (unsigned char version : {rt::DBF_VERSION, static_cast<unsigned char>(0x83)}) {
            const rt::DbfHeader like = rt::dbf_header_like(open, today, version);
            const rt::DbfHeader made = rt::make_dbf_header(s, "Y.DBF", today, true, version);
            EXPECT_EQ(rt::dbf_header_bytes(like), rt::dbf_header_bytes(made));
            EXPECT_EQ(rt::dbf_header_bytes(rt::parse_dbf_header(rt::dbf_header_bytes(like), "Y.DBF")),
                      rt::dbf_header_bytes(made));
            EXPECT_EQ(like.writable, made.writable);
        }
    }
}

// Text bytes appended as they are read: the same text as the field's value, every byte
// (defined in 1250 or not) one character.
TEST(DbfCodec, TextBytesAppendAsTheFieldReads)
{
    std::string all(256, ' ');
    for (int b = 0; b < 256; ++b)
        all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    const rt::DbfHeader h = rt::make_dbf_header({{"T", 'C', 256, 0}}, "X.DBF", {}, true);
    const std::string rec = " " + all;
    std::string out = "ab";
    rt::dbf_append_text(out, all);
    EXPECT_EQ(out, "ab" + rt::as_text(rt::dbf_decode(h.fields[0], rec)));
    EXPECT_EQ(rt::LEN(out), 258u);
}

TEST(DbfCodec, ARepeatedFieldNameAlwaysMeansTheFirstField)
{
    // A foreign file may name two fields alike; every lookup finds the first of them.
    const rt::DbfHeader made = rt::make_dbf_header({{"A", 'C', 2, 0}, {"B", 'C', 2, 0}, {"C", 'C', 2, 0}}, "X.DBF", {});
    std::string bytes = rt::dbf_header_bytes(made);
    bytes[32 + 32] = 'A';
    const rt::DbfHeader h = rt::parse_dbf_header(bytes, "X.DBF");
    ASSERT_EQ(h.fields[1].def.name, "A");
    for (const char* name : {"A", "A", "C", "A", "a ", "A", "C", "A"})
        EXPECT_EQ(rt::dbf_field_index(h, name), std::string(name) == "C" ? 2 : 0) << name;
}

TEST(DbfCodec, TextReadsTheSameWhereverItsLettersStand)
{
    // Plain and Serbian letters at every place around the eight-byte steps of the reader,
    // in fields short and long (long Clipper text fields are read through the heap).
    const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string serbian = "ŠĐČĆŽšđčćž€";
    for (int len : {1, 7, 8, 9, 15, 16, 17, 40, 256, 257, 300}) {
        rt::DbfHeader h = rt::make_dbf_header({{"T", 'C', len, 0}}, "X.DBF", {}, true);
        for (int at : {0, 1, 6, 7, 8, 9, len - 1}) {
            if (at < 0 || at >= len)
                continue;
            // plain text up to `at`, a Serbian letter there, then letters of both kinds
            std::string bytes;
            for (int i = 0; i < len; ++i) {
                if (i < at)
                    bytes += plain[static_cast<std::size_t>(i) % plain.size()];
                else if (i == at || i % 3 == 0)
                    bytes += rt::to_cp1250(rt::SUBSTR(serbian, 1 + i % 11, 1));
                else
                    bytes += plain[static_cast<std::size_t>(i) % plain.size()];
            }
            std::string rec = " " + bytes;
            EXPECT_EQ(rt::dbf_decode(h.fields[0], rec), rt::Value(rt::from_cp1250(bytes))) << len << " " << at;
        }
    }
}

TEST(DbfCodec, NamesAreFoundInAnyOrderAndForm)
{
    const rt::DbfHeader h = rt::make_dbf_header(
        {{"A", 'C', 1, 0}, {"SMENA_", 'N', 1, 0}, {"MAS_ID_", 'C', 10, 0}, {"UUIDSMENE_", 'C', 36, 0}, {"DAT", 'D', 8, 0}},
        "X.DBF", {});
    const std::pair<const char*, int> lookups[] = {
        {"A", 0}, {"SMENA_", 1}, {"MAS_ID_", 2}, {"UUIDSMENE_", 3}, {"DAT", 4},   // in order
        {"DAT", 4}, {"A", 0}, {"A", 0}, {"UUIDSMENE_", 3}, {"SMENA_", 1},          // again, out of order
        {"smena_", 1}, {" mas_id_ ", 2}, {"Dat", 4}, {"uuidsmene_", 3},            // other forms
        {"SMENA", -1}, {"SMENA__", -1}, {"MAS_ID", -1}, {"UUIDSMENEX", -1}, {"", -1}, {"AA", -1},
    };
    for (const auto& [name, want] : lookups)
        EXPECT_EQ(rt::dbf_field_index(h, name), want) << name;
}

TEST(DbfCodec, ConversionsForAppendFrom)
{
    rt::DbfHeader h = rt::make_dbf_header(
        {{"T", 'C', 4, 0}, {"N", 'N', 5, 1}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}}, "X.DBF", {});
    const auto& f = h.fields;
    EXPECT_EQ(rt::dbf_convert(f[0], 12.0), rt::Value(std::string("12")));
    EXPECT_EQ(rt::dbf_convert(f[0], rt::Date::from_ymd(2026, 3, 1)), rt::Value(std::string("01.03.2026")));
    EXPECT_EQ(rt::dbf_convert(f[1], std::string(" 12.34abc")), rt::Value(12.3));
    EXPECT_EQ(rt::dbf_convert(f[1], 123456.0), rt::Value(0.0));   // does not fit: empty
    EXPECT_EQ(rt::dbf_convert(f[2], std::string("20260301")), rt::Value(rt::Date::from_ymd(2026, 3, 1)));
    EXPECT_EQ(rt::dbf_convert(f[2], 5.0), rt::Value(rt::Date()));
    EXPECT_EQ(rt::dbf_convert(f[3], std::string("T")), rt::Value(true));
    EXPECT_EQ(rt::dbf_convert(f[3], 1.0), rt::Value(false));
}

TEST(DbfCodec, NumbersAreWrittenAsTheTextHelpersFormatThem)
{
    rt::DbfHeader h = rt::make_dbf_header({{"A", 'N', 18, 2}, {"B", 'N', 7, 0}, {"C", 'N', 10, 4}}, "X.DBF", {});
    std::string rec = rt::dbf_blank_record(h);
    const double values[] = {0, 5, -5, 12.25, 2.345, -2.345, 999.995, 1e14, 123456.789, -0.5, 0.125, 7.0000001,
                             3.14159265, -1234567, 42.1, 1e-9};
    for (const auto& f : h.fields) {
        for (double v : values) {
            const std::string want = rt::STR(v, f.def.len, f.def.dec);
            if (want[0] == '*') {
                EXPECT_THROW(rt::dbf_encode(f, v, rec), rt::Error) << v;
                continue;
            }
            rt::dbf_encode(f, v, rec);
            EXPECT_EQ(rec.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.def.len)), want)
                << v << " in N" << f.def.len << "." << f.def.dec;
        }
    }
}

TEST(DbfCodec, NumberTextsReadLikeTheGeneralParser)
{
    rt::DbfHeader h = rt::make_dbf_header({{"A", 'N', 20, 0}}, "X.DBF", {});
    const char* texts[] = {"0", "-0", "12.25", "-7.25", "0.1", "123456789012345", "1234567890123456",
                           "3.14159265358979", "+5", ".5", "-.5", "5.", "1e5", " 12 34", "--1", "99999999.99"};
    for (const char* t : texts) {
        std::string rec = rt::dbf_blank_record(h);
        const std::string text = t;
        rec.replace(1 + 20 - text.size(), text.size(), text);
        const double want = std::strtod(t, nullptr);
        const double got = rt::as_number(rt::dbf_decode(h.fields[0], rec));
        if (std::string(t) == "1e5" || std::string(t) == " 12 34" || std::string(t) == "--1")
            EXPECT_TRUE(got == 1 || got == 12 || got == 0) << t << " -> " << got;   // the leading number or 0
        else
            EXPECT_EQ(got, want) << t;
    }
}

// A header whose lengths disagree with its field list would have its records read from the
// wrong places: it is refused as damaged, naming the file. A spare byte 0 after the terminator,
// as some writers leave it, is read; any other byte there is the first record's deletion
// byte under a header length one too many.
TEST_F(DbfFormat, HeaderAndRecordLengthsMustFollowTheFields)
{
    std::vector<std::string> recs;
    for (int i = 0; i < 2000; ++i)   // past 64 KiB, so a header length of 0xFFFF lies inside the file
        recs.push_back(" " + rt::PADR("R" + std::to_string(i), 20) + rt::PADL("1.50", 12));
    const std::string good = hand_table(0x03, 0xC8, {{"NAZIV_", 'C', 20, 0}, {"KOL_", 'N', 12, 2}}, recs, 2000);
    const unsigned header_len = u16(good, 8), record_len = u16(good, 10);
    const auto with_u16 = [&](std::size_t at, unsigned v) {
        std::string b = good;
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
        return b;
    };
    const auto with_byte = [](std::string b, std::size_t at, char c) {
        b[at] = c;
        return b;
    };
    const auto with_spare = [&](char c) {
        std::string b = with_u16(8, header_len + 1);
        b.insert(header_len, 1, c);
        return b;
    };
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"record length 0xFFFF", with_u16(10, 0xFFFF)},
        {"record length one more", with_u16(10, record_len + 1)},
        {"record length one less", with_u16(10, record_len - 1)},
        {"header length 0xFFFF", with_u16(8, 0xFFFF)},
        {"header length a descriptor more", with_u16(8, header_len + 32)},
        {"header length a byte short, the terminator outside it", with_u16(8, header_len - 1)},
        {"header length a descriptor short", with_u16(8, header_len - 32)},
        {"header length a byte more over records right after the terminator", with_u16(8, header_len + 1)},
        {"the same with the first record deleted", with_byte(with_u16(8, header_len + 1), header_len, '*')},
        {"a spare byte that is not 0", with_spare(' ')},
    };
    for (const auto& d : damaged) {
        write_file("BAD.DBF", d.bytes);
        EXPECT_FALSE(rt::USE("BAD")) << d.what;
        EXPECT_NE(rt::last_error().find("BAD.DBF"), std::string::npos) << d.what << ": " << rt::last_error();
        rt::DBCLOSEALL();
    }

    write_file("SPARE.DBF", with_spare('\0'));
    ASSERT_TRUE(rt::USE("SPARE")) << rt::last_error();
    EXPECT_EQ(rt::RECCOUNT(), 2000u);
    rt::DBGOTO(1);
    EXPECT_EQ(rt::as_text(rt::FIELDGET("NAZIV_")), rt::PADR("R0", 20));
    rt::DBGOTO(2000);
    EXPECT_EQ(rt::as_text(rt::FIELDGET("NAZIV_")), rt::PADR("R1999", 20));
    EXPECT_EQ(rt::as_number(rt::FIELDGET("KOL_")), 1.5);
    rt::DBCLOSEAREA();

    // Visual FoxPro's header: the back-link after the terminator (a database's name, or 0s),
    // then the spare byte under the same rule.
    const auto foxpro = [](char spare) {
        const std::string rec = " ART2 " + std::string(8, '\0');
        std::string b = hand_table(0x30, 0x03, {{"ROBS_", 'C', 5, 0}, {"IZNOS_", 'Y', 8, 4}}, {rec, rec}, 2);
        const std::size_t end = 32 + 2 * 32 + 1;
        const std::string backlink = "..\\BAZA.DBC" + std::string(263 - 11, '\0');
        b.insert(end, backlink + spare);
        b[8] = static_cast<char>((end + 264) & 0xFF);
        b[9] = static_cast<char>((end + 264) >> 8);
        return b;
    };
    write_file("VFP.DBF", foxpro('\0'));
    ASSERT_TRUE(rt::USE("VFP")) << rt::last_error();
    rt::DBGOTO(2);
    EXPECT_EQ(rt::FIELDGET("ROBS_"), rt::Value(std::string("ART2 ")));
    rt::DBCLOSEAREA();
    write_file("VFP.DBF", foxpro(' '));
    EXPECT_FALSE(rt::USE("VFP"));
    EXPECT_NE(rt::last_error().find("VFP.DBF"), std::string::npos) << rt::last_error();
}

// Every record starts with its deletion byte, blank or '*'. A table whose first record does
// not is refused at the open; a later record that does not is refused when it is read, and
// nothing is written from it.
TEST_F(DbfFormat, RecordsMustStartWithTheirDeletionByte)
{
    std::vector<std::string> recs;
    for (int i = 0; i < 3000; ++i)   // past the size read whole, so exclusive use maps the file
        recs.push_back((i % 7 == 3 ? "*" : " ") + rt::PADR("R" + std::to_string(i), 20) + rt::PADL("1.50", 12));
    const std::string good = hand_table(0x03, 0xC8, {{"NAZIV_", 'C', 20, 0}, {"KOL_", 'N', 12, 2}}, recs, 3000);
    const unsigned header_len = u16(good, 8), record_len = u16(good, 10);
    const auto marked = [&](std::uint32_t recno, char c) {
        std::string b = good;
        b[header_len + (recno - 1) * record_len] = c;
        return b;
    };

    for (const bool shared : {true, false}) {
        write_file("BAD.DBF", marked(1, 'T'));
        EXPECT_FALSE(rt::USE("BAD", {.shared = shared}));
        EXPECT_NE(rt::last_error().find("sloga 1)"), std::string::npos) << rt::last_error();
        EXPECT_NE(rt::last_error().find("BAD.DBF"), std::string::npos) << rt::last_error();

        write_file("BAD.DBF", marked(2500, '\0'));
        ASSERT_TRUE(rt::USE("BAD", {.shared = shared})) << rt::last_error();
        rt::DBGOTO(2499);
        EXPECT_EQ(rt::as_text(rt::FIELDGET("NAZIV_")), rt::PADR("R2498", 20));
        try {
            rt::DBGOTO(2500);
            ADD_FAILURE() << "record 2500 read";
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find("sloga 2500)"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("BAD.DBF"), std::string::npos) << e.what();
        }
        if (!shared) {
            EXPECT_FALSE(rt::PACK());
            EXPECT_NE(rt::last_error().find("sloga 2500"), std::string::npos) << rt::last_error();
        }
        rt::DBCLOSEALL();
        EXPECT_EQ(read_file("BAD.DBF"), marked(2500, '\0'));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// A table file shorter than its header promises (a copy stopped half-way) is told from a
// whole one by its length alone: header length + count x record length, the end mark not
// needed. What is no table, or not there, is left to the open. The shared open itself keeps
// reading such a file as the records it holds.
TEST_F(DbfFormat, TableCutShortIsToldByItsLength)
{
    const std::vector<std::tuple<std::string, char, int, int>> fields{{"NAZIV_", 'C', 9, 0}};
    const std::vector<std::string> three{" PRVI     ", " DRUGI    ", " TRECI    "};
    const std::string whole = hand_table(0x03, 0xC8, fields, three, 3);   // ends with the end mark
    const std::size_t end = whole.size() - 1;                             // without it
    struct Case {
        const char* what;
        std::string bytes;
        bool cut;
        std::uint32_t held;   // the whole records, which the refusal names and the open reads
    };
    const Case cases[] = {
        {"whole with its end mark", whole, false, 3},
        {"whole without the end mark", whole.substr(0, end), false, 3},
        {"a record more than counted", whole.substr(0, end) + " CETVRTI  ", false, 3},
        {"last record cut in half", whole.substr(0, end - 5), true, 2},
        {"one byte short", whole.substr(0, end - 1), true, 2},
        {"header only", whole.substr(0, end - 30), true, 0},
        {"no table", "ovo nije tabela, nego tekst od trideset i vise bajtova", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("T.DBF", c.bytes);
        rt::clear_last_error();
        EXPECT_EQ(rt::TABLE_CUT_SHORT("T"), c.cut);
        if (c.cut) {
            const std::string named = "najavljenih slogova: 3, celih: " + std::to_string(c.held);
            EXPECT_NE(rt::last_error().find(named), std::string::npos) << rt::last_error();
            EXPECT_NE(rt::last_error().find("T.DBF"), std::string::npos) << rt::last_error();
        }
        if (c.held > 0 || c.cut) {
            ASSERT_TRUE(rt::USE("T")) << rt::last_error();
            EXPECT_EQ(rt::LASTREC(), c.held) << "the shared open reads what the file holds, as before";
            rt::DBCLOSEAREA();
        }
    }
    fs::remove("T.DBF");
    EXPECT_FALSE(rt::TABLE_CUT_SHORT("T"));
}
