#include "dpiScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int scaledPixels(int designPixels, int designDpi) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(designPixels * screenDpi / designDpi));
}
