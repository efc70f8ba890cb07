#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

// Bar charts drawn with QPainter: one bar per value, scaled to the tallest (or to a fixed top),
// each labelled below; a blank value has no bar. Screen readers get the values as the widget's
// description.
class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(QWidget* parent = nullptr);

    struct Bar {
        QString label;
        std::optional<double> value;
    };
    // top: the value at full height; nothing scales to the tallest bar.
    void setBars(std::vector<Bar> bars, std::optional<double> top, const QString& valueSuffix);
    const std::vector<Bar>& bars() const { return shown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Bar> shown;
    std::optional<double> fullHeight;
    QString suffix;
};
