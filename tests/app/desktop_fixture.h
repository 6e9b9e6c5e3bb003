#pragma once

// A demo database in a temporary folder, settings kept in that folder, and the application data and
// main window over it, as the desktop program creates them.

#include "app/main_data.h"
#include "app/main_form.h"
#include "data/seed.h"
#include "placeholder_child_form.h"
#include "platform/db/connection.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

inline void IsolateSettings(const QTemporaryDir& dir) {
    QStandardPaths::setTestModeEnabled(true);
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::SystemScope, dir.filePath(QStringLiteral("etc")));
        QSettings::setPath(format, QSettings::UserScope, dir.filePath(QStringLiteral("home")));
    }
}

// Puts the texts of tests/fixtures in place of those of language 2 (the built-in German), so that a
// test can tell the table's texts from those of the code.
inline void AddSecondLanguage(const QString& file) {
    TConnection c;
    c.Open(file);
    TTransaction tx(c);
    c.ExecuteScript(
        QStringLiteral("INSERT OR IGNORE INTO CUSTOM_LANGUAGE ([Custom Language ID], [Custom Language]) "
                       "VALUES (2, 'Deutsch');"
                       "DELETE FROM STRINGTABLE WHERE [Custom Language ID] = 2;"));
    QFile tsv(QStringLiteral(OSTREL_FIXTURES "/language_de.tsv"));
    EXPECT_TRUE(tsv.open(QIODevice::ReadOnly));
    TStatement st(c, QStringLiteral("INSERT INTO STRINGTABLE ([Custom Language ID], Identifier, Text) "
                                    "VALUES (2, ?1, ?2)"));
    for (const QByteArray& line : tsv.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        const int tab = line.indexOf('\t');
        QString text = QString::fromUtf8(line.mid(tab + 1));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        st.BindAll({line.left(tab).toInt(), text});
        st.Step();
        st.Reset();
    }
    tx.Commit();
}

inline void SetLanguageSetting(int id) {
    QSettings s(QSettings::SystemScope, QStringLiteral("Velmora"), QStringLiteral("Ostrel"));
    s.setValue(QStringLiteral("1.0/LanguageID"), QString::number(id));
    s.sync();
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        IsolateSettings(Dir);
        File = Dir.filePath(QStringLiteral("ostrel.mdb"));
        TCreateOptions options;
        options.Demo = true;
        CreateDatabase(File, options);
    }
    void TearDown() override {
        MainForm.reset();
        MainData.reset();
    }
    // With the real project window, or with the placeholder that only records what reaches it.
    void CreateWindows(bool realProjectWindows = false) {
        MainData = std::make_unique<TMainData>(File);
        MainData->SelectStartupLanguage();
        MainForm = std::make_unique<TMainForm>(*MainData, File);
        if (!realProjectWindows)
            MainForm->ProjectWindowFactory = [](const QString& file) {
                return std::make_unique<TPlaceholderChildForm>(file);
            };
    }
    QAction* Action(const char* name) const { return MainForm->Action(QLatin1String(name)); }
    // Opens a project through the project list's row, as the project manager does.
    bool Open(const QString& rowName, const QString& name) {
        EXPECT_TRUE(MainData->PROJECTTbl->Locate(QStringLiteral("Project Name"), rowName));
        return MainForm->OpenProject(name);
    }
    bool OpenDemo() { return Open(DemoProjectName(), DemoProjectName()); }
    int Count(const QString& sql, int id) const {
        TStatement st(MainData->ADOConnection1, sql);
        st.Bind(1, id);
        return st.Step() ? st.Column(0).toInt() : -1;
    }
    int DemoID() const {
        TStatement st(MainData->ADOConnection1,
                      QStringLiteral("SELECT [Project ID] FROM PROJECT WHERE [Project Name] = ?1"));
        st.Bind(1, DemoProjectName());
        return st.Step() ? st.Column(0).toInt() : 0;
    }

    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TMainData> MainData;
    std::unique_ptr<TMainForm> MainForm;
};

} // namespace ostrel
