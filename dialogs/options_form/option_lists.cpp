#include "dialogs/options_form/option_lists.h"

#include "data/string_table.h"
#include "platform/ui/dialog_runner.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace ostrel {

namespace {

constexpr int kOtherText = 6031;

struct TColourEntry {
    int Text;
    unsigned Colour;
};
const TColourEntry kColours[] = {
    {6010, 0x000000},   {6011, 0x000080}, {6012, 0x008000}, {6013, 0x008080}, {6014, 0x800000},
    {6015, 0x800080},   {6016, 0x808000}, {6017, 0x808080}, {6018, 0xC0C0C0}, {6019, 0x0000FF},
    {6020, 0x00FF00},   {6021, 0x00FFFF}, {6022, 0xFF0000}, {6023, 0xFF00FF}, {6024, 0xFFFF00},
    {6025, 0xFFFFFF},   {6026, 0xC0DCC0}, {6027, 0xF0CAA6}, {6028, 0xF0FBFF}, {6029, 0xA4A0A0},
    {6030, 0x8000000F},
};

QColor ToQColor(int colour, const QWidget* w) {
    const auto c = static_cast<unsigned>(colour);
    if (c & 0x80000000u) return w->palette().color(QPalette::Button); // the system's button face
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

int FromQColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QIcon Swatch(const QColor& colour, Qt::BrushStyle style, const QWidget* w) {
    QPixmap pix(18, 10);
    pix.fill(w->palette().color(QPalette::Base));
    QPainter p(&pix);
    p.setPen(Qt::black);
    p.setBrush(QBrush(colour, style));
    p.drawRect(0, 0, 17, 9);
    return QIcon(pix);
}

// The list entries are fetched with the line feed flag, as the lists were filled; shown trimmed.
QString EntryText(int id) {
    return GetStringTableText(id, true).trimmed();
}

} // namespace

std::function<std::optional<int>(int, QWidget*)> TColourCombo::ChooseColour = [](int initial,
                                                                                 QWidget* parent) {
    QColorDialog dialog(parent);
    // Starts on the colour last chosen in it: one chooser for the program, so it remembers.
    static QColor last = QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    dialog.setCurrentColor(last);
    if (ui::RunModalDialog(dialog) != ui::mrOk) return std::optional<int>();
    last = dialog.currentColor();
    return std::optional<int>(FromQColor(last));
};

TColourCombo::TColourCombo(QWidget* parent) : QComboBox(parent) {
    setFixedWidth(112);
    connect(this, qOverload<int>(&QComboBox::activated), this, &TColourCombo::Chosen);
}

void TColourCombo::Build() {
    clear();
    for (const TColourEntry& e : kColours)
        addItem(Swatch(ToQColor(static_cast<int>(e.Colour), this), Qt::SolidPattern, this), EntryText(e.Text),
                QVariant(static_cast<int>(e.Colour)));
    addItem(Swatch(Qt::black, Qt::SolidPattern, this), EntryText(kOtherText), QVariant(0));
}

int TColourCombo::OtherColour() const {
    return itemData(count() - 1).toInt();
}

void TColourCombo::SetOther(int colour) {
    const int last = count() - 1;
    setItemData(last, QVariant(colour));
    setItemIcon(last, Swatch(ToQColor(colour, this), Qt::SolidPattern, this));
    setCurrentIndex(last);
}

void TColourCombo::SelectColour(int colour) {
    for (int i = 0; i < count() - 1; ++i)
        if (itemData(i).toInt() == colour) {
            setCurrentIndex(i);
            return;
        }
    SetOther(colour);
}

std::optional<int> TColourCombo::SelectedColour() const {
    if (currentIndex() < 0) return std::nullopt;
    return itemData(currentIndex()).toInt();
}

void TColourCombo::Chosen(int index) {
    if (index != count() - 1) return;
    // Cancelling the chooser keeps the other-colour entry with its previous colour.
    if (const auto colour = ChooseColour(OtherColour(), this)) SetOther(*colour);
}

TPatternCombo::TPatternCombo(QWidget* parent) : QComboBox(parent) {
    setFixedWidth(120);
}

void TPatternCombo::Build() {
    clear();
    const std::pair<int, int> entries[] = {{6040, 0}, {6042, 5}, {6043, 4}, {6044, 6},
                                           {6045, 7}, {6046, 2}, {6047, 3}};
    const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                     Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                     Qt::CrossPattern, Qt::DiagCrossPattern};
    for (const auto& [text, code] : entries)
        addItem(Swatch(Qt::black, styles[code], this), EntryText(text), QVariant(code));
}

TAlignmentCombo::TAlignmentCombo(QWidget* parent) : QComboBox(parent) {
    setFixedWidth(120);
}

void TAlignmentCombo::Build() {
    clear();
    const std::pair<int, int> entries[] = {{6050, 0}, {6051, 1}, {6052, 2}};
    const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (const auto& [text, code] : entries) {
        addItem(EntryText(text), QVariant(code));
        // Each entry shows its own alignment.
        setItemData(count() - 1, QVariant::fromValue(align[code] | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

void SelectCode(QComboBox& combo, int value, int mask) {
    for (int i = 0; i < combo.count(); ++i)
        if ((combo.itemData(i).toInt() & mask) == (value & mask)) {
            combo.setCurrentIndex(i);
            return;
        }
    combo.setCurrentIndex(-1);
}

std::optional<int> SelectedCode(const QComboBox& combo) {
    if (combo.currentIndex() < 0) return std::nullopt;
    return combo.itemData(combo.currentIndex()).toInt();
}

} // namespace ostrel
