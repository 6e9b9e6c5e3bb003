#include "window/seam_gas_panel.h"

#include "data/string_table.h"
#include "platform/ui/accessibility.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

TSeamGasPanel::TSeamGasPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    HeadingLbl = new QLabel(this);
    HeadingLbl->setWordWrap(true);
    layout->addWidget(HeadingLbl);
    SeamGasGrid = new QTableWidget(this);
    ostrel::ui::SetAccessibleName(SeamGasGrid, GetStringTableText(7622));
    SeamGasGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeamGasGrid->verticalHeader()->hide();
    SeamGasGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
}

void TSeamGasPanel::ShowTable(const TSeamGasTable& table, bool imperial) {
    const TSeamGasText t = SeamGasText(table, imperial);
    // The clipboard text holds all that is shown; an animation step that leaves it as it was leaves
    // the table alone rather than filling and measuring it anew.
    QString text = SeamGasClipboardText(t);
    if (!Text.isEmpty() && text == Text) return;
    HeadingLbl->setText(t.Heading);
    SeamGasGrid->setColumnCount(static_cast<int>(t.Titles.size()));
    SeamGasGrid->setHorizontalHeaderLabels(t.Titles);
    SeamGasGrid->setRowCount(static_cast<int>(t.Rows.size()));
    for (int r = 0; r < static_cast<int>(t.Rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(t.Rows[r].size()); ++c) {
            auto* item = new QTableWidgetItem(t.Rows[r][c]);
            // Names read from the left, figures from the right.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            SeamGasGrid->setItem(r, c, item);
        }
    TotalLbl->setText(t.Total);
    Text = std::move(text);
}

void TSeamGasPanel::Clear() {
    HeadingLbl->clear();
    SeamGasGrid->clear();
    SeamGasGrid->setRowCount(0);
    SeamGasGrid->setColumnCount(0);
    TotalLbl->clear();
    Text.clear();
}

bool TSeamGasPanel::CopyWithPicture() const {
    return CopyWithPictureCheck->isChecked();
}
