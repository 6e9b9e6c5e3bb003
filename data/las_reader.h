#pragma once

// Reader of LAS well-log files (the ASCII format of logging trucks), versions 1.2 and 2.0, and 3.0 where
// its log data is in the plain column form: the version, well, curve and parameter sections and the
// data, wrapped or not. Knows nothing of lithology; see las_intervals.h.

#include <QByteArray>
#include <QString>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace ostrel {

// A file that is not a readable LAS log. Line is the 1-based line the fault was found on (0 when it
// concerns the file as a whole).
class ELasError : public std::runtime_error {
public:
    ELasError(int line, const QString& message);
    int Line;
    QString Message; // with the line named
};

// One "MNEM.UNIT  DATA : DESCRIPTION" line of a header section.
struct TLasHeaderLine {
    QString Mnemonic;
    QString Unit;
    QString Data;
    QString Description;
    int Line = 0;
};

struct TLasCurve {
    QString Mnemonic;
    QString Unit;
    QString Description;
    int Line = 0;
};

struct TLasLog {
    QString Version; // "1.2", "2.0" or "3.0" as written
    bool Wrapped = false;
    double Null = -999.25;
    bool HasNull = false;
    std::vector<TLasHeaderLine> Well;
    std::vector<TLasHeaderLine> Parameters;
    std::vector<TLasCurve> Curves; // the first is the depth index
    // Values[step][curve] as written, null values included; "nan" is held as a quiet NaN.
    std::vector<std::vector<double>> Values;
    std::vector<int> ValueLines; // the line on which each step starts
    int DataLine = 0;            // the ~A line

    const TLasHeaderLine* WellItem(const QString& mnemonic) const;
    // Index of a curve by mnemonic (any case), -1 when absent.
    int CurveIndex(const QString& mnemonic) const;
    // A missing sample: the header's null value, or "nan" (also a NULL of "nan").
    bool IsNull(double v) const { return std::isnan(v) || (HasNull && v == Null); }
};

// Reads a whole file's bytes (each line UTF-8 or Latin-1). Throws ELasError naming the line of the
// first fault: a missing ~V, ~W, ~C or ~A section (in 3.0 also named ~Log_Definition and ~Log_Data), a
// version other than 1.2, 2.x or 3.0, a delimiter (DLM) other than SPACE, COMMA or TAB, a header line
// without its period or colon, text where a number belongs, a number beyond the range of a 32-bit float
// (other than the null value), a wrong number of values in a step. What a message quotes of the file
// has its control characters escaped. The other data sections of a 3.0 file (core, tops, ...) are
// skipped.
TLasLog ReadLas(const QByteArray& bytes);

// The largest LAS file read: a log of a million samples of a few curves is a few tens of MiB.
inline constexpr qint64 kLasMaxFileBytes = qint64(64) << 20;

// Reads the LAS file at path, or standard input for "-", a line at a time. Besides ReadLas's faults,
// throws ELasError (line 0) for a file that cannot be opened, one that is not a regular file (a
// folder, a device such as /dev/zero, a pipe: checked on the file opened, without waiting for a
// writer) and one larger than kLasMaxFileBytes (standard input too, however it arrives).
TLasLog ReadLasFile(const QString& path);

// Depth units: the factor from the unit to metres, or 0 for a unit that is not a length.
double LasDepthFactor(const QString& unit);

// How a sonic curve's values become velocities in m/s.
enum class TLasSonicUnit { None, MicrosecondsPerFoot, MicrosecondsPerMetre, MetresPerSecond, FeetPerSecond };
TLasSonicUnit LasSonicUnit(const QString& unit);
// The velocity in m/s of one value of a curve in that unit (slowness: 304800 / DT for µs/ft,
// 1000000 / DT for µs/m); 0 for a value that gives no velocity (zero or negative slowness).
double LasVelocity(double value, TLasSonicUnit unit);

} // namespace ostrel
