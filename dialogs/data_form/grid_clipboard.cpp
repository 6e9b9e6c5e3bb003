#include "dialogs/data_form/grid_clipboard.h"

#include "common/number_format.h"
#include "data/field_rules.h"
#include "data/string_table.h"
#include "data/units.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>

namespace ostrel {

namespace {

QString Say(int id, const std::vector<FormatArg>& args) {
    return QString::fromStdString(FormatMessage(GetStringTableText(id, false).toStdString(), args));
}

std::string Utf8(const QString& s) {
    return s.toStdString();
}

// A calculated text (the rock beside a log row) is there for the eye: it is neither copied nor pasted.
bool ForTheEye(const TField& f) {
    return f.Calculated() && !f.IsNumeric();
}

// Shown, typed or not: the columns a line of values maps onto.
bool Mapped(const TGridColumn& c) {
    return c.Shown && c.Field && !ForTheEye(*c.Field);
}

bool Computed(const TField& f) {
    return f.Calculated() || f.ReadOnly;
}

QString Normalised(QString s) {
    s = s.toLower();
    s.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(' '));
    s = s.simplified();
    while (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.trimmed();
}

// Units by one spelling: "us/ft", "μs/ft" and "µsec/ft" are one unit, as are "m", "metres" and "meters".
QString CanonicalUnit(QString u) {
    u = u.toLower().remove(QLatin1Char(' '));
    u.replace(QChar(0x03BC), QChar(0x00B5)); // Greek mu
    u.replace(QStringLiteral("usec"), QStringLiteral("µs"))
        .replace(QStringLiteral("µsec"), QStringLiteral("µs"));
    if (u.startsWith(QLatin1String("us/"))) u.replace(0, 2, QStringLiteral("µs"));
    u.replace(QStringLiteral("/sec"), QStringLiteral("/s"));
    u.replace(QChar(0x00B3), QLatin1Char('3'));
    for (const char* metre : {"metres", "meters", "metre", "meter"})
        u.replace(QLatin1String(metre), QStringLiteral("m"));
    for (const char* foot : {"feet", "foot"})
        u.replace(QLatin1String(foot), QStringLiteral("ft"));
    return u;
}

bool KnownUnit(const QString& canonical) {
    static const QStringList units = {QStringLiteral("m"),    QStringLiteral("ft"),   QStringLiteral("m/s"),
                                      QStringLiteral("ft/s"), QStringLiteral("km/s"), QStringLiteral("µs/ft"),
                                      QStringLiteral("µs/m"), QStringLiteral("mpa"),  QStringLiteral("psi"),
                                      QStringLiteral("kpa"),  QStringLiteral("gpa"),  QStringLiteral("ksi"),
                                      QStringLiteral("m3/t"), QStringLiteral("km")};
    return units.contains(canonical);
}

bool SlownessUnit(const QString& canonical) {
    return canonical.startsWith(QStringLiteral("µs/")) || canonical == QLatin1String("s/ft") ||
           canonical == QLatin1String("s/m");
}

// Log mnemonics and words of a transit-time curve.
bool SlownessName(const QString& name) {
    static const QRegularExpression mnemonic(QStringLiteral("^dt[a-z0-9]{0,4}$"));
    static const QStringList words = {QStringLiteral("ac"), QStringLiteral("slowness"),
                                      QStringLiteral("transit time"), QStringLiteral("interval transit time"),
                                      QStringLiteral("itt")};
    return mnemonic.match(name).hasMatch() || words.contains(name);
}

struct TTitle {
    QString Name; // normalised
    QString Unit; // canonical; empty when none is given
};

// "Depth From (m)", "UCS [MPa]", "SV m/s" or a bare name.
TTitle ParseTitle(const QString& text) {
    static const QRegularExpression bracketed(
        QStringLiteral("^(.*?)\\s*[(\\[]\\s*([^)\\]]*?)\\s*[)\\]]\\s*$"));
    const QString t = text.simplified();
    if (const auto m = bracketed.match(t); m.hasMatch())
        return {Normalised(m.captured(1)), CanonicalUnit(m.captured(2))};
    const qsizetype space = t.lastIndexOf(QLatin1Char(' '));
    if (space > 0) {
        const QString unit = CanonicalUnit(t.mid(space + 1));
        if (KnownUnit(unit)) return {Normalised(t.left(space)), unit};
    }
    return {Normalised(t), QString()};
}

// The usual names of a column besides its title and field name.
QStringList UsualNames(const QString& fieldName) {
    struct TNames {
        const char* Field;
        std::initializer_list<const char*> Names;
    };
    static const TNames names[] = {
        {"Depth From", {"from", "top", "depth from"}},
        {"Depth To", {"to", "bottom", "base", "depth to"}},
        {"Depth Ind", {"thickness", "thick"}},
        {"Sonic Velocity", {"velocity", "sv", "sonic velocity", "sonic"}},
        {"UCS", {"ucs"}},
        {"Seam Name", {"name", "seam", "seam name"}},
        {"Mined", {"mined"}},
        {"Gas Content", {"gas content", "gas"}},
        {"Correction", {"correction"}},
    };
    QStringList out;
    for (const TNames& n : names)
        if (fieldName.compare(QLatin1String(n.Field), Qt::CaseInsensitive) == 0)
            for (const char* name : n.Names)
                out << QLatin1String(name);
    return out;
}

bool Names(const TGridColumn& c, const QString& name) {
    return !name.isEmpty() && (ParseTitle(c.Title).Name == name || Normalised(c.Field->FieldName()) == name ||
                               UsualNames(c.Field->FieldName()).contains(name));
}

// A title on one line, as messages and copied text give it (the grid may put the unit on a line of its own).
QString OneLine(const TGridColumn& c) {
    return c.Title.simplified();
}

QString ColumnList(const std::vector<const TGridColumn*>& columns) {
    QStringList titles;
    for (const TGridColumn* c : columns)
        titles << OneLine(*c);
    return titles.join(QStringLiteral(", "));
}

// Where the values of a pasted column go.
struct TTarget {
    const TGridColumn* Column = nullptr; // null: the values are skipped
    bool Untitled = false;               // skipped only while they are empty
};

struct TLine {
    int Number = 0; // in the pasted text, from 1
    QStringList Values;
};

class TRefusal {
public:
    explicit TRefusal(QString message) : Message(std::move(message)) {}
    QString Message;
};

class TPaste {
public:
    TPaste(TDataSet& dataSet, const std::vector<TGridColumn>& columns) : Data(dataSet) {
        for (const TGridColumn& c : columns) {
            if (!c.Field) continue;
            All.push_back(&c);
            if (!Mapped(c)) continue;
            ShownColumns.push_back(&c);
            if (!Computed(*c.Field)) Typed.push_back(&c);
        }
    }

    TPasteResult Run(const QString& text);

private:
    // What a title names: a column, or nothing with a refusal to give.
    std::optional<TTarget> Resolve(const QString& title, QString* refusal) const;
    bool IsTitleLine(const QStringList& cells) const;
    std::vector<TTarget> ByTitles(const QStringList& titles) const;
    std::vector<TTarget> ByShape(const TLine& line) const;
    // Sets the line's values on a new row; the row is left open (insert state).
    // Values beyond the targets are skipped (a line by shape) or must be empty (a line under titles).
    void Fill(const TLine& line, const std::vector<TTarget>& targets, bool titled);
    void CheckComputed(const TLine& line, const TGridColumn& column, const QString& value) const;
    void Undo(const std::vector<TBookmark>& posted);

    TDataSet& Data;
    std::vector<const TGridColumn*> All;
    std::vector<const TGridColumn*> ShownColumns;
    std::vector<const TGridColumn*> Typed;
};

std::optional<TTarget> TPaste::Resolve(const QString& title, QString* refusal) const {
    const TTitle t = ParseTitle(title);
    if (t.Name.isEmpty() && t.Unit.isEmpty()) return TTarget{nullptr, true};
    const TGridColumn* velocity = nullptr;
    for (const TGridColumn* c : All)
        if (c->Field->FieldName() == QLatin1String("Sonic Velocity")) velocity = c;
    const auto slowness = [&] {
        *refusal = velocity ? Say(6206, {Utf8(title), Utf8(OneLine(*velocity))})
                            : Say(6208, {Utf8(title), Utf8(ColumnList(ShownColumns))});
        return std::nullopt;
    };
    if (SlownessName(t.Name)) return slowness();
    const TGridColumn* column = nullptr;
    for (const TGridColumn* c : All)
        if (Names(*c, t.Name)) column = c;
    if (!column) {
        if (!t.Unit.isEmpty() && SlownessUnit(t.Unit)) return slowness();
        *refusal = Say(6208, {Utf8(title), Utf8(ColumnList(ShownColumns))});
        return std::nullopt;
    }
    if (ForTheEye(*column->Field)) return TTarget{};
    const QString shown = ParseTitle(column->Title).Unit;
    // Values are read in the unit the grid shows; a column without a shown unit takes any label.
    if (!t.Unit.isEmpty() && !shown.isEmpty() && t.Unit != shown) {
        if (SlownessUnit(t.Unit) && !SlownessUnit(shown)) return slowness();
        *refusal = Say(6207, {Utf8(title), Utf8(OneLine(*column))});
        return std::nullopt;
    }
    return TTarget{column, false};
}

bool TPaste::IsTitleLine(const QStringList& cells) const {
    bool names = false;
    for (const QString& cell : cells) {
        if (cell.isEmpty()) continue;
        try {
            ParseUserNumber(cell);
            return false;
        } catch (const EConvertError&) {
        }
        QString refusal;
        const std::optional<TTarget> target = Resolve(cell, &refusal);
        // A refused unit or a slowness is still a title: the refusal says so.
        if (target || ParseTitle(cell).Unit.size() > 0 || SlownessName(ParseTitle(cell).Name)) names = true;
    }
    return names;
}

std::vector<TTarget> TPaste::ByTitles(const QStringList& titles) const {
    std::vector<TTarget> targets;
    for (const QString& title : titles) {
        QString refusal;
        const std::optional<TTarget> target = Resolve(title, &refusal);
        if (!target) throw TRefusal(refusal);
        for (const TTarget& before : targets)
            if (target->Column && before.Column == target->Column) throw TRefusal(Say(6209, {Utf8(title)}));
        targets.push_back(*target);
    }
    return targets;
}

std::vector<TTarget> TPaste::ByShape(const TLine& line) const {
    const size_t n = static_cast<size_t>(line.Values.size());
    const std::vector<const TGridColumn*>* columns = nullptr;
    if (n >= ShownColumns.size())
        columns = &ShownColumns; // more: the first ones, the rest skipped
    else if (n == Typed.size())
        columns = &Typed;
    if (!columns || columns->empty()) {
        const std::int64_t number = line.Number;
        const std::int64_t count = static_cast<std::int64_t>(n);
        throw TRefusal(
            Typed.size() == ShownColumns.size()
                ? Say(6203, {number, count, Utf8(ColumnList(ShownColumns))})
                : Say(6202, {number, count, Utf8(ColumnList(ShownColumns)), Utf8(ColumnList(Typed))}));
    }
    std::vector<TTarget> targets;
    for (const TGridColumn* c : *columns)
        targets.push_back({c, false});
    return targets;
}

void TPaste::CheckComputed(const TLine& line, const TGridColumn& column, const QString& value) const {
    const TField& f = *column.Field;
    if (value.isEmpty() || f.IsNull()) return;
    double typed = 0;
    try {
        typed = ReadTypedNumber(value);
    } catch (const EWideException& e) {
        throw TRefusal(
            Say(6205, {static_cast<std::int64_t>(line.Number), Utf8(OneLine(column)), Utf8(e.Message)}));
    }
    // Edit texts are in the shown units and read back exactly: the grid's own number is accepted, and
    // so is the one the shown depths give before the grid rounds the thickness in stored units.
    const auto shown = [](const TField* field) -> std::optional<double> {
        if (!field || field->IsNull()) return std::nullopt;
        try {
            return ReadTypedNumber(field->Text());
        } catch (const EWideException&) {
            return std::nullopt;
        }
    };
    if (shown(&f) == typed) return;
    const QString typedShown = FormatDisplay(TQuantityKind::Unconverted, typed, f.DisplayFormat, false);
    if (typedShown == f.DisplayText()) return;
    if (f.FieldName() == QLatin1String("Depth Ind")) {
        const std::optional<double> from = shown(Data.FindField(QStringLiteral("Depth From")));
        const std::optional<double> to = shown(Data.FindField(QStringLiteral("Depth To")));
        if (from && to &&
            typedShown == FormatDisplay(TQuantityKind::Unconverted, *to - *from, f.DisplayFormat, false))
            return;
    }
    throw TRefusal(Say(6204, {static_cast<std::int64_t>(line.Number), Utf8(OneLine(column)), Utf8(value),
                              Utf8(f.DisplayText())}));
}

void TPaste::Fill(const TLine& line, const std::vector<TTarget>& targets, bool titled) {
    Data.Append();
    std::vector<std::pair<const TGridColumn*, QString>> computed;
    for (qsizetype i = 0; i < line.Values.size(); ++i) {
        const QString& value = line.Values[i];
        const TTarget target = static_cast<size_t>(i) < targets.size() ? targets[static_cast<size_t>(i)]
                                                                       : TTarget{nullptr, titled};
        if (!target.Column) {
            if (target.Untitled && !value.isEmpty())
                throw TRefusal(Say(6210, {static_cast<std::int64_t>(line.Number), Utf8(value)}));
            continue;
        }
        if (Computed(*target.Column->Field)) {
            computed.emplace_back(target.Column, value);
            continue;
        }
        try {
            target.Column->Field->SetText(value);
        } catch (const EWideException& e) {
            throw TRefusal(Say(6205, {static_cast<std::int64_t>(line.Number), Utf8(OneLine(*target.Column)),
                                      Utf8(e.Message)}));
        } catch (const EConvertError& e) {
            throw TRefusal(Say(6205, {static_cast<std::int64_t>(line.Number), Utf8(OneLine(*target.Column)),
                                      Utf8(e.Message)}));
        } catch (const EDatabaseError& e) {
            throw TRefusal(Say(6205, {static_cast<std::int64_t>(line.Number), Utf8(OneLine(*target.Column)),
                                      Utf8(e.Message)}));
        }
    }
    // A computed value is checked once the row's own values are in.
    for (const auto& [column, value] : computed)
        CheckComputed(line, *column, value);
}

void TPaste::Undo(const std::vector<TBookmark>& posted) {
    if (Data.GetState() == TDataSetState::Edit || Data.GetState() == TDataSetState::Insert) Data.Cancel();
    for (auto it = posted.rbegin(); it != posted.rend(); ++it)
        if (Data.GotoBookmark(*it)) Data.Delete();
}

TPasteResult TPaste::Run(const QString& text) {
    TPasteResult result;
    // A CR alone ends a line too (older Mac programs write that), so that no value keeps one.
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::vector<TLine> lines;
    int number = 0;
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        ++number;
        if (line.trimmed().isEmpty()) continue;
        TLine l{number, line.split(QLatin1Char('\t'))};
        for (QString& v : l.Values)
            v = v.trimmed();
        lines.push_back(std::move(l));
    }
    if (lines.empty()) return result;

    // A row being typed is the user's own: stored before the block, which is undone without it.
    try {
        Data.CheckBrowseMode();
    } catch (const EWideException& e) {
        return {0, true, e.Message};
    } catch (const EConvertError& e) {
        return {0, true, e.Message};
    } catch (const EDatabaseError& e) {
        return {0, true, e.Message};
    } catch (const EAbort&) {
        return {0, true, QString()};
    }
    std::vector<TBookmark> posted;
    Data.DisableControls();
    try {
        std::optional<std::vector<TTarget>> titled;
        size_t first = 0;
        if (IsTitleLine(lines.front().Values)) {
            titled = ByTitles(lines.front().Values);
            first = 1;
        }
        std::vector<std::vector<TTarget>> targets;
        for (size_t i = first; i < lines.size(); ++i)
            targets.push_back(titled ? *titled : ByShape(lines[i]));
        // Every row is read through the fields' rules and dropped; only a block read whole is stored.
        for (size_t i = first; i < lines.size(); ++i) {
            Fill(lines[i], targets[i - first], titled.has_value());
            Data.Cancel();
        }
        for (size_t i = first; i < lines.size(); ++i) {
            Fill(lines[i], targets[i - first], titled.has_value());
            Data.Post();
            posted.push_back(Data.GetBookmark());
        }
        result.Posted = static_cast<int>(posted.size());
    } catch (const TRefusal& r) {
        result.Message = r.Message;
    } catch (const EWideException& e) {
        result.Message = e.Message;
    } catch (const EConvertError& e) {
        result.Message = e.Message;
    } catch (const EDatabaseError& e) {
        result.Message = e.Message;
    } catch (const EAbort&) {
        result.Refused = true;
    }
    if (!result.Message.isEmpty()) result.Refused = true;
    if (result.Refused) {
        try {
            Undo(posted);
        } catch (const EDatabaseError& e) {
            result.Message += QLatin1Char('\n') + e.Message;
        } catch (const EAbort&) {
        }
        result.Posted = 0;
    }
    Data.EnableControls();
    return result;
}

} // namespace

QString CopyRows(const TDataSet& dataSet, const std::vector<TGridColumn>& columns,
                 const std::vector<int>& rows) {
    std::vector<const TGridColumn*> copied;
    for (const TGridColumn& c : columns)
        if (Mapped(c)) copied.push_back(&c);
    // A tab or line break inside a name or title would split the value.
    const auto clean = [](QString value) {
        return value.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    const auto line = [&](const auto& valueOf) {
        QStringList values;
        for (const TGridColumn* c : copied)
            values << clean(valueOf(*c));
        return values.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    };
    QString text = line([](const TGridColumn& c) { return OneLine(c); });
    for (int row : rows)
        text += line([&](const TGridColumn& c) { return dataSet.RowEditText(row, c.Field->Index()); });
    return text;
}

TPasteResult PasteRows(TDataSet& dataSet, const QString& text, const std::vector<TGridColumn>& columns) {
    return TPaste(dataSet, columns).Run(text);
}

} // namespace ostrel
