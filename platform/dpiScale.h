#pragma once

#include <QRect>

// Pixel sizes of a window laid out at a fixed number of pixels per inch, scaled to the screen's
// setting: `constexpr LayoutScale px(96);` then `px(16)`, `px.rect(8, 8, 80, 25)`.
class LayoutScale {
public:
    explicit constexpr LayoutScale(int layoutDpi) : layoutDpi(layoutDpi) {}

    int operator()(int layoutPixels) const;
    QRect rect(int left, int top, int width, int height) const;

private:
    int layoutDpi;
};
