#include "dialogs/reference_use.h"

#include "common/number_format.h"
#include "data/string_table.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"

namespace ostrel {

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
