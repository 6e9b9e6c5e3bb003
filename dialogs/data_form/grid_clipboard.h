#pragma once

// Copy and paste of grid rows as tab-separated text, by the columns the user sees. Copy writes a
// line of the grid's titles (units included), then one line per row with the shown columns' values
// as the user would type them (shown units, the user's decimal separator, the "Mined" words), so that
// a spreadsheet gets labelled columns and rows pasted back are the same rows. A paste maps a first
// line of titles by title; without one, a line holds the shown columns left to right, or only those
// typed in (a computed column such as the thickness left out), or more values than shown columns
// (the rest is skipped: text of older versions, which copied every stored field). The whole block is
// read and checked before any row is stored: a refusal stores nothing. Lines end in CR LF; a paste
// also takes LF or CR alone and skips blank lines.

#include <QString>

#include <vector>

namespace ostrel {

class TDataSet;
class TField;

// One column of a grid, in the grid's order.
struct TGridColumn {
    TField* Field = nullptr;
    QString Title;     // as the grid shows it, with its unit: "Depth From (m)"
    bool Shown = true; // false: hidden in the grid
};

// The text of the given rows (read without moving the cursor), after a line of titles.
QString CopyRows(const TDataSet& dataSet, const std::vector<TGridColumn>& columns,
                 const std::vector<int>& rows);

struct TPasteResult {
    int Posted = 0;       // rows stored
    bool Refused = false; // nothing of the block was stored
    QString Message;      // why (empty for a silent abort of a data rule)
};

// Appends one row per non-blank data line and posts it, after every line was read and its values
// accepted by the fields' rules. A row being edited or inserted is posted first.
TPasteResult PasteRows(TDataSet& dataSet, const QString& text, const std::vector<TGridColumn>& columns);

} // namespace ostrel
