#pragma once

// Edits a grid cell through its field's rules: the editor starts from the field's edit text, a pick
// list becomes a drop-down, and the typed text goes to the field's set-text rule; a refusal is
// reported and the cell keeps its value. Cells may be styled by the grid's owner.

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace ostrel {

namespace ui {

class TDataSetModel;

// What the owner of a grid may change about one cell before it is drawn.
struct TCellStyle {
    int Row = -1; // dataset row; -1 for the row being inserted
    int Column = 0;
    bool Focused = false; // the grid's current cell while the grid has the focus
    bool Selected = false;
    QString Text;
    bool Bold = false;
    std::optional<QColor> Background;
    std::optional<QColor> Foreground;
};
using TCellStyler = std::function<void(TCellStyle&)>;

// The text in a cell editor of the delegate (a line edit or a list); none for another widget.
std::optional<QString> CellEditorText(const QWidget* editor);

class TDataSetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDataSetDelegate(TDataSetModel* model, QObject* parent = nullptr);
    TCellStyler Styler;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The style a cell gets from the styler (for painting and for tests).
    TCellStyle StyleOf(const QModelIndex& index, bool focused, bool selected) const;

private:
    TDataSetModel* Model;
};

} // namespace ui

} // namespace ostrel
