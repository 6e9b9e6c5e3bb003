#include <QGuiApplication>

#include <gtest/gtest.h>

// Pictures need fonts and the palette, so the tests run inside one GUI application (offscreen).
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
