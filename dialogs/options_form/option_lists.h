#pragma once

// The drop-down lists of the options dialog: colours (with the "other colour" entry that carries any
// colour outside the fixed list), coal seam fill patterns and label alignments. Each entry carries its
// value; a list loads its selection from a stored value and gives back the value to store.

#include <QComboBox>

#include <functional>
#include <optional>

namespace ostrel {

class TField;

// A colour list. Colours are 0x00BBGGRR integers.
class TColourCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TColourCombo(QWidget* parent = nullptr);
    // Fills the fixed colours and the other-colour entry (texts 6010-6031).
    void Build();
    // Selects the entry of that colour, or puts it on the other-colour entry.
    void SelectColour(int colour);
    std::optional<int> SelectedColour() const;
    int OtherColour() const;
    // Asks for a colour (starting from the given one); empty when cancelled.
    static std::function<std::optional<int>(int initial, QWidget* parent)> ChooseColour;

private:
    void SetOther(int colour);
    void Chosen(int index);
};

// A fill pattern list (codes of the brush styles; the clear pattern is not offered).
class TPatternCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TPatternCombo(QWidget* parent = nullptr);
    void Build();
};

// The coal seam label alignment list: left, right, centre.
class TAlignmentCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TAlignmentCombo(QWidget* parent = nullptr);
    void Build();
};

// Selects the first entry whose value matches (compared with mask); no match shows no selection.
void SelectCode(QComboBox& combo, int value, int mask = -1);
// The selected entry's value; empty when nothing is selected.
std::optional<int> SelectedCode(const QComboBox& combo);

} // namespace ostrel
