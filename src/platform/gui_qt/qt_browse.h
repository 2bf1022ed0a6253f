#pragma once
// The model behind a table view: the rows of the view's row source, one column per
// DCBROWSECOL element. Rows are read when first shown and again after a refresh.
#include <QAbstractTableModel>
#include <QFont>
#include <functional>
#include <vector>

#include "platform/gui/backend.h"

class QTableView;

namespace gui_qt {

class BrowseModel : public QAbstractTableModel {
public:
    // Rows are read with the dialog's own work area (gui::ActionArea); on_error receives an
    // error thrown while reading a row, and whether it was read from a loop nested in work under way.
    BrowseModel(gui::OpenDialog& dialog, int browse_index, QFont base_font,
                std::function<void(std::exception_ptr, bool nested)> on_error, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void reload();   // forget every row read so far
    const std::vector<int>& columns() const { return columns_; }

private:
    const QStringList& row_texts(int row) const;

    gui::OpenDialog& dialog_;
    int browse_;
    QFont base_font_;
    std::function<void(std::exception_ptr, bool nested)> on_error_;
    std::vector<int> columns_;
    mutable std::vector<QStringList> cache_;
    mutable std::vector<bool> cached_;
    mutable long count_ = -1;
};

// Gives the view's columns their widths: a column's width in text cells of the view's
// font, at least its heading's widest line. Where columns are marked in_view, the
// columns up to the last of them are as wide as their heading and their widest text
// need (at most their own width), and the widest column before the last marked one that
// is not marked gives up width, down to its heading's, so that the marked columns stand
// whole in the view as its width and rows change; where there is room to spare, it takes
// what the columns after them that fit whole leave, so that no column is cut at the
// view's edge. It shows a text it cannot hold with
// "…" after its start, or in its middle where starts alike would make two texts look
// the same.
void size_columns(QTableView& view, const gui::OpenDialog& dialog, const std::vector<int>& columns, const QFont& font);

// The text the cell shows: whole where its column holds it, else what of it is drawn
// with "…".
QString cell_shown(const QTableView& view, const QModelIndex& index);

// The width the view's columns take at their own widths, none of them narrowed.
int columns_width(const QTableView& view);

} // namespace gui_qt
