#include "platform/ui/data_aware/dataset_model.h"

#include "platform/db/errors.h"

#include <QFont>

namespace ostrel {

namespace ui {

using TKind = TDataSetChange::TKind;

bool IsBlankInsert(const TDataSet& dataSet) {
    if (dataSet.GetState() != TDataSetState::Insert) return false;
    for (const auto& f : dataSet.Fields())
        if (!f->Calculated() && !f->ReadOnly && !f->IsNull() &&
            !f->FieldName().endsWith(QLatin1String(" ID")))
            return false;
    return true;
}

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel() {
    if (Data) Data->RemoveObserver(Observer);
}

void TDataSetModel::SetDataSet(TDataSet* dataSet) {
    if (Data == dataSet) return;
    if (Data) Data->RemoveObserver(Observer);
    Data = dataSet;
    Observer = Data ? Data->AddObserver([this](const TDataSetChange& c) { OnChange(c); }) : 0;
    Reset();
}

void TDataSetModel::SetColumns(const std::vector<TDataColumn>& columns) {
    beginResetModel();
    Cols = columns;
    Resolve();
    endResetModel();
}

void TDataSetModel::SetColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= static_cast<int>(Cols.size())) return;
    Cols[static_cast<size_t>(column)].Title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TDataSetModel::FieldIndex(int column) const {
    if (column < 0 || column >= static_cast<int>(FieldIndexes.size())) return -1;
    return FieldIndexes[static_cast<size_t>(column)];
}

TField* TDataSetModel::ColumnField(int column) const {
    const int index = FieldIndex(column);
    if (!Data || !Data->Active() || index < 0 || index >= static_cast<int>(Data->Fields().size()))
        return nullptr;
    return Data->Fields()[static_cast<size_t>(index)].get();
}

int TDataSetModel::DataSetRow(int modelRow) const {
    if (!Data || modelRow < 0 || modelRow >= rowCount() || modelRow == Pending) return -1;
    return Data->RowOfBookmark(Keys[static_cast<size_t>(modelRow)]);
}

int TDataSetModel::ModelRowOf(int dataSetRow) const {
    if (!Data || dataSetRow < 0) return -1;
    const TBookmark key = Data->BookmarkAt(dataSetRow);
    for (size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i] == key && key != 0) return static_cast<int>(i);
    return -1;
}

int TDataSetModel::PositionOf(int dataSetRow) const {
    return Pending >= 0 && dataSetRow >= Pending ? dataSetRow + 1 : dataSetRow;
}

int TDataSetModel::CurrentModelRow() const {
    if (!Data || !Data->Active()) return -1;
    if (Pending >= 0) return Pending;
    return ModelRowOf(Data->RecNo());
}

void TDataSetModel::Resolve() {
    // Column fields resolve once the dataset is open.
    FieldIndexes.clear();
    for (const TDataColumn& c : Cols) {
        const TField* f = Data && Data->Active() ? Data->FindField(c.FieldName) : nullptr;
        FieldIndexes.push_back(f ? f->Index() : -1);
    }
    Keys.clear();
    Pending = -1;
    SkipInserted = -1;
    if (!Data || !Data->Active()) return;
    for (int r = 0; r < Data->RowCount(); ++r)
        Keys.push_back(Data->BookmarkAt(r));
    const int pending = Data->PendingInsertRow();
    if (pending >= 0) {
        Pending = std::min(pending, static_cast<int>(Keys.size()));
        Keys.insert(Keys.begin() + Pending, TBookmark(0));
    }
}

void TDataSetModel::Reset() {
    beginResetModel();
    Resolve();
    endResetModel();
}

void TDataSetModel::OnChange(const TDataSetChange& change) {
    const int columns = columnCount();
    switch (change.Kind) {
    case TKind::Opened:
    case TKind::Closed:
    case TKind::Refreshed:
        Reset();
        break;
    case TKind::CurrentChanged:
        emit CurrentRowChanged(CurrentModelRow());
        break;
    case TKind::RowChanged: {
        const int row = ModelRowOf(change.First);
        if (row >= 0 && columns > 0) emit dataChanged(index(row, 0), index(row, columns - 1));
        break;
    }
    case TKind::RowsInserted: {
        for (int r = change.First; r <= change.Last; ++r) {
            if (r == SkipInserted) {
                SkipInserted = -1; // already shown: the pending row became this row
                continue;
            }
            const int at = std::clamp(PositionOf(r), 0, rowCount());
            beginInsertRows(QModelIndex(), at, at);
            Keys.insert(Keys.begin() + at, Data->BookmarkAt(r));
            if (Pending >= at) ++Pending;
            endInsertRows();
        }
        break;
    }
    case TKind::RowsRemoved: {
        for (int r = change.Last; r >= change.First; --r) {
            const int at = PositionOf(r);
            if (at < 0 || at >= rowCount() || at == Pending) continue;
            beginRemoveRows(QModelIndex(), at, at);
            Keys.erase(Keys.begin() + at);
            if (Pending > at) --Pending;
            endRemoveRows();
        }
        break;
    }
    case TKind::StateChanged: {
        const TDataSetState state = Data->GetState();
        const int stored = rowCount() - (Pending >= 0 ? 1 : 0);
        if (state == TDataSetState::Insert && Pending < 0) {
            const int at = std::clamp(Data->PendingInsertRow(), 0, stored);
            beginInsertRows(QModelIndex(), at, at);
            Keys.insert(Keys.begin() + at, TBookmark(0));
            Pending = at;
            endInsertRows();
        } else if (state != TDataSetState::Insert && Pending >= 0) {
            const int old = Pending;
            if (Data->RowCount() == stored + 1 && Data->RecNo() >= 0) {
                // Posted: the dataset holds the new row already, where its order puts it.
                const int at = Data->RecNo();
                const TBookmark key = Data->BookmarkAt(at);
                SkipInserted = at;
                if (at == old) {
                    Keys[static_cast<size_t>(at)] = key;
                    Pending = -1;
                    if (columns > 0) emit dataChanged(index(at, 0), index(at, columns - 1));
                } else {
                    beginMoveRows(QModelIndex(), old, old, QModelIndex(), at > old ? at + 1 : at);
                    Keys.erase(Keys.begin() + old);
                    Keys.insert(Keys.begin() + at, key);
                    Pending = -1;
                    endMoveRows();
                }
            } else {
                beginRemoveRows(QModelIndex(), old, old);
                Keys.erase(Keys.begin() + old);
                Pending = -1;
                endRemoveRows();
            }
        }
        const int current = CurrentModelRow();
        if (current >= 0 && columns > 0) emit headerDataChanged(Qt::Vertical, current, current);
        break;
    }
    }
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(Keys.size());
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Cols.size());
}

QString TDataSetModel::CellText(int modelRow, int column, bool displayText) const {
    const int fieldIndex = FieldIndex(column);
    if (!Data || !Data->Active() || fieldIndex < 0) return {};
    if (modelRow == Pending) {
        // The row being inserted is the dataset's buffer, which its fields read.
        const TField* f = ColumnField(column);
        if (!f || Data->GetState() != TDataSetState::Insert) return {};
        return displayText ? f->DisplayText() : f->Text();
    }
    const int row = DataSetRow(modelRow);
    if (row < 0) return {};
    return displayText ? Data->RowDisplayText(row, fieldIndex) : Data->RowEditText(row, fieldIndex);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column(), true);
    case Qt::EditRole:
        return CellText(index.row(), index.column(), false);
    case Qt::TextAlignmentRole: {
        const TField* f = ColumnField(index.column());
        if (f && f->IsNumeric()) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

void TDataSetModel::EnterText(int modelRow, int column, const QString& text) {
    TField* f = ColumnField(column);
    if (!f) throw EDatabaseError(QStringLiteral("No field to edit."));
    if (modelRow != Pending) {
        const int row = DataSetRow(modelRow);
        if (row < 0) throw EDatabaseError(QStringLiteral("No row to edit."));
        if (Data->RecNo() != row || Pending >= 0) Data->MoveTo(row);
        Data->Edit();
    }
    f->SetText(text);
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Error.clear();
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    try {
        EnterText(index.row(), index.column(), value.toString());
        return true;
    } catch (const EAbort&) {
    } catch (const EWideException& e) {
        Error = e.Message;
    } catch (const EConvertError& e) {
        Error = e.Message;
    } catch (const EDatabaseError& e) {
        Error = e.Message;
    }
    return false;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) return {};
        const TDataColumn& c = Cols[static_cast<size_t>(section)];
        return c.Title.isEmpty() ? c.FieldName : c.Title;
    }
    // The row indicator: the current row, and whether it is being edited or inserted.
    if (section != CurrentModelRow()) return QString();
    switch (Data->GetState()) {
    case TDataSetState::Insert:
        return QStringLiteral("*");
    case TDataSetState::Edit:
        return QStringLiteral("I");
    default:
        return QStringLiteral("\u25B6");
    }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField* f = ColumnField(index.column());
    const bool editable = f && !ReadOnlyFlag && !Data->ReadOnly() && !f->ReadOnly && !f->Calculated() &&
                          !Cols[static_cast<size_t>(index.column())].ReadOnly;
    if (editable) result |= Qt::ItemIsEditable;
    return result;
}

} // namespace ui

} // namespace ostrel
