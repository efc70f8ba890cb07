#include "answerBox.h"

#include <QEvent>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

// The lines of text as a width of that font holds them: broken at word boundaries, and inside a
// word only where the word alone is wider.
QStringList wrappedLines(const QString& text, const QFont& font, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A pixel to spare: the layout measures in fractions of a pixel, the box's size in
            // whole pixels rounded up.
            line.setLineWidth(width - 1);
            // The spaces at a break belong to neither line on screen.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace

AnswerBox::AnswerBox(const QString& variantText, QWidget* parent)
    : QCheckBox(parent), variantText(variantText) {
    setAccessibleName(variantText);
}

int AnswerBox::textWidth(int boxWidth) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // A one-pixel text: what the style adds to it is the tick mark and the spacing.
    option.text = QStringLiteral("x");
    const QSize onePixelText = style()->sizeFromContents(QStyle::CT_CheckBox, &option,
                                                         QSize(1, fontMetrics().height()), this);
    return std::max(1, boxWidth - (onePixelText.width() - 1));
}

void AnswerBox::place(int left, int top, int width, int minimumHeight) {
    QStringList lines = wrappedLines(variantText, font(), textWidth(width));
    // An ampersand in an answer is the author's text, not a keyboard accelerator.
    for (QString& line : lines)
        line.replace(QLatin1Char('&'), QLatin1String("&&"));
    setText(lines.join(QLatin1Char('\n')));
    // A line of text fits the minimum height at the usual screen settings; more lines take what
    // the style asks for them.
    const int needed = lines.size() == 1 ? fontMetrics().height() : sizeHint().height();
    setGeometry(left, top, width, std::max(minimumHeight, needed));
}

bool AnswerBox::event(QEvent* event) {
    // Qt asks every child it shows to repaint the whole of itself later. Only the part of a box
    // on screen needs it: boxes scrolled out of view would each be queued for painting, at a
    // cost growing with the square of their number.
    if (event->type() == QEvent::UpdateLater) {
        update(visibleRegion());
        return true;
    }
    return QCheckBox::event(event);
}

bool AnswerBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}
