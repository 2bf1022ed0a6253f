#pragma once
// A fixture whose screens run in real Qt widgets (the offscreen platform) instead of the
// script: what the fixture lays into its data folder is made first, while the script
// still answers, then the Qt backend takes over until the test ends.
#include <gtest/gtest.h>

#include "platform/gui/backend.h"
#include "platform/gui_qt/qt_backend.h"

namespace app_test {

template <class Base>
class InQtWidgets : public Base {
protected:
    // The fixture's own data, made before the screens go to Qt.
    virtual void prepare() {}

    void SetUp() override
    {
        Base::SetUp();
        prepare();
        if (::testing::Test::HasFatalFailure())
            return;
        this->script_.reset();
        gui_qt::install_qt_backend();
    }
    void TearDown() override
    {
        gui::install_backend(nullptr);
        Base::TearDown();
    }
};

} // namespace app_test
