#pragma once

// An item model over a dataset: one row per stored row plus the row being inserted, one column per
// configured field. Cells are read by row index without moving the dataset's cursor; the model
// follows the dataset through its change notifications.

#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace ostrel {

namespace ui {

struct TDataColumn {
    QString FieldName;
    QString Title;
    int Width = -1;      // pixels; -1 leaves the grid's default
    bool Visible = true; // also follows the field's Visible flag
    bool ReadOnly = false;
    QStringList PickList;
};

// Whether the dataset is inserting a row that nothing has been typed into yet (identifier and link
// columns aside): such a row is dropped rather than stored when the user moves on.
bool IsBlankInsert(const TDataSet& dataSet);

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject* parent = nullptr);
    ~TDataSetModel() override;

    // Follows dataSet (not owned; null detaches). Columns name fields; an empty list shows every field.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return Data; }
    void SetColumns(const std::vector<TDataColumn>& columns);
    const std::vector<TDataColumn>& Columns() const { return Cols; }
    void SetColumnTitle(int column, const QString& title);
    void SetReadOnly(bool readOnly) { ReadOnlyFlag = readOnly; }
    bool ReadOnly() const { return ReadOnlyFlag; }

    // The field shown in a column (null while detached or closed).
    TField* ColumnField(int column) const;
    // The dataset row a model row shows; -1 for the row being inserted (and out of range).
    int DataSetRow(int modelRow) const;
    bool IsPendingRow(int modelRow) const { return modelRow >= 0 && modelRow == Pending; }
    // The model row that shows the dataset's current row (the pending row while inserting).
    int CurrentModelRow() const;
    int ModelRowOf(int dataSetRow) const;

    // Puts the row into edit mode (moving the cursor there first, which posts a pending row) and
    // assigns text through the field's set-text rule. Throws what the rules throw.
    void EnterText(int modelRow, int column, const QString& text);
    // The message of the last refused setData; empty when it succeeded.
    const QString& LastError() const { return Error; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The dataset's cursor moved (or its state changed): the row a grid should make current.
    void CurrentRowChanged(int modelRow);

private:
    void OnChange(const TDataSetChange& change);
    void Reset();
    void Resolve();
    QString CellText(int modelRow, int column, bool displayText) const;
    int FieldIndex(int column) const;

    TDataSet* Data = nullptr;
    int Observer = 0;
    std::vector<TDataColumn> Cols;
    std::vector<int> FieldIndexes;
    // The rows the views know of, by bookmark (0: the row being inserted). Cells are read through
    // the bookmark, so that while the dataset reports a change the views still see the rows they
    // were told of, each with its current values.
    std::vector<TBookmark> Keys;
    int Pending = -1; // model row of the row being inserted
    // The model row a dataset row had before the change being reported (index arithmetic: every
    // other row is where it was).
    int PositionOf(int dataSetRow) const;
    int SkipInserted = -1;
    bool ReadOnlyFlag = false;
    QString Error;
};

} // namespace ui

} // namespace ostrel
