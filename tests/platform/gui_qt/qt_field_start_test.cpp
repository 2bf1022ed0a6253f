// A field of a Qt dialog whose text is longer than the field shows the start of its
// text: while it is not typed in, and again once it is left after typing at its end.
#include <QLineEdit>
#include <QTest>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

using gui::Element;
using gui::GetList;

class FieldStart : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

TEST_F(FieldStart, ATextLongerThanItsFieldShowsItsStart)
{
    std::string name = "Aleksandrović-Dimitrijević Milan Aleksandar Petar";
    std::string next = "Kraj";
    GetList list;
    list.push_back(Element{.kind = gui::DCGET, .row = 1, .col = 2, .width = 12, .link = gui::link(name), .id = "oName"});
    list.push_back(Element{.kind = gui::DCGET, .row = 3, .col = 2, .width = 12, .link = gui::link(next), .id = "oNext"});
    // The field's start is in view: the cursor at its start, drawn at its left edge.
    const auto cursor = [](QLineEdit* field) { return field->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const auto start_in_view = [&cursor](QLineEdit* field) {
        field->grab();
        return field->cursorPosition() == 0 && cursor(field).left() < 8;
    };
    bool measured = false;
    Driver driver;
    driver.then([&](QDialog* d) {
        auto* field = d->findChild<QLineEdit*>("oName");
        auto* other = d->findChild<QLineEdit*>("oNext");
        ASSERT_TRUE(field && other);
        ASSERT_EQ(field->text().toStdString(), name);
        ASSERT_GT(field->fontMetrics().horizontalAdvance(field->text()), field->width()) << "the text is longer";
        other->setFocus();
        EXPECT_TRUE(start_in_view(field)) << field->cursorPosition() << " " << describe(cursor(field));
        // Typed in (the cursor at its end), then left: its start again.
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        field->setFocus();
        field->end(false);
        EXPECT_FALSE(start_in_view(field));
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(start_in_view(field)) << field->cursorPosition() << " " << describe(cursor(field));
        measured = true;
        d->close();
    });
    gui::DialogOptions o;
    o.title = "KARTICA";
    gui::DC_READGUI(list, o);
    EXPECT_TRUE(measured);
    EXPECT_TRUE(driver.done());
}

} // namespace
