// Build-time tool: writes the manual page from the program's own help, so that the page lists every
// subcommand, option and exit status the program has. Usage: man_page OSTREL OUT.1 DATE DOCDIR runs
// OSTREL --help, --version and help SUBCOMMAND for every subcommand the overview lists.
//
// The help is laid out for a terminal: lines that start at the margin are prose (filled by the page),
// indented lines are tables (kept as they are), and the lines under "Options:" become tagged
// paragraphs.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

QString g_ostrel;

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "man_page: %s\n", qPrintable(message));
    std::exit(1);
}

QString Run(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The page is English, whatever language the build machine speaks.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(g_ostrel, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Fail(QStringLiteral("%1 %2 failed: %3")
                 .arg(g_ostrel, args.join(QLatin1Char(' ')),
                      QString::fromLocal8Bit(p.readAllStandardError())));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text as roff reads it: backslashes and hyphens (options, minus signs) escaped, no line taken for a
// request.
QString Escaped(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    s.replace(QLatin1Char('-'), QLatin1String("\\-"));
    if (s.startsWith(QLatin1Char('.')) || s.startsWith(QLatin1Char('\''))) s.prepend(QLatin1String("\\&"));
    return s;
}

bool Indented(const QString& line) {
    return line.startsWith(QLatin1Char(' '));
}

// "  --opt ARG   what it does": the option and its description, split at the first gap of two spaces.
bool SplitItem(const QString& line, QString& tag, QString& text) {
    static const QRegularExpression item(QStringLiteral("^\\s+(\\S.*?)\\s{2,}(\\S.*)$"));
    const QRegularExpressionMatch m = item.match(line);
    if (!m.hasMatch()) return false;
    tag = m.captured(1);
    text = m.captured(2);
    return true;
}

// One help text (without its usage lines) as roff.
QString Body(const QStringList& lines) {
    QString out;
    bool inOptions = false;
    bool inTable = false;
    bool inProse = false;
    const auto endTable = [&] {
        if (inTable) out += QLatin1String(".fi\n.RE\n");
        inTable = false;
    };
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        if (!Indented(line)) {
            endTable();
            inOptions = line == QLatin1String("Options:");
            // The exit statuses close every help: a paragraph of their own.
            if (inOptions || line.startsWith(QLatin1String("Exit status")) || !inProse) {
                out += QLatin1String(".PP\n");
                inProse = !inOptions;
            }
            if (inOptions) {
                out += QLatin1String("Options:\n");
                continue;
            }
            out += Escaped(line) + QLatin1Char('\n');
            continue;
        }
        inProse = false;
        QString tag, text;
        if (inOptions && SplitItem(line, tag, text)) {
            out += QLatin1String(".TP\n.B ") + Escaped(tag) + QLatin1Char('\n') + Escaped(text) +
                   QLatin1Char('\n');
            continue;
        }
        if (inOptions) { // the description goes on
            out += Escaped(line.trimmed()) + QLatin1Char('\n');
            continue;
        }
        if (!inTable) out += QLatin1String(".RS 2\n.nf\n");
        inTable = true;
        out += Escaped(line.mid(2)) + QLatin1Char('\n');
    }
    endTable();
    return out;
}

// The usage lines at the top of a help: the first and the indented ones after it.
qsizetype UsageLength(const QStringList& lines) {
    qsizetype n = 1;
    while (n < lines.size() && Indented(lines[n]))
        ++n;
    return n;
}

QString Usage(const QStringList& lines, qsizetype n) {
    QString out = QStringLiteral(".nf\n");
    for (qsizetype i = 0; i < n; ++i) {
        QString l = lines[i];
        if (i == 0)
            l.remove(QRegularExpression(QStringLiteral("^usage: ")));
        else
            l = l.mid(7); // under "usage: "
        out += Escaped(l) + QLatin1Char('\n');
    }
    return out + QLatin1String(".fi\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fputs("usage: man_page OSTREL OUT.1 DATE DOCDIR\n", stderr);
        return 2;
    }
    g_ostrel = QString::fromLocal8Bit(argv[1]);
    const QString date = QString::fromUtf8(argv[3]);
    const QString docDir = QString::fromUtf8(argv[4]);
    const QString version = Run({QStringLiteral("--version")}).trimmed().section(QLatin1Char(' '), 1);
    const QStringList overview = Run({QStringLiteral("--help")}).split(QLatin1Char('\n'));

    // The overview: usage, prose, the list of subcommands, more prose, the exit statuses.
    const qsizetype listAt = overview.indexOf(QStringLiteral("Subcommands:"));
    qsizetype exitAt = -1;
    for (qsizetype i = 0; i < overview.size(); ++i)
        if (overview[i].startsWith(QLatin1String("Exit status"))) exitAt = i;
    if (listAt < 0 || exitAt < listAt)
        Fail(QStringLiteral("the overview has no subcommands or exit statuses"));
    QStringList subcommands;
    qsizetype afterList = listAt + 1;
    static const QRegularExpression name(QStringLiteral("^  ([a-z][a-z-]*) "));
    for (; afterList < exitAt && Indented(overview[afterList]); ++afterList) {
        const QRegularExpressionMatch m = name.match(overview[afterList]);
        if (m.hasMatch()) subcommands << m.captured(1);
    }
    if (subcommands.isEmpty()) Fail(QStringLiteral("the overview lists no subcommand"));

    QString page;
    page += QStringLiteral(".TH OSTREL 1 \"%1\" \"Ostrel %2\" \"User Commands\"\n").arg(date, version);
    page += QLatin1String(".SH NAME\nostrel \\- longwall strata relaxation and floor stress analysis\n");
    page += QLatin1String(".SH SYNOPSIS\n");
    const qsizetype usage = UsageLength(overview);
    page += Usage(overview, usage);
    for (const QString& s : subcommands)
        page += QStringLiteral(".br\n.B ostrel %1\n.RI [ OPTIONS ]\n").arg(Escaped(s));
    page += QLatin1String(".SH DESCRIPTION\n");
    page += Body(overview.mid(usage, listAt - usage));
    page += Body(overview.mid(afterList, exitAt - afterList));
    page += QLatin1String(".SH SUBCOMMANDS\n");
    for (const QString& s : subcommands) {
        const QStringList help = Run({QStringLiteral("help"), s}).split(QLatin1Char('\n'));
        const qsizetype n = UsageLength(help);
        page += QStringLiteral(".SS %1\n").arg(Escaped(s));
        page += Usage(help, n);
        page += Body(help.mid(n));
    }
    page += QLatin1String(".SH EXIT STATUS\n");
    page += Escaped(overview[exitAt]) + QLatin1Char('\n');
    for (qsizetype i = exitAt + 1; i < overview.size() && Indented(overview[i]); ++i) {
        QString tag, text;
        if (!SplitItem(overview[i], tag, text))
            Fail(QStringLiteral("unreadable exit status: ") + overview[i]);
        page +=
            QLatin1String(".TP\n.B ") + Escaped(tag) + QLatin1Char('\n') + Escaped(text) + QLatin1Char('\n');
    }
    page += QLatin1String(".SH FILES\n.TP\n.I ") + Escaped(docDir) +
            QLatin1String(
                "/ostrel_help.html\nthe user guide, also shown by Help, Help Contents in the program\n");

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0 || !out.flush())
        Fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    return 0;
}
