#pragma once

// Reads the fuzzer's bytes as a stream of small choices; past the end every read gives zero, so any
// input decodes to something.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ostrel {

namespace fuzz {

class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

    std::uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::uint32_t U32() {
        return static_cast<std::uint32_t>(U16() | (static_cast<std::uint32_t>(U16()) << 16));
    }
    // One of n choices (n > 0).
    int Pick(int n) { return n > 256 ? U16() % n : Byte() % n; }
    bool Bit() { return (Byte() & 1) != 0; }
    float RawFloat() {
        const std::uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    double RawDouble() {
        const std::uint64_t bits = U32() | (static_cast<std::uint64_t>(U32()) << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // The rest of the bytes as UTF-8 text.
    QString RestAsText() {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(Data + Pos), static_cast<qsizetype>(Size - Pos));
        Pos = Size;
        return text;
    }
    bool AtEnd() const { return Pos >= Size; }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos = 0;
};

// A broken invariant: names it on standard error and stops, so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void Require(bool condition, const char* what) {
    if (!condition) Fail(what);
}

} // namespace fuzz

} // namespace ostrel
