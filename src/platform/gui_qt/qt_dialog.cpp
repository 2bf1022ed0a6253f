// A dialog of the pack as a Qt window.
#include "platform/gui_qt/qt_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "platform/gui/boxes.h"
#include "platform/gui/interaction.h"
#include "platform/gui/keys.h"
#include "platform/gui/pack.h"
#include "platform/gui/picture.h"
#include "platform/gui_qt/qt_browse.h"
#include "platform/gui_qt/qt_keys.h"
#include "platform/gui_qt/qt_loops.h"
#include "platform/gui_qt/qt_touch.h"
#include "runtime/busy_wait.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace gui_qt {

namespace {

const gui::Font kDefaultFont("DejaVu Sans", 9);

bool is_container(const gui::Element& e)
{
    return e.kind == gui::DCSTATIC || e.kind == gui::DCTOOLBAR;
}

Qt::CursorShape cursor_of(gui::Pointer p)
{
    switch (p) {
    case gui::Pointer::Hand: return Qt::PointingHandCursor;
    case gui::Pointer::IBeam: return Qt::IBeamCursor;
    case gui::Pointer::Wait: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
    }
}

// An edit field's text without the blanks that pad a text value to its width, so
// typing adds to it; the edit pads it again when it ends.
QString shown_text(const gui::Element& e, const gui::ElementState& s)
{
    QString text = QString::fromStdString(s.text);
    if (!e.link.empty() && rt::is_text(e.link.get())) {
        while (text.endsWith(' '))
            text.chop(1);
    } else if (!e.link.empty() && rt::is_number(e.link.get())) {
        text = text.trimmed();
    }
    return text;
}

// Room a button's border and padding take from its caption's width.
constexpr int kButtonPadding = 10;

// The widest of the caption's lines in the font.
int widest_line(const QFont& font, const QString& caption)
{
    QFontMetrics fm(font);
    int w = 0;
    for (const QString& line : caption.split('\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// The font made smaller until every line of the caption fits the width, down to the
// readable size and never below it (a caption still too wide there is wrapped, see
// wrapped). A caption that fits, and an element without a width yet, keep the font.
QFont fitted(QFont font, const QString& caption, int width, int smallest = kReadablePixels)
{
    if (width <= 0)
        return font;
    for (int px = QFontInfo(font).pixelSize(); widest_line(font, caption) > width && px > smallest;)
        font.setPixelSize(--px);
    return font;
}

// The caption with every line too wide for the width in the font broken at its spaces
// into lines that fit (a word wider than the width stays on a line of its own); a
// caption that fits, and an element without a width yet, stay as they are.
QString wrapped(const QString& caption, const QFont& font, int width)
{
    if (width <= 0 || widest_line(font, caption) <= width)
        return caption;
    QFontMetrics fm(font);
    QStringList out;
    for (const QString& line : caption.split('\n')) {
        QString current;
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
            const QString longer = current.isEmpty() ? word : current + ' ' + word;
            if (!current.isEmpty() && fm.horizontalAdvance(longer) > width) {
                out << current;
                current = word;
            } else {
                current = longer;
            }
        }
        out << current;
    }
    return out.join('\n');
}

// Gives the widget its style sheet; "" gives it back its default look. The same sheet
// again is left alone: set anew, it would repolish the widget and its children, which
// lose the fonts they took from the widget.
void restyle(QWidget* w, const QString& sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

// Kinds laid out on the grid of their window or frame (the others live in a menu, a
// view or a toolbar's row of buttons, or are not seen).
bool on_grid(const gui::Element& e)
{
    switch (e.kind) {
    case gui::DCBROWSECOL:
    case gui::DCHOTKEY:
    case gui::DCMENUBAR:
    case gui::DCSUBMENU:
    case gui::DCMENUITEM:
    case gui::DCADDBUTTON:
    case gui::DCADDBUTTONXP:
        return false;
    default:
        return true;
    }
}

// The row height check boxes and radio buttons laid out in text cells need for their
// finger-sized marks. A mark with a height of its own needs its rows that high. One
// without reaches down from its row's top a finger's height, clear of the next element
// laid out below it in the same window or frame: marks on consecutive rows make every
// row that high, while a mark with free rows under it needs them only together, so a
// card with one mark under its fields keeps rows of its letters' height.
double row_height_for_marks(const gui::GetList& list)
{
    constexpr double kMark = kTouchTarget + 4.0;
    double needed = 0;
    for (const gui::Element& m : list) {
        if ((m.kind != gui::DCCHECKBOX && m.kind != gui::DCRADIOBUTTON) || m.pixels)
            continue;
        double rows = m.height;
        if (rows <= 0) {
            rows = 1e9;   // down to the next element, from the mark's row
            for (const gui::Element& e : list)
                if (&e != &m && on_grid(e) && !e.pixels && e.parent == m.parent && e.row > m.row)
                    rows = std::min(rows, e.row - m.row);
        }
        needed = std::max(needed, kMark / std::max(rows, 1.0));
    }
    return needed;
}

QString escape_menu(const std::string& caption)
{
    return QString::fromStdString(caption).replace('&', "&&");
}

} // namespace

DialogWindow::DialogWindow(gui::OpenDialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog)
{
    setObjectName("kupon-dialog");
    setModal(true);
    // The text cells are measured in the dialog's font as given; its texts are shown in
    // it at no less than the readable size.
    const gui::Font& dialog_font = dialog.options.font.empty() ? kDefaultFont : dialog.options.font;
    given_font_ = qt_font_as_given(dialog_font, QApplication::font());
    cell_ = cell_of(given_font_);
    font_ = qt_font(dialog_font, QApplication::font());
    setFont(font_);
    cell_.height = std::max(cell_.height, row_height_for_marks(*dialog.list));
    QColor bg = qt_color(dialog.options.background);
    if (bg.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, bg);
        setPalette(pal);
        setAutoFillBackground(true);
    }
    build();
}

DialogWindow::~DialogWindow()
{
    qApp->removeEventFilter(this);
    if (room_asked_)
        gui::room_given_back();
}

void DialogWindow::build()
{
    const gui::GetList& list = *dialog_.list;
    widgets_.assign(list.size(), nullptr);
    labels_.assign(list.size(), nullptr);
    popups_.assign(list.size(), nullptr);
    models_.assign(list.size(), nullptr);
    build_menus();
    // Containers first, so that their children can be placed inside them.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < list.size(); ++i)
            if ((pass == 0) == is_container(list[i]))
                widgets_[i] = make_widget(static_cast<int>(i), container_of(static_cast<int>(i)));
    for (std::size_t i = 0; i < list.size(); ++i)
        if (widgets_[i])
            place(static_cast<int>(i));
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].kind == gui::DCTOOLBAR)
            place_toolbar_buttons(static_cast<int>(i));
    update_all();
    fit_window();
    if (dialog_.options.grow_lists)
        grow_lists();
    fitted_ = true;
    fit_labels_to_window();
    keep_labels_whole();   // the window has its size: the room beside its fields is known
}

QFont DialogWindow::given_font(int index) const
{
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    const gui::Font& own = dialog_.state[static_cast<std::size_t>(index)].font;
    if (!own.empty())
        return qt_font_as_given(own, given_font_);
    if (e.kind == gui::DCSAYGET && !dialog_.options.label_font.empty())
        return qt_font_as_given(dialog_.options.label_font, given_font_);
    const int p = gui::find_element(dialog_, e.parent);
    if (p >= 0 && p != index && is_container((*dialog_.list)[static_cast<std::size_t>(p)]))
        return given_font(p);
    return given_font_;
}

void DialogWindow::fit_labels_to_window()
{
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        fit_label_to_window(static_cast<int>(i));
}

// A label that would run past its window's right edge is made smaller to fit, down to
// the readable size, and wraps where even that is too wide. The blanks that pad a value
// at the end of a line are not seen: a text that fits without them keeps its one line.
void DialogWindow::fit_label_to_window(int index)
{
    auto* label = qobject_cast<QLabel*>(widgets_[static_cast<std::size_t>(index)]);
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    if (!label || e.kind != gui::DCSAYGET || e.width > 0 || !label->parentWidget())
        return;
    const int room = label->parentWidget()->width() - label->x() - 2;
    if (label->width() <= room)
        return;
    QStringList lines = label->text().split('\n');
    for (QString& line : lines)
        while (line.endsWith(' '))
            line.chop(1);
    const QString seen = lines.join('\n');
    label->setFont(fitted(label->font(), seen, room));
    label->adjustSize();
    if (widest_line(label->font(), seen) <= room) {
        label->resize(room, label->height());
        return;
    }
    // Still too wide at the readable size: the label wraps inside the room.
    label->setWordWrap(true);
    label->resize(room, label->heightForWidth(room));
}

QWidget* DialogWindow::container_of(int index)
{
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    int p = gui::find_element(dialog_, e.parent);
    if (p >= 0 && p != index && widgets_[static_cast<std::size_t>(p)] &&
        is_container((*dialog_.list)[static_cast<std::size_t>(p)]))
        return widgets_[static_cast<std::size_t>(p)];
    return this;
}

QWidget* DialogWindow::make_widget(int index, QWidget* parent)
{
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    QWidget* w = nullptr;
    switch (e.kind) {
    case gui::DCPUSHBUTTON:
    case gui::DCPUSHBUTTONXP:
    case gui::DCADDBUTTON:
    case gui::DCADDBUTTONXP: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QPushButton::clicked, this, [this, index] { press(index); });
        w = b;
        break;
    }
    case gui::DCCHECKBOX:
    case gui::DCRADIOBUTTON: {
        QAbstractButton* b = e.kind == gui::DCCHECKBOX ? static_cast<QAbstractButton*>(new QCheckBox(parent))
                                                       : new QRadioButton(parent);
        b->setAutoExclusive(false);
        connect(b, &QAbstractButton::clicked, this, [this, index] {
            press(index);
            update_all();
        });
        w = b;
        break;
    }
    case gui::DCSAYGET:
    case gui::DCGET: {
        if (e.kind == gui::DCSAYGET) {
            auto* label = new QLabel(parent);
            if (e.link.empty()) {
                w = label;
                break;
            }
            labels_[static_cast<std::size_t>(index)] = label;
        }
        auto* edit = new QLineEdit(parent);
        rt::Value like = e.link.get();
        std::size_t len = gui::picture_length(like, e.picture);
        if (len > 0)
            edit->setMaxLength(static_cast<int>(len));
        if (gui::picture_digits_only(e.picture))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 ]*"), edit));
        if (rt::is_number(like))
            edit->setAlignment(Qt::AlignRight);
        if (rt::is_date(like))
            edit->setInputMask("99.99.9999");
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [this, index, edit] {
            if (commit(index) && edit->hasFocus())
                focusNextChild();   // Enter ends the edit and goes on to the next field
        });
        if (e.popup_date) {
            auto* pop = new QToolButton(parent);
            const gui::Pack& pk = gui::pack();
            pop->setText(pk.popup_caption.empty() ? QString(QChar(0x25BC))
                                                  : qt_caption(pk.popup_caption, pk.popup_font));
            pop->setObjectName(QString::fromStdString(e.id + "_popup"));
            connect(pop, &QToolButton::clicked, this, [this, index, edit] {
                run_action([this, index, edit] {
                    const gui::Element& el = (*dialog_.list)[static_cast<std::size_t>(index)];
                    rt::Date d = gui::DC_POPDATE(rt::as_date(el.link.get()));
                    el.link.set(rt::Value{d});
                    gui::evaluate_element(dialog_, index, false);
                    edit->setText(shown_text(el, dialog_.state[static_cast<std::size_t>(index)]));
                });
            });
            popups_[static_cast<std::size_t>(index)] = pop;
        }
        w = edit;
        break;
    }
    case gui::DCSTATIC: {
        switch (e.static_type) {
        case gui::StaticType::GroupBox:
            w = new QGroupBox(parent);
            break;
        case gui::StaticType::RecessedBox:
        case gui::StaticType::RaisedBox: {
            auto* f = new QFrame(parent);
            f->setFrameStyle(QFrame::Panel |
                             (e.static_type == gui::StaticType::RecessedBox ? QFrame::Sunken : QFrame::Raised));
            w = f;
            break;
        }
        case gui::StaticType::Bitmap: {
            auto* l = new QLabel(parent);
            // The picture file is reached as every file is (separators, case, mapping).
            l->setPixmap(QPixmap(QString::fromStdString(rt::resolve_path(e.bitmap).string())));
            l->setScaledContents(true);
            w = l;
            break;
        }
        case gui::StaticType::Text: {
            auto* l = new QLabel(parent);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignCenter);
            w = l;
            break;
        }
        }
        break;
    }
    case gui::DCTOOLBAR:
        w = new QFrame(parent);
        break;
    case gui::DCMESSAGEBOX: {
        auto* l = new QLabel(parent);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setWordWrap(true);
        status_ = l;
        w = l;
        break;
    }
    case gui::DCBROWSE: {
        auto* view = new QTableView(parent);
        auto* model = new BrowseModel(dialog_, index, qt_font(e.font, font_),
                                      [this](std::exception_ptr ex, bool nested) { rows_fault(ex, nested); },
                                      view);
        models_[static_cast<std::size_t>(index)] = model;
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The heading keeps the letters it has now, which its columns are measured in:
        // the view's own font and a new style sheet of the view do not reach it.
        view->horizontalHeader()->setFont(view->horizontalHeader()->font());
        view->installEventFilter(this);
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, index](const QModelIndex& current) {
                    if (syncing_ || !current.isValid())
                        return;
                    run_action([this, index, row = current.row()] { gui::move_browse(dialog_, index, row + 1); });
                });
        connect(view, &QTableView::doubleClicked, this, [this, index] {
            run_action([this, index] { gui::choose_browse(dialog_, index); });
        });
        size_columns(*view, dialog_, model->columns(), qt_font(e.font, font_));
        w = view;
        break;
    }
    case gui::DCBROWSECOL:
    case gui::DCHOTKEY:
    case gui::DCMENUBAR:
    case gui::DCSUBMENU:
    case gui::DCMENUITEM:
        return nullptr;
    }
    if (!e.id.empty())
        w->setObjectName(QString::fromStdString(e.id));
    if (!e.tooltip.empty())
        w->setToolTip(QString::fromStdString(e.tooltip));
    if (e.pointer != gui::Pointer::Default)
        w->setCursor(cursor_of(e.pointer));
    w->installEventFilter(this);
    return w;
}

void DialogWindow::build_menus()
{
    const gui::GetList& list = *dialog_.list;
    actions_.assign(list.size(), nullptr);
    int bar = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].kind == gui::DCMENUBAR)
            bar = static_cast<int>(i);
    if (bar < 0)
        return;
    const gui::Element& look = list[static_cast<std::size_t>(bar)];
    menubar_ = new QMenuBar(this);
    menubar_->setObjectName(QString::fromStdString(look.id));
    if (!look.font.empty())
        menubar_->setFont(qt_font(look.font, font_));
    menubar_->setStyleSheet(menu_style_sheet(look.colors(), look.highlight, look.menu_highlight));
    const QFont menu_font = look.menu_font.empty() ? menubar_->font() : qt_font(look.menu_font, font_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const gui::Element& e = list[i];
        if (e.kind != gui::DCSUBMENU)
            continue;
        bool has_items = false;
        for (const gui::Element& item : list)
            has_items = has_items || (item.kind == gui::DCMENUITEM && !e.id.empty() && item.parent == e.id);
        int index = static_cast<int>(i);
        if (!has_items) {
            QAction* a = menubar_->addAction(escape_menu(e.caption()));
            connect(a, &QAction::triggered, this, [this, index] { press(index); });
            actions_[i] = a;
            continue;
        }
        QMenu* menu = menubar_->addMenu(escape_menu(e.caption()));
        menu->setFont(menu_font);
        actions_[i] = menu->menuAction();
        for (std::size_t k = 0; k < list.size(); ++k) {
            const gui::Element& item = list[k];
            if (item.kind != gui::DCMENUITEM || item.parent != e.id)
                continue;
            if (item.separator) {
                actions_[k] = menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(escape_menu(item.caption()));
            int item_index = static_cast<int>(k);
            connect(a, &QAction::triggered, this, [this, item_index] { press(item_index); });
            actions_[k] = a;
        }
    }
    top_ = menubar_->sizeHint().height();
}

QRect DialogWindow::rect_of(int index, QWidget* parent) const
{
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    double cw = e.pixels ? 1.0 : cell_.width;
    double ch = e.pixels ? 1.0 : cell_.height;
    int x = static_cast<int>(e.col * cw);
    int y = static_cast<int>(e.row * ch) + (parent == this ? top_ : 0);
    if (auto* box = qobject_cast<QGroupBox*>(parent); box && !box->title().isEmpty())
        y += static_cast<int>(cell_.height / 2);
    int w = static_cast<int>(e.width * cw);
    int h = static_cast<int>(e.height * ch);
    return QRect(x, y, w, h);
}

// The rows element `index` was laid out on, top to bottom in its parent's pixels: an
// element without a height of its own takes one row, however high its letters made it.
std::pair<int, int> DialogWindow::rows_of(int index, QWidget* parent) const
{
    const QRect r = rect_of(index, parent);
    return {r.top(), r.top() + (r.height() > 0 ? r.height() : static_cast<int>(cell_.height))};
}

// More than half of the rows of the one laid out on fewer rows are rows of the other too.
bool DialogWindow::same_row(int a, int b) const
{
    QWidget* parent = widgets_[static_cast<std::size_t>(a)]->parentWidget();
    const auto [a_top, a_end] = rows_of(a, parent);
    const auto [b_top, b_end] = rows_of(b, parent);
    const int common = std::min(a_end, b_end) - std::max(a_top, b_top);
    return 2 * common > std::min(a_end - a_top, b_end - b_top);
}

void DialogWindow::place(int index)
{
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    QWidget* w = widgets_[static_cast<std::size_t>(index)];
    if (e.kind == gui::DCADDBUTTON || e.kind == gui::DCADDBUTTONXP)
        return;   // placed by their toolbar
    QRect r = rect_of(index, w->parentWidget());
    QLabel* label = labels_[static_cast<std::size_t>(index)];
    if (label) {
        int lw = dialog_.options.label_width > 0 ? dialog_.options.label_width
                                                 : label->fontMetrics().horizontalAdvance(label->text()) + 8;
        label->move(r.x(), r.y());
        label->resize(lw, static_cast<int>(cell_.height));
        r.moveLeft(r.x() + lw);
    }
    w->move(r.topLeft());
    if (r.width() <= 0 || r.height() <= 0) {
        w->adjustSize();
        QSize hint = w->sizeHint();
        w->resize(r.width() > 0 ? r.width() : hint.width(),
                  r.height() > 0 ? r.height() : std::max(hint.height(), static_cast<int>(cell_.height) - 2));
    } else {
        w->resize(r.size());
    }
    place_popup(index);
}

// A field's calendar button is a finger's target: it stands right of its field from
// the field's top, further right where a caption or another element stands there.
void DialogWindow::place_popup(int index)
{
    QToolButton* pop = popups_[static_cast<std::size_t>(index)];
    if (!pop)
        return;
    const QWidget* field = widgets_[static_cast<std::size_t>(index)];
    QRect r(field->x() + field->width() + 3, field->y(), kTouchTarget, kTouchTarget);
    for (bool moved = true; moved;) {
        moved = false;
        for (QObject* o : pop->parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (!other || other == pop || other->isWindow() || !other->isVisibleTo(pop->parentWidget()) ||
                !r.intersects(other->geometry()))
                continue;
            r.moveLeft(other->geometry().right() + 4);
            moved = true;
        }
    }
    pop->setGeometry(r);
}

void DialogWindow::place_toolbar_buttons(int toolbar)
{
    const gui::Element& bar = (*dialog_.list)[static_cast<std::size_t>(toolbar)];
    // A toolbar a list's growth widened keeps its buttons' share of it: buttons that filled it
    // fill it still.
    const QWidget* holder = widgets_[static_cast<std::size_t>(toolbar)];
    const double given = bar.width * cell_.width;
    const double unit = holder && given > 0 && holder->width() > given ? cell_.width * holder->width() / given
                                                                       : cell_.width;
    double x = 0;
    for (std::size_t i = 0; i < dialog_.list->size(); ++i) {
        const gui::Element& e = (*dialog_.list)[i];
        if (!widgets_[i] || e.parent != bar.id || bar.id.empty() ||
            (e.kind != gui::DCADDBUTTON && e.kind != gui::DCADDBUTTONXP))
            continue;
        double bw = e.width > 0 ? e.width : (bar.button_width > 0 ? bar.button_width : 10);
        double bh = e.height > 0 ? e.height : (bar.button_height > 0 ? bar.button_height : bar.height);
        const int left = static_cast<int>(x * unit);
        const QRect r(left, 0, static_cast<int>((x + bw) * unit) - left, static_cast<int>(bh * cell_.height));
        const bool widened = unit != cell_.width && widgets_[i]->geometry() != r;
        widgets_[i]->setGeometry(r);
        if (widened)
            update_element(static_cast<int>(i));   // its caption fitted to its new width
        x += bw;
    }
}

void DialogWindow::style_button(int index)
{
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    const gui::ElementState& s = dialog_.state[static_cast<std::size_t>(index)];
    bool xp = (e.kind == gui::DCPUSHBUTTONXP || e.kind == gui::DCADDBUTTONXP) && e.flat;
    QString colors = css_colors(s.colors);
    QString css;
    if (xp || !colors.isEmpty()) {
        css = "QPushButton{" + colors;
        if (xp)
            css += "border:1px solid #5a5a5a;border-radius:3px;padding:2px;";
        css += "}";
        QString hover = css_colors(e.highlight);
        if (xp && !hover.isEmpty())
            css += "QPushButton:hover{" + hover + "}";
        // A disabled button keeps its own colours (the panels tell states apart by
        // colour); only its caption fades halfway towards the background.
        css += "QPushButton:disabled{color:" +
               disabled_caption_color(s.colors, palette().color(QPalette::Disabled, QPalette::Button)) + ";}";
    }
    restyle(widgets_[static_cast<std::size_t>(index)], css);
}

void DialogWindow::update_element(int index)
{
    std::size_t i = static_cast<std::size_t>(index);
    if (i >= widgets_.size())
        return;   // added to the list after the window was built: it has no widget
    const gui::Element& e = (*dialog_.list)[i];
    const gui::ElementState& s = dialog_.state[i];
    if (actions_[i]) {
        if (!e.separator) {
            actions_[i]->setText(escape_menu(s.caption));
            actions_[i]->setEnabled(gui::is_enabled(dialog_, index));
            actions_[i]->setVisible(!gui::is_hidden(dialog_, index));
        }
        return;
    }
    QWidget* w = widgets_[i];
    if (!w)
        return;
    // Without a font of its own an element takes its frame's or toolbar's font.
    QFont f = qt_font(s.font, w->parentWidget() ? w->parentWidget()->font() : font_);
    QString caption = qt_caption(s.caption, s.font);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const int room = b->width() - kButtonPadding;
        QFont shown = fitted(f, caption, room);
        QString lines = wrapped(caption, shown, room);
        // A button too low for the wrapped lines keeps its caption on its lines, made
        // smaller down to the size the screen gave it: whole rather than cut off.
        if (lines.count('\n') + 1 > std::max(1, (b->height() - 4) / QFontMetrics(shown).lineSpacing())
            && lines != caption) {
            shown = fitted(f, caption, room, std::min(kReadablePixels, QFontInfo(given_font(index)).pixelSize()));
            lines = caption;
        }
        b->setText(lines);
        b->setFont(shown);
        style_button(index);
    } else if (auto* c = qobject_cast<QAbstractButton*>(w)) {
        c->setText(caption);
        c->setFont(f);
        c->setChecked(s.checked);
        // The finger-sized mark takes room of the caption's cells: the caption stays whole.
        if (c->width() < c->sizeHint().width())
            c->resize(c->sizeHint().width(), c->height());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A field being typed in keeps its text; one that has the focus keeps its
        // selection when its value did not change, so the next key still replaces it.
        const QString text = shown_text(e, s);
        if (!edit->hasFocus()) {
            edit->setText(text);
            edit->home(false);   // a text longer than the field shows its start
        } else if (!edit->isModified() && edit->text() != text) {
            edit->setText(text);
            edit->selectAll();
        }
        edit->setFont(qt_font(s.font.empty() ? dialog_.options.get_font : s.font, font_));
        // A field lower than its letters grows downwards, so they are not cut.
        const int needed = QFontMetrics(edit->font()).height() + 4;
        if (edit->height() > 0 && edit->height() < needed)
            edit->resize(edit->width(), needed);
        edit->setReadOnly(s.read_only || dialog_.protect);
        if (QLabel* label = labels_[i]) {
            label->setText(caption);
            label->setFont(qt_font(dialog_.options.label_font, font_));
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(caption);
        box->setFont(f);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (e.static_type != gui::StaticType::Bitmap || e.kind != gui::DCSTATIC) {
            if (e.kind != gui::DCMESSAGEBOX)
                label->setText(caption);
            gui::Font lf = s.font.empty() && e.kind == gui::DCSAYGET ? dialog_.options.label_font : s.font;
            label->setFont(qt_font(lf, font_));
        }
        // A label without a width of its own is measured again from its text on one
        // line: how it was fitted to the window before is no measure of its text now.
        if (e.kind == gui::DCSAYGET && e.width <= 0) {
            label->setWordWrap(false);
            label->adjustSize();
            if (fitted_)
                fit_label_to_window(index);
        }
    } else if (auto* view = qobject_cast<QTableView*>(w)) {
        view->setFont(f);
        // Rows as high as the view's font, so accents over capitals are not cut off.
        // and never lower than a finger.
        view->verticalHeader()->setDefaultSectionSize(std::max(QFontMetrics(f).height() + 6, kTouchTarget));
        sync_browse(index);
    } else {
        w->setFont(f);
    }
    // An element whose colours are turned off gets its default look back.
    if (!qobject_cast<QPushButton*>(w))
        restyle(w, css_colors(s.colors, background_behind(w)));
    bool visible = !gui::is_hidden(dialog_, index);
    w->setVisible(visible);
    w->setEnabled(gui::is_enabled(dialog_, index));
    if (QLabel* label = labels_[i])
        label->setVisible(visible);
    if (QToolButton* pop = popups_[i]) {
        pop->setVisible(visible);
        pop->setEnabled(gui::accepts_input(dialog_, index));
    }
}

QColor DialogWindow::background_behind(QWidget* w) const
{
    for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget()) {
        const int i = index_of(p);
        if (i >= 0) {
            const QColor bg = qt_color(dialog_.state[static_cast<std::size_t>(i)].colors.bg);
            if (bg.isValid())
                return bg;
        }
    }
    return palette().color(QPalette::Window);
}

void DialogWindow::update_all()
{
    setWindowTitle(QString::fromStdString(dialog_.title));
    for (std::size_t i = 0; i < dialog_.list->size(); ++i)
        update_element(static_cast<int>(i));
    keep_labels_whole();
}

// A label without a width of its own is as wide as its text. Edit fields laid out on
// its row (as laid out: a caption whose letters are higher than its row does not reach
// the field under it) where that text still runs start after the text, so neither covers the other;
// the fields laid out in the same column move with them, so the column stays straight.
// A field with room on its right moves, keeping its width (and its calendar button
// beside it); one without keeps its right edge.
// They go back to their places when the texts are shorter.
void DialogWindow::keep_labels_whole()
{
    const gui::GetList& list = *dialog_.list;
    constexpr int kGap = 6;
    struct Field {
        QLineEdit* edit;
        QRect own;     // as laid out
        int left;      // where its row's label lets it start
    };
    std::vector<Field> fields;
    for (std::size_t j = 0; j < widgets_.size(); ++j) {
        auto* edit = qobject_cast<QLineEdit*>(widgets_[j]);
        if (!edit || list[j].kind != gui::DCGET)
            continue;
        QRect own = rect_of(static_cast<int>(j), edit->parentWidget());
        if (own.width() <= 0)
            continue;
        if (own.height() <= 0)   // as high as its letters: laid out one row high
            own.setHeight(edit->height());
        int left = own.left();
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            auto* label = qobject_cast<QLabel*>(widgets_[i]);
            const gui::Element& e = list[i];
            if (!label || e.kind != gui::DCSAYGET || e.width > 0 || label->parentWidget() != edit->parentWidget() ||
                gui::is_hidden(dialog_, static_cast<int>(i)))
                continue;
            const QRect text = label->geometry();
            if (same_row(static_cast<int>(i), static_cast<int>(j)) && text.left() <= own.left() &&
                text.right() + kGap >= left)
                left = text.right() + 1 + kGap;
        }
        fields.push_back({edit, own, left});
    }
    const auto same_column = [](const Field& f, const Field& g) {
        return g.own.left() == f.own.left() && g.edit->parentWidget() == f.edit->parentWidget();
    };
    // The room right of a field moved by `shift`: inside its frame or window, beside no
    // other element it was not already beside.
    const auto has_room = [this](const Field& f, int shift) {
        QWidget* parent = f.edit->parentWidget();
        const QRect moved = f.own.translated(shift, 0);
        if (moved.right() + 2 + f.own.height() >= parent->width())
            return false;
        for (QObject* o : parent->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (!other || other == f.edit || other->isWindow() || !other->isVisibleTo(this) ||
                qobject_cast<QLabel*>(other) || other == popups_[static_cast<std::size_t>(index_of(f.edit))])
                continue;
            if (moved.intersects(other->geometry()) && !f.own.intersects(other->geometry()))
                return false;
        }
        return true;
    };
    for (const Field& f : fields) {
        int left = f.left;
        for (const Field& g : fields)
            if (same_column(f, g))
                left = std::max(left, g.left);
        const int shift = left - f.own.left();
        const bool move = shift > 0 && has_room(f, shift);
        // Otherwise a field keeps at least half of its width; a text longer than that is left cut.
        if (!move)
            left = std::min(left, f.own.left() + f.own.width() / 2);
        const int right = move ? f.own.right() + shift : f.own.right();
        const QRect now(left, f.edit->y(), right + 1 - left, f.edit->height());
        if (f.edit->geometry() != now)
            f.edit->setGeometry(now);
        place_popup(index_of(f.edit));
    }
}

void DialogWindow::sync_browse(int index)
{
    BrowseModel* model = models_[static_cast<std::size_t>(index)];
    auto* view = qobject_cast<QTableView*>(widgets_[static_cast<std::size_t>(index)]);
    if (!model || !view)
        return;
    bool nested = false;
    syncing_ = true;
    try {
        const gui::ActionArea area(dialog_, loop_depth());
        nested = area.nested();
        model->reload();
        long pos = gui::rows_of(dialog_, index).position();
        if (pos > 0) {
            QModelIndex current = model->index(static_cast<int>(pos - 1), 0);
            view->setCurrentIndex(current);
            view->scrollTo(current);
        }
    } catch (...) {
        rows_fault(std::current_exception(), nested);
    }
    syncing_ = false;
}

void DialogWindow::browse_changed(int index)
{
    sync_browse(index);
}

void DialogWindow::focus_element(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= widgets_.size())
        return;
    QWidget* w = widgets_[static_cast<std::size_t>(index)];
    if (!w)
        return;
    // The focus is given in the window that is on top again: a box or window closed
    // over it leaves it inactive (on an X server the window manager may give the
    // keyboard to no window or another), and a list without the focus shows no current
    // cell until it is tapped.
    const QWidget* modal = QApplication::activeModalWidget();
    if (isVisible() && !isActiveWindow() && (!modal || modal == this))
        activateWindow();
    w->setFocus();
}

void DialogWindow::apply_geometry(const gui::Geometry& g)
{
    if (g.width > 0 && g.height > 0)
        resize(g.width, g.height);
    if (g.x >= 0 && g.y >= 0)
        move(g.x, g.y);
    keep_inside_screen(*this);
}

void DialogWindow::fit_window()
{
    setProperty(kOwnFit, true);   // refitted by its own event filter once framed
    const gui::DialogOptions& o = dialog_.options;
    if (menubar_)
        menubar_->setGeometry(0, 0, 4000, top_);
    if (o.geometry.width > 0 && o.geometry.height > 0) {
        resize(o.geometry.width, o.geometry.height);
    } else if (o.cols > 0 && o.rows > 0) {
        resize(static_cast<int>(o.cols * cell_.width), static_cast<int>(o.rows * cell_.height) + top_);
    } else {
        QRect all;
        for (QWidget* w : widgets_)
            if (w && w->parentWidget() == this)
                all |= w->geometry();
        for (QLabel* l : labels_)
            if (l && l->parentWidget() == this)
                all |= l->geometry();
        int margin = static_cast<int>(cell_.width * 2);
        resize(std::max(all.right() + margin, 200), std::max(all.bottom() + margin, top_ + 60));
    }
    if (o.geometry.x >= 0 && o.geometry.y >= 0)
        move(o.geometry.x, o.geometry.y);
    // An on-screen keyboard standing where the window would not fit beside it may move to
    // make room for it, before it is fitted; it goes back once the window has closed.
    if (!room_asked_) {
        room_asked_ = true;
        winId();   // the frame's size is known once the window exists
        const QSize framed = frameGeometry().size().expandedTo(size());
        gui::room_wanted(gui::Geometry{0, 0, framed.width(), framed.height()});
    }
    if (!o.grow_lists)   // a list window fits its list to the room first (grow_lists)
        keep_inside_screen(*this);
    dialog_.geometry = {x(), y(), width(), height()};
}

namespace {

// Opens room in `holder` along a line at `at` (its own coordinates): a widget wholly past
// the line moves by (dx, dy), one across it grows by as much (shrinks, for a dy below 0),
// and inside the widgets that hold `view` the same is done again; the contents of other
// widgets keep their places.
void open_room(QWidget* holder, QPoint at, int dx, int dy, const QWidget* view)
{
    for (QObject* o : holder->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow())
            continue;
        const QRect g = c->geometry();
        if (c != view && c->isAncestorOf(view))
            open_room(c, at - g.topLeft(), dx, dy, view);
        QRect r = g;
        if (dx > 0) {
            if (g.left() >= at.x())
                r.translate(dx, 0);
            else if (g.right() + 1 >= at.x())
                r.setRight(r.right() + dx);
        }
        if (dy != 0) {
            if (g.top() >= at.y())
                r.translate(0, dy);
            else if (g.bottom() + 1 >= at.y())
                r.setBottom(r.bottom() + dy);
        }
        if (r != g)
            c->setGeometry(r);
    }
}

} // namespace

void DialogWindow::grow_lists()
{
    for (QTableView* view : findChildren<QTableView*>()) {
        if (view->window() != this || !view->isVisibleTo(this))
            continue;
        const QRect room = room_for(*this);
        const int columns = columns_width(*view);
        const int frame = 2 * view->frameWidth();
        const int wanted = columns + kTouchTarget + frame;   // beside the vertical scroll bar
        const int dx = std::clamp(wanted - view->width(), 0, std::max(room.width() - width(), 0));
        const int row = std::max(view->verticalHeader()->defaultSectionSize(), 1);
        // Taller than its room (the part of the screen an on-screen keyboard leaves, a
        // window manager's frame taken off), the list gives up whole rows, down to two.
        const int spare = room.height() - height();
        const int fewest = 2 * row + view->horizontalHeader()->height() + 2 * view->frameWidth();
        const int dy = spare >= 0 ? spare / row * row
                                  : std::max(-((-spare + row - 1) / row * row), std::min(fewest - view->height(), 0));
        if (dx == 0 && dy == 0)
            continue;
        const QPoint corner = view->mapTo(this, QPoint(view->width(), view->height()));
        open_room(this, corner, dx, dy, view);
        resize(width() + dx, height() + dy);
        for (std::size_t i = 0; i < dialog_.list->size(); ++i)
            if ((*dialog_.list)[i].kind == gui::DCTOOLBAR)
                place_toolbar_buttons(static_cast<int>(i));
    }
    keep_inside_screen(*this);
    dialog_.geometry = {x(), y(), width(), height()};
}

void DialogWindow::run_action(const std::function<void()>& fn)
{
    bool nested = false;
    try {
        // Also what giving the work its area and record back throws is the action's.
        const gui::ActionArea area(dialog_, loop_depth());
        nested = area.nested();
        if (error_ || dialog_.close_requested || dialog_.window_closed)
            return;
        fn();
    } catch (const rt::Error& e) {
        // A fault of an action delivered from a loop that work under way spins (a focus change
        // or a refresh while a wait or a box stands over the window) is shown there, and the
        // window stays with the work going on; from the window's own loop it ends the window and
        // is thrown on after it.
        if (nested)
            show_fault(e);
        else
            error_ = std::current_exception();
    } catch (...) {
        error_ = std::current_exception();
    }
    if (error_ || dialog_.close_requested || dialog_.window_closed)
        close_soon();
}

void DialogWindow::show_fault(const rt::Error& fault)
{
    try {
        rt::handle_error(fault);
    } catch (...) {
        if (!error_)
            error_ = std::current_exception();
        close_soon();
    }
}

void DialogWindow::rows_fault(std::exception_ptr fault, bool nested)
{
    if (nested) {
        try {
            std::rethrow_exception(fault);
        } catch (const rt::Error& e) {
            // Read while the view paints: the box comes once the painting is over.
            QTimer::singleShot(0, this, [this, e] { show_fault(e); });
            return;
        } catch (...) {
        }
    }
    if (!error_)
        error_ = fault;
    close_soon();
}

void DialogWindow::close_soon()
{
    QTimer::singleShot(0, this, [this] { close_in_own_loop(); });
}

// A window closes from its own loop: a box or a wait that work under way shows over it (or a
// window opened over it) does not lose the window under it; the window closes once that work
// has returned.
void DialogWindow::close_in_own_loop()
{
    if (loop_depth() > dialog_.depth) {
        QTimer::singleShot(static_cast<int>(rt::kBusyPause.count()), this, [this] { close_in_own_loop(); });
        return;
    }
    QDialog::done(0);
}

void DialogWindow::press(int index)
{
    run_action([this, index] { gui::press_element(dialog_, index); });
}

bool DialogWindow::commit(int index)
{
    auto* edit = qobject_cast<QLineEdit*>(widgets_[static_cast<std::size_t>(index)]);
    if (!edit || !edit->isModified() || !gui::accepts_input(dialog_, index))
        return true;
    edit->setModified(false);
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(index)];
    const std::string typed = edit->text().toStdString();
    // A text the field cannot hold as typed is refused aloud: the value stays what it
    // was, and the field shows it again, selected for the next try. The field's value is
    // read, as it is written, by an action of the window.
    std::string refusal;
    bool ok = true;
    run_action([&] {
        refusal = gui::typed_refusal(typed, e.link.get(), e.picture);
        ok = refusal.empty() && gui::commit_edit(dialog_, index, typed);
    });
    run_action([&] { edit->setText(shown_text(e, dialog_.state[static_cast<std::size_t>(index)])); });
    if (!refusal.empty()) {
        gui::Box box;
        box.kind = gui::BoxKind::Error;
        box.title = "POGREŠAN UNOS";
        box.lines = {"Upisano: " + rt::ALLTRIM(typed), refusal, "Vrednost nije promenjena"};
        box.style = "A";
        run_action([&box] { gui::show_box(box); });
    }
    if (!ok)
        QTimer::singleShot(0, edit, [edit] {
            edit->setFocus();
            edit->selectAll();
        });
    return ok;
}

int DialogWindow::index_of(QObject* object) const
{
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (widgets_[i] == object)
            return static_cast<int>(i);
    return -1;
}

namespace {

// A tap on a button of the window that takes the focus from a field: the field's leaving work
// (its look-up) runs before the button gets the press. When that work waits in a box, the box's
// loop takes the tap's release, which never reaches the window under the box: the button would
// stay down without a click, and a second tap would be needed. So the tap is kept while the work
// runs: once it has returned and the press has reached the button, a release made meanwhile is
// given to the button, which clicks as it would have. A tap or key the operator gave another
// window meanwhile (an answer to a box) comes after it: the earlier tap then only lets the
// button up.
class TapAcrossFieldWork : public QObject {
public:
    TapAcrossFieldWork(const QFocusEvent& leaving, const QWidget* window)
    {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (leaving.reason() != Qt::MouseFocusReason || !button || button->window() != window ||
            !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        button_ = button;
        qApp->installEventFilter(this);
    }
    ~TapAcrossFieldWork() override
    {
        if (!button_)
            return;
        qApp->removeEventFilter(this);
        // Still held: its release comes to the button as any other.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            return;
        QTimer::singleShot(0, button_, [button = button_, click = !answered_] {
            if (!button || !button->isDown() || (QGuiApplication::mouseButtons() & Qt::LeftButton))
                return;
            const QPointF at = click ? QPointF(button->rect().center()) : QPointF(-1, -1);
            QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &release);
        });
    }
    TapAcrossFieldWork(const TapAcrossFieldWork&) = delete;
    TapAcrossFieldWork& operator=(const TapAcrossFieldWork&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (event->spontaneous() &&
            (t == QEvent::MouseButtonPress || t == QEvent::TouchBegin || t == QEvent::KeyPress))
            answered_ = true;
        return false;
    }

private:
    QPointer<QAbstractButton> button_;
    bool answered_ = false;
};

} // namespace

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager frames the window once it is shown: the window is fitted to the
    // room its frame leaves (its lists by whole rows).
    if (watched == this && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
        frame_changed(*this)) {
        if (dialog_.options.grow_lists)
            grow_lists();
        else
            keep_inside_screen(*this);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key_code(*key);
        if (code == 0)
            return false;
        bool taken = false;
        run_action([&] { taken = gui::dispatch_key(dialog_, code); });
        if (taken)
            return true;
        int i = index_of(widget);
        if (i >= 0 && code == gui::K_ENTER && (*dialog_.list)[static_cast<std::size_t>(i)].kind == gui::DCBROWSE) {
            run_action([this, i] { gui::choose_browse(dialog_, i); });
            return true;
        }
        return code == gui::K_ESC;   // Esc closes only through a button that carries it
    }
    int i = index_of(watched);
    if (i < 0)
        return false;
    const gui::Element& e = (*dialog_.list)[static_cast<std::size_t>(i)];
    if ((event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) && status_ && !e.message.empty())
        status_->setText(QString::fromStdString(e.message));
    if (event->type() == QEvent::FocusIn && !gui::is_edit_field(e)) {
        // A control the focus moves to from the keys (Enter on a field moves it on), not
        // by a tap: an on-screen keyboard follows it as it follows a field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason && dialog_.focused != i && dialog_.typing >= 0) {
            dialog_.focused = i;
            QTimer::singleShot(0, this, [this] { run_action([] { gui::field_focused(); }); });
        }
    }
    // A field that takes the focus has its text selected, so what is typed replaces
    // the value shown instead of being added to it (a full field would take no key at
    // all). A tap is let place the cursor first: a press inside a selection would start
    // a drag whose release drops the selection again.
    if (event->type() == QEvent::FocusIn && gui::is_edit_field(e)) {
        const bool moved = dialog_.focused != i;
        dialog_.typing = i;
        dialog_.focused = i;
        // Told once the focus has settled (an on-screen keyboard follows it).
        if (moved)
            QTimer::singleShot(0, this, [this] { run_action([] { gui::field_focused(); }); });
        if (auto* edit = qobject_cast<QLineEdit*>(widgets_[static_cast<std::size_t>(i)])) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                edit->selectAll();
            QTimer::singleShot(0, edit, [edit] {
                if (edit->hasFocus() && !edit->isModified())
                    edit->selectAll();
            });
        }
    }
    if (event->type() == QEvent::FocusIn && e.got_focus)
        run_action(e.got_focus);
    if (event->type() == QEvent::FocusOut) {
        const TapAcrossFieldWork tap(*static_cast<QFocusEvent*>(event), this);
        if (gui::is_edit_field(e)) {
            commit(i);
            // A field left shows the start of its text again; one whose window only
            // lost the keyboard for a while, or that opened a menu, is still being typed in.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            auto* edit = qobject_cast<QLineEdit*>(widgets_[static_cast<std::size_t>(i)]);
            if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                edit->home(false);
        }
        if (e.lost_focus)
            run_action(e.lost_focus);
    }
    return false;
}

QRect DialogWindow::screen_rect(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= widgets_.size() || !widgets_[static_cast<std::size_t>(index)])
        return QRect();
    const QWidget* w = widgets_[static_cast<std::size_t>(index)];
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    dialog_.window_closed = true;
    QDialog::closeEvent(event);
}

void DialogWindow::reject()
{
    if (dialog_.window_closed || dialog_.close_requested || error_)
        QDialog::reject();
}

void DialogWindow::run()
{
    dialog_.depth = loop_depth() + 1;   // the loop of its exec
    qApp->installEventFilter(this);
    show();
    run_action([] { gui::window_opened(); });
    if (!dialog_.options.focus.empty())
        focus_element(gui::find_element(dialog_, dialog_.options.focus));
    if (dialog_.options.on_created)
        run_action(dialog_.options.on_created);
    std::exception_ptr thrown;
    if (!error_ && !dialog_.close_requested && !dialog_.window_closed) {
        try {
            run_loop(*this);
        } catch (...) {
            thrown = std::current_exception();
        }
    }
    qApp->removeEventFilter(this);
    if (error_)
        std::rethrow_exception(error_);
    if (thrown)
        std::rethrow_exception(thrown);
}

} // namespace gui_qt
