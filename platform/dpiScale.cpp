/*
 * Scales layout sizes by the primary screen's logical DPI, read anew at each call: 16 laid out at
 * 96 becomes 24 on a 144 DPI screen.
 */
#include "dpiScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int LayoutScale::operator()(int layoutPixels) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(layoutPixels * screenDpi / layoutDpi));
}

QRect LayoutScale::rect(int left, int top, int width, int height) const {
    const LayoutScale& scaled = *this;
    return {scaled(left), scaled(top), scaled(width), scaled(height)};
}
