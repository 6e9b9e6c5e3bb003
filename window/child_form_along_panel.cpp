// The project window's third page: the plot along the panel, computed for the window's project and
// the analysis chosen in the main window.

#include "window/child_form.h"

#include "data/all_data.h"
#include "data/string_table.h"
#include "window/along_panel_page.h"
#include "window/child_form_host.h"

#include <QTabWidget>

namespace ostrel {

// Adds the page to the tab control and gives it three callbacks: one fetches its input from the
// window, one passes on progress, one has the commands' states updated. Later calls bring the page
// to the front or tell it that its data changed. This must run before them, as they use
// AlongPanelTab unchecked.
void TChildForm::CreateAlongPanelPage() {
    AlongPanelTab = new TAlongPanelPage;
    AlongPanelTab->setObjectName(QStringLiteral("AlongPanelTab"));
    PageControl1->addTab(AlongPanelTab, GetStringTableText(6211));
    AlongPanelTab->Source = [this]() -> std::optional<TAlongPanelPage::TSource> {
        if (!AllData || !Conversion) return std::nullopt;
        // The pointers are borrowed: the window keeps ownership.
        return TAlongPanelPage::TSource{AllData.get(), Conversion.get(), ChosenModel(),
                                        AllData->ProjectData->ProjectName, GetUnits() == 2};
    };
    AlongPanelTab->OnProgress = [this](const QString& text, int percent) {
        if (!IsActiveWindow()) return;
        SetStatus(0, text);
        Host.SetProgress(percent);
    };
    AlongPanelTab->OnStateChanged = [this] { UpdateActions(); };
}

void TChildForm::ShowAlongPanel() {
    if (Busy) return;
    // Selecting the current tab again emits no change signal, so the handler is called directly.
    if (PageControl1->currentWidget() != AlongPanelTab)
        PageControl1->setCurrentWidget(AlongPanelTab);
    else
        PageControl1Change();
}

void TChildForm::AlongPanelDataChanged() {
    AlongPanelTab->DataChanged();
    UpdateActions();
}

} // namespace ostrel
