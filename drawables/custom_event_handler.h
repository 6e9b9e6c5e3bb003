#pragma once

#include "drawables/custom_event_info.h"
#include "platform/ui/input.h"

#include <QChar>

#include <cstdint>

namespace ostrel {

using ui::TShiftState;

// Receiver of pointer and key events in device pixels of the drawing area. Every operation answers
// whether it took the event; by default none does.
class TCustomEventHandler {
public:
    virtual ~TCustomEventHandler() = default;
    virtual bool OnLeftDblClick(TShiftState, int, int, TCustomEventInfo&) { return false; }
    virtual bool OnLeftDown(TShiftState, int, int, TCustomEventInfo&) { return false; }
    virtual bool OnLeftUp(TShiftState, int, int, TCustomEventInfo&) { return false; }
    virtual bool OnRightDblClick(TShiftState, int, int, TCustomEventInfo&) { return false; }
    virtual bool OnRightDown(TShiftState, int, int, TCustomEventInfo&) { return false; }
    virtual bool OnRightUp(TShiftState, int, int, TCustomEventInfo&) { return false; }
    virtual bool OnMouseMove(TShiftState, int, int, TCustomEventInfo&) { return false; }
    virtual bool OnKeyDown(std::uint16_t, TShiftState, TCustomEventInfo&) { return false; }
    virtual bool OnKeyUp(std::uint16_t, TShiftState, TCustomEventInfo&) { return false; }
    virtual bool OnKeyPress(QChar, TCustomEventInfo&) { return false; }

    bool Enabled = true;
};

} // namespace ostrel
