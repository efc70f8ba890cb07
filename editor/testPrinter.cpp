#include "testPrinter.h"

#include "longWork.h"
#include "mainUnit.h"
#include "paperCopy.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <string>

namespace {

const QString nameLineLabel = QStringLiteral("Фамилия, имя:");
const QString answerKeyLabel = QStringLiteral("Ключ ответов");
const QString variantLabel = QStringLiteral("Вариант %1");
// The tick of the answer key: a letter, so that it is also in the PDF's text.
const QString tickMark = QStringLiteral("X");

QFont paperFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The texts hold Windows line breaks; each line of a text becomes a paragraph of its own.
QStringList paragraphsOf(const std::string& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n\r|\r|\n"));
    return QString::fromStdString(text).split(lineBreak);
}

// One line of laid-out text, as it goes on the page: the layout it belongs to, with what is drawn
// beside it (a question's number, a variant's box).
struct Row {
    const QTextLayout* layout = nullptr;
    int line = 0;
    double x = 0;
    double height = 0;
    QString number;   // on a question's first line
    bool box = false; // on a variant's first line
    bool ticked = false;
};

// A question laid out: its rows, and the layouts they draw from.
struct Block {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<Row> rows;
    double height = 0;
};

class PagePrinter {
public:
    PagePrinter(const clsTestCase& test, QPagedPaintDevice& device, LongWork* work)
        : test(test), device(device), work(work),
          variant(QString::fromStdString(variantMarkOf(test))), body(paperFont(12)),
          heading(paperFont(14, true)), bodyMetrics(body, &device),
          headingMetrics(heading, &device) {
        // Painting coordinates start at the top left of the printable area inside the margins.
        pageWidth = device.width();
        lineHeight = bodyMetrics.lineSpacing();
        footerHeight = 2 * lineHeight;
        pageBottom = device.height() - footerHeight;
        numberWidth = bodyMetrics.horizontalAdvance(QStringLiteral("000. "));
        boxSide = bodyMetrics.ascent() * 0.9;
        variantIndent = numberWidth + lineHeight;
        variantTextIndent = variantIndent + boxSide + lineHeight * 0.5;
        questionGap = lineHeight * 0.8;
    }

    bool print(const std::vector<PrintedSheet>& sheets) {
        if (!painter.begin(&device))
            return false;
        // Lines a third of a millimetre wide, whatever the device's resolution.
        painter.setPen(QPen(Qt::black, device.logicalDpiX() / 80.0));
        bool firstSheet = true;
        for (const PrintedSheet sheet : sheets) {
            if (!firstSheet)
                newPage();
            firstSheet = false;
            pageNumber = 1;
            answerKey = sheet == PrintedSheet::AnswerKey;
            if (!printSheet())
                return stop();
        }
        drawFooter();
        return painter.end();
    }

private:
    // The printer's job is aborted where its print engine can take it back (Windows' can); Qt's
    // CUPS engine refuses, and hands on the pages painted so far when the painter ends. A PDF
    // writer's output is the caller's to drop.
    bool stop() {
        if (auto* printer = dynamic_cast<QPrinter*>(&device))
            printer->abort();
        painter.end();
        return false;
    }

    // False when the work was stopped.
    bool printSheet() {
        drawHeader();
        for (std::int32_t i = 0; i < test.UnitCount; ++i) {
            if (work != nullptr && !work->advance(stepsDone++))
                return false;
            const Block block = layOut(i + 1, *test.Units[static_cast<std::size_t>(i)], answerKey);
            const bool fitsOnAPage = block.height <= pageBottom;
            if (y + block.height > pageBottom && fitsOnAPage && y > 0)
                newPage();
            for (const Row& row : block.rows) {
                if (y + row.height > pageBottom && y > 0)
                    newPage();
                drawRow(row);
                y += row.height;
            }
            y += questionGap;
        }
        return work == nullptr || work->advance(stepsDone);
    }

    void drawHeader() {
        for (const std::string& text : {printedNumberOf(test), test.Title}) {
            if (text.empty())
                continue;
            for (const QString& paragraph : paragraphsOf(text))
                y += drawCentred(paragraph, heading, headingMetrics);
        }
        if (!variant.isEmpty())
            y += drawCentred(variantLabel.arg(variant), body, bodyMetrics);
        y += lineHeight * 0.5;
        painter.setFont(body);
        const double baseline = y + bodyMetrics.ascent();
        if (answerKey) {
            const QFont bold = paperFont(12, true);
            painter.setFont(bold);
            painter.drawText(QPointF(0, baseline), answerKeyLabel);
        } else {
            painter.drawText(QPointF(0, baseline), nameLineLabel);
            const double lineStart = bodyMetrics.horizontalAdvance(nameLineLabel) + lineHeight;
            painter.drawLine(QPointF(lineStart, baseline + 2), QPointF(pageWidth, baseline + 2));
        }
        y += 2.5 * lineHeight;
    }

    // One paragraph of the header, wrapped and centred; returns the height it took.
    double drawCentred(const QString& text, const QFont& font, const QFontMetricsF& metrics) {
        QTextLayout layout(text, font, &device);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        double height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(pageWidth);
            line.setPosition(QPointF(0, height));
            height += metrics.lineSpacing();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, y));
        return height;
    }

    Block layOut(std::int32_t number, const clsTestUnit& unit, bool answerKey) {
        Block block;
        bool first = true;
        for (const QString& paragraph : paragraphsOf(unit.Text)) {
            const std::size_t start = block.rows.size();
            addParagraph(block, paragraph, numberWidth);
            if (first)
                block.rows[start].number = QStringLiteral("%1.").arg(number);
            first = false;
        }
        block.rows.back().height += lineHeight * 0.3;
        for (const auto& variant : unit.Variants) {
            bool firstParagraph = true;
            for (const QString& paragraph : paragraphsOf(variant->Text)) {
                const std::size_t start = block.rows.size();
                addParagraph(block, paragraph, variantTextIndent);
                if (firstParagraph) {
                    block.rows[start].box = true;
                    block.rows[start].ticked = answerKey && variant->Right;
                }
                firstParagraph = false;
            }
        }
        for (const Row& row : block.rows)
            block.height += row.height;
        return block;
    }

    void addParagraph(Block& block, const QString& text, double x) {
        auto layout = std::make_unique<QTextLayout>(text, body, &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(pageWidth - x);
        layout->endLayout();
        // An empty paragraph still takes a line.
        for (int i = 0; i < std::max(layout->lineCount(), 1); ++i) {
            const double height = i < layout->lineCount() ? layout->lineAt(i).height() : 0;
            block.rows.push_back(
                {layout.get(), i, x, std::max(lineHeight, height), {}, false, false});
        }
        block.layouts.push_back(std::move(layout));
    }

    void drawRow(const Row& row) {
        const QTextLine line = row.layout->lineAt(row.line);
        if (line.isValid())
            line.draw(&painter, QPointF(row.x, y - line.y()));
        painter.setFont(body);
        const double baseline = y + bodyMetrics.ascent();
        if (!row.number.isEmpty())
            painter.drawText(QPointF(0, baseline), row.number);
        if (row.box) {
            const QRectF box(variantIndent, baseline - boxSide, boxSide, boxSide);
            painter.drawRect(box);
            if (row.ticked) {
                painter.setFont(paperFont(11, true));
                painter.drawText(box, Qt::AlignCenter, tickMark);
            }
        }
    }

    void drawFooter() {
        painter.setFont(body);
        const QRectF footer(0, pageBottom, pageWidth, footerHeight);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, footerText());
    }

    // The key's pages say so, so that they are never handed out with the test's; a shuffled
    // copy's pages carry its mark, so that loose pages find their copy.
    QString footerText() const {
        const QString page = QString::number(pageNumber);
        if (variant.isEmpty())
            return answerKey ? QStringLiteral("Ключ, стр. %1").arg(page) : page;
        const QString mark = variantLabel.arg(variant);
        return answerKey ? QStringLiteral("%1, ключ, стр. %2").arg(mark, page)
                         : QStringLiteral("%1, стр. %2").arg(mark, page);
    }

    void newPage() {
        drawFooter();
        device.newPage();
        ++pageNumber;
        y = 0;
    }

    const clsTestCase& test;
    QPagedPaintDevice& device;
    LongWork* work;
    QString variant;
    bool answerKey = false;
    std::int64_t stepsDone = 0;
    QPainter painter;
    QFont body;
    QFont heading;
    QFontMetricsF bodyMetrics;
    QFontMetricsF headingMetrics;
    double pageWidth = 0;
    double pageBottom = 0;
    double lineHeight = 0;
    double footerHeight = 0;
    double numberWidth = 0;
    double boxSide = 0;
    double variantIndent = 0;
    double variantTextIndent = 0;
    double questionGap = 0;
    double y = 0;
    int pageNumber = 1;
};

} // namespace

void setUpPaper(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
}

bool printTest(const clsTestCase& test, const std::vector<PrintedSheet>& sheets,
               QPagedPaintDevice& device, LongWork* work) {
    return PagePrinter(test, device, work).print(sheets);
}

std::int64_t printingSteps(const clsTestCase& test, const std::vector<PrintedSheet>& sheets) {
    return std::int64_t{test.UnitCount} * static_cast<std::int64_t>(sheets.size());
}
