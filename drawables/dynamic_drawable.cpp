/*
 * Gives a drawable its handles, mouse dragging, drag outline and world geometry per view. A press
 * sets Moving or Resizing together with Pending; a mouse move past a small threshold clears
 * Pending and has the manager move or resize the selection; the release ends the drag or, if still
 * Pending, toggles the selection. Origin, Extent and Scale hold the live values of the current
 * view while World keeps the remaining axis, so a view change must store before it loads.
 */
#include "drawables/dynamic_drawable.h"

#include "drawables/drawable_manager.h"

#include <cstdlib>

namespace ostrel {

TDynamicDrawable::TDynamicDrawable(TDrawableManager* manager, TDrawable* parent, const QString& name)
    : TDrawable(parent, name), Manager(manager), Views(manager ? manager->GetView() : vwHorizontal) {
    // Without a manager the drawable can still be drawn, but HitTest and IsSelectable refuse it.
    Enabled = manager != nullptr;
    AddTypeFlags(dfDynamicDrawable);
    // The parent's zoom in every view, not only the current one: a child's relative place in a view
    // measures in its parent's units only while the two zooms agree there.
    if (const auto* p = dynamic_cast<const TDynamicDrawable*>(parent)) {
        // GetWorld rather than the parent's World, which may be out of date for the view the
        // parent currently shows.
        TWorldGeometry g;
        p->GetWorld(g);
        World.XS = g.XS;
        World.YS = g.YS;
        World.ZS = g.ZS;
    }
}

TDynamicDrawable::~TDynamicDrawable() = default;

void TDynamicDrawable::CreateHandles(bool fourHandles) {
    Handles.push_back(std::make_unique<TOriginHandle>(this));
    Handles.push_back(std::make_unique<TExtentHandle>(this));
    if (fourHandles) {
        Handles.push_back(std::make_unique<TCornerHandle1>(this));
        Handles.push_back(std::make_unique<TCornerHandle2>(this));
    }
    // A new drawable starts out resizing by its extent handle, so mouse moves size it at once;
    // SetPlaced(true) ends this for a resizable one.
    ActiveHandle = Handles[1].get();
    Resizing = true;
}

int TDynamicDrawable::CurrentView() const {
    return Manager ? Manager->GetView() : vwHorizontal;
}

void TDynamicDrawable::RepaintClip() {
    if (Manager) Manager->PaintRect(GetClipRect(), true);
}

TRect TDynamicDrawable::GetBounds() const {
    // Widened by the largest handle so that handles on the edge count as part of the drawable:
    // with size 6, a left edge of 10 becomes 4 and a right edge of 50 becomes 56.
    const int m = GetHandleMargin();
    const TRect r = TDrawable::GetBounds();
    return {r.Left - m, r.Top - m, r.Right + m, r.Bottom + m};
}

void TDynamicDrawable::SetResolution(float rx, float ry) {
    // World values scale by old over new resolution: going from 2 to 4 turns an X0 of 100 into 50.
    // The factors need the old Resolution, so they are taken before the base call, and rx and ry
    // must not be zero.
    const float fx = Resolution.x / rx;
    const float fy = Resolution.y / ry;
    World.X0 *= fx;
    World.XD *= fx;
    World.Y0 *= fy;
    World.Z0 *= fy;
    World.YD *= fy;
    World.ZD *= fy;
    TDrawable::SetResolution(rx, ry);
}

bool TDynamicDrawable::IsVisible() const {
    // Views is a bit mask, so one drawable can show in several views; the constructor sets it to
    // the manager's view at that time.
    return Visible && (CurrentView() & Views) != 0;
}

bool TDynamicDrawable::PaintsOpaque(const TCanvas&, int, int, TRect&) const {
    return false;
}

void TDynamicDrawable::Draw(TCanvas& canvas, const TRect&) {
    if (!Dragging()) {
        OutlineShown = false;
        canvas.Pen.Color = Colour;
        canvas.Pen.Style = Style;
        canvas.Pen.Width = Width;
        canvas.Brush.Color = BackColour;
        canvas.Brush.Style = BackStyle;
        DrawShape(canvas);
        if (Selected) DrawHandles(canvas);
        return;
    }
    // Drawn twice at the same place the outline disappears, which is how drags erase it.
    const gfx::TPenMode previous = canvas.Pen.Mode;
    canvas.Pen.Mode = gfx::TPenMode::NotXor;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = gfx::TPenStyle::Dot;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = gfx::TBrushStyle::Clear;
    DrawShape(canvas);
    canvas.Pen.Mode = previous;
    // Tracks whether an outline is on the screen: an odd number of draws at one place leaves it
    // there, an even number removes it. A normal draw resets the flag.
    OutlineShown = !OutlineShown;
}

void TDynamicDrawable::DrawHandles(TCanvas& canvas) {
    for (const auto& handle : Handles)
        handle->Draw(canvas);
}

bool TDynamicDrawable::HitTestPoint(int x, int y) const {
    // A part that hangs outside a clipping parent cannot be hit, and the parent applies its own
    // test in turn.
    if (ClipToParent && Parent && !Parent->HitTestPoint(x, y)) return false;
    const TRect c = GetClipRect();
    return c.Left <= x && x < c.Right && c.Top <= y && y < c.Bottom;
}

bool TDynamicDrawable::HitTestHandles(int x, int y) {
    for (const auto& handle : Handles) {
        if (handle->HitTest(x, y)) {
            // The hit also selects the handle for the next drag, even when the mouse only hovers.
            // A miss leaves the previous one active, and where handles overlap the one created
            // first wins.
            ActiveHandle = handle.get();
            return true;
        }
    }
    return false;
}

void TDynamicDrawable::SetPlaced(bool placed) {
    if (Resizable)
        Resizing = !placed;
    else
        Moving = !placed;
}

bool TDynamicDrawable::HitTest(int x, int y) const {
    return IsVisible() && Enabled && HitTestPoint(x, y);
}

bool TDynamicDrawable::IsSelectable() const {
    return IsVisible() && Enabled;
}

namespace {

// Writes one view's pair of world axes.
void WritePair(TWorldGeometry& g, int view, float ox, float oy, float ex, float ey, float sx, float sy) {
    // The axis outside the view keeps its value: vwVertical writes X and Z and leaves Y0, YD and
    // YS alone. An unknown view writes nothing.
    switch (view) {
    case vwHorizontal:
        g.X0 = ox, g.Y0 = oy, g.XD = ex, g.YD = ey, g.XS = sx, g.YS = sy;
        break;
    case vwVertical:
        g.X0 = ox, g.Z0 = oy, g.XD = ex, g.ZD = ey, g.XS = sx, g.ZS = sy;
        break;
    case vwYZ:
        g.Y0 = ox, g.Z0 = oy, g.YD = ex, g.ZD = ey, g.YS = sx, g.ZS = sy;
        break;
    default:
        break;
    }
}

} // namespace

void TDynamicDrawable::StoreView(int view) {
    WritePair(World, view, Origin.x, Origin.y, Extent.x, Extent.y, Scale.x, Scale.y);
}

void TDynamicDrawable::LoadView(int view, bool relative) {
    float ox = 0, oy = 0, ex = 0, ey = 0, sx = 0, sy = 0;
    switch (view) {
    case vwHorizontal:
        ox = World.X0, oy = World.Y0, ex = World.XD, ey = World.YD, sx = World.XS, sy = World.YS;
        break;
    case vwVertical:
        ox = World.X0, oy = World.Z0, ex = World.XD, ey = World.ZD, sx = World.XS, sy = World.ZS;
        break;
    case vwYZ:
        ox = World.Y0, oy = World.Z0, ex = World.YD, ey = World.ZD, sx = World.YS, sy = World.ZS;
        break;
    default:
        // An unknown view leaves the live origin, extent and scale as they are.
        return;
    }
    if (relative) {
        SetRelativeOrigin(ox, oy);
        SetRelativeExtent(ex, ey);
    } else {
        SetOrigin(ox, oy);
        SetExtent(ex, ey);
    }
    SetScaleValue(sx, sy);
}

void TDynamicDrawable::ChangeView(int oldView, int newView) {
    // Storing first carries shared axes over: an X0 dragged to 30 in vwHorizontal is still 30 in
    // vwVertical, which adds its own Z0.
    StoreView(oldView);
    LoadView(newView, false);
}

void TDynamicDrawable::GetWorld(TWorldGeometry& out) const {
    out = World;
    // World may lag behind edits made in the current view, so the live values are laid over the
    // copy.
    WritePair(out, CurrentView(), Origin.x, Origin.y, Extent.x, Extent.y, Scale.x, Scale.y);
}

void TDynamicDrawable::GetRelativeWorld(TWorldGeometry& out) const {
    float ox = 0, oy = 0, ex = 0, ey = 0;
    GetRelativeOrigin(ox, oy);
    GetRelativeExtent(ex, ey);
    // Only the current view's origin and extent are relative to the parent; the remaining axis
    // comes from World unchanged.
    out = World;
    WritePair(out, CurrentView(), ox, oy, ex, ey, Scale.x, Scale.y);
}

void TDynamicDrawable::SetWorld(const TWorldGeometry& geometry) {
    World = geometry;
    LoadView(CurrentView(), false);
}

void TDynamicDrawable::SetRelativeWorld(const TWorldGeometry& geometry) {
    World = geometry;
    // Reads the pair as relative to the parent, the counterpart of GetRelativeWorld, so the
    // parent's geometry must be in place first.
    LoadView(CurrentView(), true);
}

int TDynamicDrawable::GetHandleMargin() const {
    int margin = 0;
    for (const auto& handle : Handles)
        margin = std::max(margin, handle->GetSize());
    return margin;
}

bool TDynamicDrawable::OnLeftDown(TShiftState, int x, int y, TCustomEventInfo& info) {
    if (!Manager || !Manager->IsSelectMode()) return false;
    // The hit test comes first so that ActiveHandle is updated in any case; a handle press on a
    // drawable that cannot be resized falls through to moving.
    if (HitTestHandles(x, y) && Resizable)
        Resizing = true;
    else if (Movable)
        Moving = true;
    if (!Dragging()) return false;
    info.Handled = true;
    Pending = true;
    SavedBounds = {};
    LastMouse = {x, y};
    if (Resizing && ActiveHandle) ActiveHandle->BeginDrag();
    return true;
}

bool TDynamicDrawable::OnMouseMove(TShiftState, int x, int y, TCustomEventInfo& info) {
    if (!Dragging()) {
        const bool onHandle = HitTestHandles(x, y);
        info.SetCursor(onHandle && Resizable ? ui::crCross : ui::crSizeAll);
        return false;
    }
    if (!Manager) return false;
    if (Pending) {
        // The distance is the sum of both axes, measured from the press: (3, 2) gives 5 and waits,
        // (3, 3) gives 6 and starts the drag. LastMouse stays put meanwhile, so the first step
        // covers the whole distance.
        if (std::abs(LastMouse.X - x) + std::abs(LastMouse.Y - y) < 6) return false;
        // Selected before the manager begins, since it is the selection that gets moved or
        // resized.
        SetSelected(true);
        Pending = false;
        if (Moving)
            Manager->BeginMoveSelection(this);
        else
            Manager->BeginResizeSelection(this);
    }
    info.Handled = true;
    // (-1, -1) stands for no earlier mouse position; the first step is then measured from the
    // drawable's origin.
    if (LastMouse == TPoint{-1, -1}) LastMouse = GetDeviceOrigin();
    if (Moving) {
        Manager->MoveSelection(x - LastMouse.X, y - LastMouse.Y);
        info.SetCursor(ui::crSizeAll);
    } else {
        Manager->ResizeSelection(this, ActiveHandle, x - LastMouse.X, y - LastMouse.Y);
        info.SetCursor(ui::crCross);
    }
    LastMouse = {x, y};
    return true;
}

bool TDynamicDrawable::OnLeftUp(TShiftState, int, int, TCustomEventInfo& info) {
    if (!Pending && Dragging()) {
        info.Handled = false;
        const bool wasResizing = Resizing;
        if (Resizing && ActiveHandle) ActiveHandle->EndDrag();
        // The flags drop before the manager is told, so an EndMove or EndResize that reaches this
        // drawable again returns at once; wasResizing remembers which drag it was.
        Moving = false;
        Resizing = false;
        if (Manager) {
            if (wasResizing)
                Manager->EndResizeSelection(this, ActiveHandle);
            else
                Manager->EndMoveSelection(this);
        }
        RepaintClip();
        LastMouse = {0, 0};
        return true;
    }
    if (Pending) {
        // A press on a handle flipped the drawable; a release without a drag flips it back.
        if (Resizing && ActiveHandle) ActiveHandle->EndDrag();
        Moving = false;
        Resizing = false;
        Pending = false;
        SetSelected(!Selected);
        RepaintClip();
        return true;
    }
    return info.Handled;
}

void TDynamicDrawable::BeginMove(int dx, int dy) {
    // A fixed or locked drawable stays where it is, whatever moves the selection around it.
    if (!Movable) return;
    // Only the first step of a drag saves the clip rectangle, before anything has moved; later
    // steps just move.
    if (!Moving || Pending) {
        Moving = true;
        Pending = false;
        SavedBounds = GetClipRect();
    }
    MoveBy(dx, dy);
}

void TDynamicDrawable::EndMove() {
    if (!Moving) return;
    Moving = false;
    RepaintClip();
}

void TDynamicDrawable::BeginResize(TSelectHandle* handle, int dx, int dy) {
    if (!Resizable) return;
    if (!Resizing || Pending) {
        Resizing = true;
        Pending = false;
        SavedBounds = GetClipRect();
        // The handle is prepared once per drag, before the first ResizeBy.
        if (handle) handle->BeginDrag();
    }
    ResizeBy(dx, dy);
}

void TDynamicDrawable::EndResize(TSelectHandle* handle) {
    if (!Resizing) return;
    Resizing = false;
    RepaintClip();
    if (handle) handle->EndDrag();
}

TSelectHandle* TDynamicDrawable::FindHandle(const TSelectHandle* handle) const {
    if (!handle) return nullptr;
    for (const auto& own : Handles)
        if (own->GetKind() == handle->GetKind()) return own.get();
    return nullptr;
}

} // namespace ostrel
