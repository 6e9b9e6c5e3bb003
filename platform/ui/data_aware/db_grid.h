#pragma once

// A grid on a dataset: titled columns with widths, hidden and read-only columns, pick lists,
// multi-row selection, styled cells and in-place editing through the fields' rules. The grid's
// current row is the dataset's current row. Keys: Tab / Shift+Tab move along the row (Tab past the
// last cell goes to the next row, appending one after the last), arrows move, typing or F2 edits,
// Enter stores the cell (and, outside the editor, the row), Escape drops the row's changes,
// Insert inserts a row, Ctrl+Delete deletes the selected rows after one confirmation, Down on the
// last row appends one.

#include "platform/ui/data_aware/dataset_delegate.h"
#include "platform/ui/data_aware/dataset_model.h"

#include <QTableView>

#include <vector>

namespace ostrel {

namespace ui {

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    // Follows dataSet (not owned; null unbinds, which must happen before the dataset goes).
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return Model->DataSet(); }
    void SetColumns(const std::vector<TDataColumn>& columns);
    void SetColumnTitle(int column, const QString& title) { Model->SetColumnTitle(column, title); }
    // Shows or hides a column (in addition to the field's own Visible flag).
    void SetColumnVisible(int column, bool visible);
    // A read-only grid edits nothing (its dataset may still be edited elsewhere).
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return Model->ReadOnly(); }
    void SetRowSelect(bool rowSelect); // whole rows highlighted, no cell cursor
    void SetMultiSelect(bool multiSelect);
    // The dataset rows that the selection touches, whole rows or some of their cells, in ascending
    // order (the current row when nothing is selected).
    std::vector<int> SelectedRows() const;
    TDataSetModel* DataModel() const { return Model; }
    TDataSetDelegate* Delegate() const { return CellDelegate; }
    void SetStyler(TCellStyler styler);

    // Deletes the current row after the confirmation; false when not deleted.
    bool DeleteCurrentRow();
    // Deletes the selected rows after one confirmation that names their count (the current row's
    // question when only that one is selected); false when nothing was deleted.
    bool DeleteSelectedRows();

signals:
    // The grid received the focus.
    void Entered();
    // The grid lost the focus.
    void Exited();
    // A cell was clicked (dataset row, column) after the dataset moved there.
    void CellClicked(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void FollowDataSet(int modelRow);
    void ApplyColumns();
    int FirstVisibleColumn() const;
    int LastVisibleColumn() const;
    bool CanAppend() const;
    bool AppendRow();

    TDataSetModel* Model;
    TDataSetDelegate* CellDelegate;
    std::vector<bool> Hidden;
    bool Following = false;
};

} // namespace ui

} // namespace ostrel
