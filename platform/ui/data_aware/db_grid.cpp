#include "platform/ui/data_aware/db_grid.h"

#include "platform/ui/data_aware/field_entry.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace ostrel {

namespace ui {

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent), Model(new TDataSetModel(this)), CellDelegate(new TDataSetDelegate(Model, this)) {
    setModel(Model);
    setItemDelegate(CellDelegate);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2);
    horizontalHeader()->setHighlightSections(false);
    connect(Model, &TDataSetModel::CurrentRowChanged, this, &TDBGrid::FollowDataSet);
    connect(Model, &QAbstractItemModel::modelReset, this, [this] {
        ApplyColumns();
        FollowDataSet(Model->CurrentModelRow());
    });
    connect(Model, &QAbstractItemModel::rowsInserted, this,
            [this] { FollowDataSet(Model->CurrentModelRow()); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const int row = Model->DataSetRow(index.row());
        if (DataSet() && (row < 0 || DataSet()->RecNo() == row)) emit CellClicked(row, index.column());
    });
}

void TDBGrid::SetDataSet(TDataSet* dataSet) {
    Model->SetDataSet(dataSet);
    ApplyColumns();
    FollowDataSet(Model->CurrentModelRow());
}

void TDBGrid::SetColumns(const std::vector<TDataColumn>& columns) {
    Model->SetColumns(columns);
    Hidden.assign(columns.size(), false);
    ApplyColumns();
    FollowDataSet(Model->CurrentModelRow());
}

void TDBGrid::SetColumnVisible(int column, bool visible) {
    if (column < 0 || column >= static_cast<int>(Hidden.size())) return;
    Hidden[static_cast<size_t>(column)] = !visible;
    ApplyColumns();
}

void TDBGrid::ApplyColumns() {
    const auto& columns = Model->Columns();
    Hidden.resize(columns.size(), false);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const TDataColumn& col = columns[static_cast<size_t>(c)];
        const TField* f = Model->ColumnField(c);
        setColumnHidden(c, !col.Visible || Hidden[static_cast<size_t>(c)] || (f && !f->Visible));
        if (col.Width > 0) setColumnWidth(c, col.Width);
    }
}

void TDBGrid::SetReadOnly(bool readOnly) {
    Model->SetReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void TDBGrid::SetRowSelect(bool rowSelect) {
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TDBGrid::SetMultiSelect(bool multiSelect) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TDBGrid::SetStyler(TCellStyler styler) {
    CellDelegate->Styler = std::move(styler);
    viewport()->update();
}

std::vector<int> TDBGrid::SelectedRows() const {
    std::vector<int> rows;
    // Cells picked over several rows stand for those rows, as whole rows picked on the header do.
    if (selectionModel())
        for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
            const int row = Model->DataSetRow(index.row());
            if (row >= 0) rows.push_back(row);
        }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && DataSet() && DataSet()->Active() && DataSet()->RecNo() >= 0 &&
        DataSet()->GetState() != TDataSetState::Insert)
        rows.push_back(DataSet()->RecNo());
    return rows;
}

int TDBGrid::FirstVisibleColumn() const {
    for (int c = 0; c < Model->columnCount(); ++c)
        if (!isColumnHidden(c)) return c;
    return 0;
}

int TDBGrid::LastVisibleColumn() const {
    for (int c = Model->columnCount() - 1; c >= 0; --c)
        if (!isColumnHidden(c)) return c;
    return 0;
}

void TDBGrid::FollowDataSet(int modelRow) {
    if (Following || modelRow < 0 || modelRow >= Model->rowCount()) return;
    const int column = currentIndex().isValid() && !isColumnHidden(currentIndex().column())
                           ? currentIndex().column()
                           : FirstVisibleColumn();
    if (currentIndex().row() == modelRow && currentIndex().column() == column) return;
    Following = true;
    const auto flags =
        selectionMode() == QAbstractItemView::ExtendedSelection && selectionModel()->selectedRows().size() > 1
            ? QItemSelectionModel::NoUpdate
            : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(
        Model->index(modelRow, column),
        selectionBehavior() == QAbstractItemView::SelectRows ? flags : QItemSelectionModel::ClearAndSelect);
    Following = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    TDataSet* d = DataSet();
    if (Following || !d || !d->Active() || !current.isValid()) return;
    if (current.row() == Model->CurrentModelRow()) return;
    const int target = Model->DataSetRow(current.row());
    if (target < 0) return;
    // Leaving a row posts it; the row asked for is found again by its bookmark, since a post can
    // re-sort the rows.
    const TBookmark bookmark = d->BookmarkAt(target);
    Following = true;
    const bool moved = RunFieldEntry(this, [&] {
        d->CheckBrowseMode();
        if (!d->GotoBookmark(bookmark)) d->MoveTo(target);
    });
    Following = false;
    if (!moved || current.row() != Model->CurrentModelRow()) {
        // A refused post keeps the user on the row being typed.
        QMetaObject::invokeMethod(
            this, [this] { FollowDataSet(Model->CurrentModelRow()); }, Qt::QueuedConnection);
    }
}

bool TDBGrid::CanAppend() const {
    const TDataSet* d = DataSet();
    return d && d->Active() && !d->ReadOnly() && !Model->ReadOnly();
}

bool TDBGrid::AppendRow() {
    TDataSet* d = DataSet();
    if (!CanAppend()) return false;
    // An empty new row is not followed by another one; a filled one is stored by the append.
    if (IsBlankInsert(*d)) return false;
    return RunFieldEntry(this, [&] { d->Append(); });
}

QModelIndex TDBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const bool lastRow = current.row() == Model->rowCount() - 1;
    if (cursorAction == MoveNext && current.isValid() && current.column() >= LastVisibleColumn()) {
        if (lastRow) {
            if (!AppendRow()) {
                // Tab past the last cell of a row being inserted stores it.
                TDataSet* d = DataSet();
                if (d && d->GetState() == TDataSetState::Insert) RunFieldEntry(this, [&] { d->Post(); });
            }
            const int row = Model->CurrentModelRow();
            return Model->index(row >= 0 ? row : current.row(), FirstVisibleColumn());
        }
        return Model->index(current.row() + 1, FirstVisibleColumn());
    }
    if (cursorAction == MovePrevious && current.isValid() && current.column() <= FirstVisibleColumn() &&
        current.row() > 0)
        return Model->index(current.row() - 1, LastVisibleColumn());
    if (cursorAction == MoveDown && lastRow && state() != EditingState && AppendRow())
        return Model->index(Model->CurrentModelRow(),
                            current.isValid() ? current.column() : FirstVisibleColumn());
    return QTableView::moveCursor(cursorAction, modifiers);
}

bool TDBGrid::DeleteCurrentRow() {
    TDataSet* d = DataSet();
    if (!d || !d->Active() || d->ReadOnly() || Model->ReadOnly()) return false;
    if (d->GetState() != TDataSetState::Insert && d->RecordCount() == 0) return false;
    if (!ConfirmDelete(this)) return false;
    return RunFieldEntry(this, [&] { d->Delete(); });
}

bool TDBGrid::DeleteSelectedRows() {
    TDataSet* d = DataSet();
    if (!d || !d->Active() || d->ReadOnly() || Model->ReadOnly()) return false;
    const std::vector<int> rows = SelectedRows();
    if (rows.size() < 2) return DeleteCurrentRow();
    if (!ConfirmDeleteRows(this, static_cast<int>(rows.size()))) return false;
    std::vector<TBookmark> bookmarks;
    for (int row : rows)
        bookmarks.push_back(d->BookmarkAt(row));
    d->DisableControls();
    const bool done = RunFieldEntry(this, [&] {
        // A new row being typed is none of the selected ones; an edited one is stored first.
        if (d->GetState() == TDataSetState::Insert)
            d->Cancel();
        else
            d->CheckBrowseMode();
        for (TBookmark b : bookmarks)
            if (d->GotoBookmark(b)) d->Delete();
    });
    d->EnableControls();
    clearSelection();
    return done;
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    TDataSet* d = DataSet();
    const bool editing = state() == EditingState;
    if (!editing && d && d->Active()) {
        switch (event->key()) {
        case Qt::Key_Escape:
            if (d->GetState() == TDataSetState::Edit || d->GetState() == TDataSetState::Insert) {
                d->Cancel();
                return;
            }
            break;
        case Qt::Key_Insert:
            if (CanAppend()) RunFieldEntry(this, [&] { d->Insert(); });
            return;
        case Qt::Key_Delete:
            if (event->modifiers() & Qt::ControlModifier) {
                DeleteSelectedRows();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (d->GetState() == TDataSetState::Edit || d->GetState() == TDataSetState::Insert) {
                RunFieldEntry(this, [&] { d->Post(); });
                return;
            }
            if (!ReadOnly() && currentIndex().isValid() &&
                (Model->flags(currentIndex()) & Qt::ItemIsEditable)) {
                edit(currentIndex());
                return;
            }
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void TDBGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit Entered();
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // An editor of this grid taking the focus is still this grid.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus)) emit Exited();
}

} // namespace ui

} // namespace ostrel
