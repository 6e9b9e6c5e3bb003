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
        const char* message; // empty: accepted
        // The limits the message allows, as shown: each is accepted when typed.
        std::vector<const char*> allowed;
    };
    const Case cases[] = {
        {"LITHOLOGY", "Depth From", false, "0.0004", "Depth From must be greater than 0 m.", {}},
        {"LITHOLOGY", "Depth From", false, "0.0005", "", {}},
        {"SEAM", "Depth To", false, "0", "Depth To must be greater than 0 m.", {}},
        {"LONGWALL", "Pillar Width", false, "0", "", {}},
        {"LONGWALL",
         "Pillar Width",
         false,
         "3",
         "Pillar Width must be 0 or between 5 and 50 m.",
         {"5", "50"}},
        {"LONGWALL",
         "Pillar Width",
         true,
         "3",
         "Pillar Width must be 0 or between 16.41 and 164.04 ft.",
         {"16.41", "164.04"}},
        {"LONGWALL", "Pillar Width", true, "16.5", "", {}},
        {"LONGWALL", "LW Width", false, "400", "Longwall Width must be between 50 and 350 m.", {"50", "350"}},
        {"LONGWALL",
         "LW Width",
         true,
         "1149",
         "Longwall Width must be between 164.04 and 1148.28 ft.",
         {"164.04", "1148.28"}},
        {"LONGWALL",
         "LW Ratio",
         true,
         "1",
         "Retreat Rate must be between 13.13 and 98.42 ft/day.",
         {"13.13", "98.42"}},
        {"WORKING_SEAM", "Seam Depth", false, "100", "Seam Depth must be greater than 100 m.", {}},
        {"WORKING_SEAM", "Seam Depth", false, "100.001", "", {}},
        {"WORKING_SEAM", "Seam Depth", true, "328", "Seam Depth must be greater than 328.08 ft.", {}},
        // Too large to round: still the field's message.
        {"WORKING_SEAM", "Seam Depth", false, "1e30", "Seam Depth must be greater than 100 m.", {}},
        {"WORKING_SEAM", "Seam Thickness", false, "10.0004", "", {}},
        {"WORKING_SEAM",
         "Seam Thickness",
         false,
         "10.01",
         "Seam Thickness must be between 1 and 10 m.",
         {"1", "10"}},
        {"SEAM", "Correction", false, "0", "Correction must be greater than 0 and not more than 1.", {"1"}},
        {"SEAM", "Gas Content", true, "20", "", {}}, // unconverted
        {"SEAM", "Gas Content", false, "21", "Gas Content must be between 1 and 20 m³/t.", {"1", "20"}},
        // The stress ratio accepts 0, and its message says so.
        {"FLOOR", "Stress Ratio", false, "0", "", {}},
        {"FLOOR",
         "Stress Ratio",
         false,
         "4.01",
         "Horizontal Stress Ratio must be between 0 and 4.",
         {"0", "4"}},
        {"FLOOR",
         "Direction",
         false,
         "181",
         "Horizontal Stress Direction must be between 0 and 180 degrees.",
         {"0", "180"}},
        // Beyond the column, still the field's message.
        {"FLOOR",
         "Direction",
         false,
         "99999",
         "Horizontal Stress Direction must be between 0 and 180 degrees.",
         {}},
        {"FLOOR",
         "UCS",
         false,
         "1",
         "Average UCS must be greater than 1 and not more than 730 MPa.",
         {"730"}},
        {"FLOOR", "UCS", false, "2", "", {}},
        // 730 MPa is 105877.74 psi: 105878 psi would be refused, so the whole psi shown is 105877.
        {"FLOOR",
         "UCS",
         true,
         "145",
         "Average UCS must be greater than 146 and not more than 105877 psi.",
         {"105877"}},
        {"FLOOR", "Gas Release Zone", true, "725.19", "", {}},
        {"FLOOR",
         "Gas Release Zone",
         true,
         "726",
         "Gas Reservoir Pressure must be greater than 0 and not more than 725.19 psi.",
         {"725.19"}},
        {"OPTIONS",
         "Relaxation Threshold",
         false,
         "0.0004",
         "Relaxation threshold must be greater than 0 and not more than 100 %.",
         {"100"}},
        {"OPTIONS", "Relaxation Threshold", true, "100", "", {}}, // a percentage in both systems
        {"OPTIONS", "Coal Density", false, "0.5", "", {}},
        {"OPTIONS",
         "Coal Density",
         true,
         "3.01",
         "Coal density must be between 0.5 and 3 t/m³.",
         {"0.5", "3"}},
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
        if (*c.message == 0) {
            EXPECT_NO_THROW(f->SetText(QLatin1String(c.typed)));
        } else {
            try {
                f->SetText(QLatin1String(c.typed));
                ADD_FAILURE() << "accepted";
            } catch (const EWideException& e) {
                EXPECT_EQ(e.Message, QString::fromUtf8(c.message));
            }
            EXPECT_EQ(f->Value(), before) << "a refused value leaves the field as it was";
        }
        for (const char* limit : c.allowed)
            EXPECT_NO_THROW(f->SetText(QLatin1String(limit))) << "the shown limit " << limit << " is refused";
        // Clearing is never refused.
        EXPECT_NO_THROW(f->SetText(QString()));
        EXPECT_TRUE(f->IsNull());
        t.Cancel();
    }
}

// A stratum whose base lies above its top is refused when its row is stored (on leaving the row in
// the grid), naming the field; the stored log is unchanged.
TEST_F(FieldRules, ARowWithNegativeThicknessIsRefusedWhenStored) {
    for (const bool imperial : {false, true}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        SetUnits(imperial ? 2 : 1);
        TDataSet& log = *Child->LITHOLOGYTbl;
        log.First();
        TField* from = log.FieldByName(QStringLiteral("Depth From"));
        TField* to = log.FieldByName(QStringLiteral("Depth To"));
        const double storedTo = to->AsFloat();
        const double top = from->AsFloat();
        log.Edit();
        to->SetValue(QVariant(top - 1));
        try {
            log.Post();
            ADD_FAILURE() << "a negative thickness was stored";
        } catch (const EWideException& e) {
            const QString shownTop = imperial ? QString::number(std::round(top * kFeetPerMetre * 100) / 100)
                                              : QString::number(top);
            EXPECT_EQ(e.Message,
                      QStringLiteral("Depth To must not be less than Depth From (%1 %2): the stratum's "
                                     "thickness would be negative.")
                          .arg(shownTop, imperial ? QStringLiteral("ft") : QStringLiteral("m")));
        }
        log.Cancel();
        EXPECT_DOUBLE_EQ(log.FieldByName(QStringLiteral("Depth To"))->AsFloat(), storedTo);
        // A stratum of no thickness is no fault of its own (a gap or a pinch-out the data check names).
        log.Edit();
        to->SetValue(QVariant(top));
        EXPECT_NO_THROW(log.Post());
    }
}

// Values the limits allow but rocks and coal hardly have: listed together, one line each with its
// row and unit, bounds included, in the shown units.
TEST_F(FieldRules, UnusualValuesAreListedWithTheirRows) {
    TDataSet& log = *Child->LITHOLOGYTbl;
    ASSERT_GE(log.RecordCount(), 3);
    const auto set = [&](int row, const char* field, const QVariant& v) {
        log.First();
        for (int i = 0; i < row; ++i)
            log.Next();
        log.Edit();
        log.FieldByName(QLatin1String(field))->SetValue(v);
        log.Post();
        return std::pair(log.FieldByName(QStringLiteral("Depth From"))->AsFloat(),
                         log.FieldByName(QStringLiteral("Depth To"))->AsFloat());
    };
    SetUnits(1);
    EXPECT_TRUE(ImplausibleValues(*Child, false).isEmpty())
        << ImplausibleValues(*Child, false).join('\n').toStdString();
    const auto [from0, to0] = set(0, "Sonic Velocity", 40);
    const auto [from1, to1] = set(1, "UCS", 4000);
    set(2, "Sonic Velocity", 7000); // on the bound: usual
    set(2, "UCS", 1);
    TDataSet& options = *Child->OPTIONSTbl;
    options.Edit();
    options.FieldByName(QStringLiteral("Coal Density"))->SetValue(2.5);
    options.Post();
    const QString stratum0 = QStringLiteral("Stratum %1 to %2 m").arg(from0).arg(to0);
    const QString stratum1 = QStringLiteral("Stratum %1 to %2 m").arg(from1).arg(to1);
    EXPECT_EQ(
        ImplausibleValues(*Child, false),
        QStringList(
            {stratum0 + QStringLiteral(": Sonic Velocity 40 m/s lies outside the usual 1000 to 7000 m/s."),
             stratum1 + QStringLiteral(": UCS 4000 MPa lies outside the usual 1 to 300 MPa."),
             QString::fromUtf8("Options: Coal density 2.5 t/m³ lies outside the usual 1.2 to 2 t/m³.")}));
    EXPECT_EQ(ImplausibleValues(*Child, false, TUsualScope::Log).size(), 2);
    EXPECT_EQ(ImplausibleValues(*Child, false, TUsualScope::Options).size(), 1);
    // Imperial: a transit time, whose usual range runs the other way.
    SetUnits(2);
    const QStringList imperial = ImplausibleValues(*Child, true, TUsualScope::Log);
    ASSERT_EQ(imperial.size(), 2);
    EXPECT_TRUE(imperial[0].endsWith(
        QString::fromUtf8(": Sonic Velocity 7620 µs/ft lies outside the usual 43.54 to 304.8 µs/ft.")))
        << imperial[0].toStdString();
    EXPECT_TRUE(imperial[1].contains(QStringLiteral("UCS 580152 psi"))) << imperial[1].toStdString();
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
