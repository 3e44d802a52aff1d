/*
 * Serves the logic's rows to Qt's views through two maps. shown_ holds the record numbers in the
 * order the views know, and rowOfRecord_ gives each record's index in the logic's current rows.
 * RowsChanged brings shown_ up to the logic in steps Qt can follow. It removes everything on a new
 * generation, removes the records that went, appends the new ones, then changes the layout so that
 * persistent indexes move to their records' new rows. data finds a view row's ExplorerRow through
 * both maps, and FieldOf finds a view column's field through the column order.
 */
#include "explorer/qt/ExplorerListModel.h"

#include "platform/qt/QtText.h"

#include <unordered_set>

namespace sorvi::explorerqt {

using sorvi::explorer::ExplorerRow;
using sorvi::explorer::kFieldCount;

ExplorerListModel::ExplorerListModel(sorvi::explorer::SelectEstimFileLogic& logic, QObject* parent)
    : QAbstractTableModel(parent), logic_(logic)
{
    RowsChanged();
}

int ExplorerListModel::FieldOf(int column) const
{
    // Columns outside 0 to kFieldCount - 1 give -1, which data treats as no field.
    return column >= 0 && column < kFieldCount ? logic_.Columns().Order()[static_cast<std::size_t>(column)] : -1;
}

const ExplorerRow* ExplorerListModel::RowAt(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size())
        return nullptr;
    // Goes through the record, not the position; a record no longer in the logic's rows gives
    // nullptr.
    const auto found = rowOfRecord_.find(shown_[static_cast<std::size_t>(row)]);
    return found == rowOfRecord_.end() ? nullptr : &logic_.List().Rows()[found->second];
}

void ExplorerListModel::RowsChanged()
{
    const std::vector<ExplorerRow>& rows = logic_.List().Rows();
    // A cleared list numbers its records from 0 again: every row the views
    // know is gone, even where a new file got the same number (the views
    // would keep another folder's selection on it).
    if (logic_.List().Generation() != generation_) {
        generation_ = logic_.List().Generation();
        if (!shown_.empty()) {
            beginRemoveRows({}, 0, static_cast<int>(shown_.size()) - 1);
            shown_.clear();
            endRemoveRows();
        }
    }
    // Rebuilt on every call, because a listing or a sort moves records to new indexes.
    rowOfRecord_.clear();
    std::vector<std::size_t> next;
    next.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rowOfRecord_.emplace(rows[i].record, i);
        next.push_back(rows[i].record);
    }

    // The rows that went, from the end, a run of neighbours at a time.
    for (int end = static_cast<int>(shown_.size()) - 1; end >= 0;) {
        if (rowOfRecord_.count(shown_[static_cast<std::size_t>(end)])) {
            --end;
            continue;
        }
        int first = end;
        while (first > 0 && !rowOfRecord_.count(shown_[static_cast<std::size_t>(first - 1)]))
            --first;
        beginRemoveRows({}, first, end);
        shown_.erase(shown_.begin() + first, shown_.begin() + end + 1);
        endRemoveRows();
        end = first - 1;
    }
    // The rows that came, at the end.
    const std::unordered_set<std::size_t> known(shown_.begin(), shown_.end());
    std::vector<std::size_t> added;
    for (const std::size_t record : next)
        if (!known.count(record))
            added.push_back(record);
    if (!added.empty()) {
        beginInsertRows({}, static_cast<int>(shown_.size()), static_cast<int>(shown_.size() + added.size()) - 1);
        shown_.insert(shown_.end(), added.begin(), added.end());
        endInsertRows();
    }
    // The new order; the selection and current row follow their files.
    if (shown_ != next) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before) {
            const auto found = rowOfRecord_.find(shown_[static_cast<std::size_t>(index.row())]);
            after.push_back(found == rowOfRecord_.end() ? QModelIndex()
                                                        : createIndex(static_cast<int>(found->second), index.column()));
        }
        shown_ = next;
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // Every cell is reported changed, since a new listing or a sort may change the texts of rows
    // that kept their place.
    if (!shown_.empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(shown_.size()) - 1, kFieldCount - 1));
}

void ExplorerListModel::ColumnsChanged()
{
    // Every header and cell is reported, since a new column order can move any field to another
    // column.
    emit headerDataChanged(Qt::Horizontal, 0, kFieldCount - 1);
    if (!shown_.empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(shown_.size()) - 1, kFieldCount - 1));
}

int ExplorerListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the root has rows, and it has kFieldCount columns.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ExplorerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFieldCount;
}

QVariant ExplorerListModel::data(const QModelIndex& index, int role) const
{
    const ExplorerRow* row = RowAt(index.row());
    const int field = FieldOf(index.column());
    if (row == nullptr || field < 0)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((sorvi::explorer::FieldRightAligned(field) ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The file's name as it is on disk, even where CP932 cannot hold it.
    if (field == sorvi::explorer::kFileName)
        return sorvi::platform::qt::NativeToQString(logic_.List().Record(row->record).name)
            .value_or(QString::fromLocal8Bit(logic_.List().Record(row->record).name.c_str()));
    return sorvi::platform::qt::ToQString(row->texts[static_cast<std::size_t>(field)]);
}

QVariant ExplorerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const int field = FieldOf(section);
    if (role == Qt::DisplayRole)
        return sorvi::platform::qt::ToQString(sorvi::explorer::FieldCaption(field));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((sorvi::explorer::FieldRightAligned(field) ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ExplorerListModel::flags(const QModelIndex& index) const
{
    // Selectable and enabled, but neither editable nor draggable; drags out are handled by the
    // viewport filter in ExplorerDragDrop.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace sorvi::explorerqt
