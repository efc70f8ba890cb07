/*
 * Prints tests straight to a PDF with printTest, with no window or dialogs, and checks the layout
 * through the text layer. Helpers build a clsTestCase in memory; printedPages sets up the paper,
 * prints the wanted sheets into a temporary folder and returns one string per page. The cases then
 * search these pages for order, page breaks, ticks, marks and headings. Numbered markers in the
 * texts let a question or a variant be found without mistaking it for another.
 */
#include "mainUnit.h"
#include "pdfText.h"
#include "testData.h"
#include "testPrinter.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string upperLetters = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
const std::string lowerLetters = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// The colon closes the number, so a search for question 1 does not stop at "Вопрос 10:".
std::string questionMarker(int q) {
    return "Вопрос " + std::to_string(q) + ":";
}

// The question's number is part of the marker, so the same variant number in two questions gives
// two different texts.
std::string variantMarker(int q, int k) {
    return "Ответ " + std::to_string(q) + "-" + std::to_string(k) + ":";
}

// A test as a teacher might print it: 30 questions, some long, some of several lines, the whole
// alphabet in the title and the texts; a varying number of variants, some right.
clsTestCase classroomTest() {
    clsTestCase test;
    test.Clear();
    test.Number = "Вариант 3";
    test.Title = "Алфавит " + upperLetters;
    for (int q = 1; q <= 30; ++q) {
        test.AddUnit();
        clsTestUnit& unit = *test.Units.back();
        unit.Text = questionMarker(q) + " какая буква стоит в слове на своём месте?";
        if (q % 3 == 0)
            unit.Text += "\r\nВторая строка вопроса.\r\nТретья строка: " + lowerLetters;
        if (q % 4 == 1)
            unit.Text += " Длинный текст, который не помещается в одну строку страницы и "
                         "переносится по словам на следующие строки, как и положено абзацу.";
        // Gives 2 to 6 variants: question 5 has two, question 4 has six. There are never fewer
        // than two, so the k == 2 case below is always reached.
        const int variants = 2 + q % 5;
        for (int k = 1; k <= variants; ++k) {
            unit.AddVariant();
            clsTestVariant& variant = *unit.Variants.back();
            // substr counts bytes and each of these letters takes two in UTF-8: k = 3 gives 12
            // bytes, "абвгде". The length stays even, so no letter is cut in half, and the
            // longest, 24 bytes, is well within the alphabet.
            variant.Text = variantMarker(q, k) + " буквы " + lowerLetters.substr(0, 2 * k * 2);
            if (k == 2 && q % 5 == 0)
                variant.Text += "\r\nи вторая строка ответа";
            // Spreads the right variants unevenly: question 4 has variants 2 and 5 right, while
            // question 15, with two variants, has none.
            variant.Right = (q + k) % 3 == 0;
        }
    }
    return test;
}

class Printing : public testing::Test {
protected:
    // The pages of the test printed to a PDF file, as pdftotext reads them.
    QStringList printedPages(const clsTestCase& test, const std::vector<PrintedSheet>& sheets) {
        const QString file = folder.filePath(QStringLiteral("test.pdf"));
        {
            // The writer lives in a block of its own, so the PDF is finished and closed before
            // pdftotext reads it.
            QPdfWriter writer(file);
            setUpPaper(writer);
            EXPECT_TRUE(printTest(test, sheets, writer));
        }
        return pdfPages(file);
    }

    QTemporaryDir folder;
};

// Each text of the test, in the order the pages hold them.
std::vector<QString> textsInOrder(const clsTestCase& test) {
    // The order here is the order the printout must keep: number, title, then for each question
    // its printed number, its text and its variants.
    std::vector<QString> texts = {QString::fromStdString(test.Number),
                                  QString::fromStdString(test.Title)};
    for (std::int32_t q = 0; q < test.UnitCount; ++q) {
        const clsTestUnit& unit = *test.Units[static_cast<std::size_t>(q)];
        texts.push_back(QStringLiteral("%1.").arg(q + 1));
        texts.push_back(QString::fromStdString(unit.Text));
        for (const auto& variant : unit.Variants)
            texts.push_back(QString::fromStdString(variant->Text));
    }
    return texts;
}

// The page a text stands on, or -1.
int pageOf(const QStringList& pages, const std::string& text) {
    // Gives the first page, counted from 0, that holds the whole text; a text broken over two
    // pages is not found.
    for (int page = 0; page < pages.size(); ++page)
        if (collapsedSpaces(pages[page]).contains(QString::fromStdString(text)))
            return page;
    return -1;
}

TEST_F(Printing, EveryTextIsOnThePagesInOrderAndNoQuestionIsSplit) {
    const clsTestCase test = classroomTest();
    const QStringList pages = printedPages(test, {PrintedSheet::Test});
    ASSERT_GE(pages.size(), 3) << "30 questions take several pages";

    const QString all = collapsedSpaces(pages.join(u' '));
    qsizetype from = all.indexOf(QStringLiteral("Фамилия, имя:"));
    EXPECT_GE(from, 0) << "no line for the student's name";
    // The line for the name is looked for on its own; the search for the test's texts starts again
    // from the top.
    from = 0;
    for (const QString& text : textsInOrder(test)) {
        // Both sides are collapsed, so the line ends inside a question and the wrapping on the
        // page equally become single spaces.
        const qsizetype at = all.indexOf(collapsedSpaces(text), from);
        ASSERT_GE(at, 0) << "missing or out of order: " << text.toStdString();
        // The next search starts past this hit, so a text that comes back earlier on the pages
        // counts as missing.
        from = at + 1;
    }

    for (int q = 1; q <= test.UnitCount; ++q) {
        const int last = test.Units[static_cast<std::size_t>(q - 1)]->VariantCount;
        // The first and last text of a question on one page mean that what lies between is there
        // too, since the order was checked above.
        EXPECT_EQ(pageOf(pages, questionMarker(q)), pageOf(pages, variantMarker(q, last)))
            << "question " << q << " is split across pages";
    }
    // A ticked box reads as a Latin X. The alphabet in the texts holds the Cyrillic "Х", a
    // different character, so it does not disturb this check.
    EXPECT_FALSE(all.contains(u'X')) << "the test's boxes are to be empty";
}

// In the key, a ticked box shows as the marker X before its variant's text.
TEST_F(Printing, TheAnswerKeyTicksExactlyTheRightVariants) {
    const clsTestCase test = classroomTest();
    const QStringList pages = printedPages(test, {PrintedSheet::Test, PrintedSheet::AnswerKey});
    // When no page has the heading, this is the number of pages, which the next assertion turns
    // into a failure.
    const qsizetype keyStart =
        std::find_if(
            pages.begin(), pages.end(),
            [](const QString& page) { return page.contains(QStringLiteral("Ключ ответов")); }) -
        pages.begin();
    ASSERT_LT(keyStart, pages.size()) << "no answer key";
    // If the test takes pages 0 to 3, the key must start at index 4 of 8.
    ASSERT_EQ(keyStart * 2, pages.size()) << "the key has as many pages as the test";

    // Cut into single lines, because a tick belongs to the variant whose marker stands on the same
    // line.
    const QStringList keyLines = pages.mid(keyStart).join(u'\n').split(u'\n');
    for (int q = 1; q <= test.UnitCount; ++q) {
        const clsTestUnit& unit = *test.Units[static_cast<std::size_t>(q - 1)];
        for (int k = 1; k <= unit.VariantCount; ++k) {
            const QString marker = QString::fromStdString(variantMarker(q, k));
            const auto line = std::find_if(keyLines.begin(), keyLines.end(),
                                           [&](const QString& l) { return l.contains(marker); });
            ASSERT_NE(line, keyLines.end()) << marker.toStdString();
            // Trimmed first, as pdftotext may indent the line to follow the layout.
            const bool ticked = line->trimmed().startsWith(QStringLiteral("X "));
            EXPECT_EQ(ticked, unit.Variants[static_cast<std::size_t>(k - 1)]->Right)
                << line->toStdString();
        }
    }
    // The loop looks only at lines with a marker. Counting the lines that start with a lone X also
    // catches a tick somewhere else, such as beside a continuation line.
    EXPECT_EQ(keyLines.filter(QRegularExpression(QStringLiteral("^\\s*X\\b"))).size(), [&] {
        int right = 0;
        for (const auto& unit : test.Units)
            for (const auto& variant : unit->Variants)
                right += variant->Right ? 1 : 0;
        return right;
    }());
}

// A question longer than a page cannot be kept together: it goes on over the next page, whole.
TEST_F(Printing, AQuestionLongerThanAPageGoesOnOverTheNext) {
    clsTestCase test;
    test.Clear();
    test.AddUnit();
    test.AddUnit();
    test.Units[0]->Text = questionMarker(1);
    test.Units[1]->Text = questionMarker(2) + " длинный вопрос";
    // Ninety variants of a line each are more than one page holds, so this question has to be
    // broken.
    for (int k = 1; k <= 90; ++k) {
        test.Units[1]->AddVariant();
        test.Units[1]->Variants.back()->Text = variantMarker(2, k);
    }
    const QStringList pages = printedPages(test, {PrintedSheet::Test});
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pageOf(pages, questionMarker(1)), 0);
    // Page 0 already holds question 1: moving the long question to a fresh page would not make it
    // fit, so it starts right below.
    EXPECT_EQ(pageOf(pages, questionMarker(2)), 0) << "a question that cannot fit starts at once";
    const QString all = collapsedSpaces(pages.join(u' '));
    qsizetype from = 0;
    for (int k = 1; k <= 90; ++k) {
        const qsizetype at = all.indexOf(QString::fromStdString(variantMarker(2, k)), from);
        ASSERT_GE(at, 0) << variantMarker(2, k);
        from = at + 1;
    }
}

// The marks "Вариант XXXX" on the pages, in page order.
QStringList variantMarks(const QStringList& pages) {
    // Collects only the four characters after the word. A page that has both a header and a footer
    // with the mark gives two entries.
    static const QRegularExpression mark(QStringLiteral("Вариант ([0-9A-F]{4})\\b"));
    QStringList marks;
    for (const QString& page : pages)
        for (const QRegularExpressionMatch& match : mark.globalMatch(page))
            marks << match.captured(1);
    return marks;
}

// The questions already stand in the order given and nothing is shuffled here; the second argument
// only sets the flag that the mark depends on.
clsTestCase questionsInOrder(const std::vector<int>& order, bool shuffled) {
    TestData data;
    data.number = "7";
    data.title = "Порядок";
    data.randomUnits = shuffled;
    for (const int q : order)
        data.questions.push_back({"Вопрос " + std::to_string(q), {{"да", true}, {"нет"}}});
    clsTestCase test;
    fillTest(test, data);
    return test;
}

// A shuffled copy and its key carry one mark, on the header and every page's footer; another
// order carries another mark, the same order the same one; an unshuffled test none.
TEST_F(Printing, AShuffledCopyAndItsKeyCarryTheMarkOfTheirOrder) {
    std::vector<int> order;
    for (int q = 1; q <= 60; ++q)
        order.push_back(q);
    const QStringList pages =
        printedPages(questionsInOrder(order, true), {PrintedSheet::Test, PrintedSheet::AnswerKey});
    ASSERT_GT(pages.size(), 2) << "the test needs pages of its own for each sheet";
    const QStringList marks = variantMarks(pages);
    ASSERT_FALSE(marks.isEmpty());
    // Every mark found must equal the first one, whichever sheet it stands on.
    EXPECT_EQ(marks.count(marks.front()), marks.size()) << marks.join(u' ').toStdString();
    // For example, two pages of test and two of key give six marks: four in the footers and two in
    // the headers.
    EXPECT_EQ(marks.size(), pages.size() + 2) << "one on each page and one in each header";

    // The key's pages are numbered on their own and say that they are the key's.
    const QString mark = QStringLiteral("Вариант ") + marks.front();
    const auto keyStart =
        static_cast<int>(std::find_if(pages.begin(), pages.end(),
                                      [](const QString& page) {
                                          return page.contains(QStringLiteral("Ключ ответов"));
                                      }) -
                         pages.begin());
    ASSERT_LT(keyStart, pages.size());
    for (int page = 0; page < pages.size(); ++page) {
        // The page number starts again at the key: with keyStart 2, index 2 is expected to read
        // "ключ, стр. 1".
        const QString footer =
            page < keyStart ? mark + QStringLiteral(", стр. %1").arg(page + 1)
                            : mark + QStringLiteral(", ключ, стр. %1").arg(page - keyStart + 1);
        EXPECT_TRUE(collapsedSpaces(pages[page]).contains(footer)) << footer.toStdString();
    }

    // value(0) gives an empty string when there is no mark, so the comparison fails instead of
    // reading past the end of the list.
    EXPECT_EQ(
        variantMarks(printedPages(questionsInOrder(order, true), {PrintedSheet::Test})).value(0),
        marks.front())
        << "the same order, the same mark";
    // Swapping the first two questions is a small change of order with the same content, and it
    // must be enough to change the mark.
    std::swap(order[0], order[1]);
    EXPECT_NE(
        variantMarks(printedPages(questionsInOrder(order, true), {PrintedSheet::Test})).value(0),
        marks.front())
        << "another order, another mark";

    const QStringList plain =
        printedPages(questionsInOrder(order, false), {PrintedSheet::Test, PrintedSheet::AnswerKey});
    // Neither the number "7" nor the title holds this word, so finding it could only mean a
    // printed mark.
    EXPECT_FALSE(plain.join(u' ').contains(QStringLiteral("Вариант")));
    EXPECT_TRUE(collapsedSpaces(plain.back()).contains(QStringLiteral("Ключ, стр. ")));
}

TEST_F(Printing, TheNumberIsHeadedAsATestNumberWhenItIsOne) {
    const struct {
        std::string number;
        QString printed;
    } cases[] = {
        {"7", QStringLiteral("Тест № 7")},
        {"12б", QStringLiteral("Тест № 12б")},
        {"№7", QStringLiteral("№7")},
        {"Контрольная", QStringLiteral("Контрольная")},
    };
    for (const auto& [number, printed] : cases) {
        clsTestCase test;
        fillTest(test, {.number = number, .title = "Дроби", .questions = {}});
        const QString page = collapsedSpaces(printedPages(test, {PrintedSheet::Test}).value(0));
        EXPECT_TRUE(page.startsWith(printed + QStringLiteral(" Дроби"))) << page.toStdString();
        // Catches a doubled sign: "№7" must show one "№" and "Контрольная" none.
        EXPECT_EQ(page.count(QStringLiteral("№")), printed.count(QStringLiteral("№")))
            << page.toStdString();
    }
}

TEST_F(Printing, AnEmptyTestPrintsItsHeader) {
    clsTestCase test;
    fillTest(test, {.number = "1", .title = "Пустой", .questions = {}});
    const QStringList pages = printedPages(test, {PrintedSheet::Test});
    // With no questions the header alone must still make a page, and no second one may follow.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Пустой")));
}

} // namespace
