#pragma once

#include "common/colours.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QPushButton;
class QWidget;

namespace ostrel {

// The modeless tool window that reads and edits one drawable of a project window's manager. It owns
// neither the drawable nor the manager: the project window binds it, and unbinds it before its manager
// goes away (UnbindManager). A drawable deleted behind its back is noticed before every use, because
// the dialog only touches a drawable that is still one of its manager's drawables.

class TDrawable;
class TDrawableManager;
class TDynamicDrawable;

class TPropertyForm : public QDialog {
    Q_OBJECT
public:
    explicit TPropertyForm(QWidget* parent = nullptr);
    ~TPropertyForm() override;

    // Operations for the project window.
    void BindDrawable(TDynamicDrawable* drawable, TDrawableManager* manager);
    void SetManager(TDrawableManager* manager);
    void SetView(int view);
    void RefreshSelected();
    // Forget the manager (and its drawable) when it is the bound one: called when its window closes.
    void UnbindManager(const TDrawableManager* manager);

    // The bound drawable, or none when it is no longer one of the manager's drawables.
    TDynamicDrawable* GetDrawable() const;
    TDrawableManager* GetManager() const { return Manager; }

    // Handlers, public so that tests press the buttons as a person would.
    // Returns false when a field did not convert (nothing was applied).
    bool ApplyButtonClick();
    void NextButtonClick(bool forward);
    void ColourComboChange(QComboBox* combo);
    void FontComboChange();

    // The controls, named as the dialog's layout names them.
    QTabWidget* PropertyPage = nullptr;
    QWidget* generalTab = nullptr;
    QWidget* formatTab = nullptr;
    QWidget* extendedTab = nullptr;
    QWidget* textTab = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QPushButton* ApplyButton = nullptr;

    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* OriginLabel = nullptr;
    QLabel* ExtentLabel = nullptr;
    QLabel* ScaleLabel = nullptr;
    QLabel* XLabel = nullptr;
    QLabel* YLabel = nullptr;
    QLineEdit* XOEdit = nullptr;
    QLineEdit* YOEdit = nullptr;
    QLineEdit* XDEdit = nullptr;
    QLineEdit* YDEdit = nullptr;
    QLineEdit* XSEdit = nullptr;
    QLineEdit* YSEdit = nullptr;
    QCheckBox* LockCheck = nullptr;

    QLabel* ColourLbl = nullptr;
    QComboBox* ColourCombo = nullptr;
    QLabel* LineLbl = nullptr;
    QComboBox* LineCombo = nullptr;
    QLabel* WidthLbl = nullptr;
    QSpinBox* WidthEdt = nullptr;
    QLabel* BackColourLbl = nullptr;
    QComboBox* BackColourCombo = nullptr;
    QLabel* PatternLbl = nullptr;
    QComboBox* PatternCombo = nullptr;

    QLabel* LengthHdgLbl = nullptr;
    QLabel* LengthLbl = nullptr;
    QLabel* InclinationHdgLbl = nullptr;
    QLabel* InclinationLbl = nullptr;
    QLabel* DeviationHdgLbl = nullptr;
    QLineEdit* DeviationEdit = nullptr;
    QLabel* SeamHdgLbl = nullptr;
    QLabel* SeamLbl = nullptr;
    QLabel* SurfaceHdgLbl = nullptr;
    QLabel* SurfaceLbl = nullptr;

    QLabel* TextLabel = nullptr;
    QLineEdit* TextEdit = nullptr;
    QLabel* FontLbl = nullptr;
    QComboBox* FontCombo = nullptr;
    QLabel* AlignmentLbl = nullptr;
    QComboBox* AlignmentCombo = nullptr;
    QLabel* TextColourLbl = nullptr;
    QComboBox* FontColourCombo = nullptr;
    QLabel* SizeLbl = nullptr;
    QSpinBox* SizeEdt = nullptr;
    QCheckBox* WordWrapCheck = nullptr;

private:
    // The numbers of the General page and the deviation, read before anything is applied.
    struct TEntries {
        float XO = 0, YO = 0, XD = 0, YD = 0, XS = 0, YS = 0;
        std::optional<double> Deviation; // set only when the user changed it
    };

    void FormCreate();
    QWidget* CreateGeneralPage();
    QWidget* CreateFormatPage();
    QWidget* CreateDetailsPage();
    QWidget* CreateTextPage();
    void NameControls(); // accessible names, once the pages exist

    void LoadControls();
    void LoadGeneral(TDynamicDrawable& d);
    void LoadFormat(TDynamicDrawable& d);
    void LoadDetails(TDynamicDrawable& d);
    void LoadText(TDynamicDrawable& d);
    void ShowPages(std::int32_t pages);

    std::optional<TEntries> ReadEntries();
    void ApplyChanges(TDynamicDrawable& d, const TEntries& entries);
    void ApplyFormat(TDynamicDrawable& d);
    void ApplyText(TDynamicDrawable& d);
    void ApplyDeviation(TDynamicDrawable& d, double deviation);

    void UpdateCaption();
    // A spin box's value for Apply: the stored value when it lay beyond the range and was left alone.
    static int SpinValue(const QSpinBox* spin, int loaded);

    TDynamicDrawable* Drawable = nullptr;
    TDrawableManager* Manager = nullptr;
    QString LoadedDeviation;
    int LoadedWidth = 1;
    int LoadedFontSize = 8;
};

} // namespace ostrel
