#pragma once

// The sections of a range of distances stacked along the panel as a volume, for the viewers of
// volume data: an ImageData file (FILE.vti) of the cells, and the coal seams as planes across it in
// a PolyData file beside it (FILE.vtp). Both are the XML forms of the widely read volume toolkit
// files, written here; the cells go into the raw appended section, little endian.
//
// The frame, in metres: x across the panel from its edge (the floor's columns start 55 m outside
// it), y along the panel behind the face (each section's cells centred on its distance, one step
// deep), z upwards with 0 at the surface (z = -depth). Both halves of the panel are written, the
// second mirroring the first as the section picture draws it.

#include "section/analysis.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace ostrel {

class TAllData;
class TSVUCSConversion;

// A volume that cannot be written: a range refused, a file that cannot be written.
class EVolumeError : public std::runtime_error {
public:
    explicit EVolumeError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The user stopped the volume; no file was left.
class EVolumeCancelled : public std::runtime_error {
public:
    EVolumeCancelled() : std::runtime_error("cancelled") {}
};

// The distances From, From + Step, ... up to To (inclusive), in whole metres.
struct TVolumeRange {
    int From = 0;
    int To = 0;
    int Step = 1;
    std::size_t Count() const;
    int At(std::size_t k) const { return From + static_cast<int>(k) * Step; }
};

// EVolumeError when the range runs backwards, has no positive step or leaves the distances the
// Goto dialog offers for this analysis.
void CheckVolumeRange(TModelKind kind, const TAllData& data, const TVolumeRange& range);

// The seams' file beside a volume file: FILE.vti gives FILE.vtp (another name gets .vtp added).
QString SeamsFileFor(const QString& volumeFile);

// Names of the cell arrays the model's volume holds, in the file's order.
// Roofs: Relaxation (%), RelaxationClass (0 none ... 4 full), then Smooth (medium: the curve fit's
// distance from the nearer panel edge in the cell's row) or Block (large: 1 in the block band).
// Floor: Stress (MPa), Shear, Gas (0 or 1).
std::vector<QString> VolumeArrayNames(TModelKind kind);

// progress(done, total) after each section is written, one call at a time; false stops the export.
using TVolumeProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Checks the range and the model's data, computes the sections on the kept worker threads (each on a
// copy of the data, so nothing reaches the project) and writes them in order, each array's values
// straight to their place in the volume file as the sections come: memory holds a few batches of
// sections (about 8 MB each), whatever the range. Then writes the seams beside it. Both files are written
// aside and renamed into place at the end, so a failure or a cancel leaves neither. Throws EVolumeError,
// EModelCheck (a failed data check, with Value the first distance), EModelError, or
// EVolumeCancelled when progress returned false.
void WriteVolumeFiles(const TAllData& data, TSVUCSConversion& conversion, TModelKind kind,
                      const TVolumeRange& range, const QString& file, const TVolumeProgress& progress = {},
                      int threads = 0);

} // namespace ostrel
