// Files the program writes read the same whatever the user's locale: a decimal comma in the
// environment changes neither the CSV nor a value stored in the database.

#include "platform/db/connection.h"
#include "tests/support/process_runner.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace ostrel {

namespace {

struct TOutputs {
    QByteArray Csv;
    QList<QVariantList> Stored; // every row of every table, with the type of each value
};

TOutputs MadeUnder(const QString& locale, const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LANG", "LANGUAGE"})
        env.insert(QString::fromLatin1(name), locale);
    TProcessOptions options;
    options.Environment = env;
    const QString db = dir.filePath(locale + QStringLiteral(".mdb"));
    const QString csv = dir.filePath(locale + QStringLiteral(".csv"));
    const QString project = QStringLiteral("#1");
    const QList<QStringList> runs{
        {QStringLiteral("init-db"), db, QStringLiteral("--demo")},
        {QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--project"), project,
         QStringLiteral("--model"), QStringLiteral("floor"), QStringLiteral("--distance"),
         QStringLiteral("30")},
        {QStringLiteral("compute"), QStringLiteral("--db"), db, QStringLiteral("--project"), project,
         QStringLiteral("--model"), QStringLiteral("roof-medium"), QStringLiteral("--distance"),
         QStringLiteral("120"), QStringLiteral("--out"), csv},
    };
    for (const QStringList& args : runs) {
        const TProcessResult r = RunProcess(QStringLiteral(OSTREL_EXE), args, options);
        EXPECT_EQ(r.Status, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.Err.toStdString();
    }
    TOutputs out;
    QFile file(csv);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    out.Csv = file.readAll();
    TConnection c;
    c.Open(db, TConnection::TOpenMode::ReadOnly);
    QStringList tables;
    {
        TStatement st(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (st.Step())
            tables << st.Column(0).toString();
    }
    for (const QString& table : tables) {
        // The names come from the file's own catalogue.
        TStatement st(c, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table));
        while (st.Step()) {
            QVariantList row{table};
            for (int i = 0; i < st.ColumnCount(); ++i)
                row << st.Column(i) << QString::fromLatin1(st.Column(i).typeName());
            out.Stored << row;
        }
    }
    return out;
}

} // namespace

TEST(LocaleNumbers, CsvAndStoredValuesAreThoseOfTheCLocale) {
    // The decimal-comma locale must exist, or the test would compare the C locale with itself.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = old ? old : "C";
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    std::setlocale(LC_NUMERIC, kept.c_str());
    if (!german) GTEST_SKIP() << "the locale de_DE.UTF-8 is not generated (locale-gen)";
    QTemporaryDir dir;
    const TOutputs c = MadeUnder(QStringLiteral("C.UTF-8"), dir);
    const TOutputs de = MadeUnder(QStringLiteral("de_DE.UTF-8"), dir);
    EXPECT_FALSE(c.Csv.isEmpty());
    EXPECT_TRUE(c.Csv.contains(".")); // decimals, which a comma would change
    EXPECT_EQ(de.Csv, c.Csv);
    ASSERT_EQ(de.Stored.size(), c.Stored.size());
    for (qsizetype i = 0; i < c.Stored.size(); ++i)
        ASSERT_EQ(de.Stored[i], c.Stored[i]) << c.Stored[i].front().toString().toStdString() << " row " << i;
}

} // namespace ostrel
