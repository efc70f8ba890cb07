/*
 * Renders the SVG resource once for each requested size into a transparent pixmap and gathers the
 * pixmaps in one icon.
 */
#include "svgIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtMath>

QIcon svgIcon(const QString& resource, std::initializer_list<int> sizes) {
    QSvgRenderer renderer(resource);
    const qreal ratio = qGuiApp->devicePixelRatio();
    QIcon icon;
    for (int size : sizes) {
        // Rounded up: size 15 at ratio 1.25 is 18.75, so 19 pixels.
        const int pixels = qCeil(size * ratio);
        QPixmap pixmap(pixels, pixels);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}
