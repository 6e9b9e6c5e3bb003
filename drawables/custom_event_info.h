#pragma once

#include "platform/ui/cursors.h"

#include <QString>

namespace ostrel {

// Passed down with every pointer and key event. The first drawable to write a status text or a cursor
// wins; a drawable that wants the rest of the gesture sets Handled.
class TCustomEventInfo {
public:
    bool Handled = false;
    QString StatusText;
    ui::TCursor Cursor = ui::crDefault;

    void SetStatusText(const QString& text) {
        if (StatusText.isEmpty()) StatusText = text;
    }
    void SetCursor(ui::TCursor cursor) {
        if (Cursor == ui::crDefault) Cursor = cursor;
    }
};

} // namespace ostrel
