// Send and receive runs for one production computer: the ticked tables between the two
// data folders with one box per file, the year archive behind its question and password,
// and the refusals (missing folder, empty source, table held open on the target).
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/list_users.h"
#include "platform/osnovka/ini.h"
#include "runtime/workarea.h"
#include "support/lock_file_age.h"
#include "support/scoped_env.h"
#include "transfer/table_transfer.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

using transfer::Direction;

class TableTransfer : public transfer_test::TransferTest {
protected:
    void tick(const std::string& R, std::initializer_list<const char*> keys)
    {
        for (const char* k : keys)
            osnovka::INI_WRITE("L", R, k, true, transfer::proc().ini);
    }
    std::vector<std::string> leftovers(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().front() == '.')
                names.push_back(e.path().filename().string());
        return names;
    }
};

// A source data folder that is a link to another folder: none of its tables is sent, each
// with its box; the production computer's tables stay.
TEST_F(TableTransfer, ASourceDataFolderThatIsALinkSendsNothing)
{
    configure({4});
    make_folders({4});
    const fs::path elsewhere = root_ / "elsewhere";
    write(elsewhere / "SP_ROBE.DBF", "not the office's");
    fs::remove_all(office_data(4));
    fs::create_directory_symlink(elsewhere, office_data(4));
    write(production_data(4) / "SP_ROBE.DBF", "production");
    tick("R4", {"artikli"});

    transfer::slanje("R4", Direction::Send);

    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "STOP|SP_ROBE.DBF\nIzvorni folder je simbolička veza\nPrenos podataka nije moguć"}));
    EXPECT_EQ(read(production_data(4) / "SP_ROBE.DBF"), "production");
}

TEST_F(TableTransfer, SendCopiesTickedRegistersAndTheArchiveAfterQuestionAndPassword)
{
    configure({4});
    make_folders({4});
    for (const char* t : {"SP_ROBE.DBF", "RADNICI.DBF", "NALOZI.DBF", "KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        write(office_data(4) / t, std::string("office ") + t);
    write(production_data(4) / "RADNICI.DBF", "old production workers, longer than the new file");
    write(office_data(4) / "SMENA.DBF", "never sent");
    tick("R4", {"artikli", "radnici", "GodisnjaArhivaKupona"});
    script().answer_yes("STOP--PROČITAJ UPOZORENJE");
    script().answer_password("ŠIFRA", transfer_test::kPassword);

    transfer::slanje("R4", Direction::Send);

    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "OK|SP_ROBE.DBF\nPodaci su preneti", "OK|RADNICI.DBF\nPodaci su preneti",
                               "STOP--PROČITAJ UPOZORENJE|Ova operacija dozvoljena je samo administratoru\n"
                               "jer može uništiti stvarnu godišnju bazu podataka\n"
                               "na pogonskom KUPON računaru, ako prethodno nije\n"
                               "arhivirana i zaštićena od zamene ili havarije.\n",
                               "ŠIFRA|UPIŠITE ŠIFRU NIVOA 6", "OK|KUPON2.DBF\nPodaci su preneti",
                               "OK|KUPON1.DBF\nPodaci su preneti", "OK|KUPON0.DBF\nPodaci su preneti"}));
    for (const char* t : {"SP_ROBE.DBF", "RADNICI.DBF", "KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        EXPECT_EQ(read(production_data(4) / t), std::string("office ") + t) << t;
    EXPECT_FALSE(fs::exists(production_data(4) / "NALOZI.DBF"));   // not ticked
    EXPECT_FALSE(fs::exists(production_data(4) / "SMENA.DBF"));
    EXPECT_TRUE(leftovers(production_data(4)).empty());
}

TEST_F(TableTransfer, RefusedQuestionOrPasswordSkipsOnlyTheArchive)
{
    configure({2});
    make_folders({2});
    for (const char* t : {"ZASTOJI.DBF", "KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        write(office_data(2) / t, "x");
    tick("R2", {"zastoji", "GodisnjaArhivaKupona"});
    script().answer_no("STOP--PROČITAJ UPOZORENJE");
    transfer::slanje("R2", Direction::Send);
    script().answer_yes("STOP--PROČITAJ UPOZORENJE");
    script().answer_password("ŠIFRA", "pogresna");
    transfer::slanje("R2", Direction::Send);
    EXPECT_TRUE(fs::exists(production_data(2) / "ZASTOJI.DBF"));
    EXPECT_FALSE(fs::exists(production_data(2) / "KUPON2.DBF"));
}

TEST_F(TableTransfer, ReceiveReplacesTheOfficeArchiveWithoutAQuestionAndIgnoresProgramItems)
{
    configure({10});
    make_folders({10});
    for (const char* t : {"MASHINE.DBF", "KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        write(production_data(10) / t, std::string("R10 ") + t);
    write(office_data(10) / "KUPON2.DBF", "office archive");
    write(program_ / "KUPON1.INI", "office ini");
    fs::create_directories(production_root(10) / "FIRME");
    tick("R10", {"masine", "GodisnjaArhivaKupona", "EXE", "DLL", "REPORT"});
    transfer::slanje("R10", Direction::Receive);
    EXPECT_EQ(box_texts().size(), 4u);
    EXPECT_EQ(read(office_data(10) / "KUPON2.DBF"), "R10 KUPON2.DBF");
    EXPECT_EQ(read(office_data(10) / "MASHINE.DBF"), "R10 MASHINE.DBF");
    EXPECT_FALSE(fs::exists(office_data(1) / "MASHINE.DBF"));   // computer 1 is not computer 10
    EXPECT_FALSE(fs::exists(production_root(10) / "KUPON1.INI"));
}

TEST_F(TableTransfer, MissingFolderEmptySourceAndAbsentFileAreReportedAndTheRunGoesOn)
{
    configure({3, 5});
    make_folders({5});
    fs::create_directories(office_data(3));
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    write(office_data(3) / "SP_ROBE.DBF", "x");
    tick("R3", {"artikli", "masine"});
    write(office_data(5) / "SP_ROBE.DBF", "");   // an empty source
    write(production_data(5) / "SP_ROBE.DBF", "kept");
    write(office_data(5) / "RADNICI.DBF", "workers");
    tick("R5", {"artikli", "masine", "radnici"});

    transfer::slanje("R3", Direction::Send);
    transfer::slanje("R5", Direction::Send);
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "|SP_ROBE.DBF\nNe postoji folder:\n\\\\R3\\KUPON\\FIRME\\FIRMA-01\\2001\n"
                               "Prenos podataka nije moguć",
                               "|MASHINE.DBF\nNe postoji folder:\n\\\\R3\\KUPON\\FIRME\\FIRMA-01\\2001\n"
                               "Prenos podataka nije moguć",
                               // a failed send says which file and why
                               "STOP|SP_ROBE.DBF\nPrenos podataka nije uspeo:\n" + (office_data(5) / "SP_ROBE.DBF").string()
                                   + ": fajl je prazan",
                               "STOP|MASHINE.DBF\nPrenos podataka nije uspeo:\n" + (office_data(5) / "MASHINE.DBF").string()
                                   + ": " + std::strerror(ENOENT),
                               "OK|RADNICI.DBF\nPodaci su preneti"}));
    EXPECT_EQ(read(production_data(5) / "SP_ROBE.DBF"), "kept");
    EXPECT_TRUE(leftovers(production_data(5)).empty());
}

// A link planted in the office's data folder is not followed: the private file it leads to
// stays off the production computer, whose table is kept; the run goes on.
TEST_F(TableTransfer, PlantedLinkInTheDataFolderIsNotSent)
{
    configure({2});
    make_folders({2});
    const fs::path secret = root_ / "private";
    write(secret, "private lines");
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(secret, office_data(2) / "SP_ROBE.DBF");
    write(production_data(2) / "SP_ROBE.DBF", "kept");
    write(office_data(2) / "RADNICI.DBF", "workers");
    fs::permissions(office_data(2) / "RADNICI.DBF", fs::perms::all);
    tick("R2", {"artikli", "radnici"});

    transfer::slanje("R2", Direction::Send);

    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "STOP|SP_ROBE.DBF\nNije običan fajl (simbolička veza ili uređaj)\n"
                               "Prenos podataka nije moguć",
                               "OK|RADNICI.DBF\nPodaci su preneti"}));
    EXPECT_EQ(read(production_data(2) / "SP_ROBE.DBF"), "kept");
    EXPECT_EQ(fs::status(production_data(2) / "RADNICI.DBF").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                  | fs::perms::others_exec);
    EXPECT_TRUE(leftovers(production_data(2)).empty());
}

TEST_F(TableTransfer, TableHeldOpenOnTheTargetIsNotOverwritten)
{
    configure({6});
    make_folders({6});
    const fs::path target = production_data(6) / "NALOZI.DBF";
    {
        rt::AreaKeeper keep;
        app_test::make_table(target.string(), app_test::parse_structure("NAZIV C 10 0"), {{std::string("staro")}});
        rt::UseOptions opt;
        opt.alias = "DRZI";
        ASSERT_TRUE(rt::USE(target.string(), opt)) << rt::last_error();
    }
    const std::string before = read(target);
    write(office_data(6) / "NALOZI.DBF", "new orders");
    tick("R6", {"nalozi"});
    transfer::slanje("R6", Direction::Send);
    ASSERT_FALSE(script().boxes().empty());
    EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes().back().lines.front(), "NALOZI.DBF");
    EXPECT_EQ(read(target), before);
    rt::DBCLOSEALL();
    transfer::slanje("R6", Direction::Send);
    EXPECT_EQ(read(target), "new orders");
}

// A program working on a data folder with its list open: a child registered on the folder's
// working list until it is ended.
class ListUserElsewhere {
public:
    explicit ListUserElsewhere(const fs::path& folder)
    {
        if (::pipe(report_) != 0 || ::pipe(end_) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            const char said = app::register_list_user("LISTA-A", folder.string()) ? 'y' : 'n';
            (void)!::write(report_[1], &said, 1);
            char c;
            (void)!::read(end_[0], &c, 1);
            ::_exit(0);
        }
        char said = 'n';
        registered_ = ::read(report_[0], &said, 1) == 1 && said == 'y';
    }
    ~ListUserElsewhere() { end(); }
    bool registered() const { return registered_; }
    void end()
    {
        if (pid_ <= 0)
            return;
        const char c = 'e';
        (void)!::write(end_[1], &c, 1);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
        for (int fd : {report_[0], report_[1], end_[0], end_[1]})
            ::close(fd);
    }

private:
    pid_t pid_ = 0;
    int report_[2] = {-1, -1}, end_[2] = {-1, -1};
    bool registered_ = false;
};

// The year archive and the working lists are neither received into an office data folder nor
// sent to a production computer's while a program there has its list open: it would write its
// older copy over them when it closes the list. One box says so and what to do; every table
// there keeps its bytes, the other tables ticked go as ever. Once the program has closed its
// list they go as ever.
TEST_F(TableTransfer, TheArchiveIsNotReplacedWhereAProgramHasItsListOpen)
{
    configure({3});
    make_folders({3});
    const char* const tables[] = {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"};
    tick("R3", {"masine", "GodisnjaArhivaKupona"});
    const std::string lines = "KUPON2.DBF, KUPON1.DBF, KUPON0.DBF\nDrugi program KUPON1 ima otvorenu listu kupona\n"
                              "na podacima u folderu:\n";
    const std::string remedy = "\nPrenos podataka nije moguć: tabele su ostale kakve su bile.\n \n"
                               "Zatvorite listu kupona u programima KUPON1\nna tim podacima pa ponovite prenos.";
    const struct {
        Direction direction;
        fs::path target;
        const char* source_word;
        const char* target_word;
    } cases[] = {{Direction::Receive, office_data(3), "R3 ", "office "},
                 {Direction::Send, production_data(3), "office ", "R3 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction == Direction::Send ? "send" : "receive");
        for (const char* t : tables) {
            write(production_data(3) / t, std::string("R3 ") + t);
            write(office_data(3) / t, std::string("office ") + t);
        }
        write(production_data(3) / "MASHINE.DBF", "R3 machines");
        write(office_data(3) / "MASHINE.DBF", "office machines");
        ListUserElsewhere other(c.target);
        ASSERT_TRUE(other.registered());
        if (c.direction == Direction::Send)
            script().answer_yes("STOP--PROČITAJ UPOZORENJE").answer_password("ŠIFRA", transfer_test::kPassword);
        const std::size_t shown = box_texts().size();
        transfer::slanje("R3", c.direction);
        script().verify();
        const std::vector<std::string> boxes = box_texts();
        ASSERT_EQ(boxes.size(), shown + (c.direction == Direction::Send ? 4u : 2u));
        EXPECT_EQ(boxes[shown], "OK|MASHINE.DBF\nPodaci su preneti");
        const std::string refusal = boxes.back();
        EXPECT_EQ(refusal.rfind("STOP|" + lines, 0), 0u) << refusal;
        EXPECT_EQ(refusal.substr(refusal.size() - remedy.size()), remedy) << refusal;
        for (const char* t : tables)
            EXPECT_EQ(read(c.target / t), c.target_word + std::string(t)) << t;
        EXPECT_TRUE(leftovers(c.target).empty());

        other.end();
        if (c.direction == Direction::Send)
            script().answer_yes("STOP--PROČITAJ UPOZORENJE").answer_password("ŠIFRA", transfer_test::kPassword);
        transfer::slanje("R3", c.direction);
        script().verify();
        for (const char* t : tables)
            EXPECT_EQ(read(c.target / t), c.source_word + std::string(t)) << t;
        EXPECT_EQ(box_texts().back(), "OK|KUPON0.DBF\nPodaci su preneti");
    }
}

// An office data folder whose working list holds tickets from before any program of this kind
// ran there (no lock file): the archive's transfer into it makes the lock file, and is refused
// for the minute the programs that may work on those tickets take to register on it, with a box
// that says so and when to repeat it, not as another program's open list. Once that minute has
// passed by the folder's clock, the same transfer is received.
TEST_F(TableTransfer, TheArchiveIntoAFolderThatHeldAWorkingListBeforeIsToldWhyAndWhenToRepeat)
{
    configure({5});
    make_folders({5});
    tick("R5", {"GodisnjaArhivaKupona"});
    const char* const tables[] = {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"};
    for (const char* t : tables)
        write(production_data(5) / t, std::string("R5 ") + t);
    write(office_data(5) / "KUPON2.DBF", "office KUPON2.DBF");
    app_test::make_table((office_data(5) / "KUPON1.DBF").string(), {{"UUID_", 'C', 36, 0}},
                         {{std::string("K1")}, {std::string("K2")}});
    const std::string working = read(office_data(5) / "KUPON1.DBF");
    ASSERT_FALSE(fs::exists(office_data(5) / "KUPON.LCK"));

    transfer::slanje("R5", Direction::Receive);
    const std::string refusal = box_texts().back();
    EXPECT_EQ(refusal.rfind("STOP|KUPON2.DBF, KUPON1.DBF, KUPON0.DBF\nU folderu podataka:\n", 0), 0u) << refusal;
    EXPECT_EQ(refusal.find("Drugi program"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("KUPON.LCK je upravo napravljena ponovo"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("\nPonovite prenos za "), std::string::npos) << refusal;
    EXPECT_EQ(read(office_data(5) / "KUPON2.DBF"), "office KUPON2.DBF");
    EXPECT_EQ(read(office_data(5) / "KUPON1.DBF"), working);
    EXPECT_FALSE(fs::exists(office_data(5) / "KUPON0.DBF"));

    // The while has passed by the folder's clock (0.3 s here: thirty looks of a program that
    // looks at its lock file every 10 ms).
    const test_support::ScopedEnv checks("KUPON_LOCK_CHECK_MS", "10");
    ASSERT_TRUE(app_test::lock_file_older_than(office_data(5), std::chrono::milliseconds(300)));
    transfer::slanje("R5", Direction::Receive);
    EXPECT_EQ(box_texts().back(), "OK|KUPON0.DBF\nPodaci su preneti");
    for (const char* t : tables)
        EXPECT_EQ(read(office_data(5) / t), std::string("R5 ") + t) << t;
}

} // namespace

// A table received whose last record was cut in half (a copy stopped half-way on the
// production computer) replaces nothing: the box names the fault, the office's table
// keeps its bytes, and the run goes on with the other tables. A whole table without its
// end mark is received.
TEST_F(TableTransfer, ReceivedTableCutShortReplacesNothing)
{
    configure({7});
    make_folders({7});
    const rt::Structure s = app_test::parse_structure("NAZIV C 10 0");
    const fs::path cut = production_data(7) / "NALOZI.DBF";
    const fs::path unmarked = production_data(7) / "MASHINE.DBF";
    app_test::make_table(cut.string(), s, {{std::string("PRVI")}, {std::string("DRUGI")}, {std::string("TRECI")}});
    app_test::make_table(unmarked.string(), s, {{std::string("MASINA")}});
    fs::resize_file(cut, fs::file_size(cut) - 1 - 5);   // the end mark and half of the last record
    fs::resize_file(unmarked, fs::file_size(unmarked) - 1);
    app_test::make_table((office_data(7) / "NALOZI.DBF").string(), s, {{std::string("KANCELARIJA")}});
    const std::string office = read(office_data(7) / "NALOZI.DBF");
    tick("R7", {"masine", "nalozi"});

    transfer::slanje("R7", Direction::Receive);

    const std::vector<std::string> boxes = box_texts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "OK|MASHINE.DBF\nPodaci su preneti");
    EXPECT_EQ(boxes[1].rfind("STOP|NALOZI.DBF\nTabela nije cela:\n", 0), 0u) << boxes[1];
    EXPECT_NE(boxes[1].find("najavljenih slogova: 3, celih: 2"), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[1].find("\nPrenos podataka nije moguć"), std::string::npos) << boxes[1];
    EXPECT_EQ(read(office_data(7) / "NALOZI.DBF"), office);
    EXPECT_EQ(read(office_data(7) / "MASHINE.DBF"), read(unmarked));
    EXPECT_TRUE(leftovers(office_data(7)).empty());
}
