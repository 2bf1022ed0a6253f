// The model of a table view: rows read through the row source, with the record
// pointer put back after each read.
#include "platform/gui_qt/qt_browse.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <map>

#include "platform/gui/interaction.h"
#include "platform/gui_qt/qt_look.h"
#include "platform/gui_qt/qt_loops.h"

namespace gui_qt {

namespace {

const char* const kColumnWidths = "kupon_column_widths";

// Room a cell's text leaves of its column: the style's margin on either side and the
// grid line.
int text_margins(const QTableView& view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
}

// Room a column gives beyond its widest text or heading.
constexpr int kColumnPadding = 12;

// The font a column's cells are drawn in: the column's own, else the view's.
QFont cell_font(const QTableView& view, const QFont& view_font, int column)
{
    if (view.model()->rowCount() > 0) {
        const QVariant f = view.model()->index(0, column).data(Qt::FontRole);
        if (f.isValid())
            return f.value<QFont>();
    }
    return view_font;
}

// The position of each word's first letter in the text, the last word first.
std::vector<qsizetype> word_starts_from_the_end(const QString& text)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' '))
            starts.push_back(i);
    return starts;
}

// The text cut in the middle to `room`: as much of its start as there is room for, "…",
// and the fewest of its last words that no other text of `alike` ends with (letters
// where words do not tell them apart), so it looks like none of them.
QString cut_in_middle(const QString& text, const std::vector<QString>& alike, const QFontMetrics& fm, int room)
{
    const auto ends_another = [&](const QString& tail) {
        for (const QString& other : alike)
            if (other != text && other.endsWith(tail))
                return true;
        return false;
    };
    qsizetype tail_start = -1;
    for (qsizetype p : word_starts_from_the_end(text))
        if (!ends_another(text.mid(p))) {
            tail_start = p;
            break;
        }
    for (qsizetype p = text.size() - 1; tail_start < 0 && p > 0; --p)
        if (!ends_another(text.mid(p)))
            tail_start = p;
    if (tail_start <= 0)
        return fm.elidedText(text, Qt::ElideRight, room);
    const QString tail = QString(QChar(0x2026)) + text.mid(tail_start);
    if (fm.horizontalAdvance(tail) > room)
        return fm.elidedText(tail.mid(1), Qt::ElideLeft, room);
    QString start = text.left(tail_start);
    while (!start.isEmpty() && fm.horizontalAdvance(start + tail) > room)
        start.chop(1);
    while (start.endsWith(' '))
        start.chop(1);
    return start + tail;
}

// What a column `room` px wide shows of each of its texts: a text whole where it fits,
// else its start and "…"; texts whose starts would look alike are cut in the middle
// instead, so that no two different texts look the same.
std::map<QString, QString> shown_texts(const std::vector<QString>& texts, const QFontMetrics& fm, int room)
{
    std::map<QString, QString> shown;
    std::map<QString, std::vector<QString>> by_look;
    for (const QString& t : texts) {
        if (shown.count(t))
            continue;
        const QString look = fm.horizontalAdvance(t) <= room ? t : fm.elidedText(t, Qt::ElideRight, room);
        shown[t] = look;
        by_look[look].push_back(t);
    }
    for (const auto& [look, alike] : by_look)
        if (alike.size() > 1)
            for (const QString& t : alike)
                if (t != look)
                    shown[t] = cut_in_middle(t, alike, fm, room);
    return shown;
}

// The widths of one view's columns, kept as the view's width and rows change: each
// column its own width, but where columns are marked in view, the columns up to the last
// of them are as wide as their heading and their widest text need (their own width at
// most), and the one that narrows takes what they leave of the view's width: down to
// its heading's width, and beyond its own what the columns after them that fit whole
// leave.
class ColumnWidths : public QObject {
public:
    ColumnWidths(QTableView& view, QFont font, std::vector<int> own, std::vector<int> heading, int narrows,
                 int last_in_view)
        : QObject(&view), view_(view), font_(std::move(font)), own_(std::move(own)), heading_(std::move(heading)),
          narrows_(narrows), last_in_view_(last_in_view)
    {
        setObjectName(kColumnWidths);
        for (std::size_t c = 0; c < own_.size(); ++c)
            view_.setColumnWidth(static_cast<int>(c), own_[c]);
        if (narrows_ >= 0) {
            // A text cut short shows as many of its letters as its column holds, not
            // its first words only.
            view_.setWordWrap(false);
            view_.viewport()->installEventFilter(this);
            connect(view_.model(), &QAbstractItemModel::modelReset, this, [this] { fit_texts(); });
            fit_texts();
        }
    }

    // The columns' width with the narrowing one at its own width (the heading may hold
    // a column wider than it was given).
    int own_total() const
    {
        int total = 0;
        for (int c = 0; c < static_cast<int>(own_.size()); ++c)
            total += c == narrows_ ? own_[static_cast<std::size_t>(c)] : view_.columnWidth(c);
        return total;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

    int narrows() const { return narrows_; }

    // What the narrowing column shows of the text.
    QString shown(const QString& text) const
    {
        const auto it = shown_.find(text);
        if (it != shown_.end())
            return it->second;
        const QFontMetrics fm(cell_font(view_, font_, narrows_));
        return fm.elidedText(text, Qt::ElideRight, room());
    }

private:
    int room() const { return view_.columnWidth(narrows_) - text_margins(view_); }

    // The columns before the last one in view as wide as their texts need, then the
    // narrowing one.
    void fit_texts()
    {
        const QAbstractItemModel& model = *view_.model();
        for (int c = 0; c <= last_in_view_; ++c) {
            if (c == narrows_)
                continue;
            const QFontMetrics fm(cell_font(view_, font_, c));
            int widest = 0;
            for (int r = 0; r < model.rowCount(); ++r)
                widest = std::max(widest, fm.horizontalAdvance(model.index(r, c).data().toString()));
            const std::size_t i = static_cast<std::size_t>(c);
            view_.setColumnWidth(c, std::clamp(widest + kColumnPadding, heading_[i], own_[i]));
        }
        fit();
        shown_ = cut_texts();
    }

    void fit()
    {
        int others = 0;
        for (int c = 0; c <= last_in_view_; ++c)
            if (c != narrows_)
                others += view_.columnWidth(c);
        const std::size_t n = static_cast<std::size_t>(narrows_);
        const int room = view_.viewport()->width() - others;
        int width = std::clamp(room, heading_[n], own_[n]);
        // Room left beside the marked columns: the columns after them that fit stand
        // whole in it, and the narrowing one takes what is left, so that no column is
        // cut at the view's edge.
        if (room > own_[n]) {
            int left = room - own_[n];
            for (int c = last_in_view_ + 1; c < static_cast<int>(own_.size()) && view_.columnWidth(c) <= left; ++c)
                left -= view_.columnWidth(c);
            width = own_[n] + left;
        }
        if (view_.columnWidth(narrows_) != width) {
            view_.setColumnWidth(narrows_, width);
            shown_ = cut_texts();
        }
    }

    std::map<QString, QString> cut_texts() const
    {
        const QAbstractItemModel& model = *view_.model();
        std::vector<QString> texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts.push_back(model.index(r, narrows_).data().toString());
        return shown_texts(texts, QFontMetrics(cell_font(view_, font_, narrows_)), room());
    }

    QTableView& view_;
    QFont font_;   // the view's letters
    std::vector<int> own_;
    std::vector<int> heading_;
    int narrows_;
    int last_in_view_;
    std::map<QString, QString> shown_;
};

const ColumnWidths* widths_of(const QTableView& view)
{
    return dynamic_cast<const ColumnWidths*>(view.findChild<QObject*>(kColumnWidths, Qt::FindDirectChildrenOnly));
}

// Draws the narrowing column's texts as its widths cut them.
class CutTexts : public QStyledItemDelegate {
public:
    explicit CutTexts(QTableView& view) : QStyledItemDelegate(&view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = cell_shown(view_, index);
    }

private:
    QTableView& view_;
};

} // namespace

void size_columns(QTableView& view, const gui::OpenDialog& dialog, const std::vector<int>& columns, const QFont& font)
{
    const QFontMetrics cells(font);
    std::vector<int> own;
    std::vector<int> heading;
    int last_in_view = -1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const gui::Element& col = (*dialog.list)[static_cast<std::size_t>(columns[c])];
        const int by_width = static_cast<int>(col.width * cells.averageCharWidth()) + kColumnPadding;
        // A column is at least as wide as its heading's widest line, so the heading is whole.
        int by_heading = 0;
        for (const QString& line : qt_caption(col.caption(), gui::Font()).split('\n'))
            by_heading = std::max(by_heading, view.horizontalHeader()->fontMetrics().horizontalAdvance(line) + 16);
        heading.push_back(std::max(by_heading, 24));
        own.push_back(std::max(by_width, heading.back()));
        if (col.in_view)
            last_in_view = static_cast<int>(c);
    }
    int narrows = -1;
    for (int c = 0; c < last_in_view; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        if (!(*dialog.list)[static_cast<std::size_t>(columns[i])].in_view &&
            (narrows < 0 || own[i] > own[static_cast<std::size_t>(narrows)]))
            narrows = c;
    }
    new ColumnWidths(view, font, std::move(own), std::move(heading), narrows, last_in_view);
    if (narrows >= 0)
        view.setItemDelegateForColumn(narrows, new CutTexts(view));
}

QString cell_shown(const QTableView& view, const QModelIndex& index)
{
    const QString text = index.data().toString();
    const ColumnWidths* widths = widths_of(view);
    if (widths && widths->narrows() >= 0 && index.column() == widths->narrows())
        return widths->shown(text);
    const QFontMetrics fm(cell_font(view, view.font(), index.column()));
    return fm.elidedText(text, view.textElideMode(), view.columnWidth(index.column()) - text_margins(view));
}

int columns_width(const QTableView& view)
{
    if (const ColumnWidths* widths = widths_of(view))
        return widths->own_total();
    int total = 0;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        total += view.columnWidth(c);
    return total;
}

BrowseModel::BrowseModel(gui::OpenDialog& dialog, int browse_index, QFont base_font,
                         std::function<void(std::exception_ptr, bool nested)> on_error, QObject* parent)
    : QAbstractTableModel(parent), dialog_(dialog), browse_(browse_index), base_font_(base_font),
      on_error_(std::move(on_error)), columns_(gui::browse_columns(dialog, browse_index))
{
}

int BrowseModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (count_ < 0) {
        bool nested = false;
        try {
            const gui::ActionArea area(dialog_, loop_depth());
            nested = area.nested();
            count_ = gui::rows_of(dialog_, browse_).count();
        } catch (...) {
            count_ = 0;
            on_error_(std::current_exception(), nested);
        }
    }
    return static_cast<int>(count_);
}

int BrowseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const QStringList& BrowseModel::row_texts(int row) const
{
    if (cache_.size() <= static_cast<std::size_t>(row)) {
        cache_.resize(static_cast<std::size_t>(row) + 1);
        cached_.resize(static_cast<std::size_t>(row) + 1, false);
    }
    QStringList& texts = cache_[static_cast<std::size_t>(row)];
    if (!cached_[static_cast<std::size_t>(row)]) {
        cached_[static_cast<std::size_t>(row)] = true;
        // The columns read the current record of the dialog's own area, also when the view
        // paints while work under way has another selected. Reading leaves every area on the
        // record it stood on, also one no row shows (the end of the table, a record appended
        // since the rows were read): what is written there next goes where it was meant to.
        bool nested = false;
        try {
            const gui::ActionArea area(dialog_, loop_depth());
            nested = area.nested();
            const gui::RecordsKept records;
            const gui::RowSource& rows = gui::rows_of(dialog_, browse_);
            long keep = rows.position();
            rows.go_to(row + 1);
            // A cell shows its text without the field's trailing blanks: they say
            // nothing, and in a column that cuts its text short they would end a
            // short text in "…".
            for (int c : columns_) {
                QString text = QString::fromStdString(gui::column_text((*dialog_.list)[static_cast<std::size_t>(c)]));
                while (text.endsWith(' '))
                    text.chop(1);
                texts << text;
            }
            if (keep > 0)
                rows.go_to(keep);
            records.give_back();
        } catch (...) {
            on_error_(std::current_exception(), nested);
        }
    }
    return texts;
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const QStringList& texts = row_texts(index.row());
        if (index.column() >= texts.size())
            return QString();
        const gui::Element& col = (*dialog_.list)[static_cast<std::size_t>(columns_[static_cast<std::size_t>(index.column())])];
        if (QString::fromStdString(col.font.face).compare("Marlett", Qt::CaseInsensitive) == 0)
            return qt_caption(texts[index.column()].toStdString(), col.font);   // symbols of the font
        return texts[index.column()];
    }
    if (role == Qt::FontRole) {
        const gui::Element& col = (*dialog_.list)[static_cast<std::size_t>(columns_[static_cast<std::size_t>(index.column())])];
        if (!col.font.empty())
            return qt_font(col.font, base_font_);
    }
    return {};
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return {};
    int c = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return qt_caption(dialog_.state[static_cast<std::size_t>(c)].caption, gui::Font());
    if (role == Qt::ToolTipRole)
        return QString::fromStdString((*dialog_.list)[static_cast<std::size_t>(c)].tooltip);
    return {};
}

void BrowseModel::reload()
{
    beginResetModel();
    cache_.clear();
    cached_.clear();
    count_ = -1;
    endResetModel();
}

} // namespace gui_qt
