#pragma once

// Prints, after the benchmarks of a program have run, each workload against the limit measured in the
// same run: the median real time of each (the median aggregate with --benchmark_repetitions, else the
// median of the runs seen) and their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ostrel {

namespace bench {

struct TRatio {
    std::string Workload, Limit; // benchmark names without the "/real_time" suffix
    std::string Target;          // what the workload should reach, for the reader
};

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            const double ms = run.GetAdjustedRealTime() * Milliseconds(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") Medians[name] = ms;
            } else {
                Times[name].push_back(ms);
            }
        }
    }

    // Median real time in milliseconds, or a negative value when the benchmark did not run.
    double Median(const std::string& name) const {
        if (auto m = Medians.find(name); m != Medians.end()) return m->second;
        auto t = Times.find(name);
        if (t == Times.end() || t->second.empty()) return -1;
        std::vector<double> v = t->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

    void PrintRatios(const std::vector<TRatio>& ratios) const {
        std::printf("\n%-44s %10s  %-40s %10s %8s  %s\n", "workload", "median ms", "limit", "median ms",
                    "ratio", "target");
        for (const TRatio& r : ratios) {
            const double w = Median(r.Workload), l = Median(r.Limit);
            if (w < 0 || l < 0) continue;
            std::printf("%-44s %10.3f  %-40s %10.3f %8.2f  %s\n", r.Workload.c_str(), w, r.Limit.c_str(), l,
                        w / l, r.Target.c_str());
        }
        std::fflush(stdout);
    }

private:
    static double Milliseconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1e3;
        default:
            return 1;
        }
    }

    std::map<std::string, double> Medians;
    std::map<std::string, std::vector<double>> Times;
};

} // namespace bench

} // namespace ostrel
