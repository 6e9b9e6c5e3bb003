#pragma once

// A real project window over a fresh copy of the demo database, with a main window stand-in that
// records the status bar and the commands' states and answers the shared dialogs.

#include "app/actions.h"
#include "app/main_data.h"
#include "data/all_data.h"
#include "data/child_data.h"
#include "drawables/drawable_manager.h"
#include "drawables/drawable_user_frame.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/ui/dialog_runner.h"
#include "platform/ui/paint_box.h"
#include "render/annotation_storage.h"
#include "tests/support/demo_database.h"
#include "window/child_form.h"
#include "window/child_form_host.h"
#include "window/goto_form.h"
#include "window/zoom_form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace ostrel {

namespace test {

class TTestHost : public TChildFormHost {
public:
    void SetStatusText(int panel, const QString& text) override {
        Status[panel] = text;
        StatusHistory[panel].push_back(text);
        if (OnStatus) OnStatus(panel, text);
    }
    bool ActionChecked(const QString& name) const override { return Checked.count(name) != 0; }
    void SetActionChecked(const QString& name, bool checked) override {
        if (checked)
            Checked.insert(name);
        else
            Checked.erase(name);
    }
    // The main window's evaluation, with the window as the active one.
    void CommandStatesChanged(const TChildForm& form) override {
        const TProjectWindowState state = form.CommandState();
        TCommandContext context;
        context.HasProjectWindow = true;
        context.Active = &state;
        for (const TActionDef& d : ActionTable())
            Enabled[QLatin1String(d.Name)] = CommandEnabled(d, context);
    }
    TGotoForm& GotoForm() override { return Goto; }
    TZoomForm& ZoomForm() override { return Zoom; }
    bool PropertyFormVisible() const override { return PropertiesShown; }
    void ShowPropertyForm(TChildForm&, TDynamicDrawable* d, int) override {
        PropertiesShown = true;
        PropertiesOf = d;
    }
    void HidePropertyForm() override { PropertiesShown = false; }
    // The options dialog's OK: the answer edits the window's OPTIONS row and says whether it was stored.
    bool RunOptionsForm(TChildForm& form, bool) override { return OptionsAnswer && OptionsAnswer(form); }
    // The data dialog's pages as they were asked for; it is cancelled.
    bool RunDataForm(TChildForm&, int page) override {
        DataFormPages.push_back(page);
        return false;
    }

    // Chooses the analysis as the main window's radio commands do.
    void Choose(const char* analysis) {
        for (const char* a : {"DataFloor", "DataRoofMedium", "DataRoofLarge"})
            SetActionChecked(QString::fromLatin1(a), false);
        SetActionChecked(QString::fromLatin1(analysis), true);
    }

    std::map<int, QString> Status;
    std::map<int, std::vector<QString>> StatusHistory;
    void SetProgress(int percent) override { Progress.push_back(percent); }
    std::vector<int> Progress;
    std::function<void(int, const QString&)> OnStatus;
    std::function<bool(TChildForm&)> OptionsAnswer;
    std::set<QString> Checked;
    std::vector<int> DataFormPages;
    std::map<QString, bool> Enabled;
    TGotoForm Goto;
    TZoomForm Zoom;
    bool PropertiesShown = false;
    TDynamicDrawable* PropertiesOf = nullptr;
};

// Lets the event loop run until the window's animation has ended (or a minute has passed).
inline void WaitForAnimation(const TChildForm& form) {
    QElapsedTimer clock;
    clock.start();
    while (form.IsAnimating() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Presses OK as a person would: the dialog closes only when it accepts.
inline int PressOk(QDialog& dialog) {
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    return dialog.result() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
}

class TWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainData = std::make_unique<TMainData>(File);
        MainData->SelectStartupLanguage();
        Host.Choose("DataRoofLarge");
        Open();
    }
    void TearDown() override {
        Form.reset();
        MainData.reset();
    }

    int ProjectId() const { return 1; }
    void Open() {
        Form = std::make_unique<TChildForm>(Host, File);
        Form->resize(900, 700);
        ASSERT_TRUE(Form->LoadProject(ProjectId()));
    }
    // Closes as the window's close box does; false when the window stayed open.
    bool Close() {
        const bool closed = Form->close();
        if (closed) Form.reset();
        return closed;
    }
    void Reopen() {
        ASSERT_TRUE(Close());
        Open();
    }

    // Runs Goto with the distance typed into the dialog.
    void Goto(int distance) {
        ui::TScopedAnswerer answer({}, [distance](QDialog& d) {
            auto& form = static_cast<TGotoForm&>(d);
            form.DistanceEdit->setText(QString::number(distance));
            form.DistanceEdit->textEdited(form.DistanceEdit->text());
            return PressOk(form);
        });
        Form->GotoSection();
    }
    std::vector<ui::TMessageRequest> GotoWithMessages(int distance) {
        std::vector<ui::TMessageRequest> messages;
        ui::TScopedAnswerer answer(
            [&](const ui::TMessageRequest& r) {
                messages.push_back(r);
                return int(ui::mrOk);
            },
            [distance](QDialog& d) {
                auto& form = static_cast<TGotoForm&>(d);
                form.SetDistance(distance);
                return PressOk(form);
            });
        Form->GotoSection();
        return messages;
    }

    // A drag with the left button on the active page, in paint-box coordinates.
    void Drag(int x0, int y0, int x1, int y1, ui::TShiftState shift = 0) {
        Form->OutputAreaMouseDown(ui::TMouseButton::Left, shift | ui::ssLeft, x0, y0);
        Form->OutputAreaMouseMove(shift | ui::ssLeft, (x0 + x1) / 2, (y0 + y1) / 2);
        Form->OutputAreaMouseMove(shift | ui::ssLeft, x1, y1);
        Form->OutputAreaMouseUp(ui::TMouseButton::Left, shift, x1, y1);
    }
    // Draws with a tool of the Draw menu, from (x0, y0) to (x1, y1) relative to the map's corner.
    TDynamicDrawable* Draw(int tool, int x0, int y0, int x1, int y1) {
        Form->SelectTool(tool);
        const TPoint o = Form->Statics()->Map->GetDeviceOrigin();
        const std::size_t before = Form->Manager()->GetDrawables().size();
        Drag(o.X + x0, o.Y + y0, o.X + x1, o.Y + y1);
        Form->SelectTool(dmSelect);
        EXPECT_EQ(Form->Manager()->GetDrawables().size(), before + 1);
        return Form->Manager()->GetCaptured() ? Form->Manager()->GetCaptured() : Newest();
    }
    TDynamicDrawable* Newest() const {
        TDynamicDrawable* newest = nullptr;
        for (TDynamicDrawable* d : Form->Manager()->GetDrawables())
            if (IsAnnotation(*d, *Form->Statics()) && (!newest || d->GetZOrder() > newest->GetZOrder()))
                newest = d;
        return newest;
    }
    std::vector<TDynamicDrawable*> Annotations() const {
        std::vector<TDynamicDrawable*> out;
        for (TDynamicDrawable* d : Form->Manager()->GetDrawables())
            if (IsAnnotation(*d, *Form->Statics())) out.push_back(d);
        return out;
    }
    int StoredRows(const char* table = "DRAW_OBJECT") {
        TConnection c;
        c.Open(File);
        TStatement st(c, QStringLiteral("SELECT count(*) FROM [%1]").arg(QString::fromLatin1(table)));
        st.Step();
        return st.Column(0).toInt();
    }
    void Sql(const QString& sql) {
        TConnection c;
        c.Open(File);
        c.ExecuteScript(sql);
    }

    TDemoDatabase Db;
    QString File = Db.File();
    std::unique_ptr<TMainData> MainData;
    TTestHost Host;
    std::unique_ptr<TChildForm> Form;
};

} // namespace test

} // namespace ostrel
