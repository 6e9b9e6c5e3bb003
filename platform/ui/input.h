#pragma once

#include <QChar>

#include <cstdint>

namespace ostrel {

// Shift states, mouse buttons and virtual-key codes as the program's event handlers expect them.
namespace ui {

// Bit set: 0 shift, 1 alt, 2 ctrl, then the mouse buttons and the double-click mark.
using TShiftState = std::uint16_t;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

enum class TMouseButton : std::uint8_t { Left, Right, Middle };

// Virtual-key codes (16-bit).
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_TAB = 0x09;
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_MENU = 0x12;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_PRIOR = 0x21;
constexpr std::uint16_t VK_NEXT = 0x22;
constexpr std::uint16_t VK_END = 0x23;
constexpr std::uint16_t VK_HOME = 0x24;
constexpr std::uint16_t VK_LEFT = 0x25;
constexpr std::uint16_t VK_UP = 0x26;
constexpr std::uint16_t VK_RIGHT = 0x27;
constexpr std::uint16_t VK_DOWN = 0x28;
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_F1 = 0x70;
constexpr std::uint16_t VK_F2 = 0x71;

// Qt key (Qt::Key) to virtual key; 0 for keys without one.
std::uint16_t VirtualKeyFromQt(int qtKey);
// Keyboard modifiers and pressed mouse buttons as a shift state.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The character a key press delivers (Enter 13, Escape 27, Backspace 8, ...); null when none.
QChar KeyPressCharacter(int qtKey, const QString& text);

} // namespace ui

} // namespace ostrel
