#include "reportengine/report_preview.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QScreen>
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
        for (QWidget* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isWindow() || control->inherits("QToolBarSeparator"))
                continue;
            control->setMinimumSize(std::max(control->minimumSizeHint().width(), kPreviewTarget), kPreviewTarget);
        }
    }
    dialog.setGeometry(free_room(dialog));
    if (QAction* fit_width = named_action(dialog, "fitWidthAction"))
        fit_width->trigger();
}

} // namespace reportengine
