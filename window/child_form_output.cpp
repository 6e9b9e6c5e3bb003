// The commands that take the active page or the project's results out of the window (copy, picture
// file, print, CSV) and the one that brings a LAS log in. The pictures are painted as the render
// command paints them: the whole page at its zoom, no scrolling, nothing selected.

#include "window/child_form.h"

#include "data/all_data.h"
#include "data/child_data.h"
#include "data/lithology_replace.h"
#include "data/string_table.h"
#include "dialogs/export_csv.h"
#include "dialogs/las_import_form.h"
#include "dialogs/section_output.h"
#include "drawables/drawable_manager.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/paint_box.h"
#include "render/section_picture.h"
#include "window/along_panel_page.h"
#include "window/child_form_host.h"
#include "window/seam_gas_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace ostrel {

// Painting a picture points the manager away from the page; this gives it back (canvas, scroll bars,
// nothing selected) however the painting ends.
class TPageRestore {
public:
    // Whatever is selected on the page is cleared before the painting starts, since selection
    // marks would otherwise be painted into the picture.
    explicit TPageRestore(TChildForm& form) : Form(form) {
        Form.DrawableManager->SetAllSelected(false, false, nullptr);
    }
    ~TPageRestore() {
        // The page change handler runs first, then the commands are brought up to date, because a
        // selection that was there before the picture is gone now.
        Form.PageControl1Change();
        Form.UpdateActions();
    }
    // Copying is ruled out: a second object would run the restoring steps a second time when it
    // ends.
    TPageRestore(const TPageRestore&) = delete;
    TPageRestore& operator=(const TPageRestore&) = delete;

private:
    TChildForm& Form;
};

// The size comes from the content of the output area, not from the part in view, so a page larger
// than the window is taken whole. PaintSectionPicture, the file and the print all get this size.
gfx::TSize TChildForm::PageSize() const {
    const ui::TPaintBox* area = ActiveOutputArea();
    return {area->ContentWidth(), area->ContentHeight()};
}

QString TChildForm::PictureTitle() const {
    return PictureCaption(AllData->ProjectData->ProjectName, Statics()->SectionDescription());
}

QString TChildForm::PictureFileName() const {
    return SectionFileName(*AllData, QStringLiteral("png"));
}

// The order of the tests matters: Statics() is asked for its Map only after the pointers before it
// have been found set. While the window is busy the answer is false even when a section exists.
bool TChildForm::HasSection() const {
    return !Busy && DrawableManager && AllData && Statics() && Statics()->Map;
}

void TChildForm::CopyToClipboard() {
    if (OnAlongPanelPage()) {
        CopyAlongPanelPlot(*AlongPanelTab);
        return;
    }
    if (Busy || !DrawableManager) return;
    const gfx::TSize size = PageSize();
    // Declared outside the inner block so that it outlives the restorer: the page is given back
    // before a message box or the clipboard is reached.
    QImage picture;
    {
        TPageRestore restore(*this);
        picture = PaintSectionPicture(*DrawableManager, size);
    }
    // A null image means that no picture was made; the message gives the width and height asked
    // for, and the clipboard keeps what it held.
    if (picture.isNull()) {
        ui::ShowMessageBox(this, GetStringTableText(7435).arg(size.cx).arg(size.cy), windowTitle(),
                           ui::TMessageButtons::Ok, ui::TMessageIcon::Warning);
        return;
    }
    // On request the seam gas table goes with the picture, as text beside it.
    if (SeamGasPanel->CopyWithPicture() && !SeamGasPanel->ClipboardText().isEmpty()) {
        // One QMimeData carries both forms, as a second call to the clipboard would replace the
        // first. The clipboard takes ownership in setMimeData, so it is not deleted here.
        auto* both = new QMimeData;
        both->setImageData(picture);
        both->setText(SeamGasPanel->ClipboardText());
        QGuiApplication::clipboard()->setMimeData(both);
        return;
    }
    QGuiApplication::clipboard()->setImage(picture);
}

void TChildForm::SavePictureAs() {
    if (OnAlongPanelPage()) {
        SaveAlongPanelPlotAs(this, *AlongPanelTab);
        return;
    }
    if (!HasSection()) return;
    // Unlike in CopyToClipboard, the restorer lives until the method returns, so the page is given
    // back after SaveSectionPictureAs has finished with the manager.
    TPageRestore restore(*this);
    SaveSectionPictureAs(this, *DrawableManager, PageSize(), PictureTitle(), PictureFileName(),
                         PictureFooter(*AllData));
}

void TChildForm::PrintPicture() {
    if (OnAlongPanelPage()) {
        PrintAlongPanelPlot(this, *AlongPanelTab);
        return;
    }
    if (!HasSection()) return;
    TPageRestore restore(*this);
    PrintSectionWithPreview(this, *DrawableManager, PageSize(), PictureFooter(*AllData));
}

void TChildForm::ExportCsv() {
    if (OnAlongPanelPage()) {
        AlongPanelTab->SaveCsv();
        return;
    }
    if (!HasSection()) return;
    ExportCellsCsv(this, *AllData);
}

void TChildForm::ImportLasLog() {
    ImportLasFile(QString());
}

// An empty name opens the dialog without loading a file. The log replaces the project's lithology
// only after OK with at least one interval; a window that is view only stops at the first test.
void TChildForm::ImportLasFile(const QString& fileName) {
    if (Busy || !AllData || !ChildData || ViewOnly) return;
    TLasImportForm* form = Host.LasImportForm();
    if (!form) return;
    const TWorkingSeamData& seam = *AllData->WorkingSeamData;
    form->Bind(seam.SeamDepth, seam.SeamThickness, Conversion.get(),
               static_cast<int>(AllData->LithologyData->Items.size()));
    if (!fileName.isEmpty()) form->LoadFile(fileName);
    if (ui::RunModalDialog(*form) != ui::mrOk || form->Intervals().empty()) return;
    // Reset before the write, so it is 0 also when the database refuses the new lithology and the
    // method returns early.
    InputsChecked = 0;
    try {
        ReplaceLithology(ChildData->Connection, AllData->ProjectData->ProjectID, form->Intervals());
    } catch (const EDatabaseError& e) {
        ui::ShowMessageBox(this, GetStringTableText(7436).arg(e.Message), windowTitle(),
                           ui::TMessageButtons::Ok, ui::TMessageIcon::Error);
        return;
    }
    // These steps run only after a successful write: the table is refreshed, AllData is loaded
    // again, and then the plot along the panel is told that its data changed.
    ChildData->LITHOLOGYTbl->Refresh();
    AllData->Load();
    AlongPanelDataChanged();
    if (Statics() && Statics()->Map) {
        // A section computed from the earlier lithology is not computed again here, only marked as
        // out of date. Without a section there is nothing to mark.
        ResultsCurrent = false;
        SetStatus(1, GetStringTableText(207));
    }
}

} // namespace ostrel
