/*
 * Checks that text the Windows-1251 test file cannot hold is stopped, and that everything it can
 * hold comes back unchanged. The tests work the real widgets and then compare what the widget
 * shows, the test in memory, the status bar and the caption's " *" mark; the saving tests also
 * read the file again. Refusal happens at two points: while typing or pasting, and, for text set
 * from code, at the save. The length limit counts bytes as stored in the file, not characters or
 * UTF-8 bytes.
 */
#include "cp1251.h"
#include "editorFixture.h"
#include "memoText.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using StorableText = EditorTest;

// What the test file cannot hold stops the save with a message that says where it is. (The
// question's memo refuses such a character as it is typed, below.)
struct UnstorableCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*edit)(clsTestCase& test);
    // The message's first line is the same for all cases; this is the part that names the place
    // and the character.
    QString secondLine;
};

// Units and variants are indexed from 0 here but counted from 1 in the message:
// Units[1]->Variants[0] is "Вопрос 2, вариант ответа 1". U+1F600 takes two UTF-16 units in a
// QString, yet has to be reported as one character.
const UnstorableCase unstorableCases[] = {
    {"InTheNumber", [](clsTestCase& test) { test.Number = "№ 5 ✓"; },
     QStringLiteral("Номер теста: знак «✓» (U+2713) нельзя сохранить в файле теста (его нет в "
                    "кодировке Windows-1251).")},
    {"InTheTitle", [](clsTestCase& test) { test.Title = "Корни 😀"; },
     QStringLiteral("Название теста: знак «😀» (U+1F600) нельзя сохранить в файле теста (его нет "
                    "в кодировке Windows-1251).")},
    {"InAVariant", [](clsTestCase& test) { test.Units[1]->Variants[0]->Text = "π"; },
     QStringLiteral("Вопрос 2, вариант ответа 1: знак «π» (U+03C0) нельзя сохранить в файле "
                    "теста (его нет в кодировке Windows-1251).")},
};

class UnstorableSave : public EditorTest, public testing::WithParamInterface<UnstorableCase> {};

TEST_P(UnstorableSave, FailsSayingWhereAndKeepsTheTestMarked) {
    const UnstorableCase& c = GetParam();
    // Entered the way a user enters them: the memo, the input box, the parameters dialog.
    clsTestCase wanted;
    // The edit is applied to this separate test, and its values are then entered through the
    // window. Two units and a variant must exist first, because an edit may reach
    // Units[1]->Variants[0].
    wanted.Clear();
    wanted.AddUnit();
    wanted.AddUnit();
    wanted.Units[1]->AddVariant();
    c.edit(wanted);
    const QString file = path(QStringLiteral("kept.orvik"));
    writeTestFile(file, {{"Первый", {}}, {"Второй", {{"один"}}}});
    openFile(file);

    // setText gets the character past the refusal that typing and inserting meet, so that it
    // reaches the save. Both fields are overwritten in every case with what wanted holds.
    prompts.expectDialog([&wanted](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))
            ->setText(QString::fromStdString(wanted.Number));
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"))
            ->setText(QString::fromStdString(wanted.Title));
        return true;
    });
    click(QStringLiteral("btnQParam"));
    // The second question has to be the current one before its variant is edited.
    click(QStringLiteral("btnQNext"));
    if (!wanted.Units[1]->Text.empty())
        question()->setPlainText(QString::fromStdString(wanted.Units[1]->Text));
    const std::string& variant = wanted.Units[1]->Variants[0]->Text;
    if (!variant.empty()) {
        // The reply for the input box is queued before the double click that opens the box.
        selectAnswer(0);
        prompts.expectInput(QString::fromStdString(variant));
        doubleClickAnswers(answerRect(0).center());
    }
    // Taken before the failed save: an equal caption afterwards shows that both the file name and
    // the mark have stayed.
    const QString marked = caption();
    ASSERT_TRUE(marked.endsWith(QStringLiteral(" *")));

    prompts.expectMessage({QStringLiteral("Не удалось сохранить файл\n") + c.secondLine,
                           QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok,
                           Prompts::Answer::Ok});
    trigger(QStringLiteral("mnuFileSave"));
    EXPECT_EQ(caption(), marked);
    // Read again from disk, since a failed save must not leave a partly written or emptied file.
    const clsTestCase onDisk = readTestFile(file);
    EXPECT_EQ(onDisk.Number, "7") << "the file is left as it was";
    EXPECT_EQ(onDisk.Units[1]->Text, "Второй");
}

INSTANTIATE_TEST_SUITE_P(Places, UnstorableSave, testing::ValuesIn(unstorableCases),
                         [](const testing::TestParamInfo<UnstorableCase>& info) {
                             return std::string(info.param.name);
                         });

// The code is passed as text without "U+" and with at least four hexadecimal digits, so × is
// "00D7".
QString refusedHint(const QString& character, const char* code) {
    return QStringLiteral("Знак «%1» (U+%2) нельзя сохранить в файле теста (его нет в кодировке "
                          "Windows-1251): не принято")
        .arg(character, QLatin1String(code));
}

// A character the test file cannot hold is refused where it is typed or pasted, and the status
// bar says why: the memo, the variant's input box, the parameters.
TEST_F(StorableText, ACharacterWindows1251LacksIsRefusedWhereItIsTypedOrPasted) {
    openTest({{"2 3", {{"шесть"}}}});
    const QString unchanged = caption();
    // textCursor() returns a copy, so moving it has no effect until it is set back. Position 1
    // lies between the "2" and the space.
    QTextCursor cursor = question()->textCursor();
    cursor.setPosition(1);
    question()->setTextCursor(cursor);
    // Each key is judged alone: the space goes in and gives "2  3", and only the × is refused.
    typeText(question(), QStringLiteral(" ×"));
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("2  3")) << "the space is taken";
    EXPECT_EQ(statusText(), refusedHint(QStringLiteral("×"), "00D7"));
    // A paste is one edit, so a single bad character rejects the storable ones with it. The length
    // limit works differently and keeps the part that fits.
    question()->insertPlainText(QStringLiteral("равно 6 ≠ 5"));
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("2  3")) << "a paste is refused whole";
    EXPECT_EQ(statusText(), refusedHint(QStringLiteral("≠"), "2260"));
    // Undo must neither bring the refused paste into the test nor take the accepted space away.
    question()->undo();
    EXPECT_EQ(window->test().Units[0]->Text, "2  3");

    selectAnswer(0);
    prompts.expectInput([](QLineEdit& edit) -> std::optional<QString> {
        // Drops any selection and moves to the end, so the typing adds to "шесть" instead of
        // replacing it. Of "×6" only the 6 is kept.
        edit.end(false);
        typeText(&edit, QStringLiteral("×6"));
        return edit.text();
    });
    doubleClickAnswers(answerRect(0).center());
    EXPECT_EQ(window->test().Units[0]->Variants[0]->Text, "шесть6");
    EXPECT_EQ(statusText(), refusedHint(QStringLiteral("×"), "00D7"));

    prompts.expectDialog([this](QDialog& dialog) {
        dialog.show();
        auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        // Inserted in one piece, so "№ 5 " is rejected along with the ✓ and the old number stays.
        number->insert(QStringLiteral("№ 5 ✓"));
        EXPECT_EQ(number->text(), QStringLiteral("7"));
        EXPECT_EQ(statusText(), refusedHint(QStringLiteral("✓"), "2713"));
        title->end(false);
        // Typed one character at a time, so the space and the "!" stay and only the emoji is
        // dropped. Its two UTF-16 halves must be refused together, with nothing left between them.
        typeText(title, QStringLiteral(" 😀!"));
        EXPECT_EQ(title->text(), QStringLiteral("Проверочная !"));
        EXPECT_EQ(statusText(), refusedHint(QStringLiteral("😀"), "1F600"));
        dialog.accept();
        return true;
    });
    click(QStringLiteral("btnQParam"));
    EXPECT_EQ(window->test().Title, "Проверочная !");
    EXPECT_NE(caption(), unchanged);
}

TEST_F(StorableText, TheMemoTakesAtMost255BytesALineBreakCountingTwo) {
    click(QStringLiteral("btnQAdd"));
    // The letter я is one byte in Windows-1251 but two in UTF-8: 253 bytes towards the limit, 506
    // in memory.
    question()->setPlainText(QString(253, QChar(u'я')));
    ASSERT_EQ(window->test().Units[0]->Text.size(), 253u * 2) << "UTF-8 in memory";
    question()->moveCursor(QTextCursor::End);

    // 253 + CR LF would be 255: taken; another line break would be 257: refused.
    QTest::keyClick(question(), Qt::Key_Return);
    EXPECT_EQ(question()->toPlainText(), QString(253, QChar(u'я')) + QStringLiteral("\n"));
    EXPECT_FALSE(statusText().contains(QStringLiteral("255"))) << statusText().toStdString();
    QTest::keyClick(question(), Qt::Key_Return);
    EXPECT_EQ(question()->toPlainText(), QString(253, QChar(u'я')) + QStringLiteral("\n"));
    EXPECT_TRUE(statusText().contains(QStringLiteral("255"))) << statusText().toStdString();
    // One more letter would make 256 bytes. The memo's own count stays 253 + 1 = 254, because it
    // holds a line break as one character, while the test holds it as CR LF.
    typeText(question(), QStringLiteral("ё"));
    EXPECT_EQ(question()->toPlainText().size(), 254);
    EXPECT_EQ(window->test().Units[0]->Text, QString(253, QChar(u'я')).toStdString() + "\r\n");
}

TEST_F(StorableText, AnEditTheLimitRefusesWhollyLeavesTheTestUnmarked) {
    // Exactly full. The three edits below would need 256, 257 and 262 bytes and none has any room,
    // so the text and the caption must both stay as they were.
    openTest({{QString(255, QChar(u'я')).toStdString(), {}}});
    const QString unchanged = caption();
    question()->moveCursor(QTextCursor::End);
    typeText(question(), QStringLiteral("ё"));
    QTest::keyClick(question(), Qt::Key_Return);
    question()->insertPlainText(QStringLiteral("вставка"));
    EXPECT_EQ(question()->toPlainText(), QString(255, QChar(u'я')));
    EXPECT_TRUE(statusText().contains(QStringLiteral("255"))) << statusText().toStdString();
    EXPECT_EQ(caption(), unchanged);
}

TEST_F(StorableText, APastePastTheLimitKeepsWhatFitsWhereItWasPasted) {
    click(QStringLiteral("btnQAdd"));
    // These 12 characters leave 255 - 12 = 243 bytes. Of the 300 letters pasted at position 7, 243
    // stay and 57 are dropped, and "конец" after them must not be pushed out.
    question()->setPlainText(QStringLiteral("начало конец"));
    QTextCursor cursor = question()->textCursor();
    cursor.setPosition(7);
    question()->setTextCursor(cursor);
    question()->insertPlainText(QString(300, QChar(u'м')));
    const QString text = question()->toPlainText();
    EXPECT_EQ(text,
              QStringLiteral("начало ") + QString(243, QChar(u'м')) + QStringLiteral("конец"));
    EXPECT_EQ(QString::fromStdString(window->test().Units[0]->Text), text);
    EXPECT_EQ(question()->textCursor().position(), 7 + 243) << "the cursor follows the kept text";
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" *")));

    // Undo cannot bring the refused part back.
    question()->undo();
    EXPECT_EQ(question()->toPlainText(), text);
}

// Every character a test file can hold: the tab and the bytes 0x20 to 0xFF.
QString everyStorableCharacter() {
    std::string bytes = "\t";
    // The counter is an int because a one-byte type could never pass 0xFF and the loop would not
    // end.
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        bytes += static_cast<char>(byte);
    return QString::fromStdString(cp1251ToUtf8(bytes));
}

// Returns a value, so it can only use EXPECT; if the file does not open, the failure is recorded
// with its path.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// What the memo, the list and the parameters dialog show is what they give back: opened, paged
// through, the parameters confirmed and saved, the file keeps every byte.
TEST_F(StorableText, EveryCharacterSurvivesShowingPagingAndSavingByteForByte) {
    const QString all = everyStorableCharacter();
    // One tab and 224 bytes from 0x20 to 0xFF. The count requires each byte to become exactly one
    // character, including 0x98, to which Windows-1251 assigns none.
    ASSERT_EQ(all.size(), 225);
    const auto part = [](const QString& text) { return text.toStdString(); };
    const QString file = path(QStringLiteral("every.orvik"));
    // The texts are cut and rotated copies, so different characters come first and last, where
    // trimming would show. The longest has 225 bytes, under the limit of 255.
    writeTestFile(file,
                  {{part(all), {{part(all), true}, {part(all.right(100) + all.left(100))}}},
                   {part(all.mid(50) + all.left(50)), {{part(all.mid(150))}, {part(all)}}}},
                  part(all.left(200)), part(all.right(200)));
    // The reference is read before the window opens the file.
    const QByteArray written = fileBytes(file);
    openFile(file);
    click(QStringLiteral("btnQNext"));
    click(QStringLiteral("btnQPrev"));
    prompts.expectDialog([](QDialog& dialog) {
        dialog.show();
        // Clicks the real button instead of accepting from code, and the result reports whether
        // that click confirmed the dialog.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    });
    click(QStringLiteral("btnQParam"));
    // Confirming the parameters without changing them must not mark the test.
    EXPECT_FALSE(caption().endsWith(QStringLiteral(" *"))) << "nothing changed";

    trigger(QStringLiteral("mnuFileSave"));
    EXPECT_EQ(fileBytes(file), written);
    const clsTestCase saved = readTestFile(file);
    // Equal bytes alone would not show that they decode to the intended text, so the saved file is
    // also read back and compared.
    EXPECT_EQ(QString::fromStdString(saved.Units[0]->Text), all);
    EXPECT_EQ(QString::fromStdString(saved.Title), all.right(200));
}

} // namespace
