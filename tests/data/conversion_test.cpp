#include "data/child_data.h"
#include "data/seed.h"
#include "data/sv_ucs_conversion.h"
#include "data/units.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {

namespace {
TSVUCSConversionItem T(float coefficient, float power) {
    TSVUCSConversionItem t;
    t.Coefficient = coefficient;
    t.Power = power;
    return t;
}
} // namespace

TEST(Conversion, TermsAreRoundedBeforeSumming) {
    using Terms = std::vector<TSVUCSConversionItem>;
    struct Case {
        Terms terms;
        int x;
        int expected;
    };
    const Case cases[] = {
        {{T(0.03f, 1.0f)}, 3000, 90},
        {{T(0.5f, 1.0f), T(0.5f, 1.0f)}, 3, 4}, // 1.5 -> 2 twice
        {{}, 3000, 0},
        {{T(2.0f, 2.0f)}, 0, 0},
        {{T(1.0f, -1.0f), T(7.0f, 0.0f)}, 0, 7}, // 1/0 has no value: that term is left out
        {{T(1.0f, 0.5f)}, -4, 0},                // nor has the root of a negative number
        {{T(-0.5f, 1.0f)}, 5, -3},               // halves away from zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSVUCSConversion::Evaluate(c.terms, c.x), c.expected) << c.x;
}

TEST(Conversion, LoadsTheProjectFormulaAndSeesLaterEdits) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("c.mdb"));
    CreateDatabase(file, {});
    TChildData child(file);
    TSVUCSConversion conversion(child.SV_CONVERSIONTbl.get(), child.UCS_CONVERSIONTbl.get());
    ASSERT_TRUE(child.LocateConversionFormula(1));
    conversion.Load();
    // The first formula is linear in the velocity and its exact inverse.
    EXPECT_EQ(conversion.SVToUCS(3000), 73); // 105, then -31.5 rounded away from zero to -32
    EXPECT_EQ(conversion.UCSToSV(60), 2614); // 1714.29 rounded, plus 900
    // A term edited through another connection is seen at the next load.
    {
        TChildData other(file);
        other.LocateConversionFormula(1);
        TDataSet& ucs = *other.UCS_CONVERSIONTbl;
        while (ucs.RecordCount() > 0)
            ucs.Delete();
        ucs.Append();
        ucs.FieldByName(QStringLiteral("Coefficient"))->SetAsFloat(0.03);
        ucs.FieldByName(QStringLiteral("Power"))->SetAsFloat(1);
        ucs.Post();
    }
    conversion.Load();
    EXPECT_EQ(conversion.SVToUCS(3000), 90);
    ASSERT_TRUE(child.LocateConversionFormula(2));
    conversion.Load();
    EXPECT_NEAR(conversion.SVToUCS(3000), 19, 1);
}

TEST(Units, DisplayAndEntryByKind) {
    struct Case {
        TQuantityKind kind;
        double stored;
        const char* format;
        const char* shown;
    };
    const Case cases[] = {
        {TQuantityKind::Length, 300, "0.##", "984.24"},   {TQuantityKind::SonicVelocity, 3048, "0", "100"},
        {TQuantityKind::SonicVelocity, 3280, "0", "93"}, // 92.9 µs/ft, not 100
        {TQuantityKind::SonicVelocity, 0, "0", "0"},      {TQuantityKind::Strength, 50, "0", "7252"},
        {TQuantityKind::Unconverted, 1.5, "0.##", "1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDisplay(c.kind, c.stored, QString::fromUtf8(c.format), true).toStdString(), c.shown);
        EXPECT_EQ(FormatDisplay(c.kind, c.stored, QStringLiteral("0.##"), false).toDouble(), c.stored);
    }
    EXPECT_NEAR(static_cast<float>(FromEntryValue(TQuantityKind::Length, 984.24, true)), 300.0f, 1e-4);
    EXPECT_DOUBLE_EQ(FromEntryValue(TQuantityKind::SonicVelocity, 100, true), 3048.0);
    EXPECT_DOUBLE_EQ(FromEntryValue(TQuantityKind::SonicVelocity, 0, true), 0.0);
    EXPECT_NEAR(FromEntryValue(TQuantityKind::Strength, 725.19, true), 5.0, 1e-4);
    EXPECT_DOUBLE_EQ(FromEntryValue(TQuantityKind::Length, 12.5, false), 12.5);
    EXPECT_DOUBLE_EQ(LimitFactor(TQuantityKind::Strength, true) * 730, 105877.74);
    EXPECT_DOUBLE_EQ(LimitFactor(TQuantityKind::Unconverted, true), 1.0);
}

} // namespace ostrel
