#include "window/seam_gas_panel.h"

#include "data/string_table.h"
#include "platform/ui/accessibility.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ostrel {

TSeamGasPanel::TSeamGasPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    HeadingLbl = new QLabel(this);
    HeadingLbl->setWordWrap(true);
    HideButton = new QToolButton(this);
    HideButton->setAutoRaise(true);
    HideButton->setText(QStringLiteral("\u00D7"));
    connect(HideButton, &QToolButton::clicked, this, [this] {
        if (OnHide) OnHide();
    });
    auto* top = new QHBoxLayout;
    top->addWidget(HeadingLbl, 1);
    top->addWidget(HideButton, 0, Qt::AlignTop);
    layout->addLayout(top);
    SeamGasGrid = new QTableWidget(this);
    ui::SetAccessibleName(SeamGasGrid, GetStringTableText(7622));
    SeamGasGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeamGasGrid->verticalHeader()->hide();
    // Fitted once per new table: fitting on every cell's change measures the whole column again
    // for each cell, which made this table the dearest part of an animation step.
    SeamGasGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SeamGasGrid->setWordWrap(false);
    layout->addWidget(SeamGasGrid, 1);
    TotalLbl = new QLabel(this);
    layout->addWidget(TotalLbl);
    CopyWithPictureCheck = new QCheckBox(this);
    layout->addWidget(CopyWithPictureCheck);
    Localise();
    Clear();
}

void TSeamGasPanel::Localise() {
    CopyWithPictureCheck->setText(GetStringTableText(7621));
    HideButton->setToolTip(GetStringTableText(6103));
    ui::SetAccessibleName(HideButton, GetStringTableText(6103));
    Words.reset();
}

void TSeamGasPanel::ShowTable(const TSeamGasTable& table, bool imperial) {
    if (!Words) Words = SeamGasWords();
    TSeamGasText t = SeamGasText(table, imperial, *Words);
    // An animation step changes the heading (its distance) at every step but the rows seldom: the grid
    // is filled and its columns fitted only when its titles or rows changed, which also keeps the
    // widths the user gave the columns while the rows stay as they were.
    HeadingLbl->setText(t.Heading);
    TotalLbl->setText(t.Total);
    const bool sameTable = !Text.isEmpty() && t.Titles == Shown.Titles && t.Rows.size() == Shown.Rows.size();
    if (!sameTable || t.Rows != Shown.Rows) ShowGrid(t, sameTable);
    Text = SeamGasClipboardText(t);
    Shown = std::move(t);
}

void TSeamGasPanel::ShowGrid(const TSeamGasText& t, bool sameTable) {
    const int columns = static_cast<int>(t.Titles.size());
    const int rows = static_cast<int>(t.Rows.size());
    SeamGasGrid->setUpdatesEnabled(false);
    SeamGasGrid->setColumnCount(columns);
    SeamGasGrid->setRowCount(rows);
    for (int c = 0; c < columns; ++c) {
        QTableWidgetItem* title = SeamGasGrid->horizontalHeaderItem(c);
        if (!title) SeamGasGrid->setHorizontalHeaderItem(c, title = new QTableWidgetItem);
        if (title->text() != t.Titles[c]) title->setText(t.Titles[c]);
    }
    // The items stay from one section to the next; only the texts that changed are set.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QString cell = c < static_cast<int>(t.Rows[r].size()) ? t.Rows[r][c] : QString();
            QTableWidgetItem* item = SeamGasGrid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                // Names read from the left, figures from the right.
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
                SeamGasGrid->setItem(r, c, item);
            }
            if (item->text() != cell) item->setText(cell);
        }
    // A new table is fitted. The figures of the same table change at nearly every animation step: its
    // columns only grow where a text no longer fits, so they do not jump from step to step (each change
    // of width also repaints the grid's scroll bar, a few milliseconds at twice the pixels) and keep the
    // widths the user gave them while the texts fit.
    if (!sameTable) {
        SeamGasGrid->resizeColumnsToContents();
    } else {
        const QHeaderView* header = SeamGasGrid->horizontalHeader();
        for (int c = 0; c < columns; ++c) {
            int needed = header->sectionSizeHint(c);
            for (int r = 0; r < rows; ++r)
                needed = std::max(needed,
                                  SeamGasGrid->sizeHintForIndex(SeamGasGrid->model()->index(r, c)).width() +
                                      (SeamGasGrid->showGrid() ? 1 : 0));
            if (needed > SeamGasGrid->columnWidth(c)) SeamGasGrid->setColumnWidth(c, needed);
        }
    }
    SeamGasGrid->setUpdatesEnabled(true);
}

void TSeamGasPanel::Clear() {
    HeadingLbl->clear();
    SeamGasGrid->clear();
    SeamGasGrid->setRowCount(0);
    SeamGasGrid->setColumnCount(0);
    TotalLbl->clear();
    Text.clear();
    Shown = {};
}

bool TSeamGasPanel::CopyWithPicture() const {
    return CopyWithPictureCheck->isChecked();
}

TSeamGasSplitter::TSeamGasSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    connect(this, &QSplitter::splitterMoved, this, [this] { UserSized = true; });
}

void TSeamGasSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    KeepQuarter();
}

void TSeamGasSplitter::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    KeepQuarter();
}

void TSeamGasSplitter::KeepQuarter() {
    // Shares given before the splitter has its width are scaled by its stretch rules instead, which
    // leave the section a sliver in a small window.
    if (UserSized || count() != 2) return;
    const int room = width() - handleWidth();
    if (room <= 0) return;
    const bool blocked = blockSignals(true);
    setSizes({room - room / 4, room / 4});
    blockSignals(blocked);
}

} // namespace ostrel
