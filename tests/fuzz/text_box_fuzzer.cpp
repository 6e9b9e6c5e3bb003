// libFuzzer target for the line layout of a text box, on the offscreen platform with the real fonts.
// For any text, box and font: every line is narrower than the box and lies inside it; the lines are
// consecutive pieces of the text, each break dropping at most the one space it broke at; text left
// over is explained by the box's height or by a next line that could hold nothing; aligned lines are
// the left-aligned ones padded with spaces only; the same layout is made again from the same input.

#include "drawables/drawable_text_box.h"
#include "platform/gfx/bitmap.h"
#include "tests/fuzz/fuzz_input.h"

#include <QGuiApplication>

#include <set>

namespace ostrel {

using namespace ostrel::fuzz;

namespace {

const QChar kLineFeed(10);
const QChar kSpace(0x20);

const char* const kFonts[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Symbol", ""};

int Width(gfx::TCanvas& canvas, const QString& s) {
    return canvas.TextExtent(s).cx;
}

// Whether a line starting at pos would be empty: its first character does not fit, or it starts with
// a space and what follows up to the next break does not fit beside it.
bool NextLineEmpty(gfx::TCanvas& canvas, const QString& text, qsizetype pos, int w) {
    if (Width(canvas, QString(text.at(pos))) >= w) return true;
    if (text.at(pos) != kSpace) return false;
    for (qsizetype q = pos + 1; q < text.size(); ++q) {
        if (Width(canvas, text.mid(pos, q - pos + 1)) >= w) return true;
        if (text.at(q) == kSpace || text.at(q) == kLineFeed) return false;
    }
    return false;
}

void CheckLeftLines(gfx::TCanvas& canvas, const QString& text, const QStringList& lines, int w, int h) {
    const int cy = canvas.TextExtent(QString()).cy;
    for (const QString& line : lines) {
        Require(!line.isEmpty(), "an empty line");
        Require(Width(canvas, line) < w, "a line as wide as the box or wider");
    }
    if (!lines.isEmpty())
        Require(1 + static_cast<qint64>(lines.size()) * cy < h, "a line below the bottom of the box");

    // Every place in the text where the lines laid so far can end.
    std::set<qsizetype> ends{0};
    for (const QString& line : lines) {
        std::set<qsizetype> next;
        for (const qsizetype p : ends) {
            if (text.mid(p, line.size()) == line) next.insert(p + line.size());
            if (p < text.size() && text.at(p) == kSpace && text.mid(p + 1, line.size()) == line)
                next.insert(p + 1 + line.size());
        }
        Require(!next.empty(), "a line that is not the next piece of the text");
        ends = std::move(next);
    }
    // The next line starts where the last one ended, or after the space it broke at.
    const bool fullHeight = 1 + (static_cast<qint64>(lines.size()) + 1) * cy >= h;
    const auto rest = [&](qsizetype p) { return p == text.size() || NextLineEmpty(canvas, text, p, w); };
    bool explained = fullHeight;
    for (const qsizetype p : ends)
        explained = explained || rest(p) || (text.at(p) == kSpace && rest(p + 1));
    if (!explained) {
        std::fprintf(stderr, "box %d x %d, line height %d, text '%s'\n", w, h, cy, qPrintable(text));
        for (const QString& line : lines)
            std::fprintf(stderr, "line '%s' width %d\n", qPrintable(line), Width(canvas, line));
        for (const qsizetype p : ends)
            std::fprintf(stderr, "left from %lld: '%s'\n", static_cast<long long>(p),
                         qPrintable(text.mid(p)));
        Fail("text left over although the box had room for it");
    }
}

// The aligned line is the left one, without its line feed, with spaces added (justified: anywhere;
// right and centred: in front).
void CheckPadded(gfx::TCanvas& canvas, std::uint8_t format, const QString& left, const QString& padded,
                 int w) {
    QString bare = left;
    if (bare.endsWith(kLineFeed)) bare.chop(1);
    Require(Width(canvas, padded) < w, "an aligned line as wide as the box or wider");
    // Justification stops at the line that reads like the last one and leaves the rest as laid out.
    if (format == TDrawableTextBox::tfJustified && padded == left) return;
    if (format == TDrawableTextBox::tfJustified) {
        qsizetype i = 0;
        for (const QChar c : padded) {
            if (i < bare.size() && c == bare.at(i))
                ++i;
            else
                Require(c == kSpace, "justification added something other than spaces");
        }
        Require(i == bare.size(), "justification lost text");
    } else {
        Require(padded.endsWith(bare), "alignment changed the text");
        for (qsizetype i = 0; i < padded.size() - bare.size(); ++i)
            Require(padded.at(i) == kSpace, "alignment added something other than spaces in front");
    }
}

// Made in LLVMFuzzerInitialize, so that it goes at exit before what Qt made for it.
struct TSession {
    TSession(int& argc, char** argv) : App(argc, argv), Bitmap(64, 64) {}
    QGuiApplication App;
    gfx::TBitmap Bitmap;
};
TSession* Session = nullptr;

} // namespace

} // namespace ostrel

// The entry points stay global, as their callers expect.
using namespace ostrel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static TSession session(*argc, *argv);
    Session = &session;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const auto format = static_cast<std::uint8_t>(in.Pick(4));
    const int ox = static_cast<std::int8_t>(in.Byte());
    const int oy = static_cast<std::int8_t>(in.Byte());
    const int ex = static_cast<std::int16_t>(in.U16()) % 640;
    const int ey = static_cast<std::int16_t>(in.U16()) % 640;
    const int fontSize = static_cast<std::int8_t>(in.Byte()) % 50;
    const char* fontName = kFonts[in.Pick(std::size(kFonts))];
    const std::uint8_t flags = in.Byte();
    QString text = in.RestAsText();
    text.truncate(120); // measuring is quadratic in a line's length

    TDrawableTextBox box(nullptr, nullptr, QStringLiteral("fuzz"));
    box.SetPlaced(true);
    box.SetDeviceOrigin(ox, oy);
    box.SetDeviceExtent(ex, ey);
    box.SetFontName(QString::fromLatin1(fontName));
    box.SetFontSize(fontSize);
    box.SetText(text);
    box.SetWordWrap(flags & 1);

    gfx::TCanvas& canvas = Session->Bitmap.Canvas();
    const int w = std::abs(ex);
    const int h = std::abs(ey);
    box.SetTextFormat(TDrawableTextBox::tfLeft);
    box.Layout(canvas);
    const QStringList left = box.GetLines();
    canvas.Font = box.GetFont();
    CheckLeftLines(canvas, text, left, w, h);

    if (format != TDrawableTextBox::tfLeft) {
        box.SetTextFormat(format);
        box.Layout(canvas);
        const QStringList padded = box.GetLines();
        canvas.Font = box.GetFont();
        Require(padded.size() == left.size(), "alignment changed the number of lines");
        for (qsizetype i = 0; i < left.size(); ++i)
            CheckPadded(canvas, format, left[i], padded[i], w);
    }

    const QStringList laid = box.GetLines();
    box.SetText(text);
    if (flags & 2) {
        box.DrawShape(canvas); // lays out again and writes the lines
    } else {
        box.Layout(canvas);
    }
    Require(box.GetLines() == laid, "the same text laid out twice differs");
    return 0;
}
