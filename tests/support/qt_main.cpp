// Test main for tests that need a QApplication: without a display, Qt must use the
// offscreen platform (test discovery runs this binary at build time too). A test folder
// that asks for a screen size gets its offscreen screen of that size, also when the
// binary is run by hand with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", KUPON_TEST_PLATFORM);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
