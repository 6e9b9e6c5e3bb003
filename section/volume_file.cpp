#include "section/volume_file.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "model/floor_model.h"
#include "model/model.h"
#include "model/section_frame.h"
#include "model/worker_threads.h"
#include "platform/db/file_safety.h"
#include "section/sweep.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace ostrel {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the volume's raw data is written as it lies in memory");

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void FailWrite(const QString& file, int error) {
    throw EVolumeError(QStringLiteral("cannot write %1: %2").arg(file, SystemError(error)));
}

void WriteAll(int fd, const char* data, std::size_t size, const QString& file) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) FailWrite(file, n < 0 ? errno : EIO);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A file written beside its target and renamed over it by Commit; otherwise removed.
class TVolumeOutputFile {
public:
    explicit TVolumeOutputFile(const QString& file) : File(file) {
        QString refusal;
        Target = WritableTarget(file, &refusal);
        if (Target.isEmpty()) throw EVolumeError(QStringLiteral("cannot write %1: %2").arg(file, refusal));
        Fd = CreateBeside(Target, &Temp);
        if (Fd < 0) FailWrite(file, errno);
        TakeOverPermissions(Fd, Target);
    }
    ~TVolumeOutputFile() {
        if (Fd >= 0) ::close(Fd);
        if (!Temp.isEmpty()) ::unlink(QFile::encodeName(Temp).constData());
    }
    TVolumeOutputFile(const TVolumeOutputFile&) = delete;
    TVolumeOutputFile& operator=(const TVolumeOutputFile&) = delete;

    void Write(const std::string& text) { WriteAll(Fd, text.data(), text.size(), File); }
    void WriteAt(const void* data, std::size_t size, std::uint64_t offset) {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::pwrite(Fd, bytes, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) FailWrite(File, n < 0 ? errno : EIO);
            bytes += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
    }
    // Everything on the disk and closed; the rename is left to Rename, so that two files can be
    // completed before either replaces its target.
    void Close() {
        if (::fsync(Fd) != 0) FailWrite(File, errno);
        const int fd = Fd;
        Fd = -1;
        if (::close(fd) != 0) FailWrite(File, errno);
    }
    void Rename() {
        if (::rename(QFile::encodeName(Temp).constData(), QFile::encodeName(Target).constData()) != 0)
            FailWrite(File, errno);
        Temp.clear();
    }

private:
    QString File, Target, Temp;
    int Fd = -1;
};

enum class TCellType { Float32, UInt8 };

struct TArrayDef {
    const char* Name;
    TCellType Type;
};

std::size_t SizeOf(TCellType t) {
    return t == TCellType::Float32 ? 4 : 1;
}

std::vector<TArrayDef> ArraysOf(TModelKind kind) {
    switch (kind) {
    case TModelKind::Floor:
        return {{"Stress", TCellType::Float32}, {"Shear", TCellType::UInt8}, {"Gas", TCellType::UInt8}};
    case TModelKind::RoofMedium:
        return {{"Relaxation", TCellType::Float32},
                {"RelaxationClass", TCellType::UInt8},
                {"Smooth", TCellType::Float32}};
    case TModelKind::RoofLarge:
        break;
    }
    return {{"Relaxation", TCellType::Float32},
            {"RelaxationClass", TCellType::UInt8},
            {"Block", TCellType::UInt8}};
}

// Where a section's cells lie in the volume: the same for every section of one volume.
struct TSlabShape {
    std::size_t Columns = 0; // across the whole panel
    std::size_t Rows = 0;
    float TopZ = 0;     // depth of the first (shallowest) row's top
    double OriginX = 0; // of the first column, from the panel edge
    bool operator==(const TSlabShape&) const = default;
};

// One section's cells as the volume holds them: per array, the rows from the deepest up, each
// row's columns across the panel.
struct TSlab {
    TSlabShape Shape;
    std::vector<std::vector<unsigned char>> Arrays;
};

// The stored column each column of the full width shows: the first half as stored, the second
// its mirror image about the panel centre, as the section picture draws them.
std::vector<std::size_t> RoofColumns(float W, std::size_t stored) {
    // The picture puts a cell's mirror image at W - 1 - x; where the halves overlap (an odd width)
    // or leave a strip (a width between whole metres), the centre column shows the last one stored.
    const auto width = static_cast<std::size_t>(std::max(RoundHalfAway(W), 0));
    std::vector<std::size_t> columns(width);
    for (std::size_t k = 0; k < width; ++k)
        columns[k] = k < stored ? k : std::min(width - 1 - k, stored - 1);
    return columns;
}

std::vector<std::size_t> FloorColumns(float W, std::size_t stored) {
    // The frame's full width, the floor's columns starting at its left edge; the strip between the
    // last column and its mirror image shows the last column, as on the map.
    const auto width = static_cast<std::size_t>(std::max(TruncToInt(W + 2 * kFrameSideMargin), 0));
    std::vector<std::size_t> columns(width);
    for (std::size_t k = 0; k < width; ++k)
        columns[k] = k < stored ? k : std::min(width - 1 - k, stored - 1);
    return columns;
}

template <class TCell> std::size_t StoredColumns(const std::vector<TCell>& cells) {
    std::size_t n = 0;
    while (n < cells.size() && cells[n].z == cells.front().z)
        ++n;
    return n;
}

// Throws unless the cells form whole rows, each row one metre below the last, columns one metre
// apart from firstX: what the volume's geometry takes for granted.
template <class TCell>
void CheckGrid(const std::vector<TCell>& cells, std::size_t n, float firstX, int distance) {
    bool grid = n > 0 && cells.size() % n == 0;
    for (std::size_t at = 0, r = 0; grid && at < cells.size(); ++r) {
        const float z = cells.front().z + static_cast<float>(r);
        for (std::size_t i = 0; grid && i < n; ++i, ++at)
            grid = cells[at].z == z && cells[at].x == firstX + static_cast<float>(i);
    }
    if (!grid)
        throw EVolumeError(
            QStringLiteral("the section at %1 m has no cells on a grid of whole metres").arg(distance));
}

TSlab ComputeSlab(const TAllData& data, TSVUCSConversion& conversion, TModelKind kind, int distance) {
    const std::unique_ptr<TAllData> copy = DetachedCopy(data);
    const std::unique_ptr<TModel> model = CreateModel(kind, copy.get(), &conversion);
    model->Initialise(distance);
    model->CalculateSonicVelocity();
    if (auto* floor = dynamic_cast<TFloorModel*>(model.get())) floor->CalculateLoad();
    model->Calculate();

    const float W = copy->LongwallData->LWWidth;
    const std::vector<TArrayDef> defs = ArraysOf(kind);
    TSlab slab;
    auto shape = [&](const auto& cells, std::vector<std::size_t> columns, double originX) {
        slab.Shape = {columns.size(), cells.size() / StoredColumns(cells), cells.front().z, originX};
        for (const TArrayDef& d : defs)
            slab.Arrays.emplace_back(slab.Shape.Columns * slab.Shape.Rows * SizeOf(d.Type));
        return columns;
    };
    auto none = [&] { throw EVolumeError(QStringLiteral("the section at %1 m has no cells").arg(distance)); };
    // Each row's stored half is converted once, then spread over the full width.
    auto spread = [&](std::size_t a, std::size_t k, const auto* half,
                      const std::vector<std::size_t>& columns) {
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(half)>>;
        auto* out = reinterpret_cast<T*>(slab.Arrays[a].data()) + k * columns.size();
        for (std::size_t c = 0; c < columns.size(); ++c)
            out[c] = half[columns[c]];
    };
    if (kind == TModelKind::Floor) {
        const std::vector<TCalculatedStressDataItem>& cells = copy->CalculatedStressData->Items;
        if (cells.empty()) none();
        const std::size_t n = StoredColumns(cells);
        CheckGrid(cells, n, -static_cast<float>(kFrameSideMargin), distance);
        const std::vector<std::size_t> columns = shape(cells, FloorColumns(W, n), -kFrameSideMargin);
        std::vector<float> stress(n);
        std::vector<std::uint8_t> shear(n), gas(n);
        for (std::size_t k = 0; k < slab.Shape.Rows; ++k) {
            const TCalculatedStressDataItem* row = cells.data() + (slab.Shape.Rows - 1 - k) * n;
            for (std::size_t i = 0; i < n; ++i) {
                stress[i] = row[i].Stress;
                shear[i] = row[i].Shear ? 1 : 0;
                gas[i] = row[i].Gas ? 1 : 0;
            }
            spread(0, k, stress.data(), columns);
            spread(1, k, shear.data(), columns);
            spread(2, k, gas.data(), columns);
        }
        return slab;
    }
    const std::vector<TCalculatedFractureDataItem>& cells = copy->CalculatedFractureData->Items;
    if (cells.empty()) none();
    const std::size_t n = StoredColumns(cells);
    CheckGrid(cells, n, 0.0f, distance);
    const std::vector<std::size_t> columns = shape(cells, RoofColumns(W, n), 0);
    const bool medium = kind == TModelKind::RoofMedium;
    std::vector<float> relaxation(n), smooth(n);
    std::vector<std::uint8_t> classes(n), block(n);
    for (std::size_t k = 0; k < slab.Shape.Rows; ++k) {
        const TCalculatedFractureDataItem* row = cells.data() + (slab.Shape.Rows - 1 - k) * n;
        for (std::size_t i = 0; i < n; ++i) {
            relaxation[i] = row[i].Fracture;
            classes[i] = static_cast<std::uint8_t>(RelaxationClass(row[i].Fracture));
            smooth[i] = row[i].Smooth;
            block[i] = row[i].Block ? 1 : 0;
        }
        spread(0, k, relaxation.data(), columns);
        spread(1, k, classes.data(), columns);
        if (medium)
            spread(2, k, smooth.data(), columns);
        else
            spread(2, k, block.data(), columns);
    }
    return slab;
}

// The shortest text that reads back as the same double.
std::string Num(double v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

struct TVolumeGeometry {
    TSlabShape Shape;
    std::size_t Sections = 0;
    double OriginY = 0, StepY = 1;
    double OriginZ() const { return -(static_cast<double>(Shape.TopZ) + static_cast<double>(Shape.Rows)); }
};

std::string ImageHeader(const TVolumeGeometry& g, const std::vector<TArrayDef>& defs) {
    const std::string extent = "0 " + std::to_string(g.Shape.Columns) + " 0 " + std::to_string(g.Sections) +
                               " 0 " + std::to_string(g.Shape.Rows);
    std::string s = "<?xml version=\"1.0\"?>\n"
                    "<VTKFile type=\"ImageData\" version=\"1.0\" byte_order=\"LittleEndian\" "
                    "header_type=\"UInt64\">\n";
    s += "  <ImageData WholeExtent=\"" + extent + "\" Origin=\"" + Num(g.Shape.OriginX) + ' ' +
         Num(g.OriginY) + ' ' + Num(g.OriginZ()) + "\" Spacing=\"1 " + Num(g.StepY) + " 1\">\n";
    s += "    <Piece Extent=\"" + extent + "\">\n      <PointData>\n      </PointData>\n";
    s += "      <CellData Scalars=\"" + std::string(defs[1].Name) + "\">\n";
    const std::uint64_t cells = static_cast<std::uint64_t>(g.Shape.Columns) * g.Shape.Rows * g.Sections;
    std::uint64_t offset = 0;
    for (const TArrayDef& d : defs) {
        s += "        <DataArray type=\"" + std::string(d.Type == TCellType::Float32 ? "Float32" : "UInt8") +
             "\" Name=\"" + d.Name + "\" format=\"appended\" offset=\"" + std::to_string(offset) + "\"/>\n";
        offset += sizeof(std::uint64_t) + cells * SizeOf(d.Type);
    }
    s += "      </CellData>\n    </Piece>\n  </ImageData>\n  <AppendedData encoding=\"raw\">\n   _";
    return s;
}

// The seams as one quad each across the volume's x and y range at the seam's mid-depth.
std::string SeamsFile(const TAllData& data, const TVolumeGeometry& g) {
    const std::vector<TSeamDataItem>& seams = data.SeamData->Items;
    const std::size_t n = seams.size();
    const double x0 = g.Shape.OriginX, x1 = x0 + static_cast<double>(g.Shape.Columns);
    const double y0 = g.OriginY, y1 = y0 + g.StepY * static_cast<double>(g.Sections);
    std::string s = "<?xml version=\"1.0\"?>\n"
                    "<VTKFile type=\"PolyData\" version=\"1.0\" byte_order=\"LittleEndian\" "
                    "header_type=\"UInt64\">\n  <PolyData>\n";
    s += "    <Piece NumberOfPoints=\"" + std::to_string(4 * n) +
         "\" NumberOfVerts=\"0\" NumberOfLines=\"0\" NumberOfStrips=\"0\" NumberOfPolys=\"" +
         std::to_string(n) + "\">\n      <CellData>\n";
    // A string array in text form: each string's bytes as numbers, ended by 0.
    s += "        <DataArray type=\"String\" Name=\"SeamName\" format=\"ascii\">\n";
    for (const TSeamDataItem& seam : seams) {
        s += "         ";
        for (const char c : seam.SeamName.toUtf8())
            s += ' ' + std::to_string(static_cast<int>(static_cast<signed char>(c)));
        s += " 0\n";
    }
    s += "        </DataArray>\n";
    auto column = [&](const char* type, const char* name, auto value) {
        s += "        <DataArray type=\"" + std::string(type) + "\" Name=\"" + name +
             "\" format=\"ascii\">\n         ";
        for (const TSeamDataItem& seam : seams)
            s += ' ' + value(seam);
        s += "\n        </DataArray>\n";
    };
    column("Float32", "DepthFrom", [](const TSeamDataItem& seam) { return Num(seam.DepthFrom); });
    column("Float32", "DepthTo", [](const TSeamDataItem& seam) { return Num(seam.DepthTo); });
    column("UInt8", "Mined", [](const TSeamDataItem& seam) { return std::string(seam.Mined ? "1" : "0"); });
    s += "      </CellData>\n      <Points>\n"
         "        <DataArray type=\"Float64\" NumberOfComponents=\"3\" format=\"ascii\">\n";
    for (const TSeamDataItem& seam : seams) {
        const std::string z = Num(-(static_cast<double>(seam.DepthFrom) + seam.DepthTo) / 2);
        for (const auto& [x, y] :
             {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
            s += "          " + Num(x) + ' ' + Num(y) + ' ' + z + '\n';
    }
    s += "        </DataArray>\n      </Points>\n      <Polys>\n"
         "        <DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">\n         ";
    for (std::size_t p = 0; p < 4 * n; ++p)
        s += ' ' + std::to_string(p);
    s += "\n        </DataArray>\n        <DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">\n     "
         "    ";
    for (std::size_t q = 1; q <= n; ++q)
        s += ' ' + std::to_string(4 * q);
    s += "\n        </DataArray>\n      </Polys>\n    </Piece>\n  </PolyData>\n</VTKFile>\n";
    return s;
}

} // namespace

std::size_t TVolumeRange::Count() const {
    if (Step <= 0 || To < From) return 0;
    return static_cast<std::size_t>((static_cast<long long>(To) - From) / Step) + 1;
}

void CheckVolumeRange(TModelKind kind, const TAllData& data, const TVolumeRange& range) {
    if (range.Step <= 0) throw EVolumeError(QStringLiteral("--step must be greater than 0"));
    if (range.To < range.From)
        throw EVolumeError(QStringLiteral("--to %1: the end lies before the start").arg(range.To));
    const TDistanceRange offered = DistanceRange(kind, data);
    for (const int d : {range.From, range.To})
        if (!offered.Contains(d))
            throw EVolumeError(
                QStringLiteral("distance %1 lies outside the whole metres the Goto dialog offers: %2 to %3")
                    .arg(d)
                    .arg(offered.Lowest)
                    .arg(offered.Highest));
}

QString SeamsFileFor(const QString& volumeFile) {
    if (volumeFile.endsWith(QLatin1String(".vti"), Qt::CaseInsensitive))
        return volumeFile.left(volumeFile.size() - 4) + QStringLiteral(".vtp");
    return volumeFile + QStringLiteral(".vtp");
}

std::vector<QString> VolumeArrayNames(TModelKind kind) {
    std::vector<QString> names;
    for (const TArrayDef& d : ArraysOf(kind))
        names.push_back(QString::fromLatin1(d.Name));
    return names;
}

void WriteVolumeFiles(const TAllData& data, TSVUCSConversion& conversion, TModelKind kind,
                      const TVolumeRange& range, const QString& file, const TVolumeProgress& progress,
                      int threads) {
    CheckVolumeRange(kind, data, range);
    {
        const std::unique_ptr<TAllData> copy = DetachedCopy(data);
        const auto model = CreateModel(kind, copy.get(), &conversion);
        if (const float code = model->CheckData(); code != 0)
            throw EModelCheck(code, model->GapDepth, range.From);
    }
    TVolumeOutputFile volume(file);
    TVolumeOutputFile seams(SeamsFileFor(file));
    const std::vector<TArrayDef> defs = ArraysOf(kind);

    TVolumeGeometry g;
    g.Sections = range.Count();
    g.StepY = range.Step;
    g.OriginY = range.From - range.Step / 2.0; // each section centred in its cells
    if (threads <= 0) threads = DefaultThreads();
    threads = std::max(std::min(threads, HardwareThreads()), 1);

    // Each array's values go straight to their place in the file written aside; a section's row k
    // lies at row k * sections + its index, so consecutive sections share their rows' places. They
    // are gathered into batches that each worker fills with its own section, two batches in turn, and
    // a full batch is written row by row. At most a batch of sections is in
    // hand at once (so that the workers go on while a batch is written), so a section is only ever
    // put into a batch whose previous contents were written. The first section, computed first, fixes the
    // header.
    constexpr std::size_t kBatchBytes = 8 << 20;
    std::vector<std::uint64_t> valuesAt(defs.size());
    std::vector<std::vector<unsigned char>> batches[2];
    std::size_t batchSize = 1;
    std::uint64_t end = 0;
    auto rowBytes = [&](std::size_t a) { return g.Shape.Columns * SizeOf(defs[a].Type); };
    auto start = [&] {
        const std::string header = ImageHeader(g, defs);
        volume.WriteAt(header.data(), header.size(), 0);
        const std::uint64_t cells = static_cast<std::uint64_t>(g.Shape.Columns) * g.Shape.Rows * g.Sections;
        std::uint64_t at = header.size();
        std::size_t sectionBytes = 0;
        for (std::size_t a = 0; a < defs.size(); ++a) {
            const std::uint64_t bytes = cells * SizeOf(defs[a].Type);
            volume.WriteAt(&bytes, sizeof bytes, at);
            valuesAt[a] = at + sizeof bytes;
            at = valuesAt[a] + bytes;
            sectionBytes += rowBytes(a) * g.Shape.Rows;
        }
        end = at;
        batchSize = std::min(
            std::max(kBatchBytes / std::max<std::size_t>(sectionBytes, 1), static_cast<std::size_t>(threads)),
            g.Sections);
        for (auto& batch : batches)
            for (std::size_t a = 0; a < defs.size(); ++a)
                batch.emplace_back(batchSize * rowBytes(a) * g.Shape.Rows);
    };
    auto place = [&](std::size_t k, const TSlab& slab) {
        if (!(slab.Shape == g.Shape))
            throw EVolumeError(
                QStringLiteral("the section at %1 m has other rows or columns than the one at %2 m")
                    .arg(range.At(k))
                    .arg(range.From));
        auto& batch = batches[(k / batchSize) % 2];
        for (std::size_t a = 0; a < defs.size(); ++a)
            for (std::size_t row = 0; row < g.Shape.Rows; ++row)
                std::memcpy(batch[a].data() + (row * batchSize + k % batchSize) * rowBytes(a),
                            slab.Arrays[a].data() + row * rowBytes(a), rowBytes(a));
    };
    // Writes the batch of section k once k is its last section.
    auto taken = [&](std::size_t k) {
        if (k % batchSize != batchSize - 1 && k + 1 != g.Sections)
            return !progress || progress(k + 1, g.Sections);
        const std::size_t first = k - k % batchSize, count = k + 1 - first;
        const auto& batch = batches[(k / batchSize) % 2];
        // One thread at a time: the system serialises writes to one file anyway, and the other
        // workers go on computing meanwhile.
        for (std::size_t a = 0; a < defs.size(); ++a)
            for (std::size_t row = 0; row < g.Shape.Rows; ++row)
                volume.WriteAt(batch[a].data() + row * batchSize * rowBytes(a), count * rowBytes(a),
                               valuesAt[a] +
                                   (static_cast<std::uint64_t>(row) * g.Sections + first) * rowBytes(a));
        return !progress || progress(k + 1, g.Sections);
    };
    {
        const TSlab first = ComputeSlab(data, conversion, kind, range.At(0));
        g.Shape = first.Shape;
        start();
        place(0, first);
    }
    const bool whole = taken(0) && ParallelInOrder(
                                       g.Sections - 1, threads,
                                       [&](std::size_t k, std::size_t) {
                                           place(k + 1, ComputeSlab(data, conversion, kind, range.At(k + 1)));
                                       },
                                       [&](std::size_t k, std::size_t) { return taken(k + 1); }, batchSize);
    if (!whole) throw EVolumeCancelled();
    const std::string trailer = "\n  </AppendedData>\n</VTKFile>\n";
    volume.WriteAt(trailer.data(), trailer.size(), end);
    seams.Write(SeamsFile(data, g));
    volume.Close();
    seams.Close();
    volume.Rename();
    seams.Rename();
}

} // namespace ostrel
