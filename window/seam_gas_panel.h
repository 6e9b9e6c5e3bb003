#pragma once

// The seam gas table beside the vertical section: which seams lie in the relaxed (roof) or gas (floor)
// zone of the section shown and the gas in place in that part of them. It follows every computed
// section, the steps of an animation included.

#include "section/seam_gas_text.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace ostrel {

class TSeamGasPanel : public QWidget {
public:
    explicit TSeamGasPanel(QWidget* parent = nullptr);

    // Shows the table of the section just computed.
    void ShowTable(const TSeamGasTable& table, bool imperial);
    // No section shown (yet).
    void Clear();
    // The table as tab-separated text, for the clipboard beside the picture; empty when cleared.
    QString ClipboardText() const { return Text; }
    // Whether Edit, Copy puts the table on the clipboard with the picture.
    bool CopyWithPicture() const;
    void Localise();

    QLabel* HeadingLbl;
    QTableWidget* SeamGasGrid;
    QLabel* TotalLbl;
    QCheckBox* CopyWithPictureCheck;

private:
    QString Text;
    std::optional<TSeamGasWords> Words; // read at the first table after Localise
};

} // namespace ostrel
