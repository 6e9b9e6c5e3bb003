#pragma once

#include "drawables/dynamic_drawable.h"

#include <QStringList>

namespace ostrel {

// Text inside a rectangle: laid out in lines that fit its width (breaking at spaces and line feeds),
// aligned by padding with spaces, and typed in place after F2 with the caret after the text.
class TDrawableTextBox : public TDynamicDrawable {
public:
    // Text formats.
    static constexpr std::uint8_t tfLeft = 0;
    static constexpr std::uint8_t tfJustified = 1;
    static constexpr std::uint8_t tfRight = 2;
    static constexpr std::uint8_t tfCentred = 3;

    TDrawableTextBox(TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TDrawableTextBox() override;

    void SetScale(float sx, float sy) override;
    void SetSelected(bool value) override;
    bool OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    void DrawShape(TCanvas& canvas) override;
    virtual void SetText(const QString& text);
    virtual void SetWordWrap(bool on);
    virtual void SetShowBorder(bool on);
    virtual void SetFontName(const QString& name);
    virtual void SetFontSize(int points);
    virtual void SetTextFormat(std::uint8_t value);
    virtual void SetFontColour(TColor colour);
    virtual void SetShowsPlaceholder(bool on);
    // Typing stops at this many characters (0: no limit), what the place it is stored in holds.
    void SetMaxLength(int characters) { MaxLength = characters; }
    int GetMaxLength() const { return MaxLength; }
    bool OnKeyDown(std::uint16_t key, TShiftState shift, TCustomEventInfo& info) override;
    bool OnKeyPress(QChar character, TCustomEventInfo& info) override;

    QString GetText() const { return Text; }
    bool GetWordWrap() const { return WordWrap; }
    bool GetShowBorder() const { return ShowBorder; }
    QString GetFontName() const { return Font.Name; }
    int GetFontSize() const { return Font.Size; }
    std::uint8_t GetTextFormat() const { return TextFormat; }
    TColor GetFontColour() const { return Font.Color; }
    const gfx::TFont& GetFont() const { return Font; }
    bool GetShowsPlaceholder() const { return ShowsPlaceholder; }
    bool IsEditing() const { return Editing; }
    bool IsEditJustStarted() const { return EditJustStarted; }
    // Ends in-place typing without a repaint (storage clears the flag of loaded text boxes).
    void EndEditing();

    // Rebuilds Lines with the box's font on the canvas when the layout is dirty.
    void Layout(TCanvas& canvas);
    const QStringList& GetLines() const { return Lines; }
    bool IsLayoutDirty() const { return LayoutDirty; }

private:
    void StartEditing();
    void PadLines(TCanvas& canvas, int width);

    bool Editing = false;
    bool WordWrap = true;
    bool ShowBorder = true;
    bool EditJustStarted = false;
    bool ShowsPlaceholder = true;
    std::uint8_t TextFormat = tfCentred;
    QString Text = QStringLiteral("Press F2 to enter text...");
    gfx::TFont Font;
    QStringList Lines;
    bool LayoutDirty = true;
    // What the lines were laid out from: a box given the same text again (the section label at every
    // repaint) keeps them, as centring a short text in a wide box measures it hundreds of times.
    struct TLaidOut {
        QString Text;
        gfx::TFont Font;
        int Width = -1, Height = -1;
        std::uint8_t Format = 0;
        bool operator==(const TLaidOut&) const = default;
    };
    TLaidOut LaidOut;
    int MaxLength = 0;
};

} // namespace ostrel
