// Screen readers name every control of the dialogs from the text table.

#include "dialogs/data_form/data_form.h"
#include "dialogs/export_delay_form.h"
#include "dialogs/las_import_form.h"
#include "dialogs/options_form/options_form.h"
#include "dialogs/property_form/property_form.h"
#include "platform/ui/accessibility.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

QString Describe(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* w : widgets)
        names << QStringLiteral("%1 (%2)").arg(w->objectName(),
                                               QString::fromLatin1(w->metaObject()->className()));
    return names.join(QStringLiteral(", "));
}

TEST(DialogAccessibilityTest, EveryFocusableControlHasAName) {
    TPropertyForm property;
    EXPECT_TRUE(ui::UnnamedControls(property).isEmpty())
        << Describe(ui::UnnamedControls(property)).toStdString();
    TExportDelayForm exportForm;
    TLasImportForm lasImport;
    TDataForm data;
    TOptionsForm options;
    for (QDialog* d : std::initializer_list<QDialog*>{&property, &exportForm, &lasImport, &data, &options})
        EXPECT_TRUE(ui::UnnamedControls(*d).isEmpty())
            << d->metaObject()->className() << ": " << Describe(ui::UnnamedControls(*d)).toStdString();
}

} // namespace
} // namespace ostrel
