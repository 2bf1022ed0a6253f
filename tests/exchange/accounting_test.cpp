// The accounting folder: its address dialog with the probe, and the export of the
// ticket archive into KUPONI under a fixed clock.
#include "app/process.h"
#include "exchange/accounting_export.h"
#include "exchange_fixture.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/process.h"
#include "runtime/codepage.h"
#include "runtime/filelock.h"

#include <fcntl.h>
#include <unistd.h>

namespace exchange_test {
namespace {

using exchange::ARHIVA_KUPONA_NA_ERP;
using exchange::computer_number;
using exchange::PODACI_DATABASE_KNJIGOVODSTVA;

class AccountingTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        set_now("20240305", "09:08:07");
        app::proc().program.computer = "PRODUCTION KUPON RAČUNAR  R3";
        app::proc().program.server_database = kServer;
        app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(),
                             {ticket({{tf::ZNAK_, std::string("S")}, {tf::MAT_NAME_, std::string("ŽICA")}})});
    }

    std::string stored_address() const
    {
        return rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", app::proc().program.kupon1_ini));
    }
};

TEST(ComputerNumber, ThreeDigitsOfTheDesignationEndingTheCaption)
{
    EXPECT_EQ(computer_number("PRODUCTION KUPON RAČUNAR  R3"), "003");
    EXPECT_EQ(computer_number("OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  R10"), "010");
    EXPECT_EQ(computer_number("R1"), "001");
    EXPECT_EQ(computer_number("RAČUNAR"), "000");
}

TEST_F(AccountingTest, SendWritesTheLatestAndTheDatedCopyAndTheMarker)
{
    script().answer_yes("SLANJE ARHIVE KUPONA U ERP");
    EXPECT_TRUE(ARHIVA_KUPONA_NA_ERP());

    const fs::path kuponi = firm_ / "KUPONI";
    const std::string archive = bytes_of(data_ / "KUPON2.DBF");
    EXPECT_EQ(bytes_of(kuponi / "KUPON_003.DBF"), archive);
    EXPECT_EQ(bytes_of(kuponi / "KUPON_003__20240305.DBF"), archive);
    EXPECT_EQ(bytes_of(kuponi / "kupon_003.txt"), rt::to_cp1250("Poslato: 05.03.2024 09:08:07  sa računara 003"));
    EXPECT_EQ(boxes_titled("SLANJE ARHIVE KUPONA U ERP"),
              (std::vector<std::string>{"U ERP Databazu Knjigovodstva\nbiće iz ovog računara broj: 003\n"
                                        "poslata ARHIVA KUPONA fajl: \n       KUPON_003.DBF\n" + std::string(28, ' ')
                                        + "\nERP ARHIVA KUPONA se trajno čuva.\nKoristi se za analizu proizvodnje\n"}));
    EXPECT_EQ(box_texts().back(), "|POSLATO");
    EXPECT_EQ(osnovka::proc().wait_depth, 0);

    // The next day adds a dated copy and replaces the latest one.
    set_now("20240306", "07:00:00");
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE());
    script().answer_yes("SLANJE ARHIVE KUPONA U ERP");
    EXPECT_TRUE(ARHIVA_KUPONA_NA_ERP());
    EXPECT_EQ(bytes_of(kuponi / "KUPON_003.DBF"), bytes_of(data_ / "KUPON2.DBF"));
    EXPECT_EQ(bytes_of(kuponi / "KUPON_003__20240305.DBF"), archive);
    EXPECT_TRUE(fs::exists(kuponi / "KUPON_003__20240306.DBF"));
}

// A send stopped while copying or writing the marker left their temporaries in the folder;
// the next send removes them, but never the temporary of a copy another computer is
// writing now (held open), nor one of a process still running here.
TEST_F(AccountingTest, TemporariesOfAStoppedSendAreRemovedByTheNext)
{
    const fs::path kuponi = firm_ / "KUPONI";
    fs::create_directories(kuponi);
    const long gone = ended_process();
    const fs::path left[] = {copy_temporary(kuponi, "KUPON_003.DBF", gone),
                             copy_temporary(kuponi, "KUPON_003__20240301.DBF", gone),
                             copy_temporary(kuponi, "kupon_003.txt", gone)};
    const fs::path running = copy_temporary(kuponi, "KUPON_004__20240301.DBF", static_cast<long>(::getpid()));
    const fs::path written = copy_temporary(kuponi, "KUPON_005__20240301.DBF", gone);
    bool busy = false;
    const int held = rt::hold_file(written, busy);
    ASSERT_GE(held, 0);

    script().answer_yes("SLANJE ARHIVE KUPONA U ERP");
    EXPECT_TRUE(ARHIVA_KUPONA_NA_ERP());
    ::close(held);
    for (const fs::path& p : left)
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(written));
    EXPECT_TRUE(fs::exists(kuponi / "kupon_003.txt"));
}

// The marker announces a send to the accounting side: a "no" or a copy that fails leaves
// no marker of this send (the marker of an earlier send stays as it was).
TEST_F(AccountingTest, MarkerIsWrittenOnlyAfterBothCopies)
{
    const fs::path kuponi = firm_ / "KUPONI";
    const fs::path marker = kuponi / "kupon_003.txt";
    enum class Run { AnswerNo, LatestCopyFails, DatedCopyFails };
    for (const bool earlier : {false, true}) {
        for (const Run run : {Run::AnswerNo, Run::LatestCopyFails, Run::DatedCopyFails}) {
            SCOPED_TRACE(std::to_string(earlier) + " " + std::to_string(static_cast<int>(run)));
            fs::remove_all(kuponi);
            fs::create_directories(kuponi);
            const std::string old_marker = rt::to_cp1250("Poslato: 01.03.2024 10:00:00  sa računara 003");
            if (earlier)
                std::ofstream(marker, std::ios::binary) << old_marker;
            // A copy that cannot be made: its name is taken by a folder.
            if (run == Run::LatestCopyFails)
                fs::create_directories(kuponi / "KUPON_003.DBF");
            if (run == Run::DatedCopyFails)
                fs::create_directories(kuponi / "KUPON_003__20240305.DBF");
            if (run == Run::AnswerNo)
                script().answer_no("SLANJE ARHIVE KUPONA U ERP");
            else
                script().answer_yes("SLANJE ARHIVE KUPONA U ERP");
            EXPECT_FALSE(ARHIVA_KUPONA_NA_ERP());
            if (earlier)
                EXPECT_EQ(bytes_of(marker), old_marker);
            else
                EXPECT_FALSE(fs::exists(marker));
            const auto shown = box_texts();
            EXPECT_EQ(std::count(shown.begin(), shown.end(), "|POSLATO"), 0);
            EXPECT_EQ(osnovka::proc().wait_depth, 0);
        }
    }
    // A "no" sends nothing at all.
    fs::remove_all(kuponi);
    script().answer_no("SLANJE ARHIVE KUPONA U ERP");
    EXPECT_FALSE(ARHIVA_KUPONA_NA_ERP());
    EXPECT_TRUE(fs::is_empty(kuponi));
}

// A copy that cannot be made (here the dated name is taken by a folder) is reported under
// the title of the failed send, naming the file; the send answers false.
TEST_F(AccountingTest, FailedCopyIsReportedAndTheSendFails)
{
    fs::create_directories(firm_ / "KUPONI" / "KUPON_003__20240305.DBF");
    script().answer_yes("SLANJE ARHIVE KUPONA U ERP");
    EXPECT_FALSE(ARHIVA_KUPONA_NA_ERP());
    const auto errors = boxes_titled("NIJE POSLATO U ERP");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("KUPON_003__20240305.DBF"), std::string::npos) << errors[0];
    const auto shown = box_texts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "|POSLATO"), 0);
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
}

// A marker that cannot be written after the copies (here another program holds the old
// one) is reported with the reason: the send answers false and the old marker is not
// taken for a new one.
TEST_F(AccountingTest, MarkerThatCannotBeWrittenFailsTheSend)
{
    const fs::path marker = firm_ / "KUPONI" / "kupon_003.txt";
    fs::create_directories(marker.parent_path());
    const std::string old_marker = "Poslato: 01.01.2024 00:00:00  sa racunara 003";
    std::ofstream(marker, std::ios::binary) << old_marker;
    const int held = ::open(marker.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(rt::lock_share(held, false));
    script().answer_yes("SLANJE ARHIVE KUPONA U ERP");
    const bool sent = ARHIVA_KUPONA_NA_ERP();
    ::close(held);

    EXPECT_FALSE(sent);
    const auto errors = boxes_titled("NIJE POSLATO U ERP");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("ERP ARHIVA KUPONA oznaka:\n" + std::string(kServer) + "\\KUPONI\\kupon_003.txt\n"
                              "nije zapisana\nDATOTEKA JE OTVORENA",
                              0),
              0u)
        << errors[0];
    EXPECT_EQ(bytes_of(marker), old_marker);
    const auto shown = box_texts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "|POSLATO"), 0);
}

TEST_F(AccountingTest, MissingArchiveEmptyAddressOrUnwritableFolderSendNothing)
{
    // No archive: nothing is created on the server.
    fs::remove(data_ / "KUPON2.DBF");
    EXPECT_FALSE(ARHIVA_KUPONA_NA_ERP());
    EXPECT_EQ(boxes_titled("NIJE POSLATO U ERP"),
              (std::vector<std::string>{"ARHIVA KUPONA fajl: KUPON2.DBF\nnije nađena u računaru: 003\n"
                                        "Nije poslat u ERP: KUPON_003.DBF\n"}));
    EXPECT_FALSE(fs::exists(firm_ / "KUPONI"));

    // No address: refused, no folder made relative to the root or the data folder.
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE());
    app::proc().program.server_database = "";
    EXPECT_FALSE(ARHIVA_KUPONA_NA_ERP());
    EXPECT_EQ(boxes_titled("NIJE POSLATO U ERP").size(), 2u);
    EXPECT_FALSE(fs::exists("/KUPONI"));
    EXPECT_FALSE(fs::exists(data_ / "KUPONI"));

    // An address the mapping does not reach: the marker cannot be written.
    app::proc().program.server_database = "\\\\DRUGI\\KORENDIR";
    EXPECT_FALSE(ARHIVA_KUPONA_NA_ERP());
    const auto errors = boxes_titled("NIJE POSLATO U ERP");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2], "ERP ARHIVA KUPONA folder: \n\\\\DRUGI\\KORENDIR\\KUPONI\nnije nađen u ERP računaru \n"
                         "Treba formirati ovaj folder.\n");
}

// The accounting share is mapped but its folder is not there (the share not mounted, the
// firm's year folder missing): the send is refused and nothing is made on the local disk
// in its place.
TEST_F(AccountingTest, ShareThatIsNotThereIsNotMadeUpOnTheLocalDisk)
{
    for (const fs::path& gone : {firm_, server_}) {
        SCOPED_TRACE(gone.string());
        fs::remove_all(gone);
        const std::size_t refused = boxes_titled("NIJE POSLATO U ERP").size();
        EXPECT_FALSE(ARHIVA_KUPONA_NA_ERP()) << "refused before the question";
        const auto errors = boxes_titled("NIJE POSLATO U ERP");
        ASSERT_EQ(errors.size(), refused + 1);
        EXPECT_EQ(errors.back(), "ERP ARHIVA KUPONA folder: \n" + std::string(kServer)
                                     + "\\KUPONI\nnije nađen u ERP računaru \nTreba formirati ovaj folder.\n");
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_TRUE(boxes_titled("SLANJE ARHIVE KUPONA U ERP").empty());
    }
}

TEST_F(AccountingTest, AddressDialogStoresTheTrimmedAddressAndProbesIt)
{
    script().answer_text("", std::string("  ") + kServer + "  ");
    PODACI_DATABASE_KNJIGOVODSTVA();
    EXPECT_EQ(stored_address(), kServer);
    EXPECT_EQ(app::proc().program.server_database, kServer);
    EXPECT_EQ(app::proc().program.style.base.of4.face, "Consolas");
    ASSERT_FALSE(box_texts().empty());
    EXPECT_EQ(box_texts().back().rfind("|ERP\nAdresa baze podataka knjigovodstva nije ispravna,\n", 0), 0u);

    app_test::make_table((firm_ / "SP_ROBE.DBF").string(), {{"ROBS_", 'C', 5, 0}});
    script().answer_text("", kServer);
    PODACI_DATABASE_KNJIGOVODSTVA();
    EXPECT_EQ(box_texts().back().rfind("|ERP\nAdresa baze podataka knjigovodstva je ispravna.\n", 0), 0u);

    // A blank answer changes nothing.
    const std::size_t shown = box_texts().size();
    script().answer_text("", "   ");
    PODACI_DATABASE_KNJIGOVODSTVA();
    EXPECT_EQ(stored_address(), kServer);
    EXPECT_EQ(box_texts().size(), shown + 1) << "only the input box";
}

} // namespace
} // namespace exchange_test
