#include "data/child_data.h"
#include "data/field_rules.h"
#include "data/model_input_rules.h"
#include "data/seed.h"
#include "data/seed_texts.h"
#include "data/string_table.h"
#include "data/sv_ucs_conversion.h"
#include "platform/db/errors.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ostrel {

namespace {

// A demo database, its project open in a data module, and the English texts installed.
class FieldRules : public ::testing::Test {
protected:
    void SetUp() override {
        SetStringTableLookup([](int id, bool lf) {
            for (int i = 0; i < kEnglishTextCount; ++i)
                if (kEnglishTexts[i].Identifier == id)
                    return QString::fromUtf8(kEnglishTexts[i].Text) + (lf ? QStringLiteral("\n") : QString());
            return QStringLiteral("undef");
        });
        ASSERT_TRUE(Dir.isValid());
        File = Dir.filePath(QStringLiteral("ostrel.mdb"));
        TCreateOptions options;
        options.Demo = true;
        CreateDatabase(File, options);
        Child = std::make_unique<TChildData>(File);
        ASSERT_TRUE(Child->PROJECTTbl->RecordCount() > 0);
        Child->PROJECTTbl->First();
    }
    void TearDown() override {
        Child.reset();
        SetStringTableLookup({});
        QLocale::setDefault(QLocale::c());
    }
    void SetUnits(int units) {
        TDataSet& o = *Child->OPTIONSTbl;
        o.Edit();
        o.FieldByName(QStringLiteral("Units"))->SetAsInteger(units);
        o.Post();
    }
    TDataSet& Table(const QString& name) {
        for (TDataSet* d : {Child->WORKING_SEAMTbl.get(), Child->LONGWALLTbl.get(), Child->FLOORTbl.get(),
                            static_cast<TDataSet*>(Child->LITHOLOGYTbl.get()),
                            static_cast<TDataSet*>(Child->SEAMTbl.get()), Child->OPTIONSTbl.get()})
            if (d->TableName() == name) return *d;
        throw std::runtime_error("no table");
    }

    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TChildData> Child;
};

} // namespace

TEST_F(FieldRules, ValidatorsAcceptAndRefuseInBothUnitSystems) {
    struct Case {
        const char* table;
        const char* field;
        bool imperial;
        const char* typed;
        int message; // 0: accepted
        double arg1, arg2;
    };
    const Case cases[] = {
        {"LITHOLOGY", "Depth From", false, "0.0004", 226, 0, 0},
        {"LITHOLOGY", "Depth From", false, "0.0005", 0, 0, 0},
        {"SEAM", "Depth To", false, "0", 226, 0, 0},
        {"LONGWALL", "Pillar Width", false, "0", 0, 0, 0},
        {"LONGWALL", "Pillar Width", false, "3", 230, 5, 50},
        {"LONGWALL", "Pillar Width", true, "3", 230, 16.404, 164.04},
        {"LONGWALL", "Pillar Width", true, "16.5", 0, 0, 0},
        {"LONGWALL", "LW Width", false, "400", 230, 50, 350},
        {"LONGWALL", "LW Width", false, "350", 0, 0, 0},
        {"WORKING_SEAM", "Seam Depth", false, "100", 226, 100, 0},
        {"WORKING_SEAM", "Seam Depth", false, "100.001", 0, 0, 0},
        {"WORKING_SEAM", "Seam Depth", true, "328", 226, 328.08, 0},
        {"WORKING_SEAM", "Seam Depth", false, "1e30", 226, 100, 0}, // too large to round
        {"WORKING_SEAM", "Seam Thickness", false, "10.0004", 0, 0, 0},
        {"WORKING_SEAM", "Seam Thickness", false, "10.01", 230, 1, 10},
        {"SEAM", "Correction", false, "0", 233, 0, 1},
        {"SEAM", "Gas Content", true, "20", 0, 0, 0}, // unconverted
        {"FLOOR", "Stress Ratio", false, "0", 0, 0, 0},
        {"FLOOR", "Direction", false, "181", 230, 0, 180},
        {"FLOOR", "Direction", false, "99999", 230, 0, 180}, // beyond the column, still the field's message
        {"FLOOR", "UCS", false, "1", 233, 1, 730},
        {"FLOOR", "UCS", false, "2", 0, 0, 0},
        {"FLOOR", "UCS", true, "145", 233, 145.038, 105877.74},
        {"FLOOR", "Gas Release Zone", true, "725.19", 0, 0, 0},
        {"FLOOR", "Gas Release Zone", true, "726", 233, 0, 725.19},
        {"OPTIONS", "Relaxation Threshold", false, "0.0004", 233, 0, 100},
        {"OPTIONS", "Relaxation Threshold", true, "100", 0, 0, 0}, // a percentage in both systems
        {"OPTIONS", "Relaxation Threshold", false, "100.01", 233, 0, 100},
        {"OPTIONS", "Coal Density", false, "0.5", 0, 0, 0},
        {"OPTIONS", "Coal Density", true, "3.01", 230, 0.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field + " = " + c.typed +
                     (c.imperial ? " (imperial)" : ""));
        SetUnits(c.imperial ? 2 : 1);
        TDataSet& t = Table(QLatin1String(c.table));
        if (t.RecordCount() == 0)
            t.Append();
        else
            t.Edit();
        TField* f = t.FieldByName(QLatin1String(c.field));
        const QVariant before = f->Value();
        if (c.message == 0) {
            EXPECT_NO_THROW(f->SetText(QLatin1String(c.typed)));
        } else {
            try {
                f->SetText(QLatin1String(c.typed));
                ADD_FAILURE() << "accepted";
            } catch (const EWideException& e) {
                TFieldRefusal expected{c.message, {c.arg1}};
                if (c.message != 226) expected.Args.push_back(c.arg2);
                EXPECT_EQ(e.Message, expected.Message());
            }
            EXPECT_EQ(f->Value(), before) << "a refused value leaves the field as it was";
        }
        // Clearing is never refused.
        EXPECT_NO_THROW(f->SetText(QString()));
        EXPECT_TRUE(f->IsNull());
        t.Cancel();
    }
    // The refusal's arguments are the limits in the shown units.
    const auto ucs = CheckLimits(*FieldLimits(QStringLiteral("FLOOR"), QStringLiteral("UCS")), 1, true);
    ASSERT_TRUE(ucs);
    EXPECT_DOUBLE_EQ(ucs->Args[0], 145.038);
    EXPECT_DOUBLE_EQ(ucs->Args[1], 105877.74);
    const auto pressure =
        CheckLimits(*FieldLimits(QStringLiteral("FLOOR"), QStringLiteral("Gas Release Zone")), 5.0056, true);
    ASSERT_TRUE(pressure);
    EXPECT_DOUBLE_EQ(pressure->Args[1], 725.19);
}

TEST_F(FieldRules, TypedTextThatIsNoNumberIsRefusedAndTheFieldKeepsItsValue) {
    SetUnits(1);
    TDataSet& t = *Child->WORKING_SEAMTbl;
    t.Edit();
    TField* depth = t.FieldByName(QStringLiteral("Seam Depth"));
    depth->SetText(QStringLiteral("250"));
    for (const char* typed : {"abc", "inf", "nan", "1,000.5", "12m"}) {
        SCOPED_TRACE(typed);
        EXPECT_THROW(depth->SetText(QLatin1String(typed)), EWideException);
        EXPECT_DOUBLE_EQ(depth->AsFloat(), 250.0);
    }
    t.Cancel();
}

TEST_F(FieldRules, ImperialDisplayAndEntry) {
    SetUnits(2);
    TDataSet& w = *Child->WORKING_SEAMTbl;
    w.Edit();
    TField* depth = w.FieldByName(QStringLiteral("Seam Depth"));
    depth->SetAsFloat(300);
    EXPECT_EQ(depth->DisplayText(), QStringLiteral("984.24"));
    depth->SetText(QStringLiteral("984.24"));
    EXPECT_NEAR(depth->AsFloat(), 300.0, 1e-4);
    w.Cancel();

    TDataSet& l = *Child->LITHOLOGYTbl;
    l.Append();
    TField* sv = l.FieldByName(QStringLiteral("Sonic Velocity"));
    sv->SetAsInteger(3048);
    EXPECT_EQ(sv->DisplayText(), QStringLiteral("100"));
    sv->SetAsInteger(3280);
    EXPECT_EQ(sv->DisplayText(), QStringLiteral("93")); // 92.9 µs/ft
    sv->SetText(QStringLiteral("100"));
    EXPECT_EQ(sv->AsInteger(), 3048);
    sv->SetText(QStringLiteral("0"));
    EXPECT_EQ(sv->AsInteger(), 0);
    EXPECT_EQ(sv->DisplayText(), QStringLiteral("0"));
    TField* ucs = l.FieldByName(QStringLiteral("UCS"));
    ucs->SetAsInteger(50);
    EXPECT_EQ(ucs->DisplayText(), QStringLiteral("7252"));
    l.Cancel();

    // The project's geology rocks are shown in the project's units.
    TDataSet& g = *Child->GEOLOGYTbl;
    ASSERT_GT(g.RowCount(), 0);
    const int svIndex = g.FieldByName(QStringLiteral("Sonic Velocity"))->Index();
    const int ucsIndex = g.FieldByName(QStringLiteral("UCS"))->Index();
    bool seen = false;
    for (int r = 0; r < g.RowCount(); ++r) {
        const int stored = g.RowValue(r, svIndex).toInt();
        if (stored == 3000) {
            seen = true;
            EXPECT_EQ(g.RowDisplayText(r, svIndex), QStringLiteral("102"));
        }
        if (g.RowValue(r, ucsIndex).toInt() == 50) {
            EXPECT_EQ(g.RowDisplayText(r, ucsIndex), QStringLiteral("7252"));
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(FieldRules, ExactEntryTextReadsBackAsTheSameValue) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (int units : {1, 2}) {
        SetUnits(units);
        TDataSet& l = *Child->LITHOLOGYTbl;
        l.Append();
        TField* from = l.FieldByName(QStringLiteral("Depth From"));
        TField* sv = l.FieldByName(QStringLiteral("Sonic Velocity"));
        TField* ucs = l.FieldByName(QStringLiteral("UCS"));
        for (double v : {0.001, 12.345, 300.0, 612.37, 1234.5678}) {
            from->SetAsFloat(v);
            const float stored = static_cast<float>(from->AsFloat());
            const QString text = from->Text();
            EXPECT_FALSE(text.contains(QLatin1Char('.'))) << text.toStdString();
            from->SetText(text);
            EXPECT_EQ(static_cast<float>(from->AsFloat()), stored) << units << " " << text.toStdString();
        }
        for (int v : {1, 997, 2999, 3001, 6100}) {
            sv->SetAsInteger(v);
            sv->SetText(sv->Text());
            EXPECT_EQ(sv->AsInteger(), v) << units;
            ucs->SetAsInteger(v % 400 + 1);
            ucs->SetText(ucs->Text());
            EXPECT_EQ(ucs->AsInteger(), v % 400 + 1) << units;
        }
        l.Cancel();
    }
}

TEST_F(FieldRules, DepthIndFollowsTheRowBeingEdited) {
    SetUnits(1);
    TDataSet& l = *Child->LITHOLOGYTbl;
    l.Append();
    TField* ind = l.FieldByName(QStringLiteral("Depth Ind"));
    l.FieldByName(QStringLiteral("Depth From"))->SetText(QStringLiteral("10"));
    EXPECT_TRUE(ind->IsNull());
    l.FieldByName(QStringLiteral("Depth To"))->SetText(QStringLiteral("12.506"));
    EXPECT_EQ(ind->DisplayText(), QStringLiteral("2.51"));
    SetUnits(2); // posts nothing in LITHOLOGY: OPTIONS is another table
    EXPECT_EQ(ind->DisplayText(), QStringLiteral("8.23")); // 2.51 m
    EXPECT_THROW(ind->SetText(QStringLiteral("3")), EDatabaseError);
    l.Cancel();
}

TEST_F(FieldRules, MissingSonicVelocityOrUCSIsDerivedBeforeALithologyRowIsStored) {
    SetUnits(1);
    // UCS = 0.03 SV and SV = UCS / 0.03.
    TDataSet& ucsTerms = *Child->UCS_CONVERSIONTbl;
    TDataSet& svTerms = *Child->SV_CONVERSIONTbl;
    ASSERT_TRUE(Child->LocateConversionFormula(1));
    for (TDataSet* terms : {&ucsTerms, &svTerms}) {
        while (terms->RecordCount() > 0)
            terms->Delete();
        terms->Append();
        terms->FieldByName(QStringLiteral("Coefficient"))->SetAsFloat(terms == &ucsTerms ? 0.03 : 1 / 0.03);
        terms->FieldByName(QStringLiteral("Power"))->SetAsFloat(1);
        terms->Post();
    }
    TSVUCSConversion conversion(&svTerms, &ucsTerms);
    conversion.Load();

    struct Case {
        QVariant sv, ucs;
        int expectedSV, expectedUCS;
    };
    const Case cases[] = {
        {3000, 0, 3000, 90},  {0, 90, 3000, 90},  {QVariant(), 60, 2000, 60},
        {0, 0, 0, 0},         {-100, 0, -100, 0}, // no derivation from a value that is not positive
        {2500, 80, 2500, 80},
    };
    TDataSet& l = *Child->LITHOLOGYTbl;
    // Before the window sets its conversion object rows are stored unchanged.
    l.Append();
    l.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(500);
    l.FieldByName(QStringLiteral("Depth To"))->SetAsFloat(501);
    l.FieldByName(QStringLiteral("Sonic Velocity"))->SetAsInteger(3000);
    l.FieldByName(QStringLiteral("UCS"))->SetAsInteger(0);
    l.Post();
    EXPECT_EQ(l.FieldByName(QStringLiteral("UCS"))->AsInteger(), 0);

    Child->Conversion = &conversion;
    double depth = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sv.toString().toStdString() + " / " + c.ucs.toString().toStdString());
        l.Append();
        l.FieldByName(QStringLiteral("Depth From"))->SetAsFloat(depth);
        l.FieldByName(QStringLiteral("Depth To"))->SetAsFloat(depth + 1);
        depth += 1;
        l.FieldByName(QStringLiteral("Sonic Velocity"))->SetValue(c.sv);
        l.FieldByName(QStringLiteral("UCS"))->SetValue(c.ucs);
        l.Post();
        EXPECT_EQ(l.FieldByName(QStringLiteral("Sonic Velocity"))->AsInteger(), c.expectedSV);
        EXPECT_EQ(l.FieldByName(QStringLiteral("UCS"))->AsInteger(), c.expectedUCS);
    }
    Child->Conversion = nullptr;
}

TEST_F(FieldRules, MinedShowsAndTakesItsWords) {
    TDataSet& s = *Child->SEAMTbl;
    s.Append();
    TField* mined = s.FieldByName(QStringLiteral("Mined"));
    mined->SetText(QStringLiteral("Yes"));
    EXPECT_TRUE(mined->AsBoolean());
    EXPECT_EQ(mined->DisplayText(), QStringLiteral("Yes"));
    mined->SetText(QStringLiteral("no"));
    EXPECT_FALSE(mined->AsBoolean());
    EXPECT_EQ(mined->DisplayText(), QStringLiteral("No"));
    EXPECT_THROW(mined->SetText(QStringLiteral("Maybe")), EConvertError);
    EXPECT_FALSE(mined->AsBoolean());
    s.Cancel();
}

TEST_F(FieldRules, ModelInputsThatAreMissingOrOutOfRangeAreNamed) {
    SetUnits(1);
    EXPECT_EQ(CheckModelInputs(*Child, true), QString()) << CheckModelInputs(*Child, true).toStdString();
    TDataSet& w = *Child->LONGWALLTbl;
    w.Edit();
    w.FieldByName(QStringLiteral("LW Width"))->Clear();
    w.Post();
    // Table, field and (for a value out of range) the value are named.
    EXPECT_EQ(CheckModelInputs(*Child, false), QStringLiteral("LONGWALL: \"LW Width\" is not entered."));
    TConnection c;
    c.Open(File);
    c.ExecuteScript(QStringLiteral("UPDATE LONGWALL SET [LW Width] = 400;"));
    w.Refresh();
    EXPECT_TRUE(CheckModelInputs(*Child, false).startsWith(QStringLiteral("LONGWALL: \"LW Width\" is 400.")))
        << CheckModelInputs(*Child, false).toStdString();
    // The seam gas settings: a null is the default, not a missing entry.
    c.ExecuteScript(
        QStringLiteral("UPDATE LONGWALL SET [LW Width] = 250;"
                       "UPDATE OPTIONS SET [Relaxation Threshold] = NULL, [Coal Density] = NULL;"));
    w.Refresh();
    Child->OPTIONSTbl->Refresh();
    EXPECT_EQ(CheckModelInputs(*Child, false), QString()) << CheckModelInputs(*Child, false).toStdString();
}

} // namespace ostrel
