#include "app/cli/command_line.h"

#include "model/worker_threads.h"

#include <algorithm>

namespace ostrel {

namespace {

QString OptionName(const QString& option) {
    return option.startsWith(QLatin1String("--")) ? option.mid(2) : option;
}

// A name as the user wrote it: "-h", "--distance".
QString Spelled(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The parser's own messages name the argument in quotes; ours are worded like the other errors.
QString ParseError(const QCommandLineParser& parser, const QStringList& args) {
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().front();
        // A letter of a single-dash word ("-distance") is named by the word, as it was typed.
        if (name.size() == 1)
            for (const QString& a : args)
                if (a.size() > 2 && a.startsWith(QLatin1Char('-')) && a.at(1) != QLatin1Char('-') &&
                    a.mid(1).contains(name))
                    return QStringLiteral("unknown option %1").arg(a);
        return QStringLiteral("unknown option %1").arg(Spelled(name));
    }
    const QString text = parser.errorText();
    const qsizetype from = text.indexOf(QLatin1Char('\''));
    const qsizetype to = text.lastIndexOf(QLatin1Char('\''));
    if (from < 0 || to <= from) return text;
    QString argument = text.mid(from + 1, to - from - 1);
    if (const qsizetype assign = argument.indexOf(QLatin1Char('=')); assign >= 0) argument.truncate(assign);
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("option %1 needs a value").arg(argument);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("option %1 takes no value").arg(argument);
    return text;
}

const TOptionSpec kHelpOption{"help", nullptr, "show this help"};
const TOptionSpec kThreadsOption{"threads", "N",
                                 "threads to compute on (default OSTREL_THREADS, else the CPUs the "
                                 "process may use)"};

} // namespace

void PrintLine(std::FILE* out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    std::fputc('\n', out);
}

TCommandLine::TCommandLine(const QString& command, const QStringList& args,
                           const std::vector<TOptionSpec>& options) {
    // "-h" is the one short option, so a single-dash word ("-distance") is refused rather than read as
    // "--distance" or as a row of switches.
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    QList<QCommandLineOption> all;
    all.append(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    all.append(QCommandLineOption(QString::fromLatin1(kThreadsOption.Name)));
    all.back().setValueName(QString::fromLatin1(kThreadsOption.ValueName));
    for (const TOptionSpec& o : options) {
        all.append(QCommandLineOption(QString::fromLatin1(o.Name)));
        if (o.ValueName != nullptr) all.back().setValueName(QString::fromLatin1(o.ValueName));
    }
    Parser.addOptions(all);
    // The parser skips the first argument as the program's name.
    if (!Parser.parse(QStringList{command} + args)) throw ECommandError(ParseError(Parser, args));
    const QStringList found = Parser.optionNames();
    for (const QCommandLineOption& o : all) {
        const auto given = std::count_if(found.begin(), found.end(),
                                         [&](const QString& name) { return o.names().contains(name); });
        if (given > 1)
            throw ECommandError(QStringLiteral("option %1 given twice").arg(Spelled(o.names().back())));
    }
}

bool TCommandLine::HelpAsked() const {
    return Parser.isSet(QStringLiteral("help"));
}

bool TCommandLine::Has(const QString& option) const {
    return Parser.isSet(OptionName(option));
}

QString TCommandLine::Value(const QString& option, const QString& fallback) const {
    const QString name = OptionName(option);
    return Parser.isSet(name) ? Parser.value(name) : fallback;
}

QString OptionsHelp(const std::vector<TOptionSpec>& options) {
    std::vector<TOptionSpec> all = options;
    all.push_back(kThreadsOption);
    all.push_back(kHelpOption);
    auto left = [](const TOptionSpec& o) {
        if (o.ValueName == nullptr)
            return QLatin1String(o.Name) == QLatin1String(kHelpOption.Name) ? QStringLiteral("-h, --help")
                                                                            : Spelled(QLatin1String(o.Name));
        return QStringLiteral("%1 %2").arg(Spelled(QLatin1String(o.Name)), QLatin1String(o.ValueName));
    };
    qsizetype width = 0;
    for (const TOptionSpec& o : all)
        width = std::max(width, left(o).size());
    QStringList lines;
    for (const TOptionSpec& o : all)
        lines.append(QStringLiteral("  %1  %2")
                         .arg(left(o), -static_cast<int>(width))
                         .arg(QLatin1String(o.Description)));
    return lines.join(QLatin1Char('\n'));
}

void ApplyThreadsOption(const TCommandLine& line) {
    const QString option = QStringLiteral("--threads");
    if (line.Has(option)) {
        const QString value = line.Value(option);
        const int threads = ParseThreadCount(value.toUtf8().constData());
        if (threads == 0)
            throw ECommandError(
                QStringLiteral("--threads must be a whole number from 1 up, not '%1'").arg(value));
        SetDefaultThreads(threads);
        return;
    }
    const QByteArray variable = qgetenv("OSTREL_THREADS");
    if (!variable.isEmpty() && ParseThreadCount(variable.constData()) == 0)
        throw ECommandError(QStringLiteral("OSTREL_THREADS must be a whole number from 1 up, not '%1'")
                                .arg(QString::fromLocal8Bit(variable)));
}

} // namespace ostrel
