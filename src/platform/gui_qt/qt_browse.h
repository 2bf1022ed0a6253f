#pragma once
// The model behind a table view: the rows of the view's row source, one column per
// DCBROWSECOL element. Rows are read when first shown and again after a refresh.
#include <QAbstractTableModel>
#include <QFont>
#include <functional>
#include <vector>

#include "platform/gui/backend.h"

namespace gui_qt {

class BrowseModel : public QAbstractTableModel {
public:
    // on_error receives an error thrown while reading a row (the dialog ends with it).
    BrowseModel(gui::OpenDialog& dialog, int browse_index, QFont base_font,
                std::function<void(std::exception_ptr)> on_error, QObject* parent);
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
    std::function<void(std::exception_ptr)> on_error_;
    std::vector<int> columns_;
    mutable std::vector<QStringList> cache_;
    mutable std::vector<bool> cached_;
    mutable long count_ = -1;
};

} // namespace gui_qt
