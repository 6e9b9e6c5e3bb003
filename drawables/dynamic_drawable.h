#pragma once

#include "drawables/custom_event_handler.h"
#include "drawables/drawable.h"
#include "drawables/select_handle.h"
#include "drawables/world_geometry.h"

#include <memory>
#include <vector>

namespace ostrel {

// A drawable that belongs to a manager: selection handles, the move/resize gesture states, the dotted
// not-xor outline drawn while dragging, and the world geometry behind the views.

class TDrawableManager;

class TDynamicDrawable : public TDrawable, public TCustomEventHandler {
public:
    TDynamicDrawable(TDrawableManager* manager, TDrawable* parent, const QString& name);
    ~TDynamicDrawable() override;

    TRect GetBounds() const override;
    void SetResolution(float rx, float ry) override;
    bool IsVisible() const override;
    void Draw(TCanvas& canvas, const TRect& clipRect) override;
    void DrawHandles(TCanvas& canvas) override;
    bool HitTestPoint(int x, int y) const override;
    bool HitTestHandles(int x, int y) override;

    virtual void SetPlaced(bool placed);
    virtual bool HitTest(int x, int y) const;
    virtual bool IsSelectable() const;
    virtual void GetWorld(TWorldGeometry& out) const;
    virtual void GetRelativeWorld(TWorldGeometry& out) const;
    virtual void SetWorld(const TWorldGeometry& geometry);
    virtual void SetRelativeWorld(const TWorldGeometry& geometry);
    bool OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnLeftUp(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    bool OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) override;
    virtual int GetHandleMargin() const;
    // The shape itself, with the pen and brush already set by Draw.
    virtual void DrawShape(TCanvas& canvas) = 0;
    // A rectangle, in the canvas's logical coordinates, of which the next Paint onto the canvas writes
    // every pixel whatever lay there, so that the page's erase may leave it out. False (the default)
    // when the drawable cannot be sure of one.
    virtual bool PaintsOpaque(const TCanvas& canvas, int scrollX, int scrollY, TRect& area) const;

    // Group-drag steps, called by the manager.
    void BeginMove(int dx, int dy);
    void EndMove();
    void BeginResize(TSelectHandle* handle, int dx, int dy);
    void EndResize(TSelectHandle* handle);
    // Own handle of the same kind, or none.
    TSelectHandle* FindHandle(const TSelectHandle* handle) const;
    void ChangeView(int oldView, int newView);

    std::int32_t GetViews() const { return Views; }
    void SetViews(std::int32_t views) { Views = views; }
    bool GetMovable() const { return Movable; }
    void SetMovable(bool value) { Movable = value; }
    bool GetResizable() const { return Resizable; }
    void SetResizable(bool value) { Resizable = value; }
    bool IsMoving() const { return Moving; }
    bool IsResizing() const { return Resizing; }
    bool IsPending() const { return Pending; }
    bool IsOutlineShown() const { return OutlineShown; }
    TSelectHandle* GetActiveHandle() const { return ActiveHandle; }
    const std::vector<std::unique_ptr<TSelectHandle>>& GetHandles() const { return Handles; }
    TDrawableManager* GetManager() const { return Manager; }
    TPoint GetLastMouse() const { return LastMouse; }
    TRect GetSavedBounds() const { return SavedBounds; }

protected:
    // The manager's current view, or 1 without a manager.
    int CurrentView() const;
    bool Dragging() const { return Moving || Resizing; }
    // Repaints the clip rectangle with erase, through the manager.
    void RepaintClip();
    // The handles of a shape (origin, extent and, for four, both corners), leaving it resizing from its
    // first corner with the extent handle active, as a shape being created.
    void CreateHandles(bool fourHandles);

    std::vector<std::unique_ptr<TSelectHandle>> Handles;
    TSelectHandle* ActiveHandle = nullptr;
    TDrawableManager* Manager;
    bool Moving = false;
    bool Resizing = false;
    bool Pending = false;
    TRect SavedBounds;
    bool Resizable = true;
    bool Movable = true;
    std::int32_t Views;
    bool OutlineShown = false;
    TPoint LastMouse{-1, -1};
    TWorldGeometry World;

private:
    void StoreView(int view);
    void LoadView(int view, bool relative);
};

} // namespace ostrel
