// The Qt backend on a small screen and for a finger: boxes and windows inside the
// screen's free area, long texts scrolling inside their box, and targets (rows, scroll
// bars, check boxes, radio buttons, close buttons) of at least 45 px.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_touch.h"

namespace {

using gui::Element;
using gui::GetList;

class Touch : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

QRect free_area(QWidget* w)
{
    return w->screen()->availableGeometry();
}

// The widget's rectangle in screen coordinates.
QRect on_screen(QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A box of many lines (the transfer program's folder question has 35) on a screen too
// low for it: it stays inside the free area, its buttons are whole and inside it, and
// the text scrolls with a finger-sized bar down to its last line.
TEST_F(Touch, ABoxTallerThanTheScreenScrollsItsTextAndKeepsItsButtons)
{
    for (gui::BoxKind kind : {gui::BoxKind::Question, gui::BoxKind::Stop, gui::BoxKind::Alert}) {
        gui::Box box;
        box.kind = kind;
        box.title = "DEFAULT FOLDERI SA PODACIMA";
        for (int i = 1; i <= 35; ++i)
            box.lines.push_back("R" + std::to_string(i) + "  \\\\R" + std::to_string(i) + "\\KUPON\\FIRME\\FIRMA-01\\2001");
        if (kind == gui::BoxKind::Alert)
            box.buttons = {"PRVI", "DRUGI", "TREĆI"};
        Driver driver;
        driver.then([](QDialog* d) {
            const QRect area = free_area(d);
            EXPECT_TRUE(area.contains(d->frameGeometry())) << d->frameGeometry().x() << "," << d->frameGeometry().y() << " " << d->frameGeometry().width() << "x" << d->frameGeometry().height() << " in " << area.width() << "x" << area.height();
            const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
            ASSERT_FALSE(buttons.isEmpty());
            for (QPushButton* b : buttons) {
                EXPECT_TRUE(b->isVisible());
                EXPECT_TRUE(area.contains(on_screen(b))) << b->text().toStdString();
                EXPECT_GE(b->height(), gui_qt::kTouchTarget);
            }
            auto* scroll = d->findChild<QScrollArea*>("kupon-box-scroll");
            ASSERT_TRUE(scroll);
            QScrollBar* bar = scroll->verticalScrollBar();
            EXPECT_TRUE(bar->isVisible());
            EXPECT_GE(bar->width(), gui_qt::kTouchTarget);
            EXPECT_GT(bar->maximum(), 0);
            bar->setValue(bar->maximum());   // the last line can be reached
            auto* text = d->findChild<QLabel*>("kupon-box-text");
            EXPECT_GE(text->mapTo(scroll->viewport(), QPoint(0, text->height())).y(), 0);
            EXPECT_LE(text->mapTo(scroll->viewport(), QPoint(0, text->height())).y(), scroll->viewport()->height());
            buttons.back()->click();
        });
        gui::show_box(box);
        EXPECT_TRUE(driver.done());
    }
}

// A short box is as large as its text: no scroll bar, nothing cut.
TEST_F(Touch, AShortBoxShowsAllItsTextWithoutAScrollBar)
{
    gui::Box box;
    box.kind = gui::BoxKind::Input;
    box.title = "LOZINKA";
    box.lines = {"Upišite lozinku nivoa 3"};
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_TRUE(free_area(d).contains(d->frameGeometry()));
        auto* scroll = d->findChild<QScrollArea*>("kupon-box-scroll");
        ASSERT_TRUE(scroll);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        auto* text = d->findChild<QLabel*>("kupon-box-text");
        EXPECT_GE(scroll->viewport()->height(), text->heightForWidth(text->width()));
        button(d, "Odustani")->click();
    });
    EXPECT_TRUE(gui::show_box(box).cancelled);
    EXPECT_TRUE(driver.done());
}

// The manual's reading window: inside the screen, a finger-sized close button, letters
// of at least 14 px.
TEST_F(Touch, TheReadingWindowHasAFingerSizedCloseButtonAndReadableText)
{
    gui::Box text;
    text.kind = gui::BoxKind::ReadOnlyText;
    text.title = "UPUTSTVO";
    text.lines = {"KUPON", "Uputstvo za rad"};
    text.font = gui::Font("Consolas", 10);
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_TRUE(free_area(d).contains(d->frameGeometry()));
        QAbstractButton* close = button(d, "Zatvori");
        ASSERT_TRUE(close);
        EXPECT_GE(close->height(), gui_qt::kTouchTarget);
        auto* view = d->findChild<QPlainTextEdit*>("kupon-text-view");
        EXPECT_GE(QFontInfo(view->font()).pixelSize(), gui_qt::kReadablePixels);
        EXPECT_GE(view->verticalScrollBar()->sizeHint().width(), gui_qt::kTouchTarget);
        close->click();
    });
    gui::show_box(text);
    EXPECT_TRUE(driver.done());
}

// Table rows, scroll bars, check boxes and radio buttons are finger-sized, and a
// column is as wide as its heading, however narrow its values.
TEST_F(Touch, RowsScrollBarsMarksAndHeadingsAreWholeAndFingerSized)
{
    long pos = 1;
    bool ticked = false;
    double choice = 1;
    GetList list;
    list.push_back(Element{.kind = gui::DCCHECKBOX, .caption = "Artikli", .row = 0, .col = 1, .width = 20,
                           .height = 1, .link = gui::link(ticked), .id = "oCheck"});
    list.push_back(Element{.kind = gui::DCRADIOBUTTON, .caption = "Baza podataka KORENDIR", .row = 1, .col = 1,
                           .width = 30, .height = 1, .link = gui::link(choice), .id = "oRadio", .radio_value = 1});
    list.push_back(Element{.kind = gui::DCBROWSE, .row = 3, .col = 1, .width = 40, .height = 6, .id = "oBrowse",
                           .rows = {[] { return 200L; }, [&] { return pos; }, [&](long n) { pos = n; }, {}}});
    list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "ŠIFRA", .width = 1, .parent = "oBrowse",
                           .link = {[] { return rt::Value{std::string("7")}; }, {}}});
    list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "R", .width = 1, .parent = "oBrowse",
                           .link = {[] { return rt::Value{std::string("x")}; }, {}}});
    Driver driver;
    driver.then([](QDialog* d) {
        auto* check = d->findChild<QCheckBox*>("oCheck");
        auto* radio = d->findChild<QRadioButton*>("oRadio");
        ASSERT_TRUE(check && radio);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(check), static_cast<QAbstractButton*>(radio)}) {
            EXPECT_GE(b->height(), gui_qt::kTouchTarget) << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << "the caption is whole: " << b->text().toStdString();
            EXPECT_GE(d->width(), b->geometry().right()) << b->text().toStdString();
            QStyleOptionButton option;
            option.initFrom(b);
            const QRect mark = b->style()->subElementRect(
                qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, b);
            EXPECT_GE(mark.height(), gui_qt::kTouchTarget) << b->text().toStdString();
            EXPECT_GE(mark.width(), gui_qt::kTouchTarget) << b->text().toStdString();
        }
        EXPECT_LE(check->geometry().bottom(), radio->geometry().top()) << "rows do not overlap";
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        EXPECT_GE(view->rowHeight(0), gui_qt::kTouchTarget);
        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
        EXPECT_GE(view->verticalScrollBar()->width(), gui_qt::kTouchTarget);
        const QFontMetrics fm = view->horizontalHeader()->fontMetrics();
        EXPECT_GE(view->columnWidth(0), fm.horizontalAdvance("ŠIFRA"));
        EXPECT_GE(view->columnWidth(1), fm.horizontalAdvance("R"));
        d->close();
    });
    gui::DC_READGUI(list, gui::DialogOptions{.title = "TAČKE"});
    EXPECT_TRUE(driver.done());
}

// A dialog asked for more than the screen has (a stored size of a larger screen) is
// kept inside the free area; the backend tells the free area to the window keys.
TEST_F(Touch, ADialogLargerThanTheScreenIsKeptInsideItsFreeArea)
{
    gui::Window window;
    GetList list;
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "KRAJ", .row = 1, .col = 1, .width = 10,
                           .height = 2, .id = "oKraj"});
    gui::DialogOptions options;
    options.title = "GLAVNI";
    options.window = &window;
    options.geometry = gui::Geometry{0, 0, 1350, 720};
    Driver driver;
    driver.then([&](QDialog* d) {
        const QRect area = free_area(d);
        EXPECT_TRUE(area.contains(d->frameGeometry())) << d->frameGeometry().x() << "," << d->frameGeometry().y() << " " << d->frameGeometry().width() << "x" << d->frameGeometry().height() << " in " << area.width() << "x" << area.height();
        const gui::Geometry free = gui::desktop_free_area();
        EXPECT_EQ(QRect(free.x, free.y, free.width, free.height), area);
        gui::set_window_geometry(window, gui::Geometry{300, 200, 3000, 2000});
        EXPECT_TRUE(area.contains(d->frameGeometry())) << d->x() << "," << d->y() << " " << d->width() << "x"
                                                       << d->height();
        d->close();
    });
    gui::DC_READGUI(list, options);
    EXPECT_TRUE(driver.done());
}

// A card of labels and fields in two columns (the ticket card: labels at column 3 in a
// large face, fields at column 36): a label longer than its column pushes the field
// column right, every field keeps its right edge, and no label is covered.
TEST_F(Touch, LabelsBesideTheirFieldsAreWholeAndTheFieldColumnStaysStraight)
{
    std::string values[3] = {"RN-1", "14.12.2026", "10:15:00"};
    const char* captions[3] = {"Nalog: oznaka", "Artikal: datum ulaza na mašinu", "Artikal: datum izlaza sa mašine"};
    GetList list;
    for (int n = 0; n < 3; ++n) {
        list.push_back(Element{.kind = gui::DCSAYGET, .caption = captions[n], .row = 2.5 + 2 * n, .col = 3,
                               .id = "label" + std::to_string(n)});
        list.push_back(Element{.kind = gui::DCGET, .row = 2.5 + 2 * n, .col = 36, .width = 80, .height = 1,
                               .link = gui::link(values[n]), .id = "field" + std::to_string(n)});
    }
    gui::DialogOptions options;
    options.title = "KARTICA";
    options.geometry = gui::Geometry{0, 0, 836, 700};
    options.font = gui::Font("8.Helv");
    options.label_font = gui::Font("14.Archivo Narrow Bold");
    options.get_font = gui::Font("16.Consolas Bold");
    Driver driver;
    driver.then([](QDialog* d) {
        std::vector<QRect> fields;
        for (int n = 0; n < 3; ++n) {
            auto* label = d->findChild<QLabel*>(QString("label%1").arg(n));
            auto* field = d->findChild<QLineEdit*>(QString("field%1").arg(n));
            ASSERT_TRUE(label && field);
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_LT(label->geometry().right(), field->geometry().left()) << label->text().toStdString();
            fields.push_back(field->geometry());
        }
        for (const QRect& f : fields) {
            EXPECT_EQ(f.left(), fields[0].left());
            EXPECT_EQ(f.right(), fields[0].right());
        }
        d->close();
    });
    gui::DC_READGUI(list, options);
    EXPECT_TRUE(driver.done());
}

// Texts the screens give in small fonts (8-point status lines, 11-point panels) are
// shown at no less than the readable size, while the text cells keep the layout; a
// button's caption too wide for the button is made smaller, down to that size, to fit.
TEST_F(Touch, SmallTextsGrowToTheReadableSizeAndButtonCaptionsFitTheirButtons)
{
    std::string value = "12345";
    long pos = 1;
    GetList list;
    list.push_back(Element{.kind = gui::DCSAYGET, .caption = "Datum smene", .row = 1, .col = 1,
                           .font = gui::Font("11.Consolas Bold"), .id = "oLine"});
    list.push_back(Element{.kind = gui::DCGET, .row = 2, .col = 1, .width = 20, .height = 1,
                           .font = gui::Font("8.Helv"), .link = gui::link(value), .id = "oField"});
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "UPUTSTVO", .row = 4, .col = 1, .width = 12,
                           .height = 3, .font = gui::Font("16.Consolas Bold"), .id = "oHelp"});
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "EXIT", .row = 4, .col = 14, .width = 12,
                           .height = 3, .font = gui::Font("16.Consolas Bold"), .id = "oExit"});
    list.push_back(Element{.kind = gui::DCBROWSE, .row = 8, .col = 1, .width = 40, .height = 6, .id = "oBrowse",
                           .rows = {[] { return 3L; }, [&] { return pos; }, [&](long n) { pos = n; }, {}}});
    list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "ŠIFRA", .width = 8, .parent = "oBrowse",
                           .font = gui::Font("8.Helv"), .link = {[] { return rt::Value{std::string("7")}; }, {}}});
    list.push_back(Element{.kind = gui::DCMESSAGEBOX, .row = 15, .col = 1, .width = 60, .height = 2, .id = "oMsg"});
    gui::DialogOptions options;
    options.title = "SITNO";
    options.font = gui::Font("8.Helv");
    Driver driver;
    driver.then([](QDialog* d) {
        for (const char* name : {"oLine", "oField", "oHelp", "oExit", "oBrowse", "oMsg"}) {
            auto* w = d->findChild<QWidget*>(name);
            ASSERT_TRUE(w) << name;
            EXPECT_GE(QFontInfo(w->font()).pixelSize(), gui_qt::kReadablePixels) << name;
        }
        auto* view = d->findChild<QTableView*>("oBrowse");
        const QFont cell = view->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
        EXPECT_GE(QFontInfo(cell).pixelSize(), gui_qt::kReadablePixels);
        auto* exit = d->findChild<QPushButton*>("oExit");
        auto* help = d->findChild<QPushButton*>("oHelp");
        EXPECT_EQ(exit->width(), help->width());
        EXPECT_LE(QFontMetrics(help->font()).horizontalAdvance(help->text()), help->width() - 8);
        EXPECT_LT(QFontInfo(help->font()).pixelSize(), QFontInfo(exit->font()).pixelSize()) << "only what is too wide shrinks";
        d->close();
    });
    gui::DC_READGUI(list, options);
    EXPECT_TRUE(driver.done());
}

} // namespace

namespace {

// Shrinking a caption to fit stops at the readable size: a button caption still too
// wide there breaks at its spaces where the button holds the lines, a line past the
// window's edge wraps inside it; what fits stays on one line. A button one line high
// keeps its caption whole on one line, smaller.
TEST_F(Touch, CaptionsTooWideAtTheReadableSizeWrapInsteadOfShrinkingFurther)
{
    GetList list;
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "Podaci za Kupon računar R1", .row = 1, .col = 1,
                           .width = 14, .height = 3, .font = gui::Font("11.Archivo Narrow"), .id = "oNarrow"});
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "EXIT", .row = 1, .col = 20, .width = 14,
                           .height = 3, .font = gui::Font("11.Archivo Narrow"), .id = "oExit"});
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "Podaci za Kupon računar R2", .row = 8, .col = 1,
                           .width = 18, .height = 1.2, .font = gui::Font("8.Archivo Narrow"), .id = "oLow"});
    list.push_back(Element{.kind = gui::DCSAYGET,
                           .caption = "Rukovalac mašinom     Radnik Sa Vrlo Dugim Imenom I Prezimenom Koji Ne Staje",
                           .row = 5, .col = 30, .font = gui::Font("11.Consolas Bold"), .id = "oLine"});
    gui::DialogOptions options;
    options.title = "SITNO";
    options.font = gui::Font("8.Helv");
    options.geometry = gui::Geometry{0, 0, 500, 300};
    Driver driver;
    driver.then([](QDialog* d) {
        auto* narrow = d->findChild<QPushButton*>("oNarrow");
        auto* exit = d->findChild<QPushButton*>("oExit");
        auto* line = d->findChild<QLabel*>("oLine");
        ASSERT_TRUE(narrow && exit && line);
        for (QWidget* w : {static_cast<QWidget*>(narrow), static_cast<QWidget*>(exit), static_cast<QWidget*>(line)})
            EXPECT_GE(QFontInfo(w->font()).pixelSize(), gui_qt::kReadablePixels) << w->objectName().toStdString();
        EXPECT_TRUE(narrow->text().contains('\n')) << narrow->text().toStdString();
        EXPECT_EQ(narrow->text().replace('\n', ' '), "Podaci za Kupon računar R1");
        EXPECT_LE(QFontMetrics(narrow->font()).boundingRect(QRect(0, 0, 1000, 1000), 0, narrow->text()).width(),
                  narrow->width());
        EXPECT_EQ(exit->text(), "EXIT");
        auto* low = d->findChild<QPushButton*>("oLow");
        ASSERT_TRUE(low);
        EXPECT_EQ(low->text(), "Podaci za Kupon računar R2");
        EXPECT_LE(QFontMetrics(low->font()).horizontalAdvance(low->text()), low->width());
        EXPECT_LE(line->geometry().right(), d->width()) << line->width();
        EXPECT_GT(line->height(), QFontMetrics(line->font()).height()) << "wraps onto a second line";
        d->close();
    });
    gui::DC_READGUI(list, options);
    EXPECT_TRUE(driver.done());
}

} // namespace
