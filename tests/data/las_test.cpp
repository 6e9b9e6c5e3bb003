// The LAS reader (1.2, 2.0, 3.0), the choice of its sonic curve and the lithology intervals made from it.

#include "data/las_intervals.h"
#include "data/las_reader.h"
#include "data/lithology_replace.h"
#include "data/sv_ucs_conversion.h"

#include <QFile>
#include <QTemporaryDir>

#include <random>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace ostrel {

namespace {

QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(OSTREL_FIXTURES "/las/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

std::vector<TLasInterval> Intervals(const char* fixture, const QString& curve, TLasIntervalSettings s = {}) {
    const TLasLog log = ReadLas(Fixture(fixture));
    return LasIntervals(LasSonicSamples(log, curve).Samples, s);
}

struct TExpected {
    double From, To;
    int Velocity;
};

void ExpectIntervals(const std::vector<TLasInterval>& got, const std::vector<TExpected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].DepthFrom, want[i].From) << i;
        EXPECT_DOUBLE_EQ(got[i].DepthTo, want[i].To) << i;
        EXPECT_EQ(got[i].SonicVelocity, want[i].Velocity) << i;
    }
}

TEST(LasReader, ReadsSectionsCurvesAndUnwrappedSteps) {
    const TLasLog log = ReadLas(Fixture("unwrapped_metres.las"));
    EXPECT_EQ(log.Version, QStringLiteral("2.0"));
    EXPECT_FALSE(log.Wrapped);
    ASSERT_TRUE(log.HasNull);
    EXPECT_EQ(log.Null, -999.25);
    ASSERT_EQ(log.Curves.size(), 3u);
    EXPECT_EQ(log.Curves[2].Mnemonic, QStringLiteral("DT"));
    EXPECT_EQ(log.Curves[2].Unit, QStringLiteral("US/M"));
    EXPECT_EQ(log.Curves[2].Line, 14);
    ASSERT_NE(log.WellItem(QStringLiteral("well")), nullptr);
    EXPECT_EQ(log.WellItem(QStringLiteral("WELL"))->Data, QStringLiteral("EF-0123"));
    ASSERT_EQ(log.Parameters.size(), 1u);
    EXPECT_EQ(log.Parameters[0].Data, QStringLiteral("35.5"));
    ASSERT_EQ(log.Values.size(), 7u);
    EXPECT_EQ(log.Values[5][2], -999.25);
    EXPECT_TRUE(log.IsNull(log.Values[5][2]));
    EXPECT_EQ(log.ValueLines.front(), 20);
}

TEST(LasReader, WrappedStepsSpanLines) {
    const TLasLog log = ReadLas(Fixture("wrapped_feet.las"));
    EXPECT_TRUE(log.Wrapped);
    ASSERT_EQ(log.Values.size(), 4u);
    EXPECT_EQ(log.Values[2], (std::vector<double>{1002.0, 2500.0, 76.2, 4000.0}));
    EXPECT_EQ(log.ValueLines[1], 18);
}

TEST(LasReader, ConvertsEveryUnitExactly) {
    const struct {
        const char* Unit;
        double Value, Velocity;
    } cases[] = {
        {"US/F", 101.6, 3000.0},         {"us/ft", 80.0, 3810.0},   {"USEC/FT", 76.2, 4000.0},
        {"\xC2\xB5s/ft", 100.0, 3048.0}, {"US/M", 250.0, 4000.0},   {"uS/m", 400.0, 2500.0},
        {"M/S", 3210.0, 3210.0},         {"m/sec", 2500.0, 2500.0}, {"FT/S", 10000.0, 3048.0},
        {"F/S", 12500.0, 3810.0},        {"US/F", 0.0, 0.0},        {"US/M", -5.0, 0.0},
    };
    for (const auto& c : cases) {
        const TLasSonicUnit unit = LasSonicUnit(QString::fromUtf8(c.Unit));
        ASSERT_NE(unit, TLasSonicUnit::None) << c.Unit;
        EXPECT_DOUBLE_EQ(LasVelocity(c.Value, unit), c.Velocity) << c.Unit;
    }
    EXPECT_EQ(LasSonicUnit(QStringLiteral("G/CC")), TLasSonicUnit::None);
    EXPECT_EQ(LasDepthFactor(QStringLiteral("ft")), 0.3048);
    EXPECT_EQ(LasDepthFactor(QStringLiteral("M")), 1.0);
    EXPECT_EQ(LasDepthFactor(QStringLiteral("YD")), 0.0);
}

TEST(LasIntervals, MergeByToleranceAcrossANullValue) {
    // 2500 m/s at 100-101, 4000 m/s from 102; the null at 105 is bridged by its neighbours.
    ExpectIntervals(Intervals("unwrapped_metres.las", QString()), {{100, 101.5, 2500}, {101.5, 106, 4000}});
    // A tolerance wider than the contrast makes one interval, thickness-weighted.
    TLasIntervalSettings wide;
    wide.Tolerance = 1500;
    wide.Relative = false;
    ExpectIntervals(Intervals("unwrapped_metres.las", QString(), wide), {{100, 106, 3625}});
}

TEST(LasIntervals, FeetDepthsAndSlownessInMicrosecondsPerFoot) {
    TLasIntervalSettings s;
    s.MinThickness = 0;
    // 1000 ft = 304.8 m; 304800 / 101.6 = 3000 m/s and 304800 / 76.2 = 4000 m/s; boundaries in cm.
    ExpectIntervals(Intervals("wrapped_feet.las", QString(), s),
                    {{304.8, 305.26, 3000}, {305.26, 305.71, 4000}});
    // The velocity curve gives the same log.
    ExpectIntervals(Intervals("wrapped_feet.las", QStringLiteral("vel"), s),
                    {{304.8, 305.26, 3000}, {305.26, 305.71, 4000}});
    // Both intervals are thinner than 1 m: they join.
    ExpectIntervals(Intervals("wrapped_feet.las", QString()), {{304.8, 305.71, 3500}});
}

TEST(LasIntervals, SplitAtTheWorkingSeamWhichStaysOneInterval) {
    TLasIntervalSettings s;
    s.SeamDepth = 102.2f;
    s.SeamThickness = 1.5f;
    s.MinThickness = 0.5;
    const double roof = 102.2f;
    const double floor = static_cast<float>(102.2f + 1.5f);
    ExpectIntervals(Intervals("unwrapped_metres.las", QString(), s),
                    {{100, 101.5, 2500}, {101.5, roof, 4000}, {roof, floor, 4000}, {floor, 106, 4000}});
    // A seam with a velocity contrast inside is still one interval, and the minimum thickness joins
    // nothing across its roof or floor.
    s.SeamDepth = 101.0f;
    s.MinThickness = 5;
    const double roof2 = 101.0f;
    const double floor2 = static_cast<float>(101.0f + 1.5f);
    ExpectIntervals(Intervals("unwrapped_metres.las", QString(), s),
                    {{100, roof2, 2500}, {roof2, floor2, 3500}, {floor2, 106, 4000}});
}

TEST(LasIntervals, DepthRangeAndTheConversionFormula) {
    TLasIntervalSettings s;
    s.From = 101.0;
    s.To = 104.0;
    s.MinThickness = 0.25;
    std::vector<TLasInterval> got = Intervals("unwrapped_metres.las", QString(), s);
    ExpectIntervals(got, {{101, 101.5, 2500}, {101.5, 104, 4000}});
    TSVUCSConversion conversion(nullptr, nullptr);
    conversion.UCSTerms.push_back({});
    conversion.UCSTerms.back().Coefficient = 0.03f;
    conversion.UCSTerms.back().Power = 1;
    CompleteUCS(got, &conversion);
    EXPECT_EQ(got[0].UCS, 75);
    EXPECT_EQ(got[1].UCS, 120);
}

TEST(LasReader, ReadsTheVersionsAndMissingSamplesEngineersHave) {
    const struct {
        const char* Fixture;
        const char* Version;
        std::size_t Samples;
        std::vector<TExpected> Intervals;
    } cases[] = {
        // 1.2: the null value after the colon, depths upwards.
        {"vers12.las", "1.20", 4, {{116, 118, 2500}, {118, 120, 4000}}},
        // 3.0: comma-delimited ~Log_Data, then a tops data set of text that is not read.
        {"las30_plain.las", "3.0", 5, {{100, 101.5, 2500}, {101.5, 104, 4000}}},
        // nan, NaN and the header's NULL of -9999 are missing samples, bridged by their neighbours.
        {"nan_values.las", "2.0", 3, {{100, 102, 2500}, {102, 105, 4000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fixture);
        try {
            const TLasLog log = ReadLas(Fixture(c.Fixture));
            EXPECT_EQ(log.Version, QString::fromLatin1(c.Version));
            const TLasSonicCurve curve = LasSonicSamples(log, QString());
            EXPECT_EQ(curve.Samples.size(), c.Samples);
            TLasIntervalSettings s;
            s.MinThickness = 0;
            ExpectIntervals(LasIntervals(curve.Samples, s), c.Intervals);
        } catch (const ELasError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // A 3.0 file without log data says which sections it lacks.
    try {
        ReadLas(Fixture("las30_core_only.las"));
        ADD_FAILURE() << "read a 3.0 file without log data";
    } catch (const ELasError& e) {
        EXPECT_EQ(e.Line, 16);
        EXPECT_TRUE(
            e.Message.contains(QStringLiteral("~Log_Definition (or ~Curve) and ~Log_Data (or ~ASCII)")))
            << e.what();
    }
}

TEST(LasSonicCurve, TheCompressionalCurveIsTakenNeverAShearCurve) {
    const TLasLog log = ReadLas(Fixture("shear_first.las"));
    EXPECT_EQ(LasSonicCurves(log), (std::vector<int>{2, 3}));
    const TLasSonicCurve p = LasSonicSamples(log, QString());
    EXPECT_EQ(p.Mnemonic, QStringLiteral("DTCO"));
    EXPECT_EQ(p.Unit, QStringLiteral("US/F"));
    EXPECT_DOUBLE_EQ(p.Samples.front().Velocity, 304800 / 100.4);
    EXPECT_EQ(LasIntervals(p.Samples, {}).front().SonicVelocity, 3036);
    // Named, the shear curve is taken all the same.
    EXPECT_EQ(LasIntervals(LasSonicSamples(log, QStringLiteral("dtsm")).Samples, {}).front().SonicVelocity,
              1666);

    const struct {
        const char* Mnemonic;
        const char* Description;
        TLasWave Wave;
    } waves[] = {
        {"DT", "", TLasWave::Compressional},
        {"DTC", "", TLasWave::Compressional},
        {"DTCO", "", TLasWave::Compressional},
        {"AC", "", TLasWave::Compressional},
        {"DT4P", "", TLasWave::Compressional},
        {"DTP", "", TLasWave::Compressional},
        {"VP", "", TLasWave::Compressional},
        {"dt2", "", TLasWave::Compressional},
        {"DTS", "", TLasWave::Shear},
        {"DTSM", "", TLasWave::Shear},
        {"DTSH", "", TLasWave::Shear},
        {"DT4S", "", TLasWave::Shear},
        {"DTSD", "", TLasWave::Shear},
        {"VS", "", TLasWave::Shear},
        {"DT", "Delta-T shear", TLasWave::Shear},
        {"SLOW", "compressional slowness", TLasWave::Compressional},
        {"SLOW", "", TLasWave::Unknown},
    };
    for (const auto& w : waves)
        EXPECT_EQ(LasCurveWave({QString::fromLatin1(w.Mnemonic), {}, QString::fromLatin1(w.Description), 0}),
                  w.Wave)
            << w.Mnemonic << " " << w.Description;

    // A log of shear curves only is refused, naming them, unless one is named.
    const QByteArray shearOnly = "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nNULL. -999.25 : n\n~C\nDEPT.M : d\n"
                                 "DTS.US/F : s\nVS.M/S : v\n~A\n100 182.9 1666\n";
    const TLasLog shear = ReadLas(shearOnly);
    EXPECT_EQ(LasDefaultSonicCurve(shear), -1);
    try {
        LasSonicSamples(shear, QString());
        ADD_FAILURE() << "took a shear curve";
    } catch (const ELasError& e) {
        EXPECT_EQ(e.Line, 8);
        EXPECT_TRUE(e.Message.contains(QStringLiteral("DTS, VS"))) << e.what();
    }
    EXPECT_EQ(LasSonicSamples(shear, QStringLiteral("VS")).Samples.front().Velocity, 1666);
}

TEST(LasSonicCurve, ACurveWithoutAUnitTakesTheChosenOne) {
    const TLasLog log = ReadLas(Fixture("no_unit.las"));
    EXPECT_EQ(LasSonicCurves(log), std::vector<int>{1});
    try {
        LasSonicSamples(log, QString());
        ADD_FAILURE() << "guessed the unit";
    } catch (const ELasError& e) {
        EXPECT_EQ(e.Line, 12);
        EXPECT_TRUE(e.Message.contains(QStringLiteral("curve DT gives no unit"))) << e.what();
    }
    const TLasSonicCurve curve = LasSonicSamples(log, QString(), TLasSonicUnit::MicrosecondsPerFoot);
    EXPECT_EQ(curve.Unit, QStringLiteral("us/ft"));
    EXPECT_TRUE(curve.UnitChosen);
    TLasIntervalSettings s;
    s.MinThickness = 0;
    ExpectIntervals(LasIntervals(curve.Samples, s), {{100, 101.5, 3000}, {101.5, 103, 4000}});
}

TEST(LasIntervals, TheDefaultToleranceFollowsTheVelocity) {
    // Twelve strata with +-3 % of noise: one interval each, not one for every few samples.
    const TLasLog log = ReadLas(Fixture("noisy_12_strata.las"));
    const std::vector<TLasSample> samples = LasSonicSamples(log, QString()).Samples;
    const std::vector<TLasInterval> got = LasIntervals(samples, {});
    EXPECT_GE(got.size(), 10u);
    EXPECT_LE(got.size(), 14u);
    EXPECT_NEAR(LasThinnestInterval(got), 3.0, 0.2); // the coal
    // In m/s, 150 still means 150 m/s: the noise of the faster strata splits them.
    TLasIntervalSettings speed;
    speed.Tolerance = kLasDefaultToleranceSpeed;
    speed.Relative = false;
    EXPECT_GT(LasIntervals(samples, speed).size(), 14u);
}

TEST(LasReader, MalformedFilesNameTheirLine) {
    const QByteArray v = "~V\nVERS. 2.0 : v\nWRAP. NO : w\n";
    const QByteArray w = "~W\nNULL. -999.25 : null\n";
    const QByteArray c = "~C\nDEPT.M : depth\nDT.US/M : sonic\n";
    const struct {
        QByteArray Text;
        int Line;
        const char* Says;
    } cases[] = {
        {v + w + c, 8, "~A section is missing"},
        {v + c + "~A\n100 250\n", 7, "~W section is missing"},
        {w + v + c + "~A\n100 250\n", 1, "~V section must come first"},
        {v + w + c + "~A\n100 250\n101 abc\n", 11, "'abc' is not a number"},
        {v + w + c + "~A\n100 250\n101 250 7\n", 11, "3 values"},
        {v + w + c + "~A\n100\n", 10, "1 values"},
        {v + w + "~C\nDEPT.M : depth\nDT.US/M sonic\n~A\n100 250\n", 8, "no colon"},
        {"~V\nVERS. 4.0 : v\n" + w + c + "~A\n100 250\n", 2, "not LAS 1.2, 2.0 or 3.0"},
        {"~V\nVERS. 1.0 : v\n" + w + c + "~A\n100 250\n", 2, "not LAS 1.2, 2.0 or 3.0"},
        {"~V\nVERS. 3.0 : v\nDLM. SEMICOLON : d\n" + w + c + "~A\n100;250\n", 3,
         "delimiter (DLM) 'SEMICOLON'"},
        // Up to 2.0 the data section is the last; a 3.0 file may go on with other data sets.
        {v + w + c + "~A\n100 250\n~Tops\n", 11, "a section follows the data section"},
        {v + w + c + "~A\n100 nan?\n", 10, "'nan?' is not a number"},
        {"~V\nVERS. 2.0 : v\nWRAP. YES : w\n" + w + c + "~A\n100 250\n", 10, "depth alone"},
        {"~V\nVERS. 2.0 : v\nWRAP. YES : w\n" + w + c + "~A\n100\n250\n101\n", 12, "last step has 1 of 2"},
        {v + "~W\nNULL. none : null\n" + c + "~A\n100 250\n", 5, "null value 'none'"},
        {"x\n" + v, 1, "before the first section"},
        // Stored as a 32-bit float, it would become infinity.
        {v + w + c + "~A\n100 250\n1e300 250\n", 11, "'1e300' lies beyond the range"},
        {v + w + c + "~A\n100 -4e38\n", 10, "'-4e38' lies beyond the range"},
    };
    for (const auto& t : cases) {
        try {
            ReadLas(t.Text);
            ADD_FAILURE() << "read: " << t.Says;
        } catch (const ELasError& e) {
            EXPECT_EQ(e.Line, t.Line) << e.what();
            EXPECT_TRUE(e.Message.contains(QString::fromLatin1(t.Says))) << e.what();
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("line %1:").arg(t.Line))) << e.what();
        }
    }
    // Curve and unit faults name the curve's line.
    const TLasLog log =
        ReadLas(v + w + "~C\nDEPT.YD : depth\nDT.G/CC : density\nAC.US/F : sonic\n~A\n1 2 3\n");
    const struct {
        const char* Curve;
        int Line;
    } curves[] = {{"DT", 8}, {"AC", 7}, {"", 7}, {"DEPT", 7}, {"GR", 0}};
    for (const auto& t : curves) {
        try {
            LasSonicSamples(log, QString::fromLatin1(t.Curve));
            ADD_FAILURE() << t.Curve;
        } catch (const ELasError& e) {
            EXPECT_EQ(e.Line, t.Line) << t.Curve << ": " << e.what();
        }
    }
}

// Depths beyond the bound of the lithology (10 km) are a damaged log, named with their value.
TEST(LasIntervals, DepthsBeyondTenKilometresAreRefused) {
    const QByteArray head = "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nNULL. -999.25 : null\n~C\n";
    const struct {
        const char* Curves;
        const char* Depth;
        const char* Says; // empty: accepted
    } cases[] = {
        {"DEPT.M : d\nDT.US/M : s\n", "3e38", "the depth 3e+38 m lies beyond 10000 m"},
        {"DEPT.M : d\nDT.US/M : s\n", "10000.5", "the depth 10000.5 m"},
        {"DEPT.M : d\nDT.US/M : s\n", "-12000", "the depth -12000 m"},
        {"DEPT.FT : d\nDT.US/F : s\n", "32809", "(32809 ft) lies beyond"},
        {"DEPT.M : d\nDT.US/M : s\n", "10000", ""},
        {"DEPT.M : d\nDT.US/M : s\n", "-999.25", ""}, // a missing sample
    };
    for (const auto& c : cases) {
        const TLasLog log = ReadLas(head + c.Curves + "~A\n100 250\n" + c.Depth + " 300\n");
        try {
            LasSonicSamples(log, QString());
            EXPECT_EQ(*c.Says, '\0') << c.Depth;
        } catch (const ELasError& e) {
            EXPECT_EQ(e.Line, 11) << e.what();
            EXPECT_TRUE(e.Message.contains(QLatin1String(c.Says)) && *c.Says) << e.what();
        }
    }
}

// The bytes of a file that a message quotes reach the terminal escaped, whole.
TEST(LasReader, MessagesShowControlCharactersEscaped) {
    const QByteArray v = "~V\nVERS. 2.0 : v\n~W\n~C\nDEPT.M : d\nDT.US/M : s\n~A\n";
    const struct {
        QByteArray Token;
        const char* Shown;
    } cases[] = {
        {"\x1b]0;owned\x07", "'\\x1B]0;owned\\x07'"},
        {QByteArray("1\0zz", 4), "'1\\x00zz'"},
        {"\x1b[2J\x7f", "'\\x1B[2J\\x7F'"},
        {"\xc2\x9b"
         "31m",
         "'\\x9B31m'"}, // the C1 form of the escape sequence
    };
    for (const auto& c : cases) {
        try {
            ReadLas(v + "100 " + c.Token + "\n");
            ADD_FAILURE() << c.Shown;
        } catch (const ELasError& e) {
            EXPECT_TRUE(e.Message.contains(QLatin1String(c.Shown))) << e.what();
            for (const QChar ch : e.Message)
                EXPECT_FALSE(ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() < 0xA0))
                    << e.what();
        }
    }
    // A curve's mnemonic too.
    try {
        LasSonicSamples(ReadLas("~V\nVERS. 2.0 : v\n~W\n~C\nDEPT.M : d\nD\x1b[8mT.US/M : s\n~A\n1 -5\n"),
                        QString());
        ADD_FAILURE();
    } catch (const ELasError& e) {
        EXPECT_TRUE(e.Message.contains(QLatin1String("D\\x1B[8mT"))) << e.what();
    }
}

// The joins of thin pieces, one at a time as they were made before: the first thinnest piece joins
// the neighbour of the closer velocity. The faster form must give the same pieces.
std::vector<TLasPiece> JoinOneByOne(std::vector<TLasPiece> out, double minThickness) {
    while (out.size() > 1) {
        std::size_t thinnest = 0;
        for (std::size_t i = 1; i < out.size(); ++i)
            if (out[i].Thickness() < out[thinnest].Thickness()) thinnest = i;
        if (out[thinnest].Thickness() >= minThickness) break;
        std::size_t with;
        if (thinnest == 0)
            with = 1;
        else if (thinnest + 1 == out.size())
            with = thinnest - 1;
        else
            with = std::abs(out[thinnest - 1].Velocity() - out[thinnest].Velocity()) <=
                           std::abs(out[thinnest + 1].Velocity() - out[thinnest].Velocity())
                       ? thinnest - 1
                       : thinnest + 1;
        TLasPiece& into = out[with];
        const TLasPiece& next = out[thinnest];
        into.From = std::min(into.From, next.From);
        into.To = std::max(into.To, next.To);
        into.VelocityTimesThickness += next.VelocityTimesThickness;
        into.MinVelocity = std::min(into.MinVelocity, next.MinVelocity);
        into.MaxVelocity = std::max(into.MaxVelocity, next.MaxVelocity);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(thinnest));
    }
    return out;
}

TEST(LasIntervals, ThinPiecesJoinAsOneAtATime) {
    std::mt19937 random(7);
    for (int run = 0; run < 300; ++run) {
        // Thicknesses in quarter metres, so that many are equal; velocities with ties too.
        std::vector<TLasPiece> pieces;
        double depth = 100;
        const int count = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            const double t = 0.25 * static_cast<double>(1 + random() % 8);
            const double v = 2000 + 250.0 * static_cast<double>(random() % 6);
            pieces.push_back({depth, depth + t, v * t, v, v});
            depth += t;
        }
        const double minimum = 0.25 * static_cast<double>(random() % 12);
        const std::vector<TLasPiece> want = JoinOneByOne(pieces, minimum);
        const std::vector<TLasPiece> got = LasJoinThinPieces(pieces, minimum);
        ASSERT_EQ(got.size(), want.size()) << run;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].From, want[i].From) << run;
            EXPECT_EQ(got[i].To, want[i].To) << run;
            EXPECT_EQ(got[i].VelocityTimesThickness, want[i].VelocityTimesThickness) << run;
        }
    }
}

// Only a regular file is read, checked on the file opened: a folder, a device or a pipe without a
// writer is refused at once, as is a file beyond the size bound.
TEST(LasReader, ReadsRegularFilesOfBoundedSizeOnly) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.las"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath(QStringLiteral("large.las"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kLasMaxFileBytes + 1)); // sparse: no disk taken
    }
    const struct {
        QString Path;
        const char* Says;
    } cases[] = {
        {dir.path(), "not a regular file"},
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {fifo, "not a regular file"},
        {large, "larger than 64 MiB"},
        {dir.filePath(QStringLiteral("missing.las")), "cannot read it"},
    };
    for (const auto& c : cases) {
        try {
            ReadLasFile(c.Path);
            ADD_FAILURE() << c.Path.toStdString();
        } catch (const ELasError& e) {
            EXPECT_TRUE(e.Message.contains(QLatin1String(c.Says))) << e.what();
        }
    }
    const QString fixture = QStringLiteral(OSTREL_FIXTURES "/las/wrapped_feet.las");
    const TLasLog read = ReadLasFile(fixture);
    const TLasLog whole = ReadLas(Fixture("wrapped_feet.las"));
    EXPECT_EQ(read.Values, whole.Values);
    EXPECT_EQ(read.ValueLines, whole.ValueLines);
}

} // namespace

} // namespace ostrel
