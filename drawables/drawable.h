/*
 * Declares the abstract base that concrete drawables derive from by supplying Draw, the handles
 * and the hit tests. Origin and Extent are the stored geometry; Resolution turns them into device
 * pixels and Scale into places relative to the parent, so a change to either goes through a setter
 * that keeps the others in step. The tree links are plain pointers that own nothing, and only
 * LinkTo and Unlink write them.
 */
#pragma once

#include "platform/gfx/canvas.h"
#include "platform/gfx/rect.h"

#include <QString>

#include <cstdint>

namespace ostrel {

// The root of the drawable tree: geometry in four coordinate spaces, the parent/child ring, clipping
// to the parent and painting. Virtual operations are declared in their slot order.

using gfx::TCanvas;
using gfx::TPoint;
using gfx::TRect;

// Class bits of TypeFlags, one per class in a drawable's ancestry.
constexpr std::int32_t dfDrawable = 0x1;
// Each class has a bit of its own, so that AddTypeFlags can collect them by OR: dfDrawable with
// dfBitmap gives 0x41.
constexpr std::int32_t dfDynamicDrawable = 0x2;
constexpr std::int32_t dfFrame = 0x4;
constexpr std::int32_t dfGrid = 0x8;
constexpr std::int32_t dfLine = 0x10;
constexpr std::int32_t dfRectangle = 0x20;
constexpr std::int32_t dfBitmap = 0x40;
constexpr std::int32_t dfEllipse = 0x80;
constexpr std::int32_t dfTextBox = 0x100;
constexpr std::int32_t dfUserDefined = 0x400;
constexpr std::int32_t dfTextRect = 0x800;
constexpr std::int32_t dfUserFrame = 0x1000;
constexpr std::int32_t dfCylinder = 0x2000;

// Property-dialog pages.
constexpr std::int32_t ppGeneral = 1;
// Pages are bits too and combine in PropertyPages: general and extended together are 5.
constexpr std::int32_t ppFormat = 2;
constexpr std::int32_t ppExtended = 4;
constexpr std::int32_t ppText = 8;

class TDrawable {
public:
    TDrawable(TDrawable* parent, const QString& name);
    virtual ~TDrawable();
    // A copy would carry ring links although no ring leads to it, so copying is ruled out.
    TDrawable(const TDrawable&) = delete;
    TDrawable& operator=(const TDrawable&) = delete;

    virtual void Paint(TCanvas& canvas, int scrollX, int scrollY);
    virtual void PaintInRect(TCanvas& canvas, const TRect& rect, int scrollX, int scrollY);
    virtual QString GetName() const;
    virtual float GetOriginX() const;
    virtual float GetOriginY() const;
    virtual float GetExtentX() const;
    virtual float GetExtentY() const;
    virtual bool GetVisible() const;
    virtual bool GetSelected() const;
    virtual bool GetHasProperties() const;
    virtual std::int32_t GetPropertyPages() const;
    virtual bool GetDeletable() const;
    virtual bool GetCurrent() const;
    virtual TColor GetColour() const;
    virtual gfx::TPenStyle GetStyle() const;
    virtual std::int32_t GetWidth() const;
    virtual TColor GetBackColour() const;
    virtual gfx::TBrushStyle GetBackStyle() const;
    virtual bool GetClipToParent() const;
    virtual std::int32_t GetZOrder() const;
    virtual TDrawable* GetParent() const;
    virtual std::int32_t GetTypeFlags() const;
    virtual TRect GetClipRect() const;
    // GetClipRect starts from this rectangle, so an override that draws outside origin and extent
    // can widen it here.
    virtual TRect GetBounds() const;
    virtual void GetOrigin(float& x, float& y) const;
    virtual void GetExtent(float& x, float& y) const;
    virtual void GetScale(float& x, float& y) const;
    virtual void GetResolution(float& x, float& y) const;
    // The Read operations are virtual apart from their Get counterparts: overriding one leaves the
    // other unchanged.
    virtual void ReadVisible(bool& value) const;
    virtual void ReadSelected(bool& value) const;
    virtual void ReadCurrent(bool& value) const;
    virtual void ReadZOrder(std::int32_t& value) const;
    virtual TPoint GetDeviceOrigin() const;
    virtual TPoint GetDeviceExtent() const;
    // The point from which children measure their relative origins; here it is the drawable's own
    // origin.
    virtual void GetChildOrigin(float& x, float& y) const;
    virtual void GetRelativeOrigin(float& x, float& y) const;
    virtual void GetRelativeExtent(float& x, float& y) const;
    virtual void SetName(const QString& name);
    virtual void SetOrigin(float x, float y);
    virtual void SetExtent(float x, float y);
    virtual void SetScale(float sx, float sy);
    virtual void SetResolution(float rx, float ry);
    virtual void SetVisible(bool value);
    virtual void SetSelected(bool value);
    virtual void SetHasProperties(bool value);
    virtual void SetPropertyPages(std::int32_t value);
    virtual void SetDeletable(bool value);
    virtual void SetCurrent(bool value);
    virtual void SetColour(TColor value);
    virtual void SetStyle(gfx::TPenStyle value);
    virtual void SetWidth(std::int32_t value);
    virtual void SetBackColour(TColor value);
    virtual void SetBackStyle(gfx::TBrushStyle value);
    virtual void SetZOrder(std::int32_t value);
    virtual void AddTypeFlags(std::int32_t bits);
    virtual void SetDeviceOrigin(int ix, int iy);
    virtual void SetDeviceExtent(int ix, int iy);
    virtual void MoveBy(int dx, int dy);
    virtual void ResizeBy(int dx, int dy);
    virtual void SetRelativeOrigin(float rx, float ry);
    virtual void SetRelativeExtent(float rx, float ry);
    // Both operations set the canvas clip and return the clip rectangle without the scroll offset;
    // all zero means nothing is left to draw.
    virtual TRect SelectClip(TCanvas& canvas, int scrollX, int scrollY);
    virtual TRect SelectClipInRect(TCanvas& canvas, const TRect& rect, int scrollX, int scrollY);
    virtual void IncludePoint(int x, int y);
    // Painting asks this and not GetVisible, so an override decides whether the drawable is
    // painted.
    virtual bool IsVisible() const;
    virtual bool IsBelow(const TDrawable& other) const;
    virtual void SetScaleValue(float sx, float sy);
    virtual void Draw(TCanvas& canvas, const TRect& clipRect) = 0;
    virtual void DrawHandles(TCanvas& canvas) = 0;
    virtual bool HitTestPoint(int x, int y) const = 0;
    virtual bool HitTestHandles(int x, int y) = 0;

    // Child ring: the first child is LastChild's successor.
    TDrawable* GetLastChild() const { return LastChild; }
    // The last child leads back to the first, so a walk has to stop after GetLastChild and not
    // wait for null. A root has no sibling and returns null.
    TDrawable* GetNextSibling() const { return NextSibling; }
    // Normalised device rectangle of origin and extent, without any margin.
    TRect GetDeviceRect() const;

    std::int32_t ReferenceDepth = 0;

protected:
    TPoint ToDevice(float x, float y) const;

    struct TPair {
        float x = 0;
        float y = 0;
    };
    // Absolute units, not an offset from the parent.
    TPair Origin;
    // May be negative, when the drawable reaches left of or above its origin.
    TPair Extent;
    // Percent, for each axis. The relative getters divide by it, so it must not be zero.
    TPair Scale{100.0f, 100.0f};
    // Device pixels per unit. The device setters divide by it, so it must not be zero.
    TPair Resolution{4.0f, 4.0f};
    std::int32_t ZOrder = 0;
    TDrawable* Parent = nullptr;
    // Null without children; otherwise its NextSibling is the first child.
    TDrawable* LastChild = nullptr;
    TDrawable* NextSibling = nullptr;
    bool Visible = true;
    bool Selected = false;
    bool HasProperties = true;
    std::int32_t PropertyPages = 0;
    bool Deletable = true;
    bool Current = false;
    // When false, GetClipRect returns the bounds untouched and SelectClip removes the canvas clip.
    bool ClipToParent = true;
    TColor Colour = clBlack;
    gfx::TPenStyle Style = gfx::TPenStyle::Solid;
    std::int32_t Width = 1;
    TColor BackColour = clWhite;
    gfx::TBrushStyle BackStyle = gfx::TBrushStyle::Solid;
    std::int32_t TypeFlags = dfDrawable;
    QString Name;

private:
    void LinkTo(TDrawable* parent);
    // Throws std::logic_error when the parent's ring does not contain this drawable; does nothing
    // for a root.
    void Unlink();
};

// A region from a device clip rectangle (inclusive right and bottom), or an empty region for an all-zero
// rectangle, which stands for "nothing left to draw".
void SelectClipRegion(TCanvas& canvas, const TRect& clip, int scrollX, int scrollY);

} // namespace ostrel
