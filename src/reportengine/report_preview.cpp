#include "reportengine/report_preview.h"

#include <algorithm>

#include <QAction>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace reportengine {

namespace {

// The free area (without panels and task bars) of the dialog's screen, less the
// window's frame (known once the window exists).
QRect free_room(QPrintPreviewDialog& dialog)
{
    dialog.winId();
    QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    const QRect frame = dialog.frameGeometry(), inner = dialog.geometry();
    return area.adjusted(inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
                         inner.bottom() - frame.bottom());
}

// The dialog's own action with that name (the fit and zoom actions of the toolbar).
QAction* named_action(QPrintPreviewDialog& dialog, const char* name)
{
    return dialog.findChild<QAction*>(QString::fromLatin1(name));
}

// Scroll bars a finger's width, over the program's own style.
class FingerBars : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent || metric == PM_ScrollBarSliderMin)
            return kPreviewTarget;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void fit_preview(QPrintPreviewDialog& dialog)
{
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* close = bar->addAction(QStringLiteral("Zatvori"));
        close->setToolTip(QStringLiteral("Zatvori pregled"));
        QObject::connect(close, &QAction::triggered, &dialog, &QDialog::reject);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(close)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setIconSize(bar->iconSize().expandedTo(QSize(32, 32)));
        // The page number, its count and the zoom read at arm's length.
        QFont font = bar->font();
        if (QFontInfo(font).pixelSize() < kPreviewLetters)
            font.setPixelSize(kPreviewLetters);
        bar->setFont(font);
        // The page number's field stands in a holder with its count: the field itself is
        // tapped, and the holder grows around it.
        // The dialog sets the page number's width to its digits again whenever the pages
        // change; it is widened to a finger's after it.
        for (QLineEdit* edit : bar->findChildren<QLineEdit*>()) {
            const auto widen = [edit] {
                edit->setMinimumSize(std::max(edit->minimumWidth(), kPreviewTarget), kPreviewTarget);
                edit->setMaximumWidth(std::max(edit->maximumWidth(), kPreviewTarget));
            };
            widen();
            if (auto* page = dialog.findChild<QPrintPreviewWidget*>())
                QObject::connect(page, &QPrintPreviewWidget::previewChanged, edit, widen);
        }
        for (QWidget* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isWindow() || control->inherits("QToolBarSeparator"))
                continue;
            control->setMinimumSize(std::max(control->minimumSizeHint().width(), kPreviewTarget),
                                    std::max(control->minimumSizeHint().height(), kPreviewTarget));
        }
    }
    // The page is moved with a finger on its scroll bars.
    auto* bars = new FingerBars;
    bars->setParent(&dialog);
    for (QScrollBar* scroll : dialog.findChildren<QScrollBar*>())
        scroll->setStyle(bars);
    dialog.setGeometry(free_room(dialog));
    if (QAction* fit_width = named_action(dialog, "fitWidthAction"))
        fit_width->trigger();
}

} // namespace reportengine
