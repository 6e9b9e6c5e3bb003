#include "tests/support/isolated_settings.h"

#include <QApplication>

#include <gtest/gtest.h>

// GUI tests need one application object for fonts, palettes and widgets. The windows write their
// sizes and shown sections to the settings: they go to a folder of the run's own.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const ostrel::TIsolatedSettings settings;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
