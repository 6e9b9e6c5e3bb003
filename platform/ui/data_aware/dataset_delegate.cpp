#include "platform/ui/data_aware/dataset_delegate.h"

#include "platform/ui/data_aware/dataset_model.h"
#include "platform/ui/data_aware/field_entry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace ostrel {

namespace ui {

TDataSetDelegate::TDataSetDelegate(TDataSetModel* model, QObject* parent)
    : QStyledItemDelegate(parent), Model(model) {}

QWidget* TDataSetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const auto& columns = Model->Columns();
    if (index.column() < static_cast<int>(columns.size()) &&
        !columns[static_cast<size_t>(index.column())].PickList.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true); // a word may be typed as well as picked
        combo->addItems(columns[static_cast<size_t>(index.column())].PickList);
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TDataSetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentText(text);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Typing into a cell that was not yet being edited replaces its text (the key arrives next).
        line->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

std::optional<QString> CellEditorText(const QWidget* editor) {
    if (auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
    if (auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text();
    return std::nullopt;
}

void TDataSetDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    const std::optional<QString> edited = CellEditorText(editor);
    if (!edited) return;
    const QString& text = *edited;
    // An unchanged text leaves the row as it is: no edit state, no rounding to the shown digits.
    if (text == index.data(Qt::EditRole).toString()) return;
    const int row = index.row();
    const int column = index.column();
    QWidget* owner = editor->parentWidget();
    RunFieldEntry(owner, [&] { Model->EnterText(row, column, text); });
}

TCellStyle TDataSetDelegate::StyleOf(const QModelIndex& index, bool focused, bool selected) const {
    TCellStyle style;
    style.Row = Model->DataSetRow(index.row());
    style.Column = index.column();
    style.Focused = focused;
    style.Selected = selected;
    style.Text = index.data(Qt::DisplayRole).toString();
    if (Styler) Styler(style);
    return style;
}

void TDataSetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (!Styler) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool focused = view && view->hasFocus() && view->currentIndex() == index;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const TCellStyle style = StyleOf(index, focused, selected);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = style.Text;
    opt.font.setBold(style.Bold);
    if (style.Background) {
        opt.state &= ~QStyle::State_Selected;
        opt.backgroundBrush = QBrush(*style.Background);
    }
    if (style.Foreground) {
        opt.palette.setColor(QPalette::Text, *style.Foreground);
        opt.palette.setColor(QPalette::HighlightedText, *style.Foreground);
    }
    const QWidget* widget = option.widget;
    QStyle* s = widget ? widget->style() : nullptr;
    if (s)
        s->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    else
        QStyledItemDelegate::paint(painter, opt, index);
}

} // namespace ui

} // namespace ostrel
