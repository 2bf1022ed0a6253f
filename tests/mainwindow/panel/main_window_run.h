#pragma once
// The real main window run to one measure: the tests of its panel and of its keyboard.
#include <QAbstractButton>
#include <QDialog>

#include <functional>

#include "mainwindow/main_window.h"
#include "platform/gui_qt/driver.h"
#include "support/qt_widgets.h"

namespace mainwindow_test {

// Runs the main window: `measure` once it is on top (then it closes); every other window
// that opens goes to `other` when that takes it, else a box is answered (Odustani, OK,
// DA) or the window closed.
inline void run_main_window(const std::function<void(QDialog*)>& measure,
                            const std::function<bool(QDialog*)>& other = [](QDialog*) { return false; })
{
    Driver driver;
    for (int n = 0; n < 8; ++n)
        driver.then([&](QDialog* d) {
            if (d->windowTitle().startsWith("LOC | KUPON")) {
                app_test::when_on_top(d, [&measure, d] {
                    measure(d);
                    d->close();
                });
                return;
            }
            if (other(d))
                return;
            for (const char* caption : {"Odustani", "OK", "DA"})
                if (QAbstractButton* b = button(d, caption)) {
                    b->click();
                    return;
                }
            d->reject();
        });
    mainwindow::GLAVNI_MENI();
}

} // namespace mainwindow_test
