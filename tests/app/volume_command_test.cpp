// ostrel volume on the demo database, read back by a small reader of the XML ImageData and PolyData
// files: at every distance the volume holds exactly the cells that ostrel compute gives there, and
// their mirror images, at the right place; the seams' file holds every seam.

#include "model/model.h"
#include "tests/app/demo_command_fixture.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ostrel {

namespace {

// Splits on single spaces and drops empty parts, so "0 250 0 3" gives four numbers and an empty
// text an empty list. A line break is no separator here: text that may hold one must go through
// simplified() first. A part that is not a number counts as 0.
QList<double> Numbers(const QString& text) {
    QList<double> n;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        n << part.toDouble();
    return n;
}

// What a reader of the format takes from an ImageData file with raw appended cell arrays.
struct TImage {
    // Extent holds the first and the last point index of each axis in turn, so the cells along an
    // axis are the difference: "0 250 0 3" means 250 columns and 3 sections.
    QList<double> Extent, Origin, Spacing;
    QStringList Names;               // in the file's order
    QMap<QString, QByteArray> Bytes; // each array's raw values
    QMap<QString, QString> Types;
    int Nx() const { return static_cast<int>(Extent[1] - Extent[0]); }
    int Ny() const { return static_cast<int>(Extent[3] - Extent[2]); }
    int Nz() const { return static_cast<int>(Extent[5] - Extent[4]); }
    // The column i runs fastest, then the section j, then the row k: with 250 columns, cell (2, 1,
    // 0) has index 252. Neither the indices nor the length of the array are checked, so name must
    // be one read from the file and the cell must lie inside the extent.
    double At(const QString& name, int i, int j, int k) const {
        const qsizetype index = i + static_cast<qsizetype>(Nx()) * (j + static_cast<qsizetype>(Ny()) * k);
        const QByteArray& b = Bytes[name];
        // Through unsigned char, as a plain char may be signed and would turn 200 into -56.
        if (Types[name] == QLatin1String("UInt8")) return static_cast<unsigned char>(b[index]);
        // Every type but UInt8 is taken as a four-byte float. The bytes are copied, since their
        // place in the array need not be aligned for a float.
        float v;
        std::memcpy(&v, b.constData() + index * 4, 4);
        return v;
    }
};

// Reads the file in two steps: the XML in front of the raw data gives names, types and offsets,
// then each array is cut out of the bytes by its offset. The checks are EXPECT, as ASSERT cannot
// be used in a function that returns a value; after a failed one reading goes on.
TImage ReadImage(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    TImage image;
    const QByteArray mark = "<AppendedData encoding=\"raw\">";
    const qsizetype appended = all.indexOf(mark);
    EXPECT_GT(appended, 0);
    // The raw bytes are not XML, so the parser gets only the text before them. That text stops
    // with elements still open; the reader then reports a premature end, which makes atEnd() true
    // and ends the loop.
    QXmlStreamReader xml(all.left(appended));
    QMap<QString, quint64> offsets;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("VTKFile")) {
            EXPECT_EQ(a.value("type"), QLatin1String("ImageData"));
            EXPECT_EQ(a.value("byte_order"), QLatin1String("LittleEndian"));
            EXPECT_EQ(a.value("header_type"), QLatin1String("UInt64"));
        } else if (xml.name() == QLatin1String("ImageData")) {
            image.Extent = Numbers(a.value("WholeExtent").toString());
            image.Origin = Numbers(a.value("Origin").toString());
            image.Spacing = Numbers(a.value("Spacing").toString());
        } else if (xml.name() == QLatin1String("DataArray")) {
            const QString name = a.value("Name").toString();
            EXPECT_EQ(a.value("format"), QLatin1String("appended"));
            image.Names << name;
            image.Types[name] = a.value("type").toString();
            offsets[name] = a.value("offset").toULongLong();
        }
    }
    // Offsets count from the byte after the underscore that opens the raw data. The search starts
    // behind the mark because names in the header, such as byte_order, hold underscores too.
    const qsizetype start = all.indexOf('_', appended + mark.size()) + 1;
    const qsizetype cells = static_cast<qsizetype>(image.Nx()) * image.Ny() * image.Nz();
    for (const QString& name : image.Names) {
        // Each array is a 64-bit byte count followed by its values, so the values begin 8 bytes
        // after the offset. Ten float cells must announce 40 bytes, ten UInt8 cells 10.
        const qsizetype at = start + static_cast<qsizetype>(offsets[name]);
        quint64 size = 0;
        std::memcpy(&size, all.constData() + at, 8);
        EXPECT_EQ(size, static_cast<quint64>(cells * (image.Types[name] == QLatin1String("UInt8") ? 1 : 4)))
            << name.toStdString();
        image.Bytes[name] = all.mid(at + 8, static_cast<qsizetype>(size));
    }
    return image;
}

class VolumeCommand : public TDemoCommandTest {
protected:
    // Gives volume and compute the same database, model and range arguments, so that their results
    // can be compared. A single distance is asked for with from equal to to; --out is added by the
    // caller.
    QStringList Args(const QString& command, const QString& model, int from, int to, int step) const {
        return ModelArgs(command, Db, model)
               << QStringLiteral("--distance") << QString::number(from) << QStringLiteral("--to")
               << QString::number(to) << QStringLiteral("--step") << QString::number(step);
    }
};

struct TModelCase {
    const char* Model;
    // Volume array, CSV column (empty: the relaxation class of the CSV's Fracture).
    std::vector<std::pair<const char*, const char*>> Arrays;
    // The x of the volume's left edge. It is subtracted from the x of compute to get a column: for
    // the floor, x = -55 is column 0.
    double OriginX;
};

} // namespace

// Writes one volume for each model, then runs compute at each checked distance and turns every CSV
// row into a cell and its mirror. The cells met are marked, so that a second pass can judge those
// no row accounts for.
TEST_F(VolumeCommand, HoldsTheCellsOfComputeAtEachDistanceAndTheirMirror) {
    const std::vector<TModelCase> cases = {
        {"roof-large", {{"Relaxation", "Fracture"}, {"RelaxationClass", ""}, {"Block", "Block"}}, 0},
        {"roof-medium", {{"Relaxation", "Fracture"}, {"RelaxationClass", ""}, {"Smooth", "Smooth"}}, 0},
        {"floor", {{"Stress", "Stress"}, {"Shear", "Shear"}, {"Gas", "Gas"}}, -55},
    };
    // 101 sections; those checked lie far apart, the first and the last among them, so that they are
    // written at different times.
    constexpr int kFrom = 10, kTo = 510, kStep = 5;
    // Each must be kFrom plus a multiple of kStep, as j comes from an integer division: 335 gives
    // section 65 and 510 gives section 100, the last.
    const int checked[] = {10, 335, 460, 510};
    for (const TModelCase& c : cases) {
        SCOPED_TRACE(c.Model);
        const QString model = QString::fromLatin1(c.Model);
        const QString out = Dir.filePath(model + QStringLiteral(".vti"));
        const TProcessResult volume = Ostrel(Args(QStringLiteral("volume"), model, kFrom, kTo, kStep)
                                             << QStringLiteral("--out") << out);
        ASSERT_EQ(volume.Status, 0) << volume.Err.toStdString();

        const TImage image = ReadImage(out);
        QStringList names;
        for (const auto& [name, column] : c.Arrays)
            names << QString::fromLatin1(name);
        EXPECT_EQ(image.Names, names);
        ASSERT_EQ(image.Ny(), 101);
        EXPECT_EQ(image.Spacing, (QList<double>{1, kStep, 1}));
        EXPECT_EQ(image.Origin[0], c.OriginX);
        // Each section centred on its distance.
        EXPECT_EQ(image.Origin[1] + 0.5 * kStep, kFrom);

        for (const int distance : checked) {
            SCOPED_TRACE(distance);
            const TProcessResult compute =
                Ostrel(Args(QStringLiteral("compute"), model, distance, distance, 1));
            ASSERT_EQ(compute.Status, 0) << compute.Err.toStdString();
            const int j = (distance - kFrom) / kStep;
            const QStringList rows = Lines(compute.Out);
            const QStringList header = rows.front().split(QLatin1Char(','));
            std::vector<bool> seen(static_cast<std::size_t>(image.Nx() * image.Nz()));
            for (qsizetype r = 1; r < rows.size(); ++r) {
                const QStringList v = rows[r].split(QLatin1Char(','));
                auto csv = [&](const char* column) {
                    return v[header.indexOf(QLatin1String(column))].toFloat();
                };
                // z grows downwards in the CSV and upwards in the volume, and k counts from the
                // volume's bottom. The lower edge of a cell is thus at -z - 1: with an origin of
                // -20, z = 19 gives row 0 and z = 4 gives row 15.
                const double x = csv("x") - c.OriginX, top = -csv("z") - 1 - image.Origin[2];
                // Checked before the casts below, which would cut off a fraction and hide a grid
                // shifted by half a cell.
                ASSERT_EQ(x, std::floor(x));
                ASSERT_EQ(top, std::floor(top)) << "a cell's rows lie between the volume's";
                const int i = static_cast<int>(x), k = static_cast<int>(top);
                ASSERT_TRUE(i >= 0 && i < image.Nx() && k >= 0 && k < image.Nz()) << rows[r].toStdString();
                // The mirror of column 0 among 250 is column 249.
                for (const int column : {i, image.Nx() - 1 - i}) {
                    seen[static_cast<std::size_t>(column + image.Nx() * k)] = true;
                    for (const auto& [name, from] : c.Arrays) {
                        // The comparison is exact, so the CSV's decimals must read back as the
                        // very float the volume holds. A class is worked out from Fracture, as the
                        // CSV has no column for it.
                        const float want =
                            *from ? csv(from) : static_cast<float>(RelaxationClass(csv("Fracture")));
                        ASSERT_EQ(image.At(QString::fromLatin1(name), column, j, k), want)
                            << name << " at " << rows[r].toStdString() << ", column " << column;
                    }
                }
            }
            // Every cell of the section is a model cell or its mirror; the floor's strip about the panel
            // centre repeats the row's last column, as the map shows it.
            const bool floor = model == QLatin1String("floor");
            for (int k = 0; k < image.Nz(); ++k) {
                // The last model cell in the left half of this row, or -1 before the first. If
                // columns 0 to 49 and 60 to 109 of 110 are marked, columns 50 to 59 must all equal
                // column 49.
                int last = -1;
                for (int i = 0; i < image.Nx(); ++i) {
                    if (seen[static_cast<std::size_t>(i + image.Nx() * k)]) {
                        if (i < image.Nx() / 2) last = i;
                        continue;
                    }
                    ASSERT_TRUE(floor && last >= 0) << "cell " << i << ", " << k << " holds no cell";
                    for (const auto& [name, from] : c.Arrays)
                        EXPECT_EQ(image.At(QString::fromLatin1(name), i, j, k),
                                  image.At(QString::fromLatin1(name), last, j, k));
                }
            }
        }
    }
}

// Writes a volume of three sections (5, 15 and 25) and reads the .vtp that appears beside it under
// the same base name. Names and their order are compared with compute, the corners with the
// volume's edges.
TEST_F(VolumeCommand, TheSeamsFileHoldsEverySeamAcrossTheVolume) {
    const QString out = Dir.filePath(QStringLiteral("roof.vti"));
    ASSERT_EQ(Ostrel(Args(QStringLiteral("volume"), QStringLiteral("roof-large"), 5, 25, 10)
                     << QStringLiteral("--out") << out)
                  .Status,
              0);
    const TImage image = ReadImage(out);
    QFile f(Dir.filePath(QStringLiteral("roof.vtp")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList names;
    QList<double> points, from, to;
    int polys = -1;
    QString array;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("Piece")) polys = xml.attributes().value("NumberOfPolys").toInt();
            // Remembers which array the following text belongs to; any other element clears the
            // name. Text without a name is taken as the point coordinates, and named arrays not
            // asked for below are passed over.
            array = xml.name() == QLatin1String("DataArray") ? xml.attributes().value("Name").toString()
                                                             : QString();
        } else if (t == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            const QList<double> n = Numbers(xml.text().toString().simplified());
            if (array == QLatin1String("SeamName")) {
                QByteArray name;
                // Names come as byte values, each name ended by a 0: 65 98 0 is "Ab". The bytes
                // are collected before decoding, since one UTF-8 character may take several.
                for (const double b : n) {
                    if (b != 0) {
                        name.append(static_cast<char>(b));
                        continue;
                    }
                    names << QString::fromUtf8(name);
                    name.clear();
                }
            } else if (array == QLatin1String("DepthFrom")) {
                from = n;
            } else if (array == QLatin1String("DepthTo")) {
                to = n;
            } else if (array.isEmpty()) {
                points << n;
            }
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    // The seams as compute lists them: the name in the first column.
    const TProcessResult seams =
        Ostrel({QStringLiteral("compute"), QStringLiteral("--db"), Db, QStringLiteral("--project"), kProject,
                QStringLiteral("--model"), QStringLiteral("roof-large"), QStringLiteral("--distance"),
                QStringLiteral("5"), QStringLiteral("--what"), QStringLiteral("seams")});
    ASSERT_EQ(seams.Status, 0) << seams.Err.toStdString();
    QStringList want = Lines(seams.Out);
    want.removeFirst();
    for (QString& row : want)
        row = row.section(QLatin1Char(','), 0, 0);
    ASSERT_GE(want.size(), 2);
    EXPECT_EQ(names, want);
    EXPECT_EQ(polys, want.size());
    // Four corners of three coordinates for each seam.
    ASSERT_EQ(points.size(), 12 * want.size());
    ASSERT_EQ(from.size(), want.size());
    ASSERT_EQ(to.size(), want.size());
    // The far edges. With sections 10 apart and centred on 5, 15 and 25, y runs from 0 to 30.
    const double x1 = image.Origin[0] + image.Nx(), y1 = image.Origin[1] + image.Spacing[1] * image.Ny();
    for (qsizetype s = 0; s < want.size(); ++s)
        for (int p = 0; p < 4; ++p) {
            const qsizetype at = 12 * s + 3 * p;
            EXPECT_TRUE(points[at] == image.Origin[0] || points[at] == x1);
            EXPECT_TRUE(points[at + 1] == image.Origin[1] || points[at + 1] == y1);
            // Depth counts downwards and z upwards: a seam from depth 10 to 12 lies flat at z =
            // -11. The tolerance allows for rounding in the mean and in the decimal text.
            EXPECT_NEAR(points[at + 2], -(from[s] + to[s]) / 2, 1e-4);
        }
}

TEST_F(VolumeCommand, RefusesWhatItCannotWriteAndLeavesNoFile) {
    const QString out = Dir.filePath(QStringLiteral("v.vti"));
    struct TRefused {
        QStringList Args;
        const char* Says;
    };
    // Each case breaks one rule, and the text expected shows which check refused it: 50 to 40
    // fails for its order, not for its step or range.
    const std::vector<TRefused> cases = {
        {Args(QStringLiteral("volume"), QStringLiteral("floor"), 50, 40, 1) << QStringLiteral("--out") << out,
         "the end lies before the start"},
        {Args(QStringLiteral("volume"), QStringLiteral("floor"), 5, 40, 0) << QStringLiteral("--out") << out,
         "--step"},
        {Args(QStringLiteral("volume"), QStringLiteral("roof-large"), 1, 40, 1)
             << QStringLiteral("--out") << out,
         "outside the range"},
        {Args(QStringLiteral("volume"), QStringLiteral("floor"), 5, 40, 1)
             << QStringLiteral("--out") << QStringLiteral("-"),
         "needs a file"},
        {Args(QStringLiteral("volume"), QStringLiteral("floor"), 5, 40, 1) << QStringLiteral("--out") << Db,
         "it is the database"},
    };
    for (const TRefused& r : cases) {
        const TProcessResult p = Ostrel(r.Args);
        EXPECT_EQ(p.Status, 2) << r.Says;
        EXPECT_TRUE(p.Err.contains(QLatin1String(r.Says))) << p.Err.toStdString();
    }
    // Looked at once after all cases: no volume, seams file or temporary file may remain from any
    // of them.
    EXPECT_TRUE(QDir(Dir.path())
                    .entryList({QStringLiteral("*.vt*"), QStringLiteral("*tmp*")}, QDir::Files)
                    .isEmpty());
}

} // namespace ostrel
