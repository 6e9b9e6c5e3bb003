#pragma once

// The seam gas table beside the vertical section: which seams lie in the relaxed (roof) or gas (floor)
// zone of the section shown and the gas in place in that part of them. It follows every computed
// section, the steps of an animation included.

#include "section/seam_gas_text.h"

#include <QSplitter>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QTableWidget;
class QToolButton;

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
    // Hides the panel; the View menu shows it again.
    QToolButton* HideButton;
    std::function<void()> OnHide;

private:
    // sameTable: the same titles and number of rows as the grid shows.
    void ShowGrid(const TSeamGasText& t, bool sameTable);

    QString Text;
    TSeamGasText Shown;                 // what the panel shows, as the grid was last filled
    std::optional<TSeamGasWords> Words; // read at the first table after Localise
};

// The section and the table beside it: the table keeps a quarter of the width whatever the window's
// size, until the user drags the handle; from then on the section takes what the window gains.
class TSeamGasSplitter : public QSplitter {
public:
    explicit TSeamGasSplitter(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void KeepQuarter();
    bool UserSized = false;
};

} // namespace ostrel
