#pragma once
// Helpers of the table-engine tests: a scratch folder per test as the current folder, the
// ticket layout, whole-file bytes, and a child process for cross-process checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/workarea.h"

namespace dbf_test {

namespace fs = std::filesystem;

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("kupon_dbf_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_cwd_ = fs::current_path();
        fs::current_path(dir_);
    }
    // A test that skipped before this SetUp ran has no folder to leave or remove.
    void TearDown() override
    {
        rt::DBCLOSEALL();
        if (!old_cwd_.empty())
            fs::current_path(old_cwd_);
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    fs::path dir_;
    fs::path old_cwd_;
};

// The 30-field ticket record, names blank-padded to ten characters as the structure lists
// of the system write them.
inline rt::Structure ticket_structure()
{
    const struct { const char* n; char t; int l; int d; } f[] = {
        {"ZNAK_", 'C', 1, 0},      {"UUID_", 'C', 36, 0},     {"ZUVA_", 'N', 7, 0},
        {"INIT_", 'C', 1, 0},      {"FLAG_", 'L', 1, 0},      {"MAS_ID_", 'C', 10, 0},
        {"MAS_BAR_", 'C', 25, 0},  {"MAS_NAME_", 'C', 50, 0}, {"MAT_ID_", 'C', 5, 0},
        {"MAT_BAR_", 'C', 25, 0},  {"MAT_NAME_", 'C', 50, 0}, {"MAT_QTU_", 'N', 18, 2},
        {"MAT_QTO_", 'N', 18, 2},  {"MAT_QTI_", 'N', 18, 2},  {"MAT_MER_", 'C', 3, 0},
        {"MAT_DATE_", 'D', 8, 0},  {"MAT_TIME_", 'C', 8, 0},  {"MAT_DATO_", 'D', 8, 0},
        {"MAT_TIMO_", 'C', 8, 0},  {"PRO_NAL_", 'C', 25, 0},  {"PRO_NALO_", 'C', 30, 0},
        {"SEF_ID_", 'C', 1, 0},    {"SEF_SME_", 'C', 25, 0},  {"SEF_NAME_", 'C', 25, 0},
        {"RAD_ID_", 'C', 1, 0},    {"RAD_NIK_", 'C', 25, 0},  {"RAD_NAME_", 'C', 25, 0},
        {"SMENA_", 'N', 1, 0},     {"SMEND_", 'D', 8, 0},     {"UUIDSMENE_", 'C', 36, 0},
    };
    rt::Structure s;
    for (const auto& x : f) {
        std::string name = x.n;
        name.resize(10, ' ');
        s.push_back({name, x.t, x.l, x.d});
    }
    return s;
}

// A small table: NAZIV_ C20, KOL_ N12.2, DATUM_ D, AKTIVAN_ L.
inline rt::Structure small_structure()
{
    return {{"NAZIV_", 'C', 20, 0}, {"KOL_", 'N', 12, 2}, {"DATUM_", 'D', 8, 0}, {"AKTIVAN_", 'L', 1, 0}};
}

inline std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t u32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}
inline unsigned u16(const std::string& b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// A table written by hand: version v, fields given as raw descriptors, records as text.
inline std::string hand_table(unsigned char version, unsigned char language,
                       const std::vector<std::tuple<std::string, char, int, int>>& fields,
                       const std::vector<std::string>& records, std::uint32_t announced)
{
    const std::size_t header_len = 32 + 32 * fields.size() + 1;
    int record_len = 1;
    for (const auto& f : fields)
        record_len += std::get<2>(f);
    std::string b(header_len, '\0');
    b[0] = static_cast<char>(version);
    b[1] = 126;
    b[2] = 3;
    b[3] = 1;
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<char>((announced >> (8 * i)) & 0xFF);
    b[8] = static_cast<char>(header_len & 0xFF);
    b[9] = static_cast<char>(header_len >> 8);
    b[10] = static_cast<char>(record_len & 0xFF);
    b[11] = static_cast<char>(record_len >> 8);
    b[29] = static_cast<char>(language);
    std::size_t pos = 32;
    for (const auto& [name, type, len, dec] : fields) {
        b.replace(pos, name.size(), name);
        b[pos + 11] = type;
        b[pos + 16] = static_cast<char>(len);
        b[pos + 17] = static_cast<char>(dec);
        pos += 32;
    }
    b[pos] = 0x0D;
    for (const std::string& r : records)
        b += r;
    b += '\x1A';
    return b;
}

// Runs fn in a forked child (which has no work areas of its own); returns its exit code.
// The child exits with fn's result so the parent's gtest sees it.
inline int in_child(const std::function<int()>& fn)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = fn();
        } catch (...) {
        }
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// TORN.DBF of three records of twelve fields of 250 bytes, the first field "0": its second
// record crosses a page of the file, so a rewrite of it goes through the journal.
inline void make_torn_table()
{
    rt::Structure wide;
    for (int f = 0; f < 12; ++f)
        wide.push_back({"T" + std::to_string(f), 'C', 250, 0});
    ASSERT_TRUE(rt::DBCREATE("TORN", wide));
    ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = false}));
    for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT(1, std::string("0"));
    }
    rt::DBCLOSEAREA();
}

// Rewrites record 2 of TORN (twelve fields, a page of the file crossed); the error's text, "" when written.
inline std::string rewrite_crossing_a_page(bool shared)
{
    if (!rt::USE("TORN", {.alias = "", .shared = shared}))
        return rt::last_error();
    std::string error;
    try {
        rt::DBGOTO(2);
        if (shared && !rt::RLOCK())
            return "zaključavanje";
        for (int f = 1; f <= 12; ++f)
            rt::FIELDPUT(f, std::string("novo"));
        rt::DBCOMMIT();
    } catch (const rt::Error& e) {
        error = e.what();
    }
    try {
        rt::DBCLOSEAREA();
    } catch (const rt::Error&) {
    }
    return error;
}

} // namespace dbf_test
