// The window's first section and what the user last saw: a project opens computed, on the model,
// distance and page last shown for it (or the chosen model at its exported set's distance), and a
// change of the analysis recomputes the section shown at its distance.

#include "window/child_form.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "platform/db/connection.h"
#include "platform/ui/paint_box.h"
#include "render/static_drawables.h"
#include "render/static_headings.h"
#include "window/child_form_host.h"
#include "window/seam_gas_panel.h"
#include "window/shown_section.h"

#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

namespace ostrel {

namespace {

// The distance of the project's last exported calculation set, if it has one.
std::optional<int> ExportedDistance(TChildData& data, int projectID) {
    try {
        TStatement st(data.Connection,
                      QStringLiteral("SELECT Distance FROM CALCULATION_SET WHERE [Project ID] = ?1 "
                                     "ORDER BY [Calculation Set ID] DESC LIMIT 1"));
        st.BindInt(1, projectID);
        if (st.Step() && !st.Column(0).isNull()) return st.Column(0).toInt();
    } catch (const std::exception&) {
        // An older file without the table opens at the first distance.
    }
    return std::nullopt;
}

const char* AnalysisCommand(TModelKind kind) {
    return kind == TModelKind::Floor        ? kDataFloorCommand
           : kind == TModelKind::RoofMedium ? kDataRoofMediumCommand
                                            : kDataRoofLargeCommand;
}

} // namespace

void TChildForm::Opened() {
    if (Busy || !AllData || !Scene || !ChildData) return;
    const std::optional<TShownSection> shown = ReadShownSection(DatabaseFile, ProjectID);
    if (shown)
        for (TModelKind kind : {TModelKind::Floor, TModelKind::RoofMedium, TModelKind::RoofLarge})
            Host.SetActionChecked(QLatin1String(AnalysisCommand(kind)), kind == shown->Model);
    const TDistanceRange range = DistanceRange(ChosenModel(), *AllData);
    const int wanted = shown ? shown->Distance : ExportedDistance(*ChildData, ProjectID).value_or(5);
    const int distance = std::max(range.Lowest, std::min(wanted, range.Highest));
    // A project whose data cannot be computed yet (a new one) opens empty, without a message.
    const bool horizontal = shown && shown->Horizontal;
    if (!ComputeAt(distance, true, !horizontal)) return;
    if (horizontal) ShowHorizontalSection();
}

void TChildForm::AnalysisChanged() {
    AlongPanelDataChanged();
    // Without a section the choice only takes effect at the next Goto.
    if (Busy || !Statics() || !Statics()->Map || !AllData) return;
    const TDistanceRange range = DistanceRange(ChosenModel(), *AllData);
    const int shown = AllData->CalculationSetData->Distance;
    const bool horizontal = PageControl1->currentWidget() == HorizontalTab;
    if (!ComputeAt(std::max(range.Lowest, std::min(shown, range.Highest)), false)) return;
    if (horizontal) ShowHorizontalSection();
}

void TChildForm::RememberShownSection() const {
    if (!AllData || !Statics() || !Statics()->Map) return;
    TShownSection shown;
    const int option = AllData->CalculationSetData->ModelOption;
    shown.Model = option == 1   ? TModelKind::Floor
                  : option == 2 ? TModelKind::RoofMedium
                                : TModelKind::RoofLarge;
    shown.Distance = AllData->CalculationSetData->Distance;
    shown.Horizontal = PageControl1->currentWidget() == HorizontalTab;
    WriteShownSection(DatabaseFile, ProjectID, shown);
}

void TChildForm::ScrollToSeam() {
    if (!Statics() || !Statics()->Headings) {
        VOutputArea->Repaint(); // nothing to scroll to, but the page is still drawn whole
        return;
    }
    // The roof's relaxed zone lies above the working seam, the floor's stressed zone below it: the
    // seam goes near the bottom of the view for a roof, near its top for the floor.
    const TRect seam = Statics()->Headings->GetDeviceRect();
    QScrollBar* bar = VOutputArea->verticalScrollBar();
    const int view = VOutputArea->viewport()->height();
    const bool floor = AllData->CalculationSetData->ModelOption == 1;
    // Device coordinates are the page's, whatever its scrolling.
    const int top = seam.Top;
    const int bottom = seam.Bottom;
    const int target = floor ? top - view / 6 : bottom - view * 5 / 6;
    const int value = std::clamp(target, bar->minimum(), bar->maximum());
    // The page a Goto leaves is a whole repaint, scrolled or not.
    if (value == bar->value())
        VOutputArea->Repaint();
    else
        bar->setValue(value); // repaints the page
}

void TChildForm::ShowSeamGasPanel(bool shown) {
    SeamGasPanel->setVisible(shown);
    if (Host.IsActive(*this)) Host.SetActionChecked(QLatin1String(kViewSeamGasCommand), shown);
}

void TChildForm::ToggleSeamGasPanel() {
    const bool shown = Host.ActionChecked(QLatin1String(kViewSeamGasCommand));
    SetSeamGasPanelSetting(shown);
    ShowSeamGasPanel(shown);
}

} // namespace ostrel
