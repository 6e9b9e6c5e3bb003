#pragma once

// The demo project open in a data module, with a data dialog to bind to it, for the dialog's tests.

#include "data/child_data.h"
#include "dialogs/data_form/data_form.h"
#include "tests/dialogs/seed_text_lookup.h"
#include "tests/support/demo_database.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {

class TDataFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Child = std::make_unique<TChildData>(Db.File());
        ASSERT_TRUE(Child->LocateProject(1));
        Form = std::make_unique<TDataForm>();
    }
    void TearDown() override {
        Form.reset();
        Child.reset();
        QLocale::setDefault(QLocale::c());
    }
    void SetOption(const char* field, const QVariant& value) {
        TDataSet& o = *Child->OPTIONSTbl;
        o.Edit();
        o.FieldByName(QLatin1String(field))->SetValue(value);
        o.Post();
    }

    TSeedTextLookup Texts;
    TDemoDatabase Db;
    std::unique_ptr<TChildData> Child;
    std::unique_ptr<TDataForm> Form;
};

} // namespace ostrel
