// libFuzzer target for the LAS reader and the intervals made from its sonic curve: any bytes must give
// a log or an ELasError, never a crash, the default curve is never a shear curve, and the intervals of
// any log, by a relative or an absolute tolerance, must be contiguous with positive thickness. Built and run
// by scripts/fuzz.

#include "data/las_intervals.h"
#include "data/las_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ostrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes, when there are enough, place the working seam within the log.
    float seam = 0;
    if (size >= 4) {
        std::memcpy(&seam, data, 4);
        data += 4;
        size -= 4;
    }
    try {
        const TLasLog log =
            ReadLas(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        // The curve taken by default is never a shear curve.
        const int chosen = LasDefaultSonicCurve(log);
        if (chosen >= 0 && LasCurveWave(log.Curves[static_cast<std::size_t>(chosen)]) == TLasWave::Shear)
            std::abort();
        for (const int curve : LasSonicCurves(log)) {
            const TLasCurve& c = log.Curves[static_cast<std::size_t>(curve)];
            // A curve without a unit takes one, as the dialog and --unit give it.
            const TLasSonicUnit unit = LasSonicUnit(c.Unit) == TLasSonicUnit::None
                                           ? TLasSonicUnit::MicrosecondsPerFoot
                                           : TLasSonicUnit::None;
            const TLasSonicCurve sonic = LasSonicSamples(log, c.Mnemonic, unit);
            for (const bool relative : {true, false}) {
                TLasIntervalSettings s;
                s.Relative = relative;
                s.Tolerance = relative ? kLasDefaultTolerancePercent : kLasDefaultToleranceSpeed;
                if (std::isfinite(seam) && !sonic.Samples.empty())
                    s.SeamDepth =
                        static_cast<float>(sonic.Samples.front().Depth + std::abs(std::fmod(seam, 50.0f)));
                s.SeamThickness = 3;
                const std::vector<TLasInterval> intervals = LasIntervals(sonic.Samples, s);
                for (std::size_t i = 0; i < intervals.size(); ++i) {
                    if (!(intervals[i].DepthTo > intervals[i].DepthFrom)) std::abort();
                    if (i > 0 && intervals[i].DepthFrom != intervals[i - 1].DepthTo) std::abort();
                    if (intervals[i].SonicVelocity < 1 || intervals[i].SonicVelocity > 32767) std::abort();
                }
            }
        }
    } catch (const ELasError&) {
    }
    return 0;
}
