#pragma once

// What the reference-table windows (geology sets, conversion formulae) share: which projects use a
// set or a formula, since deleting one of those would silently change their results, and how a
// window that closes keeps what was typed into it.

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace ostrel {

class TChildData;
class TDataSet;
class TConnection;

namespace ui {
class TDBGrid;
}

// The names of the projects whose options name the ID in column ("Geology Set ID" or "Conversion
// Formula ID"), in name order.
QStringList ProjectsUsing(const TConnection& connection, const QString& column, int id);

// Hooks a refusal onto dataSet's BeforeDelete (keeping the rule already there): a row whose ID
// column is used by projects is not deleted, and messageText (formatted with the names) says why.
void RefuseDeletingUsedRows(TDataSet& dataSet, const QString& idColumn, int messageText);

// Whether a project's chosen geology set and conversion formula still exist.
struct TReferenceChoices {
    bool GeologySet = true;
    bool Formula = true;
};

// Reads a project window's geology sets and conversion formulae again (the reference windows or
// another program may have added or deleted some since the project was opened) and stands them, with
// their rocks and terms, on the choices of the project's OPTIONS row (its edited values, if any).
TReferenceChoices RereadReferenceTables(TChildData& data);

// Stores what a window's grids hold but have not posted, as leaving the row would: the text in a
// cell editor reaches its field, then each pending row is posted (grids in the order given: details
// before their masters). A refusal asks whether to discard the window's pending rows; true when
// nothing is left pending (stored or discarded), false when the user keeps the window open on it.
bool StorePendingRows(QWidget* window, const std::vector<ui::TDBGrid*>& grids);

// The text in the grid's open cell editor goes to its field, as leaving the cell would, and the
// editor closes; a text the field refuses is dropped.
void StoreCellEditorText(ui::TDBGrid& grid);

} // namespace ostrel
