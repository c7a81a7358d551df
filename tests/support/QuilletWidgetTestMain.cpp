#include "support/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

// Test main for window tests: a QApplication on the offscreen platform.
int main(int argc, char **argv)
{
    TestHome::Install();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
