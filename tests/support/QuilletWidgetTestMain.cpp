#include "support/TestHome.h"

#ifdef QUILLET_TEST_PREPARES_PROCESS
#include "application/uApplicationServices.h"
#endif

#include <QApplication>
#include <gtest/gtest.h>

// Test main for window tests: a QApplication on the offscreen platform.
int main(int argc, char **argv)
{
#ifdef QUILLET_TEST_PREPARES_PROCESS
    // As the desktop program starts: the interrupt signals blocked, to arrive as its event.
    TApplicationServices::PrepareProcess(true);
#endif
    TestHome::Install();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
