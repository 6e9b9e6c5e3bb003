#include "app/text_format.h"

#include "data/string_table.h"

namespace ostrel {

QString SubstituteText(const QString& format, const QStringList& values) {
    QString out;
    out.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] >= QLatin1Char('1') &&
            format[i + 1] <= QLatin1Char('9')) {
            const int n = format[i + 1].unicode() - '1';
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString FormatStringTableText(int identifier, const QStringList& values) {
    return SubstituteText(GetStringTableText(identifier, false), values);
}

} // namespace ostrel
