// The model of a table view: rows read through the row source, with the record
// pointer put back after each read.
#include "platform/gui_qt/qt_browse.h"

#include "platform/gui/interaction.h"
#include "platform/gui_qt/qt_look.h"

namespace gui_qt {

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
            for (int c : columns_)
                texts << QString::fromStdString(gui::column_text((*dialog_.list)[static_cast<std::size_t>(c)]));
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
