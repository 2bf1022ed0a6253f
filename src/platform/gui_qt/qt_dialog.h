#pragma once
// One open dialog as a Qt window: the widgets of its elements, placed by text cells,
// the running of actions (an error thrown by one ends the dialog and is thrown on
// after exec returns, unless the action came from a loop nested in work under way), keys,
// edits and table-view moves.
#include <QDialog>
#include <QFont>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/gui/backend.h"
#include "platform/gui_qt/qt_look.h"
#include "runtime/error.h"

class QLabel;
class QMenuBar;
class QTableView;
class QToolButton;

namespace gui_qt {

class BrowseModel;

class DialogWindow : public QDialog {
public:
    DialogWindow(gui::OpenDialog& dialog, QWidget* parent);
    ~DialogWindow() override;

    // Shows the window, runs the after-creation action and waits until it closes;
    // throws on what an action threw.
    void run();
    void update_element(int index);
    void update_all();
    void browse_changed(int index);
    void focus_element(int index);
    void apply_geometry(const gui::Geometry& geometry);
    // Where element `index`'s widget stands on the screen; empty when it has none.
    QRect screen_rect(int index) const;
    // Runs an action of this dialog (with its own work area, see gui::ActionArea); afterwards
    // closes it when event 6 was raised or the action threw. A fault (rt::Error) of an action
    // delivered from a loop that work under way spins over the window is shown in the error
    // box instead, and the window stays.
    void run_action(const std::function<void()>& fn);
    // Closes the window from its own loop, once no box, wait or window of work under way
    // stands over it.
    void close_soon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    QWidget* make_widget(int index, QWidget* parent);
    QWidget* container_of(int index);
    QRect rect_of(int index, QWidget* parent) const;
    // The rows element `index` was laid out on (top, end) in `parent`'s pixels.
    std::pair<int, int> rows_of(int index, QWidget* parent) const;
    // Elements `a` and `b` (in the same window or frame) were laid out on the same row:
    // they share most of the rows of the one laid out on fewer.
    bool same_row(int a, int b) const;
    void place(int index);
    void place_toolbar_buttons(int toolbar);
    void place_popup(int index);
    void style_button(int index);
    void build_menus();
    void sync_browse(int index);
    // Takes an edited field's text into its value; false when refused (the field gets
    // the focus back, its value selected).
    bool commit(int index);
    void press(int index);   // a click, menu choice or toggle, run as an action
    void close_in_own_loop();
    // The error box of a fault (the program's error handler).
    void show_fault(const rt::Error& fault);
    // A fault reading a table view's rows (`nested`: read from a loop that work under way
    // spins): an rt::Error read there is shown once the view has painted, the window staying;
    // anything else ends the window and is thrown on after it.
    void rows_fault(std::exception_ptr fault, bool nested);
    int index_of(QObject* object) const;
    void fit_window();
    void grow_lists();
    void keep_labels_whole();
    void fit_labels_to_window();
    void fit_label_to_window(int index);
    // The font the screen gave the element (its own, its frame's or the dialog's), at
    // the size given.
    QFont given_font(int index) const;
    // The background the widget's text is drawn on: its frame's colour or the window's.
    QColor background_behind(QWidget* w) const;

    gui::OpenDialog& dialog_;
    QFont font_;
    QFont given_font_;
    bool room_asked_ = false;   // gui::room_wanted asked for it: given back when it closes
    bool fitted_ = false;   // the window has its size: labels can be fitted to it   // the dialog's font at the size given: the text cells' measure
    Cell cell_;
    int top_ = 0;                        // below the menu bar
    std::vector<QWidget*> widgets_;      // per element; nullptr when it has none
    std::vector<QLabel*> labels_;        // the label of a DCSAYGET with an edit part
    std::vector<QToolButton*> popups_;   // calendar buttons beside date fields
    std::vector<BrowseModel*> models_;
    std::vector<QAction*> actions_;      // menu entries and items
    QMenuBar* menubar_ = nullptr;
    QLabel* status_ = nullptr;
    std::exception_ptr error_;
    bool syncing_ = false;
};

} // namespace gui_qt
