// Screen readers name every control of the dialogs from the text table.

#include "dialogs/data_form/data_form.h"
#include "dialogs/export_delay_form.h"
#include "dialogs/las_import_form.h"
#include "dialogs/options_form/options_form.h"
#include "dialogs/property_form/property_form.h"
#include "platform/ui/accessibility.h"
#include "tests/support/widget_names.h"

#include <gtest/gtest.h>

namespace ostrel {

namespace {

TEST(DialogAccessibilityTest, EveryFocusableControlHasAName) {
    TPropertyForm property;
    EXPECT_TRUE(ui::UnnamedControls(property).isEmpty())
        << DescribeWidgets(ui::UnnamedControls(property)).toStdString();
    TExportDelayForm exportForm;
    TLasImportForm lasImport;
    TDataForm data;
    TOptionsForm options;
    for (QDialog* d : std::initializer_list<QDialog*>{&property, &exportForm, &lasImport, &data, &options})
        EXPECT_TRUE(ui::UnnamedControls(*d).isEmpty())
            << d->metaObject()->className() << ": " << DescribeWidgets(ui::UnnamedControls(*d)).toStdString();
}

} // namespace

} // namespace ostrel
