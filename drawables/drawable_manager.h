#pragma once

#include "drawables/custom_event_handler.h"
#include "drawables/dynamic_drawable.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QScrollBar;

namespace ostrel {

// Owns the drawables of one project window in stacking order, paints them, and turns the drawing
// area's pointer and key events into selection, moving, resizing and creation of drawables.

class TDrawableTextBox;

// Drawing modes.
constexpr std::int8_t dmSelect = 0;
constexpr std::int8_t dmLine = 1;
constexpr std::int8_t dmRectangle = 2;
constexpr std::int8_t dmGasWell = 3;
constexpr std::int8_t dmEllipse = 4;
constexpr std::int8_t dmBitmap = 5;
constexpr std::int8_t dmTextBox = 6;
constexpr std::int8_t dmFrame = 7;
constexpr std::int8_t dmHole = 8;
constexpr std::int8_t dmBox = 9;

class TDrawableManager : public TCustomEventHandler {
public:
    using TDrawableCallback = std::function<void(TDynamicDrawable*)>;

    TDrawableManager(const QScrollBar* horzScrollBar, const QScrollBar* vertScrollBar, TCanvas* canvas);
    ~TDrawableManager() override;
    TDrawableManager(const TDrawableManager&) = delete;
    TDrawableManager& operator=(const TDrawableManager&) = delete;

    bool OnLeftDblClick(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnLeftUp(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnRightDblClick(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnKeyDown(std::uint16_t key, TShiftState shift, TCustomEventInfo& info) override;
    bool OnKeyUp(std::uint16_t key, TShiftState shift, TCustomEventInfo& info) override;
    bool OnKeyPress(QChar character, TCustomEventInfo& info) override;

    void SetMode(std::int8_t mode, const QString& parameter = {});
    std::int8_t GetMode() const { return Mode; }
    bool IsDrawingMode() const { return Mode >= dmLine && Mode <= dmBox; }
    bool IsSelectMode() const { return Mode == dmSelect; }

    void ChangeZOrder(bool selectedOnly, int delta);
    bool DeleteDrawables(bool selectedOnly, bool repaint);
    bool SetAllSelected(bool selectedOnly, bool value, TDynamicDrawable* except);
    void SelectFirst();
    void SelectNext(bool forward);
    TDynamicDrawable* GetSelected() const;
    TDynamicDrawable* FirstCurrent();
    TDynamicDrawable* NextCurrent();

    // Takes ownership and hands back the drawable as typed; a ZOrder of 0 (none yet) draws the next
    // value of the process-wide counter.
    template <class T> T* Add(std::unique_ptr<T> drawable) {
        static_assert(std::is_base_of_v<TDynamicDrawable, T>);
        T* added = drawable.get();
        Adopt(std::unique_ptr<TDynamicDrawable>(std::move(drawable)));
        return added;
    }
    // Give up ownership without destroying.
    bool Remove(TDynamicDrawable* drawable);
    void Clear();
    const std::vector<TDynamicDrawable*>& GetDrawables() const { return Drawables; }
    TDynamicDrawable* GetCaptured() const { return Captured; }

    void SetView(int view);
    int GetView() const { return View; }

    void PaintAll(bool erase);
    void PaintRect(const TRect& rect, bool erase);
    void PaintOne(TDynamicDrawable* drawable);

    void BeginMoveSelection(TDynamicDrawable* source);
    void MoveSelection(int dx, int dy);
    void EndMoveSelection(TDynamicDrawable* source);
    void BeginResizeSelection(TDynamicDrawable* source);
    void ResizeSelection(TDynamicDrawable* source, TSelectHandle* handle, int dx, int dy);
    void EndResizeSelection(TDynamicDrawable* source, TSelectHandle* handle);

    // The drawable of the current mode at a device point, selected and captured; null outside a drawing
    // mode or when a picture cannot be read.
    TDynamicDrawable* CreateDrawable(TDrawable* parent, int x, int y);
    TRect GetTotalBounds() const;

    void SetScrollBars(const QScrollBar* horzScrollBar, const QScrollBar* vertScrollBar);
    void GetScrollOffset(int& x, int& y) const;
    void SetCanvas(TCanvas* canvas) { Canvas = canvas; }
    TCanvas* GetCanvas() const { return Canvas; }
    void SetOnChanged(TDrawableCallback callback) { OnChanged = std::move(callback); }
    void SetOnCreated(TDrawableCallback callback) { OnCreated = std::move(callback); }

    // The window that owns the text caret (the scroll box of the page shown last).
    void SetCaretWindow(QWidget* window) { CaretWindow = window; }
    void ShowCaretAt(int x, int y);
    void PlaceTextCaret(TDrawableTextBox* box, int x, int y);

    // The next stacking value handed out, shared by every manager of the process.
    static std::int32_t NextZOrder();

private:
    using TCall = std::function<bool(TCustomEventHandler&)>;
    bool DispatchPointer(int x, int y, TCustomEventInfo& info, const TCall& call, bool nameOnMiss = false);
    bool DispatchKey(TCustomEventInfo& info, const TCall& call);
    bool DispatchCaptured(TCustomEventInfo& info, const TCall& call, bool& answered);
    void Adopt(std::unique_ptr<TDynamicDrawable> drawable);
    void Insert(TDynamicDrawable* drawable);
    void Unlist(TDynamicDrawable* drawable);
    void Repaint(TDynamicDrawable* drawable) { PaintRect(drawable->GetClipRect(), true); }
    static bool MovesWithSelection(const TDynamicDrawable& d);
    void ChangeSelected(TDynamicDrawable* drawable, bool value);

    TCanvas* Canvas;
    TDynamicDrawable* Captured = nullptr;
    std::vector<TDynamicDrawable*> Drawables;
    std::int8_t Mode = dmSelect;
    QString ModeParameter;
    const QScrollBar* HorzScrollBar;
    const QScrollBar* VertScrollBar;
    int View = vwHorizontal;
    TDrawableCallback OnChanged;
    TDrawableCallback OnCreated;
    QPointer<QWidget> CaretWindow;
};

} // namespace ostrel
