#pragma once
// A scratch data folder per test with the ticket tables, an injected clock, the
// scripted GUI backend and a working context for machine M1, shift 1 of group A.
#include <csignal>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/list_users.h"
#include "app/process.h"
#include "support/app_fixture.h"
#include "app/ticket_tables.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_open.h"
#include "shifts/ticket_record.h"

namespace shifts_test {

using Rows = std::vector<std::vector<rt::Value>>;
namespace tf = shifts::tf;

inline std::string text(const rt::Value& v) { return rt::as_text(v); }
inline std::string trimmed(const rt::Value& v) { return rt::ALLTRIM(rt::as_text(v)); }
inline rt::Date date(const char* yyyymmdd) { return rt::STOD(yyyymmdd); }

// Another program holding a table of the data folder open (exclusive unless `shared`),
// and in shared use record `locked_record` locked when it is not 0, until it is ended.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& table, bool shared = false, std::uint32_t locked_record = 0)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            rt::UseOptions opt;
            opt.shared = shared;
            char ok = rt::USE(table, opt) && (locked_record == 0 || rt::DBRLOCK(locked_record)) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release_[0], &c, 1);
            ::_exit(0);
        }
        char ok = 'n';
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        holding_ = ok == 'y';
    }
    ~OtherProgram()
    {
        char c = 'x';
        (void)!::write(release_[1], &c, 1);
        ::waitpid(pid_, nullptr, 0);
        ::close(release_[0]);
        ::close(release_[1]);
    }
    bool holding() const { return holding_; }

private:
    pid_t pid_ = 0;
    int release_[2] = {-1, -1};
    bool holding_ = false;
};

// Runs `body` in a child process whose files cannot grow past `limit` bytes (a write
// beyond it fails as on a full disk); what the body returns comes back as text.
inline std::string with_file_size_limit(std::size_t limit, const std::function<std::string()>& body)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        ::close(out[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception ") + e.what();
        }
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    return report;
}

class ShiftsTest : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        set_now("20250310", "10:00:00");
        app::proc().program = {};
        app::proc().program.kupon1_ini = (program_ / "KUPON1.INI").string();
        app::proc().ctx = {};
        set_context(1, date("20250310"), "M1");
        for (const char* t : {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
            app_test::make_table(t, app::KUPON_STRUCTURE());
    }
    void TearDown() override
    {
        app::drop_list_user();
        rt::reset_clock();
        app::proc().hooks = {};
        DataFolderTest::TearDown();
    }

    void set_now(const std::string& yyyymmdd, const std::string& time)
    {
        const rt::Date d = rt::STOD(yyyymmdd);
        rt::set_clock({[d] { return d; }, [time] { return time; }});
    }

    // The context START_PROGRAMA_KUPON builds from SMENA.DBF and MASHINE.DBF.
    void set_context(int shift, const rt::Date& day, const std::string& machine)
    {
        app::WorkingContext& c = app::proc().ctx;
        static const char* starts[3] = {"07:00:01  ", "15:00:01  ", "23:00:01  "};
        static const char* ends[3] = {"15:00:00  ", "23:00:00  ", "07:00:00  "};
        c.broj___smene = shift;
        c.grupa___smene = "A";
        c.datum___startasmene = day;
        c.datum___krajasmene = shift == 3 ? day + 1 : day;
        c.vreme___startasmene = starts[shift - 1];
        c.vreme___krajasmene = ends[shift - 1];
        c.broj___masine = 1;
        c.oznaka___masine = rt::PADR(machine, 10);
        c.barcod___masine = "0000000000017";
        c.naziv___masine = "PRESA";
        c.oznaka___naloga = "RN-15";
        c.barcod___naloga = "0000000000154";
        c.sef___smene = "0000000000001";
        c.sef___ime = "ŠEF SMENE";
        c.radnik___smene = "0000000000002";
        c.radnik___ime = "RUKOVAOC MAŠINOM";
    }

    // The new list of the context's shift and machine, its question answered "yes";
    // what START_LISTE_KUPON gives.
    bool open_new_list()
    {
        script().answer_yes("NOVA RADNA SMENA");
        return shifts::START_LISTE_KUPON();
    }

    // A blank record appended to the working list, as a program killed between an append and
    // its values leaves it.
    void append_blank_record()
    {
        rt::UseOptions opt;
        opt.alias = "W";
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }

    Rows archive() { return app_test::read_rows("KUPON2.DBF"); }
    Rows working() { return app_test::read_rows("KUPON1.DBF"); }

    // Texts of the table-not-available notices shown so far.
    std::vector<std::string> notices() const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes())
            if (b.kind == gui::BoxKind::TableNotAvailable)
                out.push_back(b.text());
        return out;
    }

    // Titles of the boxes of one kind shown so far.
    std::vector<std::string> titles(gui::BoxKind kind) const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes())
            if (b.kind == kind)
                out.push_back(b.title);
        return out;
    }
};

} // namespace shifts_test
