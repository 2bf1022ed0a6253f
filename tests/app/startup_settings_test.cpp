// The start and the library's own settings: an OSNOVKA.INI that is no regular file (a named
// pipe, which a read would wait on for ever) ends the start after a box, before the mode is
// chosen or the data folder entered.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/process.h"
#include "app/startup.h"
#include "platform/osnovka/ini.h"
#include "support/app_fixture.h"

namespace {

class StartupSettings : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        app::proc() = {};
    }
    void TearDown() override
    {
        app::proc() = {};
        DataFolderTest::TearDown();
    }
};

TEST_F(StartupSettings, AnOsnovkaIniThatIsAPipeEndsTheStartAfterABox)
{
    ASSERT_EQ(::mkfifo(osnovka::OSNOVKA_INI().c_str(), 0644), 0);
    EXPECT_TRUE(app_test::quits([] { app::APPSYS(); }));
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& box = script().boxes()[0];
    EXPECT_EQ(box.kind, gui::BoxKind::Error);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"INI FAJL PROGRAMA SE NE MOŽE PROČITATI:",
                                                   osnovka::OSNOVKA_INI().string(),
                                                   "na mestu fajla je imenovana cev (FIFO), a ne običan fajl",
                                                   "Uklonite ga ili ga zamenite običnim tekst fajlom,",
                                                   "pa ponovo startujte program."}));
    EXPECT_EQ(app::proc().startup.APLIKACIJA, "") << "the mode is not chosen";
}

} // namespace
