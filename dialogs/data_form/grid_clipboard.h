#pragma once

// Copy and paste of grid rows as tab-separated text. A line holds one value for every stored field
// that is neither calculated nor an identifier, in field order, written as the user would type it
// (shown units, the user's decimal separator, the "Mined" words), so that rows copied and pasted
// back are the same rows. Lines end in CR LF; a paste also takes LF or CR alone and skips blank lines.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace ostrel {

class TDataSet;
class TField;

// The fields a line holds, in order.
std::vector<TField*> ClipboardFields(const TDataSet& dataSet);

// The text of the given rows (read without moving the cursor).
QString CopyRows(const TDataSet& dataSet, const std::vector<int>& rows);

struct TPasteResult {
    int Posted = 0;       // rows stored
    bool Stopped = false; // a value or a row was refused: that row is left open for editing
    QString Message;      // the refusal
};

// Appends one row per non-blank line, assigns the values of the fields for which isShown is true
// as typed text (the others are skipped with their values) and posts the row. The first refusal
// stops the paste with that row open.
TPasteResult PasteRows(TDataSet& dataSet, const QString& text,
                       const std::function<bool(const TField&)>& isShown);

} // namespace ostrel
