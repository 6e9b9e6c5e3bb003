// File, Export Volume in the project window: the dialog's choices reach the files written, a range the
// analysis does not offer keeps the dialog open, and Cancel in the progress window leaves no file.

#include "app/project_manager.h"
#include "desktop_fixture.h"
#include "dialogs/volume_export_form.h"
#include "platform/ui/dialog_runner.h"
#include "window/child_form.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace ostrel {

using namespace ui;

namespace {

class VolumeExportTest : public DesktopTest {
protected:
    // Emitting itemActivated stands for the user opening the selected project. Reload comes first,
    // because the signal passes on the list's current item.
    void SetUp() override {
        DesktopTest::SetUp();
        CreateWindows(true);
        MainForm->show();
        TProjectManager* manager = MainForm->ProjectManager();
        manager->Reload();
        emit manager->ProjectList->itemActivated(manager->ProjectList->currentItem(), 0);
    }
    // Answers the volume dialog with the analysis (its row) and the range, the file dialog with file;
    // then() runs once the file is chosen.
    TDialogAnswerer Choose(int model, const QString& from, const QString& to, const QString& step,
                           const QString& file, std::function<void()> then = {}) {
        // Captures by value, as the answerer is used after Choose has returned. Any dialog other
        // than the volume form is taken for the file dialog; the cast to a reference throws if it
        // is neither.
        return [=](QDialog& d) {
            if (auto* form = dynamic_cast<TVolumeExportForm*>(&d)) {
                form->ModelCombo->setCurrentIndex(model);
                form->FromEdit->setText(from);
                form->ToEdit->setText(to);
                form->StepEdit->setText(step);
                // A refused range is answered with Cancel, since OK would not close the form.
                if (!form->Refusal().isEmpty()) return int(mrCancel);
                return int(mrOk);
            }
            dynamic_cast<QFileDialog&>(d).selectFile(file);
            // Runs before the file dialog's answer is returned, so the export has not started yet;
            // then() can only schedule work for later.
            if (then) then();
            return int(mrOk);
        };
    }
    // Hidden and system files are listed too, so that a leftover under a dot name is noticed. The
    // list is sorted by name, which puts the .vti before the .vtp.
    QStringList Written() const {
        return QDir(Out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    QTemporaryDir Out;
};

} // namespace

TEST_F(VolumeExportTest, WritesTheChosenRangeAndACancelLeavesNoFile) {
    const QString file = Out.filePath(QStringLiteral("demo.vti"));
    {
        // 5 to 25 in steps of 10 is three sections: the 3 looked for in the status text and in the
        // second axis of WholeExtent.
        TScopedAnswerer answer(
            [](const TMessageRequest&) { return int(mrOk); },
            Choose(2, QStringLiteral("5"), QStringLiteral("25"), QStringLiteral("10"), file));
        Action("FileExportVolume")->trigger();
        EXPECT_TRUE(answer.Messages().empty());
    }
    EXPECT_EQ(Written(), (QStringList{QStringLiteral("demo.vti"), QStringLiteral("demo.vtp")}));
    const QString status = MainForm->StatusPanel(0)->text();
    EXPECT_TRUE(status.contains(QLatin1String("demo.vti")) && status.contains(QLatin1String("3")))
        << status.toStdString();
    QFile volume(file);
    ASSERT_TRUE(volume.open(QIODevice::ReadOnly));
    // The header is text at the start of the file, so its first bytes are enough.
    EXPECT_TRUE(volume.read(400).contains("WholeExtent=\"0 250 0 3 "));
    volume.close();
    // Both files go, so that the empty folder expected at the end speaks for the cancelled export
    // alone.
    QFile::remove(file);
    QFile::remove(Out.filePath(QStringLiteral("demo.vtp")));

    // A long floor volume, cancelled as soon as its progress window shows.
    auto cancel = [this] {
        // The progress window does not exist yet when this is called. The timer fires once the
        // event loop runs again, and by then the window must be there to be found.
        QTimer::singleShot(0, MainForm.get(), [this] {
            auto* progress = MainForm->findChild<QProgressDialog*>();
            ASSERT_NE(progress, nullptr);
            progress->cancel();
        });
    };
    {
        // 2051 sections, to keep the export running until the cancel arrives.
        TScopedAnswerer answer(
            [](const TMessageRequest&) { return int(mrOk); },
            Choose(0, QStringLiteral("-50"), QStringLiteral("2000"), QStringLiteral("1"), file, cancel));
        Action("FileExportVolume")->trigger();
        EXPECT_TRUE(answer.Messages().empty());
    }
    EXPECT_TRUE(Written().isEmpty()) << Written().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(MainForm->StatusPanel(0)->text(), MainData->GetStringTableText(6199, false));
    // A cancelled export must also release the project window, not only remove its files.
    EXPECT_FALSE(dynamic_cast<TChildForm*>(MainForm->ActiveProjectWindow())->IsBusy());
}

// Asks the form for its refusal directly, without showing it; an empty text means the range is
// accepted.
TEST_F(VolumeExportTest, TheDialogRefusesARangeTheAnalysisDoesNotOffer) {
    TVolumeExportForm form;
    // The range depends on the analysis: the floor starts at -50, the others at 5, and all end at
    // 2000.
    form.SetChoices(
        TModelKind::RoofLarge,
        [](TModelKind kind) {
            return kind == TModelKind::Floor ? TDistanceRange{-50, 2000} : TDistanceRange{5, 2000};
        },
        {5, 105, 1});
    struct TCase {
        int Model;
        const char *From, *To, *Step;
        bool Accepted;
    };
    // -10 is refused for row 2 but accepted for row 0, the floor. 2001 lies one past the end, and
    // 1.5 and x are no whole steps.
    const TCase cases[] = {
        {2, "5", "105", "1", true},   {2, "-10", "105", "1", false}, {0, "-10", "105", "1", true},
        {2, "50", "40", "1", false},  {2, "5", "2001", "1", false},  {2, "5", "40", "0", false},
        {2, "5", "40", "1.5", false}, {2, "5", "40", "x", false},
    };
    for (const TCase& c : cases) {
        form.ModelCombo->setCurrentIndex(c.Model);
        form.FromEdit->setText(QString::fromLatin1(c.From));
        form.ToEdit->setText(QString::fromLatin1(c.To));
        form.StepEdit->setText(QString::fromLatin1(c.Step));
        EXPECT_EQ(form.Refusal().isEmpty(), c.Accepted)
            << c.Model << " " << c.From << " " << c.To << " " << c.Step;
    }
    // The distances offered follow the analysis.
    form.ModelCombo->setCurrentIndex(0);
    EXPECT_TRUE(form.RangeLabel->text().contains(QLatin1String("-50")))
        << form.RangeLabel->text().toStdString();
}

} // namespace ostrel
