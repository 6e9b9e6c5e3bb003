#pragma once

// One project's pages as the project window and `ostrel render` show them: the drawable manager, the
// static drawables arranged on it and the user's annotations stored with the project.

#include "render/annotation_storage.h"
#include "render/static_drawables.h"

#include <memory>
#include <optional>

namespace ostrel {

class TAllData;
class TConnection;
class TDrawableManager;

class TSectionScene {
public:
    // Over a manager that the caller keeps (the project window's, bound to its pages). Without a
    // connection there are no stored annotations to load or save.
    TSectionScene(TDrawableManager& manager, TAllData& allData, TSectionViewports* viewports,
                  TConnection* connection);
    // With a manager of its own, without scroll bars or canvas (pictures off screen).
    TSectionScene(TAllData& allData, TSectionViewports* viewports, TConnection* connection);
    ~TSectionScene();
    TSectionScene(const TSectionScene&) = delete;
    TSectionScene& operator=(const TSectionScene&) = delete;

    TDrawableManager& Manager() const { return DrawableManager; }
    TStaticDrawables& Statics() { return StaticDrawables; }
    const TStaticDrawables& Statics() const { return StaticDrawables; }

    // Creates and positions the static drawables (see TStaticDrawables::ArrangeStaticDrawables).
    void Arrange(bool repaint, bool keepPlots, bool fullLayout);
    // The stored annotations added to the manager, above what it holds; returns how many lay out of
    // bounds and were moved to the bound (TAnnotationStorage::LoadDrawables).
    int LoadAnnotations();
    // The manager's annotations replace the stored ones in one transaction; throws EDatabaseError.
    void SaveAnnotations();
    // Whether the manager holds any of the user's annotations.
    bool HasAnnotations() const;

    // The storage of the annotations; null without a connection.
    TAnnotationStorage* Storage() { return AnnotationStorage ? &*AnnotationStorage : nullptr; }

private:
    std::unique_ptr<TDrawableManager> OwnManager;
    TDrawableManager& DrawableManager;
    TStaticDrawables StaticDrawables;
    std::optional<TAnnotationStorage> AnnotationStorage;
};

} // namespace ostrel
