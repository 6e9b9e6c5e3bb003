#include "dialogs/reference_use.h"

#include "common/number_format.h"
#include "data/child_data.h"
#include "data/string_table.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/ui/data_aware/dataset_delegate.h"
#include "platform/ui/data_aware/db_grid.h"
#include "platform/ui/dialog_runner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPersistentModelIndex>

#include <optional>

namespace ostrel {

namespace {

constexpr int kDiscardPendingText = 6160;

bool RowPending(const TDataSet& d) {
    return d.GetState() == TDataSetState::Edit || d.GetState() == TDataSetState::Insert;
}

// Runs op; nullopt when it went through, else the reason it was refused (empty for a rule's silent
// abort).
template <class F> std::optional<QString> RefusalOf(F&& op) {
    try {
        op();
        return std::nullopt;
    } catch (const EWideException& e) {
        return e.Message;
    } catch (const EConvertError& e) {
        return e.Message;
    } catch (const EDatabaseError& e) {
        return e.Message;
    } catch (const EAbort&) {
        return QString();
    }
}

// A cell editor's text that its field refused, to be typed back in when the user keeps it.
struct TRefusedText {
    ui::TDBGrid* Grid = nullptr;
    QPersistentModelIndex Cell;
    QString Text;
};

// The text still in the grid's cell editor goes to its field, as leaving the cell would do. The
// editor is closed either way: left open, it would store its text again (and report a refusal once
// more) when the question that follows takes the focus.
std::optional<QString> StoreEditorText(ui::TDBGrid& grid, TRefusedText& kept) {
    const QModelIndex index = grid.currentIndex();
    QWidget* editor = index.isValid() ? grid.indexWidget(index) : nullptr; // the open cell editor
    const std::optional<QString> edited = ui::CellEditorText(editor);
    if (!edited) return std::nullopt;
    const QString& text = *edited;
    std::optional<QString> refused;
    if (text != index.data(Qt::EditRole).toString())
        refused = RefusalOf([&] { grid.DataModel()->EnterText(index.row(), index.column(), text); });
    if (refused) kept = {&grid, index, text};
    emit grid.itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return refused;
}

void TypeBack(const TRefusedText& kept) {
    if (!kept.Grid || !kept.Cell.isValid()) return;
    kept.Grid->setCurrentIndex(kept.Cell);
    kept.Grid->edit(kept.Cell);
    QWidget* editor = kept.Grid->indexWidget(kept.Cell);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(kept.Text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(kept.Text);
}

} // namespace

TReferenceChoices RereadReferenceTables(TChildData& data) {
    const auto choice = [&](const char* name) {
        const TDataSet& options = *data.OPTIONSTbl;
        const TField* f =
            options.Active() && options.RecordCount() > 0 ? options.FindField(QLatin1String(name)) : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    TReferenceChoices found;
    // Refreshing a master reads its details again too, wherever it stands afterwards.
    if (data.GEOLOGY_SETTbl->Active()) {
        data.GEOLOGY_SETTbl->Refresh();
        found.GeologySet = data.LocateGeologySet(choice("Geology Set ID"));
    }
    if (data.CONVERSION_FORMULATbl->Active()) {
        data.CONVERSION_FORMULATbl->Refresh();
        found.Formula = data.LocateConversionFormula(choice("Conversion Formula ID"));
    }
    return found;
}

bool StorePendingRows(QWidget* window, const std::vector<ui::TDBGrid*>& grids) {
    std::optional<QString> refused;
    TRefusedText kept;
    for (ui::TDBGrid* grid : grids)
        if (!refused) refused = StoreEditorText(*grid, kept);
    for (ui::TDBGrid* grid : grids) {
        TDataSet* d = grid->DataSet();
        if (refused || !d || !d->Active() || !RowPending(*d)) continue;
        // A new row left empty is no row to store.
        if (ui::IsBlankInsert(*d))
            d->Cancel();
        else
            refused = RefusalOf([d] { d->Post(); });
    }
    if (!refused) return true;
    const QString message = QString::fromStdString(FormatMessage(
        GetStringTableText(kDiscardPendingText, false).toStdString(), {refused->toStdString()}));
    if (ui::ShowMessageBox(window, message, window ? window->windowTitle() : QString(),
                           ui::TMessageButtons::YesNo, ui::TMessageIcon::Warning) != ui::mrYes) {
        TypeBack(kept);
        return false;
    }
    for (ui::TDBGrid* grid : grids)
        if (TDataSet* d = grid->DataSet(); d && d->Active() && RowPending(*d)) d->Cancel();
    return true;
}

void StoreCellEditorText(ui::TDBGrid& grid) {
    TRefusedText dropped;
    StoreEditorText(grid, dropped);
}

QStringList ProjectsUsing(const TConnection& connection, const QString& column, int id) {
    // The column is one of two fixed names, never user text; the ID is bound.
    const QString sql =
        QStringLiteral(
            "SELECT p.[Project Name] FROM OPTIONS o JOIN PROJECT p ON p.[Project ID] = o.[Project ID]"
            " WHERE o.[%1] = ?1 ORDER BY p.[Project Name]")
            .arg(column == QLatin1String("Geology Set ID") ? QStringLiteral("Geology Set ID")
                                                           : QStringLiteral("Conversion Formula ID"));
    TStatement st(connection, sql);
    st.Bind(1, QVariant(id));
    QStringList names;
    while (st.Step())
        names << st.Column(0).toString();
    return names;
}

void RefuseDeletingUsedRows(TDataSet& dataSet, const QString& idColumn, int messageText) {
    auto previous = dataSet.BeforeDelete;
    dataSet.BeforeDelete = [previous, idColumn, messageText](TDataSet& d) {
        if (previous) previous(d);
        const QStringList names =
            ProjectsUsing(*d.Connection(), idColumn, d.FieldByName(idColumn)->AsInteger());
        if (names.isEmpty()) return;
        const QString message =
            QString::fromStdString(FormatMessage(GetStringTableText(messageText, false).toStdString(),
                                                 {names.join(QStringLiteral(", ")).toStdString()}));
        ui::ShowMessageBox(nullptr, message, GetStringTableText(219, false), ui::TMessageButtons::Ok,
                           ui::TMessageIcon::Warning);
        Abort();
    };
}

} // namespace ostrel
