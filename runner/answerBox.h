#pragma once

#include <QCheckBox>
#include <QString>

// The check box of one answer variant. The whole of the box takes a click, as the platform's own
// check boxes do, and a text wider than the box wraps onto further lines instead of being cut.
class AnswerBox : public QCheckBox {
    Q_OBJECT
public:
    AnswerBox(const QString& variantText, QWidget* parent);

    // Places the box at its left and top with the given width, and as high as its text needs
    // (never less than minimumHeight): the text is wrapped to that width.
    void place(int left, int top, int width, int minimumHeight);

protected:
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The width left for the text in a box of boxWidth, beside the tick mark.
    int textWidth(int boxWidth) const;

    QString variantText;
};
