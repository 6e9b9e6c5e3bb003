// The user's annotations in the project window: defaults of a new one, storage whenever they change,
// deletion, and the property dialog's binding.

#include "window/child_form.h"

#include "common/number_format.h"
#include "data/all_data.h"
#include "data/child_data.h"
#include "data/string_table.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_text_box.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/paint_box.h"
#include "render/annotation_storage.h"
#include "render/section_scene.h"
#include "window/child_form_host.h"

namespace ostrel {

void TChildForm::InitNewDrawable(TDynamicDrawable* drawable) {
    if (!drawable) return;
    const float r = UnitResolution(GetUnits());
    drawable->SetResolution(r, r);
    drawable->ReferenceDepth = GetSeamDepthInUnits();
    drawable->SetPropertyPages(ppGeneral | ppFormat | ppExtended);
    const std::int32_t type = drawable->GetTypeFlags();
    const std::int32_t views = drawable->GetViews();
    const bool oneView = views == vwHorizontal || views == vwVertical || views == vwYZ;
    if (type & dfLine) {
        drawable->SetName(GetStringTableText(oneView ? 270 : 274));
    } else if (type & dfRectangle) {
        drawable->SetName(GetStringTableText(oneView ? 271 : 275));
    } else if (type & dfCylinder) {
        drawable->SetName(GetStringTableText(276));
    } else if (type & dfEllipse) {
        drawable->SetName(GetStringTableText(272));
    } else if (type & dfTextBox) {
        drawable->SetName(GetStringTableText(273));
        auto* box = static_cast<TDrawableTextBox*>(drawable);
        box->SetText(GetStringTableText(280));
        box->SetMaxLength(AnnotationLimits().Text);
        drawable->SetPropertyPages(ppGeneral | ppFormat | ppExtended | ppText);
    }
}

void TChildForm::SaveDrawables() {
    // A window on a project that another program holds open must not overwrite its drawing.
    if (!Scene || ViewOnly) return;
    Scene->SaveAnnotations();
}

void TChildForm::LoadDrawables() {
    if (!Scene) return;
    const int moved = Scene->LoadAnnotations();
    DrawablesLoaded = true;
    if (moved > 0) {
        // Stored where they now lie, so that the next loading finds them in bounds (a view-only
        // window stores nothing, hence the flag).
        WriteAnnotations();
        if (!OutOfBoundsReported)
            SetStatus(0, GetStringTableText(6456).arg(moved).arg(qlonglong(kAnnotationBoundMetres)));
        OutOfBoundsReported = true;
    }
    DrawableManager->PaintAll(true);
}

void TChildForm::StoreAnnotations() {
    // Stored as soon as they change, so that a crash or a killed program loses no drawing. Before
    // the first section the annotations of the database are not loaded yet: nothing to replace.
    if (!DrawablesLoaded || Busy) return;
    WriteAnnotations();
}

void TChildForm::WriteAnnotations() {
    try {
        SaveDrawables();
    } catch (const EDatabaseError& e) {
        ui::ShowMessageBox(this,
                           QString::fromStdString(FormatMessage(GetStringTableText(5305).toStdString(),
                                                                {e.Message.toStdString()})),
                           windowTitle(), ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
    }
}

void TChildForm::AnnotationsChanged(TDynamicDrawable*) {
    StoreAnnotations();
    if (Host.PropertyFormVisible()) RefreshPropertyForm();
}

bool TChildForm::HasAnnotations() const {
    return Scene && Scene->HasAnnotations();
}

void TChildForm::DeleteSelected() {
    if (Busy || !DrawableManager) return;
    // Delete while a text box is being typed into is a key of the text, not the command.
    if (auto* box = dynamic_cast<TDrawableTextBox*>(DrawableManager->GetSelected());
        box && box->IsEditing()) {
        TCustomEventInfo info;
        DrawableManager->OnKeyDown(ui::VK_DELETE, 0, info);
        return;
    }
    if (DrawableManager->DeleteDrawables(true, true)) {
        ActiveOutputArea()->update();
        StoreAnnotations();
        UpdateActions();
    } else {
        ui::Beep();
    }
}

void TChildForm::ShowPropertyForm() {
    if (Busy || !DrawableManager) return;
    if (Host.PropertyFormVisible()) {
        Host.HidePropertyForm();
        return;
    }
    ShowAndBindPropertyForm();
}

void TChildForm::ShowAndBindPropertyForm() {
    if (!DrawableManager) return;
    if (!DrawableManager->GetSelected()) DrawableManager->SelectFirst();
    Host.ShowPropertyForm(*this, DrawableManager->GetSelected(), DrawableManager->GetView());
}

void TChildForm::RefreshPropertyForm() {
    if (!DrawableManager || !Host.PropertyFormVisible()) return;
    Host.RefreshPropertyForm(*this, DrawableManager->GetSelected(), DrawableManager->GetView());
}

} // namespace ostrel
