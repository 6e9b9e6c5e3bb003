#pragma once

// The user's annotations of a project in DRAW_OBJECT and DRAW_TEXTBOX: geometry relative to the
// section map in metres whatever the unit system, stacking order kept through row order. The result
// drawables are never stored; they are rebuilt from the project data.

#include <functional>

namespace ostrel {

class TAllData;
class TConnection;

class TDrawableManager;
class TDynamicDrawable;
class TStaticDrawables;

// Whether d is one of the user's annotations (lines, holes, rectangles, boxes, ellipses, gas wells
// and text boxes other than the sections' titles and labels).
bool IsAnnotation(const TDynamicDrawable& d, const TStaticDrawables& statics);

// What the stored columns hold, in characters: the editors limit names and texts to these, so that a
// store never fails on a length.
struct TAnnotationLimits {
    int Name = 0;     // DRAW_OBJECT "Name"
    int Text = 0;     // DRAW_TEXTBOX "User Text"
    int FontName = 0; // DRAW_TEXTBOX "Font Name"
};
const TAnnotationLimits& AnnotationLimits();

// How far from the section map, in metres, an annotation's stored place may lie: farther than any
// section reaches, and near enough that its pixels and their sums fit an int at every zoom.
constexpr double kAnnotationBoundMetres = 1e6;

class TAnnotationStorage {
public:
    TAnnotationStorage(TConnection& connection, TDrawableManager& manager, TStaticDrawables& statics,
                       const TAllData& allData);

    // Replaces the project's rows by the manager's annotations in one transaction: a failure (an
    // EDatabaseError) leaves the rows as they were. Does nothing while there is no section map.
    void SaveDrawables();
    // Adds the stored annotations to the manager, children of the section map, above what it holds.
    // Coordinates beyond kAnnotationBoundMetres (a damaged file) are moved to that bound; returns how
    // many annotations were moved.
    int LoadDrawables();

    // Called before each annotation's row is written (tests force a failure half way through).
    std::function<void(int row)> BeforeRow;

private:
    TConnection& Connection;
    TDrawableManager& Manager;
    TStaticDrawables& Statics;
    const TAllData& AllData;
};

} // namespace ostrel
