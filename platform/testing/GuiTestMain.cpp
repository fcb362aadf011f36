// GoogleTest main for tests that need a QGuiApplication (fonts, the clipboard, the screen).
// The test binary also runs at build time to list its tests, with no display: the offscreen
// platform is forced before the application exists.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
