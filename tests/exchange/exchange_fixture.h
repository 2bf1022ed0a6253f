#pragma once
// The shifts' scratch data folder (ticket tables, clock, working context) with the base
// library's path mapping installed: "C:\KUPON1_ARHIVA" is the folder "hdd", the USB
// drive E: the folder "usb" and the accounting server "\\SERVER\KORENDIR" the folder
// "server", all beside the data folder. Ticket rows are built by field name.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/osnovka/program.h"
#include "platform/osnovka/temp.h"
#include "runtime/date.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/shifts_fixture.h"

namespace exchange_test {

namespace fs = std::filesystem;
using shifts_test::Rows;
namespace tf = shifts::tf;

// One ticket record: blank values of the ticket structure, then the fields given.
inline std::vector<rt::Value> ticket(const std::map<int, rt::Value>& fields)
{
    std::vector<rt::Value> row(tf::COUNT);
    const rt::Structure s = app::KUPON_STRUCTURE();
    for (int i = 0; i < tf::COUNT; ++i) {
        switch (s[i].type) {
        case 'N': row[i] = 0.0; break;
        case 'D': row[i] = rt::Date(); break;
        case 'L': row[i] = false; break;
        default: row[i] = std::string();
        }
    }
    for (const auto& [pos, v] : fields)
        row[pos] = v;
    return row;
}

// The id of a process that has ended (a child started and waited for).
inline long ended_process()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return static_cast<long>(pid);
}

// A temporary of `file` in `folder` as a copy writes it (".KUPON_003.DBF.1234.0.tmp"), by
// the process `pid`.
inline fs::path copy_temporary(const fs::path& folder, const std::string& file, long pid)
{
    const fs::path p = folder / ("." + file + "." + std::to_string(pid) + ".0.tmp");
    std::ofstream(p) << "half";
    return p;
}

// The accounting folder (a firm's year folder on the accounting server) as the settings
// name it; it stands at firm_ below the folder "server".
inline const char* const kServer = "\\\\SERVER\\KORENDIR\\FIRME\\FIRMA-01\\2001";

inline std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ExchangeTest : public shifts_test::ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        ASSERT_TRUE(osnovka::XRUN_STOP());
        osnovka::TMP_ISPRAZNI();
        hdd_ = root_ / "hdd";
        usb_ = root_ / "usb";
        server_ = root_ / "server";
        firm_ = server_ / "FIRME" / "FIRMA-01" / "2001";
        fs::create_directories(firm_);
        write_osnovka_ini("E");
    }

    // OSNOVKA.INI with the mapping and the USB letter given ("" for none).
    void write_osnovka_ini(const std::string& letter)
    {
        std::ofstream ini(program_ / "OSNOVKA.INI", std::ios::binary | std::ios::trunc);
        ini << "[PUTANJE]\r\nC:\\KUPON1_ARHIVA=" << hdd_.string() << "\r\n\\\\SERVER\\KORENDIR=" << server_.string()
            << "\r\n[SISTEM]\r\narhiva=C:\\KUPON1_ARHIVA\r\nusb_drajv=" << usb_.string()
            << "\r\n[Korendir_CFG]\r\nCFG_ZIPDRAJV=" << letter << "\r\n";
    }

    // The text report file of the temporary folder (the newest one, when there are several).
    fs::path last_text_report() const
    {
        fs::path newest;
        fs::file_time_type when{};
        for (const auto& f : fs::directory_iterator(osnovka::tmp_folder()))
            if (rt::UPPER(f.path().extension().string()) == ".TXT" && (newest.empty() || f.last_write_time() >= when)) {
                newest = f.path();
                when = f.last_write_time();
            }
        return newest;
    }

    static std::vector<std::string> lines_of(const fs::path& file)
    {
        std::vector<std::string> lines;
        EXPECT_TRUE(rt::READ_LINES(file.string(), lines)) << file;
        return lines;
    }

    // The first lines of the table-not-available notices shown so far.
    std::vector<std::string> notice_tables() const
    {
        std::vector<std::string> out;
        for (const std::string& n : notices())
            out.push_back(n.substr(0, n.find('\n')));
        return out;
    }

    // Box texts of one title.
    std::vector<std::string> boxes_titled(const std::string& title) const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes())
            if (b.title == title)
                out.push_back(b.text());
        return out;
    }

    fs::path hdd_, usb_, server_, firm_;
};

} // namespace exchange_test
