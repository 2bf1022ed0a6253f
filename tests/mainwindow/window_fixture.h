#pragma once
// A scratch program folder and data folder with the demo registers, a fixed date, a
// level-5 password, and the main window's and working context's state reset.
#include <string>

#include "app/process.h"
#include "support/app_fixture.h"
#include "mainwindow/process.h"

namespace mainwindow_test {

inline constexpr const char* kPassword = "tajna-5";

class WindowTest : public app_test::DataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo registers: orders, workers, machines with crews, articles, downtime.
    void demo_registers();
    // Makes machine `button` the active one (FLAG_) and configures shift `shift` of
    // group "A" on the fixed date in SMENA.DBF.
    void configure(int shift, int button);

    std::string ini() const { return (program_ / "KUPON1.INI").string(); }
    bool marker(const std::string& name) const;
    mainwindow::MainWindowState& win() { return mainwindow::proc().win; }
    app::WorkingContext& ctx() { return app::proc().ctx; }
    // Records of a table (0 when it cannot be read).
    long records(const std::string& table);
};

// The fixed date of every test: 14.12.2026.
std::string today_text();

} // namespace mainwindow_test
