// The model of a table view: rows read through the row source, with the record
// pointer put back after each read.
#include "platform/gui_qt/qt_browse.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "platform/gui/interaction.h"
#include "platform/gui_qt/qt_look.h"

namespace gui_qt {

namespace {

const char* const kColumnWidths = "kupon_column_widths";

// The widths of one view's columns, kept as the view's width changes: each column its
// own width, but the one that narrows, which takes what the columns up to the last one
// in view leave of the view's width (between its heading's width and its own).
class ColumnWidths : public QObject {
public:
    ColumnWidths(QTableView& view, std::vector<int> own, int narrows, int last_in_view, int narrowest)
        : QObject(&view), view_(view), own_(std::move(own)), narrows_(narrows), last_in_view_(last_in_view),
          narrowest_(narrowest)
    {
        setObjectName(kColumnWidths);
        for (std::size_t c = 0; c < own_.size(); ++c)
            view_.setColumnWidth(static_cast<int>(c), own_[c]);
        if (narrows_ >= 0) {
            // A text cut short shows as many of its letters as its column holds, not
            // its first words only.
            view_.setWordWrap(false);
            view_.viewport()->installEventFilter(this);
            fit();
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

private:
    void fit()
    {
        int others = 0;
        for (int c = 0; c <= last_in_view_; ++c)
            if (c != narrows_)
                others += view_.columnWidth(c);
        const int width = std::clamp(view_.viewport()->width() - others, narrowest_,
                                     own_[static_cast<std::size_t>(narrows_)]);
        if (view_.columnWidth(narrows_) != width)
            view_.setColumnWidth(narrows_, width);
    }

    QTableView& view_;
    std::vector<int> own_;
    int narrows_;
    int last_in_view_;
    int narrowest_;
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
        const int by_width = static_cast<int>(col.width * cells.averageCharWidth()) + 12;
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
    const int narrowest = narrows < 0 ? 0 : heading[static_cast<std::size_t>(narrows)];
    new ColumnWidths(view, std::move(own), narrows, last_in_view, narrowest);
}

int columns_width(const QTableView& view)
{
    if (const auto* widths = dynamic_cast<const ColumnWidths*>(
            view.findChild<QObject*>(kColumnWidths, Qt::FindDirectChildrenOnly)))
        return widths->own_total();
    int total = 0;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        total += view.columnWidth(c);
    return total;
}

BrowseModel::BrowseModel(gui::OpenDialog& dialog, int browse_index, QFont base_font,
                         std::function<void(std::exception_ptr)> on_error, QObject* parent)
    : QAbstractTableModel(parent), dialog_(dialog), browse_(browse_index), base_font_(base_font),
      on_error_(std::move(on_error)), columns_(gui::browse_columns(dialog, browse_index))
{
}

int BrowseModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (count_ < 0) {
        try {
            count_ = gui::rows_of(dialog_, browse_).count();
        } catch (...) {
            count_ = 0;
            on_error_(std::current_exception());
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
        try {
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
        } catch (...) {
            on_error_(std::current_exception());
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
