// The seam gas table on a section small enough to count by hand: a 4 m wide panel (two computed
// columns, mirrored into four), five roof rows above a seam roof at 100 m, four floor rows below its
// base at 102 m.

#include "section/seam_gas.h"
#include "section/seam_gas_csv.h"
#include "section/seam_gas_text.h"

#include "data/all_data.h"
#include "data/seed_texts.h"
#include "data/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

namespace ostrel {

namespace {

struct TSeam {
    const char* Name;
    float From, To;
    bool Mined;
    float Gas, Correction;
};

class SeamGasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data.WorkingSeamData->SeamDepth = 100;
        Data.WorkingSeamData->SeamThickness = 2;
        Data.LongwallData->LWWidth = 4;
        Data.OptionsData->CoalDensity = 1.5f;
    }

    void Seams(std::initializer_list<TSeam> seams) {
        int id = 1;
        for (const TSeam& s : seams) {
            TSeamDataItem item;
            item.SeamID = id++;
            item.SeamName = QString::fromUtf8(s.Name);
            item.DepthFrom = s.From;
            item.DepthTo = s.To;
            item.Mined = s.Mined;
            item.GasContent = s.Gas;
            item.Correction = s.Correction;
            Data.SeamData->Items.push_back(item);
        }
    }

    // Roof rows z = 95 ... 99 (top first), the relaxation of columns x = 0 and 1.
    void Roof(const std::vector<std::pair<float, float>>& rows) {
        Data.CalculationSetData->ModelOption = 2;
        float z = 95;
        for (const auto& [left, right] : rows) {
            for (float x : {0.0f, 1.0f}) {
                TCalculatedFractureDataItem c;
                c.x = x;
                c.z = z;
                c.Fracture = x == 0 ? left : right;
                Data.CalculatedFractureData->Items.push_back(c);
            }
            ++z;
        }
    }

    const TSeamGasRow& Row(const TSeamGasTable& t, const char* name) {
        for (const TSeamGasRow& r : t.Rows)
            if (r.SeamName == QString::fromUtf8(name)) return r;
        throw std::runtime_error(name);
    }

    TAllData Data;
};

} // namespace

TEST_F(SeamGasTest, RoofSeamsInsidePartlyInsideAndOutsideTheRelaxedZone) {
    Seams({
        {"outside", 95.2f, 95.8f, false, 10, 1},        // row 95 just below the threshold
        {"inside", 96, 97, false, 10, 0.5f},            // all of row 96, both columns relaxed
        {"mined", 96.2f, 96.6f, true, 10, 1},           // relaxed, but mined
        {"no gas", 96, 96.5f, false, 0, 0},             // relaxed, no gas content entered
        {"partly", 97.5f, 98.5f, false, 10, 1},         // half in row 97 (only x = 0 relaxed), half in row 98
        {"below", 105, 106, false, 10, 1},              // under the working seam: not in a roof section
        {"at threshold", 99.25f, 99.75f, false, 10, 1}, // row 99: exactly 10 % at x = 0 is relaxed
    });
    Roof({{9.99f, 9.99f}, {50, 40}, {20, 5}, {5, 0}, {10, 0}});
    const TSeamGasTable t = ComputeSeamGas(Data);
    EXPECT_FALSE(t.Floor);
    EXPECT_FLOAT_EQ(t.RelaxationThreshold, 10);

    const TSeamGasRow& inside = Row(t, "inside");
    EXPECT_DOUBLE_EQ(*inside.MaxFracture, 50);
    EXPECT_DOUBLE_EQ(*inside.MeanFracture, 45);
    EXPECT_DOUBLE_EQ(*inside.RelaxedWidth, 4); // two columns, both halves
    // 1 m of seam x 4 m across x 1.5 t/m3 x 10 m3/t x 0.5
    EXPECT_DOUBLE_EQ(*inside.GasInPlace, 30);
    EXPECT_DOUBLE_EQ(inside.Distance, 3);
    EXPECT_FALSE(inside.Below);

    const TSeamGasRow& partly = Row(t, "partly");
    EXPECT_DOUBLE_EQ(*partly.MaxFracture, 20);
    EXPECT_DOUBLE_EQ(*partly.MeanFracture, 7.5); // (20 + 5 + 5 + 0) / 4, each half a metre
    EXPECT_DOUBLE_EQ(*partly.RelaxedWidth, 2);
    EXPECT_DOUBLE_EQ(*partly.GasInPlace, 15); // 0.5 m x 2 m x 1.5 x 10

    const TSeamGasRow& outside = Row(t, "outside");
    EXPECT_TRUE(outside.InSection);
    EXPECT_DOUBLE_EQ(*outside.RelaxedWidth, 0);
    EXPECT_DOUBLE_EQ(*outside.GasInPlace, 0);

    const TSeamGasRow& mined = Row(t, "mined");
    EXPECT_DOUBLE_EQ(*mined.RelaxedWidth, 4);
    EXPECT_FALSE(mined.GasInPlace.has_value());

    const TSeamGasRow& noGas = Row(t, "no gas");
    EXPECT_DOUBLE_EQ(noGas.Thickness, 0.5);
    EXPECT_DOUBLE_EQ(*noGas.RelaxedWidth, 4);
    EXPECT_FALSE(noGas.GasInPlace.has_value());

    const TSeamGasRow& below = Row(t, "below");
    EXPECT_FALSE(below.InSection);
    EXPECT_TRUE(below.Below);
    EXPECT_DOUBLE_EQ(below.Distance, 3); // below the base at 102 m
    EXPECT_FALSE(below.RelaxedWidth.has_value());
    EXPECT_FALSE(below.GasInPlace.has_value());

    EXPECT_DOUBLE_EQ(*Row(t, "at threshold").RelaxedWidth, 2);
    EXPECT_DOUBLE_EQ(*Row(t, "at threshold").GasInPlace, 0.5 * 2 * 1.5 * 10);

    EXPECT_DOUBLE_EQ(t.TotalGasInPlace,
                     30 + 15 + 15);     // neither the mined seam nor the seams without a figure
    EXPECT_DOUBLE_EQ(*t.ZoneExtent, 4); // row 96's top lies 4 m above the seam roof
    EXPECT_FALSE(t.ZoneReachesLogEnd);
}

// The table depends on the cells, not on the order a model wrote them in: by row, by column, or in
// reverse.
TEST_F(SeamGasTest, CellsInAnyOrderGiveTheSameTable) {
    Seams({{"top", 95.5f, 96.5f, false, 10, 1},
           {"middle", 96.5f, 97.5f, false, 10, 1},
           {"thin", 97, 97.2f, false, 10, 1}});
    Roof({{5, 20}, {50, 40}, {20, 5}, {5, 0}, {10, 0}});
    const TSeamGasTable byRow = ComputeSeamGas(Data);
    std::vector<TCalculatedFractureDataItem>& cells = Data.CalculatedFractureData->Items;
    const std::vector<TCalculatedFractureDataItem> rowOrder = cells;
    const auto byColumn = [](const TCalculatedFractureDataItem& a, const TCalculatedFractureDataItem& b) {
        return a.x != b.x ? a.x < b.x : a.z < b.z;
    };
    const std::function<void()> orders[] = {
        [&] { std::stable_sort(cells.begin(), cells.end(), byColumn); },
        [&] { std::reverse(cells.begin(), cells.end()); },
    };
    for (std::size_t o = 0; o < std::size(orders); ++o) {
        cells = rowOrder;
        orders[o]();
        const TSeamGasTable t = ComputeSeamGas(Data);
        ASSERT_EQ(t.Rows.size(), byRow.Rows.size());
        for (std::size_t i = 0; i < t.Rows.size(); ++i) {
            const TSeamGasRow &a = t.Rows[i], &b = byRow.Rows[i];
            EXPECT_DOUBLE_EQ(*a.MaxFracture, *b.MaxFracture) << o << " " << i;
            EXPECT_DOUBLE_EQ(*a.MeanFracture, *b.MeanFracture) << o << " " << i;
            EXPECT_DOUBLE_EQ(*a.RelaxedWidth, *b.RelaxedWidth) << o << " " << i;
            EXPECT_DOUBLE_EQ(*a.GasInPlace, *b.GasInPlace) << o << " " << i;
        }
        EXPECT_DOUBLE_EQ(*t.ZoneExtent, *byRow.ZoneExtent) << o;
    }
    // The seams' own figures, so that a table equally wrong in every order fails too.
    EXPECT_DOUBLE_EQ(*byRow.Rows[0].GasInPlace, 0.5 * 2 * 1.5 * 10 + 0.5 * 4 * 1.5 * 10);
    EXPECT_DOUBLE_EQ(*byRow.Rows[1].MeanFracture, (50 + 40 + 20 + 5) / 4.0);
    EXPECT_DOUBLE_EQ(*byRow.Rows[2].RelaxedWidth, 2);
}

TEST_F(SeamGasTest, ThresholdIsTheProjectsSettingAndTheCentreColumnCountsOnce) {
    // Width 3: the two computed columns [0, 1] and [1, 2] mirror into [2, 3] and [1, 2], so the
    // second column is its own mirror image.
    Data.LongwallData->LWWidth = 3;
    Data.OptionsData->RelaxationThreshold = 30;
    Seams({{"seam", 95, 96, false, 10, 1}});
    Roof({{30, 30}, {0, 0}});
    const TSeamGasTable t = ComputeSeamGas(Data);
    EXPECT_DOUBLE_EQ(*Row(t, "seam").RelaxedWidth, 3);
    EXPECT_DOUBLE_EQ(*Row(t, "seam").GasInPlace, 3 * 1.5 * 10);
    EXPECT_DOUBLE_EQ(*t.ZoneExtent, 5);
    EXPECT_TRUE(t.ZoneReachesLogEnd); // the top row of the log is relaxed

    Data.OptionsData->RelaxationThreshold = 30.5f;
    const TSeamGasTable higher = ComputeSeamGas(Data);
    EXPECT_DOUBLE_EQ(*Row(higher, "seam").RelaxedWidth, 0);
    EXPECT_FALSE(higher.ZoneExtent.has_value());
}

TEST_F(SeamGasTest, FloorSeamInTheGasAndShearZones) {
    Data.CalculationSetData->ModelOption = 1;
    // Rows z = 102 ... 105, columns x = -1 (under the pillar side) and 0.
    struct TCell {
        float x, z;
        bool Gas, Shear;
    };
    for (const TCell& c :
         {TCell{-1, 102, true, false}, TCell{0, 102, true, false}, TCell{-1, 103, false, true},
          TCell{0, 103, true, false}, TCell{-1, 104, false, false}, TCell{0, 104, false, false},
          TCell{-1, 105, false, false}, TCell{0, 105, false, false}}) {
        TCalculatedStressDataItem cell;
        cell.x = c.x;
        cell.z = c.z;
        cell.Gas = c.Gas;
        cell.Shear = c.Shear;
        Data.CalculatedStressData->Items.push_back(cell);
    }
    Seams({{"roof seam", 90, 91, false, 10, 1},
           {"floor seam", 102.5f, 103.5f, false, 10, 1},
           {"deep", 104, 105, false, 10, 1}});
    const TSeamGasTable t = ComputeSeamGas(Data);
    EXPECT_TRUE(t.Floor);
    const TSeamGasRow& seam = Row(t, "floor seam");
    EXPECT_TRUE(seam.Below);
    EXPECT_DOUBLE_EQ(seam.Distance, 0.5);
    EXPECT_DOUBLE_EQ(*seam.GasWidth, 4);
    EXPECT_DOUBLE_EQ(*seam.ShearWidth, 2);
    EXPECT_FALSE(seam.MaxFracture.has_value());
    // Three half-metre cells in the gas zone, each 2 m across both halves: 3 m2 x 1.5 x 10
    EXPECT_DOUBLE_EQ(*seam.GasInPlace, 45);
    EXPECT_DOUBLE_EQ(*Row(t, "deep").GasWidth, 0);
    EXPECT_DOUBLE_EQ(*Row(t, "deep").GasInPlace, 0);
    EXPECT_FALSE(Row(t, "roof seam").InSection);
    EXPECT_DOUBLE_EQ(Row(t, "roof seam").Distance, 9);
    EXPECT_DOUBLE_EQ(*t.ZoneExtent, 2); // the deepest gas cell, row 103, ends 2 m below the base
    EXPECT_FALSE(t.ZoneReachesLogEnd);
}

TEST_F(SeamGasTest, TextShowsDistancesInTheProjectsUnitsAndCsvStaysMetric) {
    SetStringTableLookup([](int id, bool) {
        for (int i = 0; i < kEnglishTextCount; ++i)
            if (kEnglishTexts[i].Identifier == id) return QString::fromUtf8(kEnglishTexts[i].Text);
        return QString();
    });
    Seams({{"Top, upper", 96, 97, false, 10, 0.5f}, {"Old", 96, 97, true, 10, 1}});
    Roof({{9, 9}, {50, 40}, {0, 0}, {0, 0}, {0, 0}});
    const TSeamGasTable t = ComputeSeamGas(Data);

    const TSeamGasText imperial = SeamGasText(t, true);
    EXPECT_TRUE(imperial.Heading.contains(QStringLiteral("10 %"))) << imperial.Heading.toStdString();
    EXPECT_TRUE(imperial.Heading.contains(QStringLiteral("1.5 t/m"))) << imperial.Heading.toStdString();
    EXPECT_TRUE(imperial.Heading.contains(QStringLiteral("upper bound")));
    EXPECT_EQ(imperial.Titles[4], QStringLiteral("Distance (ft)"));
    ASSERT_EQ(imperial.Rows.size(), 2u);
    EXPECT_EQ(imperial.Rows[0][4], QStringLiteral("9.84 above")); // 3 m
    EXPECT_EQ(imperial.Rows[0][7], QStringLiteral("13.1"));       // 4 m relaxed width
    EXPECT_EQ(imperial.Rows[0][1], QStringLiteral("30"));         // m3 per metre whatever the units
    EXPECT_EQ(imperial.Rows[1][0], QStringLiteral("Old (mined)"));
    EXPECT_EQ(imperial.Rows[1][1], QString());
    EXPECT_TRUE(imperial.Total.contains(QStringLiteral(": 30 ")));
    const TSeamGasText metric = SeamGasText(t, false);
    EXPECT_EQ(metric.Rows[0][4], QStringLiteral("3 above"));
    const QString clip = SeamGasClipboardText(metric);
    EXPECT_TRUE(clip.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(clip.count(QStringLiteral("\r\n")), 5); // heading, titles, two seams, total
    SetStringTableLookup({});

    EXPECT_EQ(SeamGasCsvRows(t), "\"Top, upper\",96,97,1,roof,3,0,50,45,4,,,30\n"
                                 "Old,96,97,1,roof,3,1,50,45,4,,,\n");
}

} // namespace ostrel
