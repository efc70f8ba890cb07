#include <QApplication>
#include <gtest/gtest.h>

// GUI test programs need one QApplication for all their tests.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
