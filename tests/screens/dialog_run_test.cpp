// The dialog run of the screens through the scripted backend.
#include <gtest/gtest.h>

#include "platform/osnovka/process.h"
#include "screens/dialog_run.h"
#include "screens/push_button.h"
#include "support/app_fixture.h"

namespace {

class DialogRun : public app_test::DataFolderTest {};

// The base library's boxes stand over the application's window: it must be the new one
// by the time the after-creation action (a start check, a first notice) runs.
TEST_F(DialogRun, TheNewWindowIsTheApplicationsWindowBeforeTheCreatedActionRunsAndTheListIsEmptiedAfter)
{
    gui::GetList GetList;
    screens::push_button(GetList, "OK", {1, 1, 10, 3}, {}, gui::Pointer::Hand, screens::ButtonKind::Plain);
    int app_window = -1;
    gui::Window window;
    script().on_dialog("PROBA", [](gui::Dialog& d) { d.close(); });
    gui::DialogOptions options;
    options.title = "PROBA";
    screens::run_dialog(GetList, options, [&] {
        app_window = osnovka::proc().app_window;
        window = gui::current_window();
    });
    EXPECT_TRUE(window);
    EXPECT_EQ(app_window, window.serial);
    EXPECT_TRUE(GetList.empty());
    script().verify();
}

} // namespace
