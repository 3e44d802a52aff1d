// The main of the Qt test program: the widget tests need an application
// object on the main thread before GoogleTest runs them. Without a platform
// chosen they run offscreen (also when CTest lists the tests at build time).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
