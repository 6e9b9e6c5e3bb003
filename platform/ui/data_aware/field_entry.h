#pragma once

// How the data-aware controls report a value that a field refused, and the few texts they show.
// The application installs the localised texts; the platform layer knows no text table.

#include <QString>

#include <functional>

class QWidget;

namespace ostrel {

namespace ui {

struct TDataAwareTexts {
    QString RefusalCaption;    // caption of the box that shows a refused value
    QString NamedRefusal;      // "%1: %2": the field's name, then why its value was refused
    QString ConfirmDelete;     // question before a row is deleted
    QString ConfirmDeleteRows; // question before several rows are deleted; "%d" is their count
    QString
        NavigatorHints[10]; // tooltips: first, prior, next, last, insert, delete, edit, post, cancel, refresh
};

void SetDataAwareTexts(const TDataAwareTexts& texts);
const TDataAwareTexts& DataAwareTexts();

// Shows a refused entry's message in a warning box.
void ReportFieldError(QWidget* parent, const QString& message);

// Runs op. A validator's refusal, text that is no value of the field or a refused write is reported
// and false returned; a silent abort returns false without a message. Nothing else is caught.
// A message names the field first when fieldLabel (the caption the user reads it by) is given.
bool RunFieldEntry(QWidget* parent, const std::function<void()>& op, const QString& fieldLabel = QString());

// Asks the delete confirmation; true when the user agrees.
bool ConfirmDelete(QWidget* parent);
// Asks once before count rows are deleted together; true when the user agrees.
bool ConfirmDeleteRows(QWidget* parent, int count);

} // namespace ui

} // namespace ostrel
