/*
 * Ties a drawable manager, the static drawables placed on it and optional stored annotations into
 * one object. Both constructors create the annotation storage only when given a connection;
 * without it loading returns 0 and saving does nothing.
 */
#include "render/section_scene.h"

#include "drawables/drawable_manager.h"

namespace ostrel {

TSectionScene::TSectionScene(TDrawableManager& manager, TAllData& allData, TSectionViewports* viewports,
                             TConnection* connection)
    : DrawableManager(manager), StaticDrawables(manager, allData, viewports) {
    if (connection) AnnotationStorage.emplace(*connection, DrawableManager, StaticDrawables, allData);
}

// OwnManager is declared first, so it exists before the reference and the static drawables that
// use it, and is destroyed after them.
TSectionScene::TSectionScene(TAllData& allData, TSectionViewports* viewports, TConnection* connection)
    : OwnManager(std::make_unique<TDrawableManager>(nullptr, nullptr, nullptr)), DrawableManager(*OwnManager),
      StaticDrawables(DrawableManager, allData, viewports) {
    if (connection) AnnotationStorage.emplace(*connection, DrawableManager, StaticDrawables, allData);
}

TSectionScene::~TSectionScene() = default;

void TSectionScene::Arrange(bool repaint, bool keepPlots, bool fullLayout) {
    StaticDrawables.ArrangeStaticDrawables(repaint, keepPlots, fullLayout);
}

int TSectionScene::LoadAnnotations() {
    return AnnotationStorage ? AnnotationStorage->LoadDrawables() : 0;
}

void TSectionScene::SaveAnnotations() {
    if (AnnotationStorage) AnnotationStorage->SaveDrawables();
}

bool TSectionScene::HasAnnotations() const {
    // Looks at what the manager holds now, so annotations not yet saved count too.
    for (const TDynamicDrawable* d : DrawableManager.GetDrawables())
        if (IsAnnotation(*d, StaticDrawables)) return true;
    return false;
}

} // namespace ostrel
