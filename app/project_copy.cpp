#include "app/project_copy.h"

#include "data/schema.h"
#include "platform/db/connection.h"

#include <QStringList>

namespace ostrel {

namespace {

// "INSERT INTO [T] (cols) SELECT cols FROM [T] WHERE [key] = ?2" with keyColumn's value replaced by
// ?1; the counter column gets a fresh value. Column names come from our schema, never from input.
QString CopySql(const char* table, const QString& keyColumn) {
    const TTableDef& def = schema::Table(QString::fromUtf8(table));
    QStringList columns, values;
    for (const TFieldDef& f : def.Fields) {
        if (f.Type == TFieldType::Counter || f.Calculated) continue;
        columns << QStringLiteral("[%1]").arg(f.Name);
        values << (f.Name == keyColumn ? QStringLiteral("?1") : QStringLiteral("[%1]").arg(f.Name));
    }
    return QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [%1] WHERE [%4] = ?2")
        .arg(def.Name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), keyColumn);
}

QString CounterOf(const char* table) {
    for (const TFieldDef& f : schema::Table(QString::fromUtf8(table)).Fields)
        if (f.Type == TFieldType::Counter) return f.Name;
    return QString();
}

void Run(TConnection& c, const QString& sql, std::initializer_list<QVariant> values) {
    TStatement st(c, sql);
    st.BindAll(values);
    st.Step();
}

} // namespace

void CopyProjectData(TConnection& connection, int sourceID, int targetID) {
    const QString project = QStringLiteral("Project ID");
    for (const char* table : {"OPTIONS", "WORKING_SEAM", "LONGWALL", "FLOOR"}) {
        Run(connection,
            QStringLiteral("DELETE FROM [%1] WHERE [Project ID] = ?1").arg(QString::fromUtf8(table)),
            {targetID});
        Run(connection, CopySql(table, project), {targetID, sourceID});
    }
    for (const char* table : {"LITHOLOGY", "SEAM"})
        Run(connection, CopySql(table, project), {targetID, sourceID});

    // Annotations one by one, so that each one's text box follows it to its new ID.
    const QString objectKey = CounterOf("DRAW_OBJECT");
    std::vector<int> objects;
    {
        TStatement st(connection,
                      QStringLiteral("SELECT [%1] FROM [DRAW_OBJECT] WHERE [Project ID] = ?1 ORDER BY [%1]")
                          .arg(objectKey));
        st.Bind(1, sourceID);
        while (st.Step())
            objects.push_back(st.Column(0).toInt());
    }
    const QString copyObject = CopySql("DRAW_OBJECT", project)
                                   .replace(QStringLiteral("WHERE [Project ID] = ?2"),
                                            QStringLiteral("WHERE [%1] = ?2").arg(objectKey));
    const QString copyTextBox = CopySql("DRAW_TEXTBOX", objectKey);
    for (int id : objects) {
        Run(connection, copyObject, {targetID, id});
        const int copy = static_cast<int>(connection.LastInsertRowId());
        Run(connection, copyTextBox, {copy, id});
    }
}

} // namespace ostrel
