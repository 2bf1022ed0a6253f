#include <gtest/gtest.h>

#include <stdexcept>

#include "app/boxes_after_lock.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "support/app_fixture.h"

namespace {

class BoxesAfterLockTest : public app_test::DataFolderTest {
protected:
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes())
            out.push_back(std::string(gui::box_kind_name(b.kind)) + " " + b.title);
        return out;
    }
};

// Notices, messages and errors wait for the end of the outermost holder, in their order; a
// question and a wait box are shown at once.
TEST_F(BoxesAfterLockTest, HeldBoxesFollowInOrderWhenTheOutermostEnds)
{
    script().answer_yes("PITANJE");
    {
        const app::BoxesAfterLock outer;
        osnovka::C__GRESKA("greška", "GREŠKA");
        {
            const app::BoxesAfterLock inner;
            osnovka::C__PORUKA("poruka", "PORUKA");
            osnovka::S_NET("TABELA");
            EXPECT_TRUE(osnovka::C__NEDA("pitanje", "PITANJE"));
            osnovka::EC_P("čeka");
            osnovka::EC_K("čeka");
        }
        osnovka::C__PROCITAJ("tekst", "TEKST");
        EXPECT_EQ(outer.held().size(), 4u);
        EXPECT_EQ(shown().size(), 3u);
    }
    const std::vector<std::string> want = {
        "question PITANJE", "wait-open ",   "wait-close ",   "error GREŠKA", "info PORUKA",
        "table-not-available PODACI NISU DOSTUPNI", "read-only-text TEKST",
    };
    EXPECT_EQ(shown(), want);
    script().verify();
}

// An error that ends the work under the lock does not take its boxes with it.
TEST_F(BoxesAfterLockTest, HeldBoxesAreShownWhenAnErrorEndsTheWork)
{
    EXPECT_THROW(
        {
            const app::BoxesAfterLock boxes;
            osnovka::C_GRESKA("ne može", "STOP");
            throw std::runtime_error("kraj");
        },
        std::runtime_error);
    EXPECT_EQ(shown(), std::vector<std::string>{"error STOP"});
}

} // namespace
