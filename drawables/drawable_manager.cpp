/*
 * Keeps the drawables in one list ordered by stacking value, lowest first: painting walks it
 * forwards and event dispatch backwards, so what is drawn last is asked first. An event goes to
 * the captured drawable if there is one, otherwise to those hit (pointer) or selected (keys).
 * Answering true with Handled set takes the capture; answering true with it clear gives it up.
 * Single drawables enter and leave the list through Insert and Unlist, which look after the order
 * and the capture. Group moves and resizes run as begin, steps and end, and the end reports
 * OnChanged once for the whole group.
 */
#include "drawables/drawable_manager.h"

#include "drawables/drawable_bitmap.h"
#include "drawables/drawable_cylinder.h"
#include "drawables/drawable_ellipse.h"
#include "drawables/drawable_frame.h"
#include "drawables/drawable_line.h"
#include "drawables/drawable_rectangle.h"
#include "drawables/drawable_text_box.h"
#include "platform/ui/caret.h"

#include <QScrollBar>

#include <algorithm>
#include <stdexcept>

namespace ostrel {

namespace {

// Stacking values handed out to newcomers, shared by all managers; the user-interface thread is the
// only one that touches it.
std::int32_t ZOrderCounter = 1;

// Fills area with the canvas's brush, but for the rectangles given (right and bottom excluded), in
// horizontal strips between their top and bottom edges.
void FillOutside(TCanvas& canvas, const TRect& area, const std::vector<TRect>& covered) {
    if (covered.empty()) {
        canvas.FillRect(area);
        return;
    }
    // Cutting at each top and bottom edge inside the area means a rectangle spans a strip fully or
    // not at all. For an area of 0 to 100 both ways and a rectangle from (20,30) to (60,50), the
    // strips are 0-30, 30-50 and 50-100; the middle one is filled from 0 to 20 and from 60 to 100.
    std::vector<int> edges{area.Top, area.Bottom};
    for (const TRect& r : covered)
        for (const int y : {r.Top, r.Bottom})
            if (y > area.Top && y < area.Bottom) edges.push_back(y);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> spans;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const int top = edges[k], bottom = edges[k + 1];
        spans.clear();
        for (const TRect& r : covered)
            if (r.Top <= top && r.Bottom >= bottom && r.Right > r.Left) spans.emplace_back(r.Left, r.Right);
        std::sort(spans.begin(), spans.end());
        int x = area.Left;
        for (const auto& [left, right] : spans) {
            // A span may start beyond the area's right edge, hence the limit on the fill.
            if (left > x) canvas.FillRect({x, top, std::min(left, area.Right), bottom});
            // The maximum keeps x from stepping back when a span lies inside an earlier, wider
            // one.
            x = std::max(x, right);
            if (x >= area.Right) break;
        }
        if (x < area.Right) canvas.FillRect({x, top, area.Right, bottom});
    }
}

} // namespace

// Reads the counter without advancing it; Adopt does that, so repeated calls give the same value
// until a newcomer is numbered.
std::int32_t TDrawableManager::NextZOrder() {
    return ZOrderCounter;
}

// The canvas and scroll bars are borrowed and may be null: without a canvas nothing is painted,
// and a missing scroll bar counts as offset 0.
TDrawableManager::TDrawableManager(const QScrollBar* horzScrollBar, const QScrollBar* vertScrollBar,
                                   TCanvas* canvas)
    : Canvas(canvas), HorzScrollBar(horzScrollBar), VertScrollBar(vertScrollBar) {}

TDrawableManager::~TDrawableManager() {
    std::vector<TDynamicDrawable*> owned;
    // The list is emptied before the first deletion, so a call back into the manager from a
    // destructor finds neither a half-deleted list nor a stale capture.
    owned.swap(Drawables);
    Captured = nullptr;
    for (TDynamicDrawable* d : owned)
        delete d;
}

// ---- event dispatch ----

bool TDrawableManager::DispatchCaptured(TCustomEventInfo& info, const TCall& call, bool& answered) {
    // Returns whether a capture existed, which tells the caller to stop looking; the handler's own
    // answer comes back in answered.
    if (!Captured) return false;
    TDynamicDrawable* target = Captured;
    answered = call(*target);
    // The handler may itself have changed the capture, so it is dropped only while it is still the
    // one called. A handler answering false keeps it.
    if (answered && !info.Handled && Captured == target) Captured = nullptr;
    return true;
}

// A captured drawable gets the event wherever the pointer is, so a drag goes on outside its
// bounds. Otherwise the topmost drawable under the point that answers true ends the walk; those
// answering false let the event through to the ones below.
bool TDrawableManager::DispatchPointer(int x, int y, TCustomEventInfo& info, const TCall& call,
                                       bool nameOnMiss) {
    bool answered = false;
    if (DispatchCaptured(info, call, answered)) return answered;
    // A handler may add drawables (creation), so walk a copy of the list.
    const std::vector<TDynamicDrawable*> snapshot = Drawables;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        TDynamicDrawable* d = *it;
        if (!d->HitTest(x, y)) continue;
        if (call(*d)) {
            if (info.Handled) Captured = d;
            return true;
        }
        // Asked for by OnMouseMove only: each drawable that is hit but declines offers its name,
        // from the top down.
        if (nameOnMiss) info.SetStatusText(d->GetName());
    }
    return false;
}

// Works as DispatchPointer does, with selection in place of the hit test: drawables that are
// selected and selectable are asked from the top down.
bool TDrawableManager::DispatchKey(TCustomEventInfo& info, const TCall& call) {
    bool answered = false;
    if (DispatchCaptured(info, call, answered)) return answered;
    const std::vector<TDynamicDrawable*> snapshot = Drawables;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        TDynamicDrawable* d = *it;
        if (!d->GetSelected() || !d->IsSelectable()) continue;
        if (call(*d)) {
            if (info.Handled) Captured = d;
            return true;
        }
    }
    return false;
}

bool TDrawableManager::OnLeftDblClick(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return DispatchPointer(x, y, info,
                           [&](TCustomEventHandler& h) { return h.OnLeftDblClick(shift, x, y, info); });
}

bool TDrawableManager::OnRightDblClick(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return DispatchPointer(x, y, info,
                           [&](TCustomEventHandler& h) { return h.OnRightDblClick(shift, x, y, info); });
}

bool TDrawableManager::OnLeftDown(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    // Deselecting comes before the dispatch; afterwards it would undo a selection made by the
    // handler. With Shift held the earlier selection stays, so that it can be extended.
    if (!(shift & ui::ssShift)) SetAllSelected(true, false, nullptr);
    return DispatchPointer(x, y, info,
                           [&](TCustomEventHandler& h) { return h.OnLeftDown(shift, x, y, info); });
}

bool TDrawableManager::OnLeftUp(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    if (Captured) {
        // DispatchCaptured may clear Captured, so the target is remembered for OnChanged, which is
        // told only if the handler answered true.
        TDynamicDrawable* target = Captured;
        bool answered = false;
        DispatchCaptured(
            info, [&](TCustomEventHandler& h) { return h.OnLeftUp(shift, x, y, info); }, answered);
        if (answered && OnChanged) OnChanged(target);
        return answered;
    }
    return DispatchPointer(x, y, info, [&](TCustomEventHandler& h) { return h.OnLeftUp(shift, x, y, info); });
}

bool TDrawableManager::OnMouseMove(TShiftState shift, int x, int y, TCustomEventInfo& info) {
    return DispatchPointer(
        x, y, info, [&](TCustomEventHandler& h) { return h.OnMouseMove(shift, x, y, info); }, true);
}

// Selected drawables get the key first; only if they all decline do the arrows move the selection.
// Ctrl+Left, for instance, gives dx = -25 and dy = 0. The result is false even after such a move.
bool TDrawableManager::OnKeyDown(std::uint16_t key, TShiftState shift, TCustomEventInfo& info) {
    if (DispatchKey(info, [&](TCustomEventHandler& h) { return h.OnKeyDown(key, shift, info); })) return true;
    const int step = (shift & ui::ssCtrl) ? 25 : 1;
    int dx = 0, dy = 0;
    switch (key) {
    case ui::VK_RIGHT:
        dx = step;
        break;
    case ui::VK_LEFT:
        dx = -step;
        break;
    case ui::VK_DOWN:
        dy = step;
        break;
    case ui::VK_UP:
        dy = -step;
        break;
    default:
        return false;
    }
    // A key step is a complete group move with no source, so every movable selected drawable is
    // begun here and OnChanged receives null.
    BeginMoveSelection(nullptr);
    MoveSelection(dx, dy);
    EndMoveSelection(nullptr);
    return false;
}

bool TDrawableManager::OnKeyUp(std::uint16_t key, TShiftState shift, TCustomEventInfo& info) {
    return DispatchKey(info, [&](TCustomEventHandler& h) { return h.OnKeyUp(key, shift, info); });
}

bool TDrawableManager::OnKeyPress(QChar character, TCustomEventInfo& info) {
    if (DispatchKey(info, [&](TCustomEventHandler& h) { return h.OnKeyPress(character, info); })) return true;
    // Character 13 is Enter: unless a drawable takes it, the selection steps to the next one up
    // the stack.
    if (character.unicode() == 13) SelectNext(true);
    return false;
}

// ---- commands ----

void TDrawableManager::SetMode(std::int8_t mode, const QString& parameter) {
    // The parameter is read in dmBitmap alone, where it goes to the new TDrawableBitmap; leaving
    // it out clears the previous one.
    Mode = mode;
    ModeParameter = parameter;
}

void TDrawableManager::ChangeZOrder(bool selectedOnly, int delta) {
    // Collected beforehand, because the loop below reorders Drawables. With A=1, B=2, C=3, A and B
    // selected and delta 1, B goes first and swaps with C, then A swaps with C, giving C=1, A=2,
    // B=3. Starting with A would swap A and B and then swap them back.
    std::vector<TDynamicDrawable*> concerned;
    for (TDynamicDrawable* d : Drawables)
        if (!selectedOnly || d->GetSelected()) concerned.push_back(d);
    // Stepping the leading drawable first lets a run of neighbours move together, each once.
    if (delta > 0) std::reverse(concerned.begin(), concerned.end());
    for (TDynamicDrawable* d : concerned) {
        const std::int32_t z = d->GetZOrder();
        const std::int32_t target = z + delta;
        // Whoever holds the target value takes the old one, so the two trade places. If nobody
        // holds it, the drawable simply moves to the free value.
        for (TDynamicDrawable* other : Drawables)
            if (other != d && other->GetZOrder() == target) other->SetZOrder(z);
        d->SetZOrder(target);
        // Re-inserted as it is: a value stepped down to 0 stays at the bottom rather than being taken
        // for a newcomer's and sent to the top.
        Unlist(d);
        Insert(d);
    }
}

bool TDrawableManager::DeleteDrawables(bool selectedOnly, bool repaint) {
    // The deletable flag counts only with selectedOnly; otherwise everything goes. The candidates
    // are gathered first because Unlist shortens the list being walked.
    std::vector<TDynamicDrawable*> doomed;
    for (TDynamicDrawable* d : Drawables)
        if (!selectedOnly || (d->GetSelected() && d->GetDeletable())) doomed.push_back(d);
    for (TDynamicDrawable* d : doomed) {
        // Unlisting comes before repainting, so the area is redrawn without this drawable, and
        // deletion comes last because its clip rectangle is still needed.
        Unlist(d);
        if (repaint) {
            d->SetVisible(false);
            PaintRect(d->GetClipRect(), true);
        }
        delete d;
    }
    return !doomed.empty();
}

void TDrawableManager::ChangeSelected(TDynamicDrawable* drawable, bool value) {
    // An unchanged state returns early and so costs no repaint.
    if (drawable->GetSelected() == value) return;
    drawable->SetSelected(value);
    Repaint(drawable);
}

bool TDrawableManager::SetAllSelected(bool selectedOnly, bool value, TDynamicDrawable* except) {
    // A copy is walked, so changes to the list during selection or repainting do not disturb the
    // loop.
    const std::vector<TDynamicDrawable*> snapshot = Drawables;
    for (TDynamicDrawable* d : snapshot) {
        if (d == except || (selectedOnly && !d->GetSelected())) continue;
        ChangeSelected(d, value);
    }
    // Tells whether there are any drawables at all, not whether a selection changed.
    return !Drawables.empty();
}

// Selects the lowest drawable in the stack without deselecting others.
void TDrawableManager::SelectFirst() {
    if (Drawables.empty()) return;
    TDynamicDrawable* first = Drawables.front();
    first->SetSelected(true);
    Repaint(first);
}

// Steps from the lowest selected drawable and deselects only that one, wrapping at both ends. With
// nothing selected, either direction starts at the lowest.
void TDrawableManager::SelectNext(bool forward) {
    const auto it =
        std::find_if(Drawables.begin(), Drawables.end(), [](auto* d) { return d->GetSelected(); });
    if (it == Drawables.end()) {
        SelectFirst();
        return;
    }
    const std::size_t n = Drawables.size();
    const std::size_t i = static_cast<std::size_t>(it - Drawables.begin());
    TDynamicDrawable* current = Drawables[i];
    current->SetSelected(false);
    Repaint(current);
    // Adding n before subtracting keeps the unsigned index from dropping below zero: with n = 3
    // and i = 0, backwards gives (0 + 3 - 1) % 3 = 2.
    TDynamicDrawable* next = Drawables[forward ? (i + 1) % n : (i + n - 1) % n];
    next->SetSelected(true);
    Repaint(next);
}

// With several selected, the lowest in the stack is returned.
TDynamicDrawable* TDrawableManager::GetSelected() const {
    for (TDynamicDrawable* d : Drawables)
        if (d->GetSelected()) return d;
    return nullptr;
}

TDynamicDrawable* TDrawableManager::FirstCurrent() {
    if (Drawables.empty()) return nullptr;
    Drawables.front()->SetCurrent(true);
    return Drawables.front();
}

// The current mark is kept apart from the selection and nothing is repainted for it. After the
// topmost drawable it returns to the lowest; with no mark set it starts there.
TDynamicDrawable* TDrawableManager::NextCurrent() {
    const auto it = std::find_if(Drawables.begin(), Drawables.end(), [](auto* d) { return d->GetCurrent(); });
    if (it == Drawables.end()) return FirstCurrent();
    (*it)->SetCurrent(false);
    // An iterator to the list is held across the SetCurrent calls, so they must not alter
    // Drawables.
    const auto next = std::next(it) == Drawables.end() ? Drawables.begin() : std::next(it);
    (*next)->SetCurrent(true);
    return *next;
}

// ---- list ----

void TDrawableManager::Insert(TDynamicDrawable* drawable) {
    // Searching from the top puts a newcomer above those of equal value: 3 inserted into 1, 3, 3,
    // 5 lands just before the 5. If no value is lower or equal, it stays at the front.
    auto position = Drawables.begin();
    for (auto it = Drawables.rbegin(); it != Drawables.rend(); ++it) {
        if ((*it)->GetZOrder() <= drawable->GetZOrder()) {
            position = it.base();
            break;
        }
    }
    Drawables.insert(position, drawable);
}

void TDrawableManager::Unlist(TDynamicDrawable* drawable) {
    const auto it = std::find(Drawables.begin(), Drawables.end(), drawable);
    if (it != Drawables.end()) Drawables.erase(it);
    // Dropping the capture here keeps it from outliving the listing. ChangeZOrder passes through
    // here too, so restacking the captured drawable ends its capture.
    if (Captured == drawable) Captured = nullptr;
}

void TDrawableManager::Adopt(std::unique_ptr<TDynamicDrawable> drawable) {
    if (!drawable) return;
    // Only 0 draws a new number; a drawable arriving with a value of its own keeps it and is
    // sorted in by it.
    if (drawable->GetZOrder() == 0) drawable->SetZOrder(ZOrderCounter++);
    // Inserted before the release: should the list fail to grow, the unique_ptr still owns the
    // drawable and frees it.
    Insert(drawable.get());
    drawable.release(); // owned through the list from here on
}

// Afterwards the caller owns the drawable. The result is false if it was not listed.
bool TDrawableManager::Remove(TDynamicDrawable* drawable) {
    const bool found = std::find(Drawables.begin(), Drawables.end(), drawable) != Drawables.end();
    Unlist(drawable);
    return found;
}

void TDrawableManager::Clear() {
    // Nothing is deleted: the drawables must already belong to someone else, unlike with
    // DeleteDrawables.
    Drawables.clear();
    Captured = nullptr;
}

void TDrawableManager::SetView(int view) {
    // Each drawable is told both the old and the new view, so View is updated only after the loop.
    for (TDynamicDrawable* d : Drawables)
        d->ChangeView(View, view);
    View = view;
}

// ---- painting ----

void TDrawableManager::SetScrollBars(const QScrollBar* horzScrollBar, const QScrollBar* vertScrollBar) {
    HorzScrollBar = horzScrollBar;
    VertScrollBar = vertScrollBar;
}

void TDrawableManager::GetScrollOffset(int& x, int& y) const {
    x = HorzScrollBar ? HorzScrollBar->value() : 0;
    y = VertScrollBar ? VertScrollBar->value() : 0;
}

void TDrawableManager::PaintAll(bool erase) {
    if (!Canvas) return;
    // Partial paints select a clip region of their own, so it is lifted before the whole area is
    // painted.
    Canvas->RemoveClip();
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    if (erase) {
        Canvas->Brush.Color = clBtnFace;
        Canvas->Brush.Style = gfx::TBrushStyle::Solid;
        // What the drawables paint over whole is not erased first; on a page of large maps that is
        // most of it.
        std::vector<TRect> covered;
        for (const TDynamicDrawable* d : Drawables) {
            TRect area;
            if (d->PaintsOpaque(*Canvas, sx, sy, area)) covered.push_back(area);
        }
        FillOutside(*Canvas, Canvas->ClipRect(), covered);
    }
    // Painting in list order puts higher drawables over lower ones and fills the areas left
    // unerased above.
    for (TDynamicDrawable* d : Drawables)
        d->Paint(*Canvas, sx, sy);
}

void TDrawableManager::PaintRect(const TRect& rect, bool erase) {
    // An all-zero rectangle is what clipping leaves of a drawable outside its parent: nothing to paint.
    if (!Canvas || rect.IsZero()) return;
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    SelectClipRegion(*Canvas, rect, sx, sy);
    if (erase) {
        Canvas->Brush.Color = clBtnFace;
        Canvas->Brush.Style = gfx::TBrushStyle::Solid;
        // The rectangle includes its right and bottom edges while FillRect leaves them out: 10 to
        // 19 is filled up to 20, which makes ten pixels.
        Canvas->FillRect({rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1});
    }
    // All drawables are offered the rectangle, not just the one that changed, so that neighbours
    // overlapping it are restored in stacking order.
    for (TDynamicDrawable* d : Drawables)
        d->PaintInRect(*Canvas, rect, sx, sy);
}

// Neither erases nor repaints the others, so the drawable also appears over any that lie above it.
void TDrawableManager::PaintOne(TDynamicDrawable* drawable) {
    if (!Canvas || !drawable) return;
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    SelectClipRegion(*Canvas, drawable->GetClipRect(), sx, sy);
    drawable->Paint(*Canvas, sx, sy);
}

TRect TDrawableManager::GetTotalBounds() const {
    TRect total;
    bool any = false;
    for (TDynamicDrawable* d : Drawables) {
        if (!d->IsVisible()) continue;
        // The first visible drawable replaces the default rectangle instead of being joined to it,
        // so that rectangle has no part in the total. With none visible it is returned as it is.
        total = any ? gfx::Union(total, d->GetClipRect()) : d->GetClipRect();
        any = true;
    }
    return total;
}

// ---- group drags ----

// Selected drawables that are fixed or locked take no part in moves: no outline, no hiding.
bool TDrawableManager::MovesWithSelection(const TDynamicDrawable& d) {
    return d.GetSelected() && d.GetMovable();
}

void TDrawableManager::BeginMoveSelection(TDynamicDrawable* source) {
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    // All moving drawables are hidden and their places repainted before any is shown again; in a
    // single pass, a later repaint could wipe out one already drawn in its move state.
    for (auto it = Drawables.rbegin(); it != Drawables.rend(); ++it) {
        if (!MovesWithSelection(**it)) continue;
        (*it)->SetVisible(false);
        Repaint(*it);
    }
    for (TDynamicDrawable* d : Drawables) {
        if (!MovesWithSelection(*d)) continue;
        d->SetVisible(true);
        // The source is left out, so it has to begin its own move; the zero step only starts the
        // others.
        if (d != source) d->BeginMove(0, 0);
        if (Canvas) d->PaintInRect(*Canvas, d->GetClipRect(), sx, sy);
    }
}

void TDrawableManager::MoveSelection(int dx, int dy) {
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    for (TDynamicDrawable* d : Drawables) {
        if (!MovesWithSelection(*d)) continue;
        // Each is painted both before and after its step, and the clip rectangle is asked for
        // again because the step may change it.
        if (Canvas) d->PaintInRect(*Canvas, d->GetClipRect(), sx, sy);
        d->BeginMove(dx, dy);
        if (Canvas) d->PaintInRect(*Canvas, d->GetClipRect(), sx, sy);
    }
}

void TDrawableManager::EndMoveSelection(TDynamicDrawable* source) {
    const std::vector<TDynamicDrawable*> snapshot = Drawables;
    for (TDynamicDrawable* d : snapshot)
        if (d->GetSelected() && d != source) d->EndMove();
    // The source ends last, selected or not, and OnChanged follows when the whole group is done.
    // Source is null for moves made by key.
    if (source) source->EndMove();
    if (OnChanged) OnChanged(source);
}

void TDrawableManager::BeginResizeSelection(TDynamicDrawable* source) {
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    // The others flip at the same corner as the source, so that they resize at that corner too.
    TSelectHandle* handle = source ? source->GetActiveHandle() : nullptr;
    // Hiding and showing take two passes as in BeginMoveSelection, but here being selected is
    // enough; movability is not asked.
    for (auto it = Drawables.rbegin(); it != Drawables.rend(); ++it) {
        if (!(*it)->GetSelected()) continue;
        (*it)->SetVisible(false);
        Repaint(*it);
    }
    for (TDynamicDrawable* d : Drawables) {
        if (!d->GetSelected()) continue;
        d->SetVisible(true);
        if (d != source) d->BeginResize(d->FindHandle(handle), 0, 0);
        if (Canvas) d->PaintInRect(*Canvas, d->GetClipRect(), sx, sy);
    }
}

void TDrawableManager::ResizeSelection(TDynamicDrawable* source, TSelectHandle* handle, int dx, int dy) {
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    for (TDynamicDrawable* d : Drawables) {
        if (!d->GetSelected()) continue;
        if (Canvas) d->PaintInRect(*Canvas, d->GetClipRect(), sx, sy);
        // The source uses the handle it was given; every other drawable looks up its own
        // counterpart, since handles belong to their drawables.
        d->BeginResize(d == source ? handle : d->FindHandle(handle), dx, dy);
        if (Canvas) d->PaintInRect(*Canvas, d->GetClipRect(), sx, sy);
    }
}

void TDrawableManager::EndResizeSelection(TDynamicDrawable* source, TSelectHandle* handle) {
    const std::vector<TDynamicDrawable*> snapshot = Drawables;
    for (TDynamicDrawable* d : snapshot)
        if (d->GetSelected() && d != source) d->EndResize(d->FindHandle(handle));
    // The source ends after the others, so OnChanged finds the whole group resized.
    if (source) source->EndResize(handle);
    if (OnChanged) OnChanged(source);
}

// ---- creation ----

TDynamicDrawable* TDrawableManager::CreateDrawable(TDrawable* parent, int x, int y) {
    // The old selection is cleared before the mode is looked at, so it is gone even when null is
    // returned.
    SetAllSelected(true, false, nullptr);
    std::unique_ptr<TDynamicDrawable> created;
    switch (Mode) {
    case dmLine:
    case dmHole:
        created = std::make_unique<TDrawableLine>(this, parent, QStringLiteral("TDrawableLine"));
        break;
    case dmRectangle:
    case dmBox:
        created = std::make_unique<TDrawableRectangle>(this, parent, QStringLiteral("TDrawableRectangle"));
        break;
    case dmGasWell:
        created = std::make_unique<TDrawableCylinder>(this, parent, QStringLiteral("TDrawableCylinder"));
        break;
    case dmEllipse:
        created = std::make_unique<TDrawableEllipse>(this, parent, QStringLiteral("TDrawableEllipse"));
        break;
    case dmBitmap:
        // An exception must not cross the event loop; an unreadable picture creates nothing.
        try {
            created = std::make_unique<TDrawableBitmap>(this, parent, QStringLiteral("TDrawableBitmap"),
                                                        ModeParameter);
        } catch (const std::runtime_error&) {
            return nullptr;
        }
        break;
    case dmTextBox:
        created = std::make_unique<TDrawableTextBox>(this, parent, QStringLiteral("TDrawableTextBox"));
        break;
    case dmFrame:
        created = std::make_unique<TDrawableFrame>(this, parent, QStringLiteral("TDrawableFrame"));
        break;
    default:
        return nullptr;
    }
    // Hole and box share their classes with line and rectangle; what sets them apart here is that
    // they are shown in all views.
    if (Mode == dmGasWell || Mode == dmHole || Mode == dmBox) created->SetViews(vwAll);
    // A new frame or text box leaves the map under it in sight; the user may fill it afterwards.
    if (Mode == dmRectangle || Mode == dmBox || Mode == dmTextBox)
        created->SetBackStyle(gfx::TBrushStyle::Clear);
    TDynamicDrawable* d = Add(std::move(created));
    d->SetSelected(true);
    d->SetDeviceOrigin(x, y);
    // Capturing the newcomer sends it the following mouse moves and the button release, so one
    // press can place it and drag it out. OnCreated comes after this, when it is listed, selected
    // and positioned.
    Captured = d;
    if (OnCreated) OnCreated(d);
    return d;
}

// ---- caret ----

void TDrawableManager::ShowCaretAt(int x, int y) {
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    // The height comes from the canvas's present font, so that font should be set beforehand;
    // without a canvas the height is 0.
    const int height = Canvas ? Canvas->TextExtent(QStringLiteral("A")).cy : 0;
    ui::CreateCaret(CaretWindow, 2, height); // without a caret the calls below do nothing
    // The position is given in unscrolled coordinates, and the scroll offset turns it into one in
    // the window.
    ui::SetCaretPos(x - sx, y - sy);
    ui::ShowCaret();
}

void TDrawableManager::PlaceTextCaret(TDrawableTextBox* box, int x, int y) {
    int sx = 0, sy = 0;
    GetScrollOffset(sx, sy);
    ui::HideCaret();
    if (Canvas && box) {
        // The font must be set before Layout and the measurements, which depend on it; the canvas
        // keeps it afterwards.
        Canvas->Font = box->GetFont();
        box->Layout(*Canvas);
        const QStringList& lines = box->GetLines();
        if (!lines.isEmpty()) {
            const int cy = Canvas->TextExtent(lines.front()).cy;
            const int cx = Canvas->TextExtent(lines.back()).cx;
            // The caret goes to the end of the last line, one pixel in from the corner. With three
            // lines of height 16, the last 40 wide and no scrolling, that is x + 41 and y + 33.
            ui::SetCaretPos(x + 1 + cx - sx, y + 1 + static_cast<int>(lines.size() - 1) * cy - sy);
        } else {
            ui::SetCaretPos(x + 1 - sx, y + 1 - sy);
        }
    }
    ui::ShowCaret();
}

} // namespace ostrel
