#pragma once

// Pixel sizes of a window laid out at designDpi pixels per inch, scaled to the screen's setting.
int scaledPixels(int designPixels, int designDpi);
