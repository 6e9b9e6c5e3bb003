#include "dialogs/data_form/grid_clipboard.h"

#include "platform/db/dataset.h"
#include "platform/db/errors.h"

namespace ostrel {

std::vector<TField*> ClipboardFields(const TDataSet& dataSet) {
    std::vector<TField*> fields;
    for (const auto& f : dataSet.Fields())
        if (!f->Calculated() && !f->FieldName().contains(QLatin1String("ID"))) fields.push_back(f.get());
    return fields;
}

QString CopyRows(const TDataSet& dataSet, const std::vector<int>& rows) {
    const std::vector<TField*> fields = ClipboardFields(dataSet);
    QString text;
    for (int row : rows) {
        QStringList values;
        for (const TField* f : fields) {
            QString value = dataSet.RowEditText(row, f->Index());
            // A tab or line break inside a name would split the value.
            value.replace(QLatin1Char('\t'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            values << value;
        }
        text += values.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return text;
}

TPasteResult PasteRows(TDataSet& dataSet, const QString& text,
                       const std::function<bool(const TField&)>& isShown) {
    TPasteResult result;
    const std::vector<TField*> fields = ClipboardFields(dataSet);
    // A CR alone ends a line too (older Mac programs write that), so that no value keeps one.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) continue;
        const QStringList values = line.split(QLatin1Char('\t'));
        try {
            dataSet.Append();
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!isShown(*fields[i])) continue;
                const QString value =
                    static_cast<int>(i) < values.size() ? values[static_cast<int>(i)].trimmed() : QString();
                fields[i]->SetText(value);
            }
            dataSet.Post();
            ++result.Posted;
        } catch (const EWideException& e) {
            result.Message = e.Message;
        } catch (const EConvertError& e) {
            result.Message = e.Message;
        } catch (const EDatabaseError& e) {
            result.Message = e.Message;
        } catch (const EAbort&) {
        }
        if (dataSet.GetState() == TDataSetState::Insert) {
            result.Stopped = true;
            break;
        }
    }
    return result;
}

} // namespace ostrel
