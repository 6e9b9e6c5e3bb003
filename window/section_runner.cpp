// Computing a section: the goto dialog, the model of the chosen analysis with its data check, the
// rebuild of the result drawables when the model changed, and the busy state around it all.

#include "window/child_form.h"

#include "common/rounding.h"
#include "data/all_data.h"
#include "data/child_data.h"
#include "data/string_table.h"
#include "dialogs/unusual_values.h"
#include "drawables/drawable_manager.h"
#include "model/floor_model.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/paint_box.h"
#include "render/static_floor_map.h"
#include "render/static_roof_map.h"
#include "section/analysis.h"
#include "section/model_input.h"
#include "section/seam_gas.h"
#include "window/child_form_host.h"
#include "window/goto_form.h"
#include "window/seam_gas_panel.h"

#include <QGuiApplication>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ostrel {

// Busy, the hourglass and the commands' states for the length of one command, however it ends.
class TBusyScope {
public:
    explicit TBusyScope(TChildForm& form) : Form(form) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        Form.SetBusy(true);
    }
    ~TBusyScope() {
        Form.SetBusy(false);
        QGuiApplication::restoreOverrideCursor();
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TChildForm& Form;
};

namespace {

// The results of the shown section, put back when a model fails half way so that it stays shown. The
// model clears the cells it computes before it writes them, so those are moved aside rather than
// copied (an animation step of a large project holds hundreds of thousands); the profile, which a
// step reuses, is copied.
class TResultsBackup {
public:
    TResultsBackup(TAllData& data, bool floor) : Data(data), Floor(floor), SV(data.CalculatedSVData->Items) {
        if (Floor) {
            Load = std::move(data.CalculatedLoadData->Items);
            Stress = std::move(data.CalculatedStressData->Items);
        } else {
            Fracture = std::move(data.CalculatedFractureData->Items);
        }
    }
    void Restore() {
        Data.CalculationSetData->ModelOption = Set.ModelOption;
        Data.CalculationSetData->Distance = Set.Distance;
        Data.CalculationSetData->Resolution = Set.Resolution;
        Data.CalculatedSVData->Items = std::move(SV);
        if (Floor) {
            Data.CalculatedLoadData->Items = std::move(Load);
            Data.CalculatedStressData->Items = std::move(Stress);
        } else {
            Data.CalculatedFractureData->Items = std::move(Fracture);
        }
    }

private:
    TAllData& Data;
    bool Floor;
    struct {
        std::uint8_t ModelOption;
        std::int32_t Distance;
        std::int32_t Resolution;
    } Set{Data.CalculationSetData->ModelOption, Data.CalculationSetData->Distance,
          Data.CalculationSetData->Resolution};
    decltype(TCalculatedSVData::Items) SV;
    decltype(TCalculatedLoadData::Items) Load;
    decltype(TCalculatedFractureData::Items) Fracture;
    decltype(TCalculatedStressData::Items) Stress;
};

// The file's data version, which changes when another connection commits to it; none when it
// cannot be read.
std::optional<std::int64_t> DataVersion(const TConnection& connection) {
    try {
        TStatement st(connection, QStringLiteral("PRAGMA data_version"));
        if (st.Step()) return st.Column(0).toLongLong();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

void TChildForm::SetBusy(bool busy) {
    Busy = busy;
    PageControl1->tabBar()->setEnabled(!busy);
    UpdateActions();
}

TModelKind TChildForm::ChosenModel() const {
    if (Host.ActionChecked(QLatin1String(kDataFloorCommand))) return TModelKind::Floor;
    if (Host.ActionChecked(QLatin1String(kDataRoofMediumCommand))) return TModelKind::RoofMedium;
    return TModelKind::RoofLarge;
}

bool TChildForm::PrepareGoto(bool animate) {
    TGotoForm& form = Host.GotoForm();
    form.SetAnimateMode(animate);
    form.SetUnitSystem(GetUnits());
    // The range first, so that the proposed distance is not limited by the previous project's range.
    const TDistanceRange range = DistanceRange(ChosenModel(), *AllData);
    form.SetDistanceRange(range.Lowest, range.Highest);
    // The section shown is where the user is: the proposal starts there.
    form.SetDistance(ShownDistance && HasSection() ? *ShownDistance : AllData->CalculationSetData->Distance);
    return ui::RunModalDialog(form) == ui::mrOk;
}

void TChildForm::ShowModelError(const QString& message) {
    ui::ShowMessageBox(nullptr, message, windowTitle(), ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
}

std::unique_ptr<TModel> TChildForm::StartModel(bool quiet) {
    ShowVerticalSection();
    // Values another tool wrote past the entry rules are named before the model sees them. The check
    // reads the whole project from the file again, which cost a Goto a sixth of its time: a pass holds
    // while no other connection has written the file and this window has not loaded its data again.
    const std::optional<std::int64_t> version = DataVersion(ChildData->Connection);
    if (!version || *version != CheckedDataVersion) InputsChecked = 0;
    CheckedDataVersion = version.value_or(-1);
    const std::uint8_t kind = ChosenModel() == TModelKind::Floor ? 1 : 2;
    if (!version || (InputsChecked & kind) == 0) {
        const QString refused = CheckModelInput(ChosenModel(), *ChildData);
        if (!refused.isEmpty()) {
            if (!quiet) ShowModelError(refused);
            return nullptr;
        }
        InputsChecked |= kind;
    }
    std::unique_ptr<TModel> model = CreateModel(ChosenModel(), AllData.get(), Conversion.get());
    const float code = model->CheckData();
    if (code != 0) {
        if (!quiet) ShowModelError(DataCheckMessage(code, model->GapDepth));
        return nullptr;
    }
    if (!ConfirmUsualValues()) return nullptr;
    return model;
}

bool TChildForm::ConfirmUsualValues() {
    return ConfirmUnusualValues(nullptr, ImplausibleValues(*ChildData, GetUnits() == 2), AcceptedUnusual,
                                modelinput::kUnusualForComputeTextID, windowTitle());
}

bool TChildForm::ComputeSection(TModel& model, int distance, bool first, bool scroll) {
    auto* floor = dynamic_cast<TFloorModel*>(&model);
    TStaticDrawables& statics = Scene->Statics();
    bool modelChanged = false;
    if (first) {
        modelChanged = (dynamic_cast<TStaticRoofMap*>(statics.Map) && floor) ||
                       (dynamic_cast<TStaticFloorMap*>(statics.Map) && !floor) || !ResultsCurrent;
        if (modelChanged) SaveDrawables();
    }
    TResultsBackup backup(*AllData, floor != nullptr);
    try {
        model.Initialise(distance);
        if (first) model.CalculateSonicVelocity();
        if (floor) floor->CalculateLoad();
        model.Calculate();
    } catch (const EModelError& e) {
        backup.Restore();
        ShowModelError(QString::fromStdString(e.what()));
        return false;
    }
    if (modelChanged) {
        statics.DiscardStaticDrawables(); // the user's annotations went with them
        DrawablesLoaded = false;
    }
    // A step draws again what it renewed; a first section is drawn whole once it is laid out (and
    // scrolled), so that drawing its parts on the way would only be drawn over.
    Scene->Arrange(!first, !first, false);
    if (!DrawablesLoaded) LoadDrawables();
    if (first) {
        ResultsCurrent = true;
        SetStatus(1, QString());
        SeamGasPanel->Localise(); // the table's words are read again here, not at every step
    }
    ShownDistance = distance;
    if (first && scroll)
        ScrollToSeam();
    else if (first)
        VOutputArea->Repaint();
    else
        // The page's picture only: its scroll bars and frame repaint themselves when they change,
        // and drawing them at every step of an animation cost as much as the map.
        VOutputArea->viewport()->update();
    SeamGasPanel->ShowTable(ComputeSeamGas(*AllData), GetUnits() == 2);
    if (OnSectionComputed) OnSectionComputed(distance);
    return true;
}

bool TChildForm::ComputeAt(int distance, bool quiet, bool scroll) {
    std::unique_ptr<TModel> model = StartModel(quiet);
    if (!model) return false;
    TBusyScope busy(*this);
    try {
        return ComputeSection(*model, distance, true, scroll);
    } catch (const EDatabaseError& e) {
        ShowModelError(e.Message);
        return false;
    }
}

void TChildForm::GotoSection() {
    if (Busy || !AllData || !Scene) return;
    if (!PrepareGoto(false)) return;
    ComputeAt(Host.GotoForm().GetDistance(), false, true);
}

void TChildForm::AnimateSections() {
    if (Busy || !AllData || !Scene) return;
    if (!PrepareGoto(true)) return;
    std::unique_ptr<TModel> model = StartModel();
    if (!model) return;
    StartAnimation(std::move(model)); // runs on from the window's timer
}

} // namespace ostrel
