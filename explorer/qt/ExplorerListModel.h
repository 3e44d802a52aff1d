#pragma once
// The explorer's rows as a table for Qt's views: one column per field in
// the column order, the texts of the explorer's logic. After each change of
// the rows (a listing pass or a sort) the model tells its views of the rows
// that went, the rows that came and the new order, so that the selection
// stays on the same files; it is never reset.
#include "explorer/core/SelectEstimFileLogic.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sorvi::explorerqt {

class ExplorerListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    ExplorerListModel(sorvi::explorer::SelectEstimFileLogic& logic, QObject* parent = nullptr);

    // The logic's rows changed: brings the views up to them.
    void RowsChanged();
    // The column order changed: the views read the headers again.
    void ColumnsChanged();
    // The field shown in a column.
    int FieldOf(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const sorvi::explorer::ExplorerRow* RowAt(int row) const;

    sorvi::explorer::SelectEstimFileLogic& logic_;
    // The records of the rows as the views know them, in their order.
    std::vector<std::size_t> shown_;
    // Where each record's row stands in the logic's list.
    std::unordered_map<std::size_t, std::size_t> rowOfRecord_;
    // The list's clearing the shown records belong to.
    std::uint64_t generation_ = 0;
};

} // namespace sorvi::explorerqt
