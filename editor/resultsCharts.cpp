/*
 * Draws a row of bars with QPainter inside a plain widget. setBars stores the values, puts them
 * into words for screen readers and asks for a repaint; paintEvent then works out the whole layout
 * afresh from the widget's current size, so nothing about the geometry is kept between paints.
 */
#include "resultsCharts.h"

#include "resultsTables.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

QString valueText(double value) {
    // A whole value is shown without decimals, so 3.0 reads "3".
    return value == std::floor(value) ? QString::number(static_cast<long long>(value))
                                      : decimalText(value);
}

} // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(120);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void BarChart::setBars(std::vector<Bar> bars, std::optional<double> top,
                       const QString& valueSuffix) {
    shown = std::move(bars);
    fullHeight = top;
    suffix = valueSuffix;
    QStringList described;
    for (const Bar& bar : shown) {
        // The suffix appears only in this description; the figures painted over the bars go
        // without it.
        described.append(bar.label + QStringLiteral(": ") +
                         (bar.value ? valueText(*bar.value) + suffix : QStringLiteral("—")));
    }
    setAccessibleDescription(described.join(QStringLiteral("; ")));
    update();
}

QSize BarChart::sizeHint() const {
    return {360, 160};
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    // Leaves a line of text free above, for the figure over a full-height bar, and one below for
    // the labels.
    const QRect plot = rect().adjusted(4, line + 4, -4, -(line + 4));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (shown.empty() || plot.width() <= 0 || plot.height() <= 0) {
        return;
    }
    // Without a fixed top the largest value sets the scale. If all are blank or zero it stays 0,
    // and the check below then skips the bars and the division.
    double top = fullHeight.value_or(0);
    if (!fullHeight) {
        for (const Bar& bar : shown) {
            top = std::max(top, bar.value.value_or(0));
        }
    }
    const double slot = static_cast<double>(plot.width()) / static_cast<double>(shown.size());
    // A sixth of the slot on each side: a slot of 30 pixels gets gaps of 5, while one under 6
    // pixels gets none.
    const int gap = slot >= 6 ? std::max(1, static_cast<int>(slot / 6)) : 0;
    // Labels only where they fit; a thin bar is still drawn.
    int widestLabel = 0;
    for (const Bar& bar : shown) {
        widestLabel = std::max(widestLabel, metrics.horizontalAdvance(bar.label));
    }
    const bool labelled = widestLabel + 2 <= slot;
    const QColor barColor = palette().color(QPalette::Highlight);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Bar& bar = shown[i];
        // Both edges are rounded from the start of the plot, so neighbours meet and rounding
        // errors don't add up: three bars over 100 pixels have edges at 0, 33, 67 and 100.
        const int left = plot.left() + static_cast<int>(std::lround(slot * static_cast<double>(i)));
        const int right =
            plot.left() + static_cast<int>(std::lround(slot * static_cast<double>(i + 1)));
        // At least one pixel wide, even with more bars than pixels.
        const QRect column(left + gap, plot.top(), std::max(1, right - left - 2 * gap),
                           plot.height());
        if (bar.value && top > 0) {
            // A value above a fixed top is cut to full height, and a negative one gets no height.
            // With a top of 100, a value of 30 on a 200-pixel plot is 60 pixels high.
            const int height = static_cast<int>(
                std::lround(std::clamp(*bar.value / top, 0.0, 1.0) * plot.height()));
            // QRect's bottom() is its last row of pixels, hence the + 1 that makes the bar end
            // exactly there.
            const QRect filled(column.left(), plot.bottom() - height + 1, column.width(), height);
            painter.fillRect(filled, barColor);
            if (labelled) {
                painter.drawText(QRect(column.left() - gap, filled.top() - line - 2,
                                       column.width() + 2 * gap, line),
                                 Qt::AlignCenter, valueText(*bar.value));
            }
        }
        if (labelled) {
            painter.drawText(
                QRect(column.left() - gap, plot.bottom() + 2, column.width() + 2 * gap, line),
                Qt::AlignCenter, bar.label);
        }
    }
}
