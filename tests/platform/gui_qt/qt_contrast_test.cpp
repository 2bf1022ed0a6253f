// Every text colour the touch terminal's screens give, on the background it is drawn on,
// reads as shown by the Qt backend: a contrast of at least 4.5 : 1 for buttons (also
// under the pointer and disabled), labels, status lines and menus, and for the
// platform's own colours (the chosen row of a table view, disabled fields).
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_look.h"

namespace {

using gui::Element;
using gui::GetList;
using gui::rgb;

// Same fixture pattern: the Qt backend for each test, nullptr installed afterwards.
class Contrast : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

// The colour a style sheet gives to `property` in the block of `selector`.
QColor sheet_color(const QString& sheet, const QString& selector, const QString& property)
{
    // The escaped selector must be followed directly by the brace, so "QPushButton" matches
    // "QPushButton{...}" but not "QPushButton:hover{...}". Only the first such block is read, and
    // a missing block gives an invalid QColor.
    const QRegularExpression block(QRegularExpression::escape(selector) + "\\{([^}]*)\\}");
    const QRegularExpressionMatch m = block.match(sheet);
    if (!m.hasMatch())
        return QColor();
    // The property must start the block or follow a semicolon, so "color" is not found inside
    // "background-color", and only a six-digit hex value counts. From
    // "color:#ffffff;background-color:#0a6446;" the property "background-color" gives #0a6446.
    const QRegularExpression value("(?:^|;)" + QRegularExpression::escape(property) + ":(#[0-9a-fA-F]{6})");
    const QRegularExpressionMatch v = value.match(m.captured(1));
    return v.hasMatch() ? QColor(v.captured(1)) : QColor();
}

struct Pair {
    const char* where;
    gui::ColorPair colors;
};

// Buttons and fields: text on their own background, with the pointer's colours.
const gui::Color kWhite = rgb(255, 255, 255);
// Each pair's foreground and background as given to a button; the labels name the screens and
// colour numbers as they stand.
const Pair kButtons[] = {
    {"ticket-kind buttons, ticket card (co1 on co0)", {kWhite, rgb(10, 100, 70)}},
    {"kind list, keypads, pickers (co1 on the style set's co0)", {kWhite, rgb(0, 70, 140)}},
    {"chosen shift, machine, work order (co1 on co2)", {kWhite, rgb(30, 60, 120)}},
    {"SMENA 2 and 3 (co1 on co17)", {kWhite, rgb(208, 82, 92)}},
    {"machines not chosen (co1 on co10)", {kWhite, rgb(223, 78, 31)}},
    {"mode buttons, card buttons (co1 on co20)", {kWhite, rgb(100, 30, 50)}},
    {"the field being edited (blue on co10)", {rgb(0, 0, 90), rgb(223, 78, 31)}},
    {"a field not being edited (blue on grey)", {rgb(0, 0, 90), rgb(228, 228, 228)}},
};
// Given to every enabled test button as its highlight pair, and read back from the sheet's hover
// block.
const gui::ColorPair kPointer{rgb(255, 200, 0), rgb(0, 120, 215)};   // co3 on co4

// Labels and status lines: a text colour on the window they are drawn on.
const gui::Color kPlainWindow = gui::kNoColor;
// Window colour for the picker rows of kLabels; the other rows use kPlainWindow.
const gui::Color kRegisterWindow = rgb(255, 225, 121);   // the pickers' yellow
// Some text colours are small numbers taken as gui::Color directly, others are rgb values; each is
// tested on the window colour beside it.
const struct {
    const char* where;
    gui::Color text;
    gui::Color window;
} kLabels[] = {
    {"headings (dark red)", 10, kPlainWindow},
    {"status lines (green)", 12, kPlainWindow},
    {"every second card label (blue)", 1, kPlainWindow},
    {"the ticket card's work order (magenta)", rgb(170, 0, 170), kPlainWindow},
    {"picker headings (dark red)", 10, kRegisterWindow},
    {"picker status lines (green)", 12, kRegisterWindow},
};

// An invalid colour, as sheet_color returns when a block or value is missing, records a failure
// here, yet the contrast is still computed and compared.
double shown_contrast(const QColor& fg, const QColor& bg)
{
    EXPECT_TRUE(fg.isValid() && bg.isValid());
    return gui_qt::contrast(fg, bg);
}

TEST_F(Contrast, ButtonsAndFieldsReadAlsoUnderThePointerAndDisabled)
{
    GetList list;
    int n = 0;
    for (const Pair& p : kButtons) {
        // For each pair, three elements on row 3n: an enabled flat button with the pointer
        // highlight, the same button disabled by a when that returns false, and an edit field.
        // Their ids carry n, so the step below finds them by object name.
        list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "DUGME", .row = 3.0 * n, .col = 1,
                               .width = 12, .height = 3, .colors = p.colors, .highlight = kPointer,
                               .id = "on" + std::to_string(n), .flat = true});
        list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "DUGME", .row = 3.0 * n, .col = 14,
                               .width = 12, .height = 3, .colors = p.colors, .when = [] { return false; },
                               .id = "off" + std::to_string(n), .flat = true});
        list.push_back(Element{.kind = gui::DCGET, .row = 3.0 * n, .col = 28, .width = 12, .height = 1,
                               .colors = p.colors, .id = "field" + std::to_string(n)});
        ++n;
    }
    // Every field is linked to this one string after the list is built.
    std::string value = "12345";
    for (Element& e : list)
        if (e.kind == gui::DCGET)
            e.link = gui::link(value);
    Driver driver;
    driver.then([](QDialog* d) {
        int i = 0;
        for (const Pair& p : kButtons) {
            auto* on = d->findChild<QPushButton*>(QString("on%1").arg(i));
            auto* off = d->findChild<QPushButton*>(QString("off%1").arg(i));
            auto* field = d->findChild<QWidget*>(QString("field%1").arg(i));
            ASSERT_TRUE(on && off && field) << p.where;
            ++i;
            const QString sheet = on->styleSheet();
            const QColor fg = sheet_color(sheet, "QPushButton", "color");
            const QColor bg = sheet_color(sheet, "QPushButton", "background-color");
            // The base block's text and background must read together; the message shows the whole
            // sheet when they do not.
            EXPECT_GE(shown_contrast(fg, bg), gui_qt::kReadableContrast) << p.where << ": " << sheet.toStdString();
            // Only the lightness changed: the hue the screen gave stays.
            EXPECT_EQ(bg.hslHue(), gui_qt::qt_color(p.colors.bg).hslHue()) << p.where;
            EXPECT_GE(shown_contrast(sheet_color(sheet, "QPushButton:hover", "color"),
                                     sheet_color(sheet, "QPushButton:hover", "background-color")),
                      gui_qt::kReadableContrast)
                << p.where << " under the pointer: " << sheet.toStdString();
            EXPECT_FALSE(off->isEnabled());
            // Only the text colour comes from the disabled block; the background it is measured on
            // is the base block's.
            EXPECT_GE(shown_contrast(sheet_color(off->styleSheet(), "QPushButton:disabled", "color"),
                                     sheet_color(off->styleSheet(), "QPushButton", "background-color")),
                      gui_qt::kReadableContrast)
                << p.where << " disabled: " << off->styleSheet().toStdString();
            const QString field_sheet = field->styleSheet();
            // A field's sheet is bare declarations with no selector, so it is wrapped as "w{...}"
            // for sheet_color to parse.
            EXPECT_GE(shown_contrast(sheet_color("w{" + field_sheet + "}", "w", "color"),
                                     sheet_color("w{" + field_sheet + "}", "w", "background-color")),
                      gui_qt::kReadableContrast)
                << p.where << " as a field: " << field_sheet.toStdString();
        }
        // Closing the dialog lets DC_READGUI below return.
        d->close();
    });
    gui::DC_READGUI(list, gui::DialogOptions{.title = "DUGMAD"});
    EXPECT_TRUE(driver.done());
}

TEST_F(Contrast, LabelsAndStatusLinesReadOnTheirWindow)
{
    for (const auto& l : kLabels) {
        GetList list;
        // One label has no background colour and one has background 0; both are measured against
        // the dialog's palette Window colour, not against a background of their own.
        list.push_back(Element{.kind = gui::DCSAYGET, .caption = "Tekst", .row = 1, .col = 1,
                               .colors = gui::ColorPair{l.text, gui::kNoColor}, .id = "oText"});
        list.push_back(Element{.kind = gui::DCSAYGET, .caption = "Tekst", .row = 2, .col = 1,
                               .colors = gui::ColorPair{l.text, 0}, .id = "oOnZero"});
        gui::DialogOptions options{.title = "TEKST"};
        // kPlainWindow passes gui::kNoColor, and the window colour is then whatever the dialog's
        // palette holds.
        options.background = l.window;
        Driver driver;
        driver.then([&l](QDialog* d) {
            const QColor window = d->palette().color(QPalette::Window);
            for (const char* name : {"oText", "oOnZero"}) {
                auto* label = d->findChild<QLabel*>(name);
                ASSERT_TRUE(label);
                const QColor fg = sheet_color("w{" + label->styleSheet() + "}", "w", "color");
                EXPECT_GE(shown_contrast(fg, window), gui_qt::kReadableContrast)
                    << l.where << " " << name << ": " << label->styleSheet().toStdString() << " on "
                    << window.name().toStdString();
                // Only the hue is compared: the shown text colour's hue must be the given colour's
                // hue.
                EXPECT_EQ(fg.hslHue(), gui_qt::qt_color(l.text).hslHue()) << l.where;
            }
            d->close();
        });
        gui::DC_READGUI(list, options);
        EXPECT_TRUE(driver.done());
    }
}

TEST_F(Contrast, MenusAndThePlatformsOwnColoursRead)
{
    // The main window's menu bar: black on white, the chosen entry white on blue, the
    // chosen item of a drop-down menu white on co20.
    const QString sheet = gui_qt::menu_style_sheet({rgb(0, 0, 0), kWhite}, {kWhite, rgb(66, 150, 230)},
                                                   {gui::kNoColor, rgb(100, 30, 50)});
    // The three pairs given to menu_style_sheet are the bar's, the chosen entry's, and the
    // drop-down highlight with a kNoColor foreground. Each of the four blocks must give a text and
    // a background colour that read together.
    for (const char* selector : {"QMenuBar", "QMenuBar::item:selected", "QMenu", "QMenu::item:selected"})
        EXPECT_GE(shown_contrast(sheet_color(sheet, selector, "color"), sheet_color(sheet, selector, "background-color")),
                  gui_qt::kReadableContrast)
            << selector << ": " << sheet.toStdString();
    // Disabled menu items are measured against white, not against a colour read from the sheet.
    EXPECT_GE(shown_contrast(sheet_color(sheet, "QMenu::item:disabled", "color"), QColor(Qt::white)),
              gui_qt::kReadableContrast);

    // The application-wide palette, checked for the colour groups and roles listed below.
    const QPalette pal = QApplication::palette();
    const struct {
        QPalette::ColorGroup group;
        QPalette::ColorRole text, back;
        const char* what;
    } roles[] = {
        {QPalette::Active, QPalette::HighlightedText, QPalette::Highlight, "the chosen row"},
        {QPalette::Inactive, QPalette::HighlightedText, QPalette::Highlight, "the chosen row, window not active"},
        {QPalette::Active, QPalette::Text, QPalette::Base, "a field"},
        {QPalette::Disabled, QPalette::Text, QPalette::Base, "a disabled field"},
        {QPalette::Disabled, QPalette::WindowText, QPalette::Window, "a disabled label"},
        {QPalette::Disabled, QPalette::ButtonText, QPalette::Button, "a disabled button"},
    };
    // Each row pairs a text role with the role it is drawn on, within one colour group.
    for (const auto& r : roles)
        EXPECT_GE(shown_contrast(pal.color(r.group, r.text), pal.color(r.group, r.back)), gui_qt::kReadableContrast)
            << r.what;
}

} // namespace
