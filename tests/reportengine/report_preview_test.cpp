// The preview window on the production computers' 1366 x 768 touch screen, read back
// from the real widgets while it is open: over the screen's free area, the page at the
// window's width, toolbar controls a finger's size and a "Zatvori" button that closes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/gui_qt/panel.h"
#include "reportengine/engine_fixture.h"
#include "runtime/workarea.h"

namespace {

class ReportPreviewTest : public EngineFixture {
protected:
    // Shows the articles list's preview and hands the open window to look, once it is
    // there; look closes it (or the test does, when look did not).
    int show_preview(const std::function<void(QPrintPreviewDialog&)>& look)
    {
        ::unsetenv("KUPON_REPORT_HEADLESS");
        EXPECT_TRUE(report_files::make_table(dir / "REG.DBF", report_files::article_structure(), "REG",
                                             {report_files::article("00001", "ŽICA ČELIČNA", "")}))
            << rt::last_error();
        call("SetWorkArea", {std::string("REG"), static_cast<double>(rt::SELECT()), 0.0, 0.0});
        EXPECT_EQ(call("LoadFromFile", {std::string(KUPON_BINARY_DIR "/bin/REPORT/oARTIKLI.FR3")}), 1);
        bool looked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible() || looked)
                return;
            looked = true;
            QApplication::processEvents();
            look(*preview);
            if (preview->isVisible())
                preview->reject();
        });
        poll.start(20);
        const int answer = call("ShowReport", {0.0});
        EXPECT_TRUE(looked);
        return answer;
    }
};

TEST_F(ReportPreviewTest, OpensOverTheFreeAreaWithThePageAtTheWindowsWidthAndFingerSizedControls)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    show_preview([](QPrintPreviewDialog& preview) {
        EXPECT_EQ(preview.frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
        auto* page = preview.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->zoomMode(), QPrintPreviewWidget::FitToWidth);
        // An A4 page is 794 px wide at 100 %: at the window's width it is larger.
        EXPECT_GT(page->zoomFactor(), 1.0);
        auto* bar = preview.findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        int controls = 0;
        for (QWidget* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isWindow() || !control->isVisible() || control->inherits("QToolBarSeparator"))
                continue;
            ++controls;
            EXPECT_GE(control->width(), 45) << control->metaObject()->className() << " " << control->objectName().toStdString();
            EXPECT_GE(control->height(), 45) << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
        EXPECT_GT(controls, 10);
        panel::expect_panel("report preview", &preview);
    });
}

TEST_F(ReportPreviewTest, ZatvoriClosesThePreview)
{
    bool had_button = false;
    EXPECT_EQ(show_preview([&](QPrintPreviewDialog& preview) {
                  for (auto* button : preview.findChildren<QToolButton*>()) {
                      if (button->text() != "Zatvori")
                          continue;
                      had_button = true;
                      EXPECT_GE(button->height(), 45);
                      EXPECT_GE(button->width(), 45);
                      button->click();
                  }
                  EXPECT_FALSE(preview.isVisible());
              }),
              1);
    EXPECT_TRUE(had_button);
}

} // namespace
