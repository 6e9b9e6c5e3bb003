#include "data/las_reader.h"

#include "data/control_characters.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

QString LineMessage(int line, const QString& message) {
    return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(message) : message;
}

[[noreturn]] void Fail(int line, const QString& message) {
    throw ELasError(line, message);
}

QString Decode(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // Not UTF-8: the older logging software writes Latin-1.
    if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(bytes);
    return text;
}

// A piece of the file as a message quotes it.
QString Quoted(const QString& text) {
    return EscapeControlCharacters(text);
}

// "MNEM.UNIT  DATA : DESCRIPTION": the mnemonic ends at the first period, the unit at the first space
// after it, the data at the last colon.
TLasHeaderLine ParseHeaderLine(const QString& raw, int line) {
    const QString text = raw.trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (dot < 0) Fail(line, QStringLiteral("the header line has no period after its mnemonic"));
    if (colon < 0 || colon < dot)
        Fail(line, QStringLiteral("the header line has no colon before its description"));
    TLasHeaderLine h;
    h.Line = line;
    h.Mnemonic = text.left(dot).trimmed();
    if (h.Mnemonic.isEmpty()) Fail(line, QStringLiteral("the header line has no mnemonic"));
    const QString rest = text.mid(dot + 1, colon - dot - 1);
    qsizetype unitEnd = 0;
    while (unitEnd < rest.size() && !rest[unitEnd].isSpace())
        ++unitEnd;
    h.Unit = rest.left(unitEnd);
    h.Data = rest.mid(unitEnd).trimmed();
    h.Description = text.mid(colon + 1).trimmed();
    return h;
}

bool ReadNumber(const QString& token, double& value) {
    bool ok = false;
    value = token.toDouble(&ok);
    return ok && std::isfinite(value);
}

// "nan" in any case, as some logging software writes a missing sample.
bool IsNanToken(QStringView token) {
    if (token.startsWith(u'-') || token.startsWith(u'+')) token = token.mid(1);
    return token.compare(u"nan", Qt::CaseInsensitive) == 0;
}

// A number, or "nan" read as a quiet NaN.
bool ReadSample(const QString& token, double& value) {
    if (IsNanToken(token)) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return ReadNumber(token, value);
}

// The section a "~" line opens. Up to 2.0 its first letter names it and the rest is free text; 3.0
// names it by its title, the log's sections with their own titles or the older letters, and any other
// title (~Core_Data, ~Tops_Definition, ...) belongs to a data set the program does not read.
char SectionOf(const QString& trimmed, bool titled) {
    const QChar letter = trimmed.size() > 1 ? trimmed[1].toUpper() : QChar();
    if (!titled) return letter.unicode() < 128 ? static_cast<char>(letter.unicode()) : '?';
    QString title = trimmed.mid(1);
    const qsizetype end = title.indexOf(QRegularExpression(QStringLiteral("[\\s|\\[]")));
    if (end >= 0) title.truncate(end);
    title = title.toUpper();
    const struct {
        const char* Title;
        char Section;
    } titles[] = {{"V", 'V'},
                  {"VERSION", 'V'},
                  {"W", 'W'},
                  {"WELL", 'W'},
                  {"C", 'C'},
                  {"CURVE", 'C'},
                  {"LOG_DEFINITION", 'C'},
                  {"P", 'P'},
                  {"PARAMETER", 'P'},
                  {"LOG_PARAMETER", 'P'},
                  {"A", 'A'},
                  {"ASCII", 'A'},
                  {"LOG_DATA", 'A'},
                  {"O", 'O'},
                  {"OTHER", 'O'}};
    for (const auto& t : titles)
        if (title == QLatin1String(t.Title)) return t.Section;
    return '?';
}

// How a message names a section: 3.0 files by the titles they use.
QString SectionName(char section, bool titled) {
    if (titled && section == 'C') return QStringLiteral("~Log_Definition (or ~Curve)");
    if (titled && section == 'A') return QStringLiteral("~Log_Data (or ~ASCII)");
    return QStringLiteral("~%1").arg(QChar(section));
}

// Whether a 32-bit float holds the value without turning it into infinity.
bool FitsFloat(double value) {
    return std::fabs(value) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
}

} // namespace

ELasError::ELasError(int line, const QString& message)
    : std::runtime_error(LineMessage(line, message).toStdString()), Line(line),
      Message(LineMessage(line, message)) {}

const TLasHeaderLine* TLasLog::WellItem(const QString& mnemonic) const {
    for (const TLasHeaderLine& h : Well)
        if (h.Mnemonic.compare(mnemonic, Qt::CaseInsensitive) == 0) return &h;
    return nullptr;
}

int TLasLog::CurveIndex(const QString& mnemonic) const {
    for (std::size_t i = 0; i < Curves.size(); ++i)
        if (Curves[i].Mnemonic.compare(mnemonic, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

namespace {

// The reading of a log, a line at a time, so that a file is never held whole.
class TLasParser {
public:
    void Line(const QByteArray& raw) {
        ++Lines;
        QString text = Decode(raw);
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        Read(text, Lines);
    }
    TLasLog Finish();

private:
    void Read(const QString& text, int line);
    qsizetype Curves() const { return static_cast<qsizetype>(Log.Curves.size()); }
    void EndData() {
        if (!Step.empty())
            Fail(StepLine,
                 QStringLiteral("the last step has %1 of %2 values").arg(Step.size()).arg(Curves()));
    }

    TLasLog Log;
    int Lines = 0;
    char Section = 0;
    bool Seen[128] = {};
    int VersionLine = 0;
    // Steps of the data section: values gathered until a step holds one value per curve.
    std::vector<double> Step;
    int StepLine = 0;
    // 3.0 names its sections by title and lets other sections follow the log data.
    bool Titled = false;
};

void TLasParser::Read(const QString& text, int line) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return;
    if (trimmed.startsWith(QLatin1Char('~'))) {
        if (Section == 'A') {
            if (!Titled) Fail(line, QStringLiteral("a section follows the data section"));
            EndData();
        }
        Section = SectionOf(trimmed, Titled);
        if (Section == 'V' || Section == 'W' || Section == 'C' || Section == 'P' || Section == 'A') {
            if (Seen[static_cast<int>(Section)])
                Fail(line, Titled ? QStringLiteral("the section %1 appears twice: the program reads a file "
                                                   "of one log run")
                                        .arg(Quoted(trimmed.section(QLatin1Char('|'), 0, 0).trimmed()))
                                  : QStringLiteral("the section ~%1 appears twice").arg(QChar(Section)));
            Seen[static_cast<int>(Section)] = true;
        }
        if (Section == 'W' && !Seen[static_cast<int>('V')])
            Fail(line, QStringLiteral("the ~V section must come first"));
        if (Section == 'A') {
            for (char required : {'V', 'W', 'C'})
                if (!Seen[static_cast<int>(required)])
                    Fail(line, QStringLiteral("the %1 section is missing before the data")
                                   .arg(SectionName(required, Titled)));
            if (Log.Curves.empty()) Fail(line, QStringLiteral("the ~C section lists no curves"));
            Log.DataLine = line;
        }
        return;
    }
    switch (Section) {
    case 0:
        Fail(line, QStringLiteral("text before the first section"));
    case 'V': {
        const TLasHeaderLine h = ParseHeaderLine(text, line);
        if (h.Mnemonic.compare(QLatin1String("VERS"), Qt::CaseInsensitive) == 0) {
            Log.Version = h.Data;
            VersionLine = line;
            double v = 0;
            // 1.2 holds what the program reads in the same sections as 2.0.
            if (!ReadNumber(h.Data, v) || !((v >= 1.2 && v < 1.3) || (v >= 2.0 && v < 4.0)))
                Fail(line, QStringLiteral("version '%1' is not LAS 1.2, 2.0 or 3.0").arg(Quoted(h.Data)));
            Titled = v >= 3.0;
        } else if (h.Mnemonic.compare(QLatin1String("DLM"), Qt::CaseInsensitive) == 0) {
            const QString dlm = h.Data.toUpper();
            if (dlm != QLatin1String("SPACE") && dlm != QLatin1String("COMMA") && dlm != QLatin1String("TAB"))
                Fail(line, QStringLiteral("the delimiter (DLM) '%1' is not one the program reads: SPACE, "
                                          "COMMA or TAB")
                               .arg(Quoted(h.Data)));
        } else if (h.Mnemonic.compare(QLatin1String("WRAP"), Qt::CaseInsensitive) == 0) {
            const QString wrap = h.Data.toUpper();
            if (wrap != QLatin1String("YES") && wrap != QLatin1String("NO"))
                Fail(line, QStringLiteral("WRAP must be YES or NO, not '%1'").arg(Quoted(h.Data)));
            Log.Wrapped = wrap == QLatin1String("YES");
        }
        break;
    }
    case 'W': {
        const TLasHeaderLine h = ParseHeaderLine(text, line);
        if (h.Mnemonic.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            // 1.2 may write a well item's value after the colon, where 2.0 has the description.
            const bool older = Log.Version.startsWith(QLatin1Char('1'));
            const QString value = h.Data.isEmpty() && older ? h.Description : h.Data;
            if (!value.isEmpty()) {
                if (!ReadSample(value, Log.Null))
                    Fail(line, QStringLiteral("the null value '%1' is not a number").arg(Quoted(value)));
                Log.HasNull = true;
            }
        }
        Log.Well.push_back(h);
        break;
    }
    case 'C': {
        const TLasHeaderLine h = ParseHeaderLine(text, line);
        Log.Curves.push_back({h.Mnemonic, h.Unit, h.Description, line});
        break;
    }
    case 'P':
        Log.Parameters.push_back(ParseHeaderLine(text, line));
        break;
    case 'A': {
        static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
        const QStringList tokens = trimmed.split(separators, Qt::SkipEmptyParts);
        if (!Log.Wrapped && tokens.size() != Curves())
            Fail(line, QStringLiteral("%1 values where the ~C section lists %2 curves")
                           .arg(tokens.size())
                           .arg(Curves()));
        if (Log.Wrapped && Step.empty() && tokens.size() != 1)
            Fail(line, QStringLiteral("a wrapped step must begin with its depth alone on a line"));
        if (Step.empty()) StepLine = line;
        for (const QString& token : tokens) {
            double value = 0;
            if (!ReadSample(token, value))
                Fail(line, QStringLiteral("'%1' is not a number").arg(Quoted(token)));
            // The program keeps depths and values as 32-bit floats; the null value may lie beyond.
            if (!FitsFloat(value) && !Log.IsNull(value))
                Fail(line, QStringLiteral("'%1' lies beyond the range of a 32-bit floating point number "
                                          "(-3.4e38 to 3.4e38)")
                               .arg(Quoted(token)));
            Step.push_back(value);
        }
        if (static_cast<qsizetype>(Step.size()) > Curves())
            Fail(line, QStringLiteral("the step begun on line %1 has more values than the %2 curves")
                           .arg(StepLine)
                           .arg(Curves()));
        if (static_cast<qsizetype>(Step.size()) == Curves()) {
            Log.Values.push_back(std::move(Step));
            Log.ValueLines.push_back(StepLine);
            Step.clear();
        }
        break;
    }
    default:
        break; // ~O and unknown sections hold free text
    }
}

TLasLog TLasParser::Finish() {
    EndData();
    if (Titled) {
        QStringList missing;
        for (char required : {'W', 'C', 'A'})
            if (!Seen[static_cast<int>(required)]) missing << SectionName(required, true);
        if (!missing.isEmpty())
            Fail(Lines,
                 QStringLiteral("%1 missing: the program reads the log data of a LAS 3.0 file, in columns")
                     .arg(missing.size() == 1 ? QStringLiteral("the %1 section is").arg(missing.front())
                                              : QStringLiteral("the sections %1 are")
                                                    .arg(missing.join(QStringLiteral(" and ")))));
    }
    for (char required : {'V', 'W', 'C', 'A'})
        if (!Seen[static_cast<int>(required)])
            Fail(Lines, QStringLiteral("the ~%1 section is missing").arg(QChar(required)));
    if (Log.Version.isEmpty()) Fail(VersionLine, QStringLiteral("the ~V section has no VERS line"));
    return std::move(Log);
}

// Feeds the lines of the bytes read so far to the parser; keeps an unfinished last line.
void FeedLines(TLasParser& parser, QByteArray& pending) {
    qsizetype from = 0;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', from)) {
        parser.Line(pending.sliced(from, end - from));
        from = end + 1;
    }
    pending.remove(0, from);
}

QString SizeLimitMessage() {
    return QStringLiteral("the file is larger than %1 MiB, the largest LAS log the program reads")
        .arg(kLasMaxFileBytes >> 20);
}

// Reads the descriptor to its end in pieces, each line parsed as it is complete.
TLasLog ReadDescriptor(int fd) {
    TLasParser parser;
    QByteArray pending;
    qint64 total = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            Fail(0, QStringLiteral("the file cannot be read: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (got == 0) break;
        total += got;
        if (total > kLasMaxFileBytes) Fail(0, SizeLimitMessage());
        pending.append(buffer, got);
        FeedLines(parser, pending);
    }
    // A final line without its line feed is a line all the same.
    if (!pending.isEmpty() || total == 0) parser.Line(pending);
    return parser.Finish();
}

// Closes a descriptor the reader opened, however the reading ends.
struct TDescriptor {
    int Fd = -1;
    ~TDescriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

} // namespace

TLasLog ReadLas(const QByteArray& bytes) {
    TLasParser parser;
    if (bytes.isEmpty()) parser.Line({}); // the empty file's one line, where a message names it
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0) end = bytes.size();
        parser.Line(bytes.sliced(from, end - from));
        from = end + 1;
    }
    return parser.Finish();
}

TLasLog ReadLasFile(const QString& path) {
    if (path == QLatin1String("-")) return ReadDescriptor(STDIN_FILENO);
    // Opened without waiting, so that a pipe without a writer is refused instead of blocking; the
    // type is that of the file opened, not of whatever the name points to later.
    TDescriptor file;
    file.Fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.Fd < 0)
        Fail(0, QStringLiteral("cannot read it: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::fstat(file.Fd, &st) != 0)
        Fail(0,
             QStringLiteral("the file cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(st.st_mode))
        Fail(0, QStringLiteral(
                    "not a regular file (a folder, a device or a pipe): give a LAS file, or - to read "
                    "standard input"));
    if (st.st_size > kLasMaxFileBytes) Fail(0, SizeLimitMessage());
    ::fcntl(file.Fd, F_SETFL, ::fcntl(file.Fd, F_GETFL) & ~O_NONBLOCK);
    return ReadDescriptor(file.Fd);
}

double LasDepthFactor(const QString& unit) {
    const QString u = unit.toUpper();
    if (u == QLatin1String("M") || u == QLatin1String("METER") || u == QLatin1String("METERS") ||
        u == QLatin1String("METRE") || u == QLatin1String("METRES"))
        return 1.0;
    if (u == QLatin1String("F") || u == QLatin1String("FT") || u == QLatin1String("FEET") ||
        u == QLatin1String("FOOT"))
        return 0.3048;
    return 0.0;
}

TLasSonicUnit LasSonicUnit(const QString& unit) {
    QString u = unit;
    // The micro sign, or the Greek letter mu, upper-cased or not.
    for (const char16_t mu : {u'\u00B5', u'\u03BC', u'\u039C'})
        u.replace(QChar(mu), QLatin1Char('U'));
    u = u.toUpper();
    u.replace(QLatin1String("USEC"), QLatin1String("US"));
    u.replace(QLatin1String("SEC"), QLatin1String("S"));
    u.replace(QLatin1String("FEET"), QLatin1String("FT")).replace(QLatin1String("FOOT"), QLatin1String("FT"));
    if (u == QLatin1String("US/FT") || u == QLatin1String("US/F")) return TLasSonicUnit::MicrosecondsPerFoot;
    if (u == QLatin1String("US/M")) return TLasSonicUnit::MicrosecondsPerMetre;
    if (u == QLatin1String("M/S")) return TLasSonicUnit::MetresPerSecond;
    if (u == QLatin1String("FT/S") || u == QLatin1String("F/S")) return TLasSonicUnit::FeetPerSecond;
    return TLasSonicUnit::None;
}

double LasVelocity(double value, TLasSonicUnit unit) {
    switch (unit) {
    case TLasSonicUnit::MicrosecondsPerFoot:
        return value > 0 ? 304800.0 / value : 0.0;
    case TLasSonicUnit::MicrosecondsPerMetre:
        return value > 0 ? 1000000.0 / value : 0.0;
    case TLasSonicUnit::MetresPerSecond:
        return value > 0 ? value : 0.0;
    case TLasSonicUnit::FeetPerSecond:
        return value > 0 ? value * 0.3048 : 0.0;
    case TLasSonicUnit::None:
        break;
    }
    return 0.0;
}

} // namespace ostrel
