#pragma once

#include "platform/gfx/canvas.h"

#include <cstdint>

namespace ostrel {

// Selection handles: the small squares through which a drawable's corners are dragged. Resizing always
// moves the far end of the extent, so every handle but the extent handle flips its owner at the start of
// a drag (the dragged corner becomes the extent's end) and flips it back at the end.

class TDynamicDrawable;

constexpr std::int32_t hkOrigin = 1;
constexpr std::int32_t hkExtent = 2;
constexpr std::int32_t hkCorner1 = 3;
constexpr std::int32_t hkCorner2 = 4;

class TSelectHandle {
public:
    TSelectHandle(TDynamicDrawable* owner, std::int32_t kind);
    virtual ~TSelectHandle() = default;
    TSelectHandle(const TSelectHandle&) = delete;
    TSelectHandle& operator=(const TSelectHandle&) = delete;

    virtual std::int32_t GetSize() const;
    virtual std::int32_t GetKind() const;
    virtual bool HitTest(int x, int y) const;
    virtual void Draw(gfx::TCanvas& canvas);
    virtual void BeginDrag();
    virtual void EndDrag();

    // Device position on the owner, by kind.
    gfx::TPoint GetPosition() const;
    TDynamicDrawable* GetOwner() const { return Owner; }

protected:
    TDynamicDrawable* Owner;
    std::int32_t Size = 3;
    std::uint8_t Shape = 0; // 0 square, 1 circle
    std::int32_t Kind;
};

class TOriginHandle : public TSelectHandle {
public:
    explicit TOriginHandle(TDynamicDrawable* owner) : TSelectHandle(owner, hkOrigin) {}
    void BeginDrag() override;
    void EndDrag() override;
};

class TExtentHandle : public TSelectHandle {
public:
    explicit TExtentHandle(TDynamicDrawable* owner) : TSelectHandle(owner, hkExtent) {}
};

class TCornerHandle1 : public TSelectHandle {
public:
    explicit TCornerHandle1(TDynamicDrawable* owner) : TSelectHandle(owner, hkCorner1) {}
    void BeginDrag() override;
    void EndDrag() override;
};

class TCornerHandle2 : public TSelectHandle {
public:
    explicit TCornerHandle2(TDynamicDrawable* owner) : TSelectHandle(owner, hkCorner2) {}
    void BeginDrag() override;
    void EndDrag() override;
};

} // namespace ostrel
