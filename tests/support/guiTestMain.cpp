#include "noSettings.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

// GUI test programs need one QApplication for all their tests. They run offscreen unless the
// caller asks for another platform, so that they run by themselves, without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // The dialogs the tests open leave the developer's configuration alone.
    keepNoSettings();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
