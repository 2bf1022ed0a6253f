// Damaged tables and indexes: deterministic mutations of valid files (bytes of the header
// changed, files cut short, record and page bytes overwritten) either open and read without
// harm or are refused with a message naming the file; never a crash or a hang. Run under
// AddressSanitizer by configuring with -DKUPON_SANITIZE=ON.
#include "test_dbf_support.h"

#include <random>

using namespace dbf_test;

namespace {

class DbfMutation : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ASSERT_TRUE(rt::DBCREATE("GOOD", small_structure()));
        ASSERT_TRUE(rt::USE("GOOD", {.alias = "", .shared = false}));
        for (int i = 1; i <= 40; ++i) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("NAZIV_", "ŽICA " + std::to_string(i));
            rt::FIELDPUT("KOL_", i * 1.5);
            rt::FIELDPUT("DATUM_", rt::Date::from_ymd(2026, 1 + i % 12, 1 + i % 28));
            rt::FIELDPUT("AKTIVAN_", i % 2 == 0);
        }
        ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "GOOD"));
        rt::DBCLOSEAREA();
        table_ = read_file("GOOD.DBF");
        index_ = read_file("GOOD.NTX");
    }

    // Opens the damaged table (and index): refused with the file named, or read through, up to
    // a damaged record that is refused with the file named.
    void try_table(const std::string& bytes, const std::string& what)
    {
        write_file("BAD.DBF", bytes);
        ++tried_;
        if (!rt::USE("BAD", {.alias = "", .shared = false})) {
            EXPECT_NE(rt::last_error().find("BAD.DBF"), std::string::npos) << what << ": " << rt::last_error();
            ++refused_;
            return;
        }
        try {
            read_through(what);
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find("BAD.DBF"), std::string::npos) << what << ": " << e.what();
        }
        if (rt::RECCOUNT() > 0 && rt::DBAPPEND()) {
            try {
                rt::FIELDPUT(1, std::string("x"));
            } catch (const rt::Error&) {
            }
        }
        rt::DBCLOSEAREA();
    }

    void try_index(const std::string& bytes, const std::string& what)
    {
        write_file("BAD.NTX", bytes);
        write_file("BAD.DBF", table_);
        ++tried_;
        ASSERT_TRUE(rt::USE("BAD", {.alias = "", .shared = false}));
        if (!rt::SET_INDEX({"BAD"})) {
            EXPECT_NE(rt::last_error().find("BAD.NTX"), std::string::npos) << what << ": " << rt::last_error();
            ++refused_;
        } else {
            try {
                read_through(what);
                rt::DBSEEK(std::string("ŽICA 1"));
                rt::DBGOTO(5);
                rt::FIELDPUT("NAZIV_", std::string("AAA"));
                rt::DBGOBOTTOM();
                rt::DBSKIP(-1);
            } catch (const rt::Error& e) {
                EXPECT_NE(std::string(e.what()).find("BAD.NTX"), std::string::npos) << what << ": " << e.what();
            }
        }
        try {
            rt::DBCLOSEAREA();   // a write into the damaged index may fail here too, visibly
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find("BAD.NTX"), std::string::npos) << what << ": " << e.what();
        }
        EXPECT_FALSE(rt::USED());
    }

    // Every record and field read once; a walk longer than the table means a loop.
    void read_through(const std::string& what)
    {
        const std::uint32_t limit = rt::RECCOUNT() + 2;
        std::uint32_t steps = 0;
        for (rt::DBGOTOP(); !rt::EOF_() && steps <= limit; rt::DBSKIP(), ++steps) {
            for (int f = 1; f <= rt::FCOUNT(); ++f)
                rt::FIELDGET(f);
            rt::DELETED();
        }
        EXPECT_LE(steps, limit) << what << ": the walk does not end";
    }

    std::string table_, index_;
    int tried_ = 0, refused_ = 0;
};

} // namespace

TEST_F(DbfMutation, DamagedHeadersAreRefusedOrRead)
{
    const std::size_t header_len = u16(table_, 8);
    const unsigned char values[] = {0x00, 0xFF, 0x0D, 0x20, 0x7F, 0x83, 0x30};
    for (std::size_t at = 0; at < header_len + 2; ++at) {
        for (unsigned char v : values) {
            std::string b = table_;
            b[at] = static_cast<char>(v);
            try_table(b, "byte " + std::to_string(at) + " = " + std::to_string(v));
        }
    }
    EXPECT_GT(refused_, 0);
    EXPECT_LT(refused_, tried_);
}

TEST_F(DbfMutation, CutFilesAreRefusedOrReadAsFarAsTheyGo)
{
    for (std::size_t len = 0; len < table_.size(); len += (len < 200 ? 1 : 37))
        try_table(table_.substr(0, len), "cut at " + std::to_string(len));
    EXPECT_GT(refused_, 0);
}

TEST_F(DbfMutation, OverwrittenRecordsAndCountsReadWithoutHarm)
{
    std::mt19937 g(1250);
    const std::size_t header_len = u16(table_, 8);
    for (int i = 0; i < 300; ++i) {
        std::string b = table_;
        for (int k = 0; k < 8; ++k)
            b[header_len + g() % (b.size() - header_len)] = static_cast<char>(g());
        if (i % 3 == 0) {   // a count far past the file's end, or a huge record length
            b[4 + g() % 4] = static_cast<char>(g());
            if (i % 2 == 0)
                b[10 + g() % 2] = static_cast<char>(g());
        }
        try_table(b, "random " + std::to_string(i));
    }
}

TEST_F(DbfMutation, DamagedIndexesAreRefusedOrWalkedWithoutHarm)
{
    std::mt19937 g(1250);
    for (std::size_t at = 0; at < 64; ++at)
        for (unsigned char v : {0x00, 0xFF, 0x01}) {
            std::string b = index_;
            b[at] = static_cast<char>(v);
            try_index(b, "index byte " + std::to_string(at));
        }
    for (std::size_t len = 0; len < index_.size(); len += 97)
        try_index(index_.substr(0, len), "index cut at " + std::to_string(len));
    for (int i = 0; i < 200; ++i) {
        std::string b = index_;
        for (int k = 0; k < 4; ++k)
            b[1024 + g() % (b.size() - 1024)] = static_cast<char>(g());
        try_index(b, "index random " + std::to_string(i));
    }
    EXPECT_GT(refused_, 0);
}
