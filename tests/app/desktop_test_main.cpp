#include "app/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The desktop program's own application object, so that tests see its error handling.
    ostrel::TOstrelApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
