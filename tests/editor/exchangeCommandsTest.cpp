// "Импорт…" and "Экспорт…" through the scripted prompts.

#include "editorFixture.h"
#include "exchange.h"
#include "testData.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTest>

namespace {

using ExchangeCommands = EditorTest;
using Answer = Prompts::Answer;

// The place for a file name is empty and the star is set: a test that belongs to no file yet and
// has unsaved changes.
const QString newTestCaption = QStringLiteral("Orvik конструктор -  *");
// The filter texts must match those of the dialog to the letter, as choose looks for them among
// its name filters.
const QString giftFilter = QStringLiteral("GIFT (*.gift *.txt)");
const QString allFiles = QStringLiteral("Все файлы (*)");
const QString anyFormat = QStringLiteral("Все поддерживаемые форматы (*.gift *.xml *.txt *.zip)");

// Writes the bytes as they are, without the window's file system. The file is closed when this
// returns, so its content is complete before the window reads it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file dialog step that picks this filter and this file.
ScriptedPrompts::FileHandler choose(const QString& filter, const QString& file) {
    // The handler runs only when the dialog opens, after choose has returned, so it keeps copies
    // of both strings.
    return [filter, file](QFileDialog& dialog) -> std::optional<QString> {
        EXPECT_TRUE(dialog.nameFilters().contains(filter)) << filter.toStdString();
        dialog.selectNameFilter(filter);
        return file;
    };
}

const QByteArray bank = "Столица Франции? {=Париж ~%50%Лион ~Ницца}\n\n"
                        "Эссе {}\n\n"
                        "Земля круглая {T}\n";

TEST_F(ExchangeCommands, ImportShowsTheNewTestAsChangedAndListsWhatWasLeftOut) {
    const QString file = path(QStringLiteral("bank.gift"));
    writeFile(file, bank);
    prompts.expectFile(choose(allFiles, file));
    prompts.expectMessage(
        {QStringLiteral("Импортировано вопросов: 2.\nПропущено: 1, предупреждений: 1, замечаний: "
                        "1. Список с местами в файле — в подробностях."),
         QStringLiteral("Импорт"), Prompts::Icon::Information, Prompts::Buttons::Ok, Answer::Ok,
         QStringLiteral("строка 1: предупреждение: вариант 2 с частичной оценкой (50 %) стал "
                        "неправильным: в вопросе с одним ответом правильны только варианты на "
                        "100 %\n"
                        "строка 3: пропущено: вопрос не импортирован: вопросы типа «эссе» не "
                        "переносятся, импортируются только вопросы с выбором ответа\n"
                        "строка 5: замечание: вопрос «верно/неверно» стал вопросом с вариантами "
                        "«Верно» и «Неверно»")});
    trigger(QStringLiteral("mnuFileImport"));

    EXPECT_EQ(caption(), newTestCaption);
    // The import does not tie the test to bank.gift, so a later save has to ask for a name and
    // cannot overwrite the bank.
    EXPECT_TRUE(window->test().FileName.empty());
    EXPECT_TRUE(window->test().Number.empty());
    EXPECT_EQ(info(), QStringLiteral("Вопрос 1 из 2"));
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Столица Франции?"));
    // "Лион" had 50 % in the bank and is shown unticked, as the warning said.
    EXPECT_EQ(listedAnswers(answers()),
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("Париж"), true},
                                                     {QStringLiteral("Лион"), false},
                                                     {QStringLiteral("Ницца"), false}}));
}

TEST_F(ExchangeCommands, AnImportTooLargeForATestFileSaysSoAndSaveRefusesIt) {
    const QString file = path(QStringLiteral("bank.gift"));
    writeFile(file, QByteArray::fromStdString(giftTooLargeForATestFile()));
    // The import's warning and the failed save must give the same reason, so the text is shared.
    const QString tooLarge =
        QStringLiteral("Тест слишком велик для файла теста: файл занял бы 16,4 МБ, а открыть "
                       "можно файл не больше 16 МБ. Уберите часть вопросов или вариантов ответа.");
    prompts.expectFile(choose(giftFilter, file));
    // The size concerns the whole test, so its entry in the details has no line number. It also
    // stands in the main text, where it is seen without opening the details.
    prompts.expectMessage({QStringLiteral("Импортировано вопросов: 648.\n") + tooLarge +
                               QStringLiteral("\nПропущено: 0, предупреждений: 1, замечаний: "
                                              "0. Список с местами в файле — в подробностях."),
                           QStringLiteral("Импорт"), Prompts::Icon::Warning, Prompts::Buttons::Ok,
                           Answer::Ok, QStringLiteral("предупреждение: ") + tooLarge});
    trigger(QStringLiteral("mnuFileImport"));
    // All questions are taken in despite the size, so the user can cut the test down in the
    // editor.
    EXPECT_EQ(window->test().UnitCount, 648);

    const QString saved = path(QStringLiteral("bank.orvik"));
    prompts.expectFile(saved);
    prompts.expectMessage({QStringLiteral("Не удалось сохранить файл\n") + tooLarge,
                           QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok,
                           Answer::Ok});
    trigger(QStringLiteral("mnuFileSave"));
    // The refused save leaves no partial file behind, and the test stays nameless and marked as
    // changed.
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(caption(), newTestCaption);
}

TEST_F(ExchangeCommands, ImportAsksAboutUnsavedChangesFirstAndCancelChangesNothing) {
    // Gives the window unsaved work, without which the import would go straight to the file
    // dialog.
    addQuestion({"Мой вопрос", {{"да", true}}});
    const QString before = caption();
    prompts.expectMessage(unsavedQuestion, Answer::Cancel);
    trigger(QStringLiteral("mnuFileImport"));
    // addQuestion opens no file dialog, so a count of 0 shows that Cancel ended the command before
    // a file was asked for.
    EXPECT_EQ(prompts.fileDialogs, 0);

    // No only permits the loss of the changes. The file dialog is then cancelled, so the old test
    // must still be there: it may be replaced only once there is something to replace it with.
    prompts.expectMessage(unsavedQuestion, Answer::No);
    prompts.expectFile(std::nullopt);
    trigger(QStringLiteral("mnuFileImport"));

    EXPECT_EQ(caption(), before);
    ASSERT_EQ(window->test().UnitCount, 1);
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Мой вопрос"));
}

TEST_F(ExchangeCommands, AFileWithNothingToImportLeavesTheTestAsItWas) {
    // The test comes from a file and is unchanged, so no question about saving precedes the
    // import.
    openTest({{"Старый", {{"a", true}, {"b"}}}});
    const QString before = caption();
    const QString file = path(QStringLiteral("essays.gift"));
    // An essay is the only question, so nothing is left to import. That counts as a failure and
    // not as an empty test, though the details still say why the question was dropped.
    writeFile(file, "Эссе {}\n");
    prompts.expectFile(choose(giftFilter, file));
    prompts.expectMessage(
        {QStringLiteral("Не удалось импортировать файл.\nВ файле нет ни одного вопроса, который "
                        "можно импортировать."),
         QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok, Answer::Ok,
         QStringLiteral("строка 1: пропущено: вопрос не импортирован: вопросы типа «эссе» не "
                        "переносятся, импортируются только вопросы с выбором ответа")});
    trigger(QStringLiteral("mnuFileImport"));
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(window->test().UnitCount, 1);
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Старый"));
}

TEST_F(ExchangeCommands, AnUncertainGuessAsksForTheFormat) {
    const QString file = path(QStringLiteral("bank.txt"));
    // The line is neither a GIFT question nor an Aiken one, and a .txt name does not decide
    // between the two, so the editor has to ask instead of picking one.
    writeFile(file, "ни то ни другое\n");
    prompts.expectFile(choose(allFiles, file));
    prompts.expectMessage({QStringLiteral("Не удалось импортировать файл: по содержимому "
                                          "текстового файла не видно, GIFT это или Aiken; "
                                          "выберите формат в списке типов файлов."),
                           QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok,
                           Answer::Ok});
    trigger(QStringLiteral("mnuFileImport"));
    EXPECT_EQ(window->test().UnitCount, 0);
}

TEST_F(ExchangeCommands, ExportWritesTheChosenFormatAndListsTheQuestionsLeftOut) {
    // The second question has no right variant, so it is the one left out, and the count becomes 1
    // of 2.
    openTest({{"Первый", {{"a", true}, {"b"}}}, {"Без правильного", {{"a"}, {"b"}}}});
    const QString before = caption();
    const QString file = path(QStringLiteral("out"));
    prompts.expectFile([file](QFileDialog& dialog) -> std::optional<QString> {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectNameFilter(QStringLiteral("Moodle XML (*.xml)"));
        // What Qt's dialog does when the user picks a filter.
        emit dialog.filterSelected(QStringLiteral("Moodle XML (*.xml)"));
        // The suffix follows the filter by way of that signal, so a name typed without an
        // extension ends in .xml.
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("xml"));
        return file + QStringLiteral(".xml");
    });
    // Findings of an export name the question by its number in the test, whereas those of an
    // import name a line of the file.
    prompts.expectMessage(
        {QStringLiteral("Экспортировано вопросов: 1 из 2; не экспортировано: 1."),
         QStringLiteral("Экспорт"), Prompts::Icon::Warning, Prompts::Buttons::Ok, Answer::Ok,
         QStringLiteral("вопрос 2: пропущено: вопрос не экспортирован: у вопроса нет ни одного "
                        "правильного варианта")});
    trigger(QStringLiteral("mnuFileExport"));
    EXPECT_EQ(caption(), before) << "an export is no save";

    QFile written(file + QStringLiteral(".xml"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The export is checked by importing it again, not by comparing XML text. The view only
    // borrows the bytes, which have to stay alive during the call.
    const ImportResult back =
        importTest(ExchangeFormat::MoodleXml, std::string_view(bytes.constData(), bytes.size()));
    ASSERT_TRUE(back.test);
    ASSERT_EQ(back.test->UnitCount, 1);
    EXPECT_EQ(back.test->Units[0]->Text, "Первый");
}

TEST_F(ExchangeCommands, ImportGuessesTheFormatUnlessAFilterNamesIt) {
    const QString file = path(QStringLiteral("bank.xml"));
    writeFile(file, "<quiz><question type=\"multichoice\"><questiontext><text>Из XML</text>"
                    "</questiontext><answer fraction=\"100\"><text>a</text></answer>"
                    "<answer fraction=\"0\"><text>b</text></answer></question></quiz>");
    // The first filter, as the dialog opens, guesses.
    prompts.expectFile([file](QFileDialog& dialog) -> std::optional<QString> {
        // The handler picks no filter itself, so this checks the one the dialog starts with.
        EXPECT_EQ(dialog.selectedNameFilter(), anyFormat);
        return file;
    });
    trigger(QStringLiteral("mnuFileImport"));
    ASSERT_EQ(window->test().UnitCount, 1);
    EXPECT_EQ(window->test().Units[0]->Text, "Из XML");

    // The GIFT filter reads it as GIFT, which finds no question in it.
    prompts.expectMessage(unsavedQuestion, Answer::No);
    prompts.expectFile(choose(giftFilter, file));
    // Read as GIFT, the line has no answer block in braces and counts as a description. The chosen
    // filter thus outweighs both the .xml extension and the content, which the guess above got
    // right.
    prompts.expectMessage({QStringLiteral("Не удалось импортировать файл.\nВ файле нет ни одного "
                                          "вопроса, который можно импортировать."),
                           QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok,
                           Answer::Ok,
                           QStringLiteral("строка 1: пропущено: вопрос не импортирован: вопросы "
                                          "типа «описание» не переносятся, импортируются только "
                                          "вопросы с выбором ответа")});
    trigger(QStringLiteral("mnuFileImport"));
    // The failed import keeps the questions of the first one, even though the user had agreed to
    // lose them.
    EXPECT_EQ(window->test().Units[0]->Text, "Из XML");
}

TEST_F(ExchangeCommands, ExportTakesTheFormatOfATypedExtension) {
    openTest({{"Первый", {{"a", true}, {"b"}}}});
    const QString file = path(QStringLiteral("out.zip"));
    prompts.expectFile(file); // the GIFT filter is chosen, the name says QTI
    trigger(QStringLiteral("mnuFileExport"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A zip archive begins with these two letters and GIFT text from this test would not, so this
    // tells which format was written. The package's content is not examined here.
    EXPECT_TRUE(written.readAll().startsWith("PK"));
}

TEST_F(ExchangeCommands, ExportOfATestWithNothingExportableWritesNoFile) {
    const QString file = path(QStringLiteral("out.gift"));
    // The window's test has no questions at all, yet the file dialog is still shown, so a name has
    // to be scripted.
    prompts.expectFile(file);
    prompts.expectMessage({QStringLiteral("Не удалось экспортировать тест.\nВ тесте нет ни одного "
                                          "вопроса, который можно экспортировать."),
                           QStringLiteral("Ошибка!"), Prompts::Icon::Error, Prompts::Buttons::Ok,
                           Answer::Ok});
    trigger(QStringLiteral("mnuFileExport"));
    EXPECT_FALSE(QFile::exists(file));
}

class LongExchange : public ExchangeCommands {
protected:
    // Numbers its questions from 0, so a bank of 20000 ends with "Вопрос 19999". All of them are
    // plain single-answer questions, which give an import nothing to report, so no message is
    // scripted for these banks.
    static QByteArray bankOf(int questions) {
        QByteArray gift;
        for (int i = 0; i < questions; ++i)
            gift += "Вопрос " + QByteArray::number(i) + " {=да ~нет}\n\n";
        return gift;
    }

    // The one long work shown since the last call, as "label|caption", and how far it got.
    std::pair<QString, std::int64_t> lastLongWork() {
        // Expects exactly one long work, so a test must call this after each of them. The EXPECT
        // does not stop the function, hence the check for an empty list before back() is used.
        EXPECT_EQ(prompts.longWorks.size(), 1u);
        if (prompts.longWorks.empty())
            return {};
        // Copies the values before the lists are cleared. The two lists go together, one entry
        // each for every work, so both are emptied at once.
        const std::pair<QString, std::int64_t> last{
            prompts.longWorks.back().label + QLatin1Char('|') + prompts.longWorks.back().caption,
            prompts.longWorkReached.back()};
        prompts.longWorks.clear();
        prompts.longWorkReached.clear();
        return last;
    }
};

TEST_F(LongExchange, ImportShowsItsProgressAndOtmenaLeavesTheTestAsItWas) {
    openTest({{"Старый", {{"a", true}, {"b"}}}});
    const QString before = caption();
    const QString file = path(QStringLiteral("bank.gift"));
    writeFile(file, bankOf(20000));

    // Takes effect once: the second import below runs to its end without the stop being lifted.
    prompts.stopLongWorkAt(100);
    prompts.expectFile(choose(allFiles, file));
    trigger(QStringLiteral("mnuFileImport"));
    const auto [stopped, stoppedAt] = lastLongWork();
    EXPECT_EQ(stopped, QStringLiteral("Импорт вопросов…|Импорт"));
    // The work may get somewhat past the mark before it notices the stop, so a range is checked
    // and not the exact value. Staying under 1000 shows that it did not finish.
    EXPECT_GE(stoppedAt, 100);
    EXPECT_LT(stoppedAt, 1000);
    // A stopped import ends without a message and without touching the test, even though part of
    // the bank had already been read.
    EXPECT_EQ(caption(), before);
    ASSERT_EQ(window->test().UnitCount, 1);
    EXPECT_EQ(question()->toPlainText(), QStringLiteral("Старый"));

    prompts.expectFile(choose(allFiles, file));
    trigger(QStringLiteral("mnuFileImport"));
    // Progress near the end of the scale, together with the full count below, shows that nothing
    // of the earlier stop was left over.
    EXPECT_GT(lastLongWork().second, 900);
    EXPECT_EQ(window->test().UnitCount, 20000);
}

TEST_F(LongExchange, ExportShowsItsProgressAndOtmenaLeavesTheOldFile) {
    const QString file = path(QStringLiteral("bank.gift"));
    writeFile(file, bankOf(20000));
    prompts.expectFile(choose(allFiles, file));
    // Importing the bank is the quick way to get 20000 questions into the window.
    trigger(QStringLiteral("mnuFileImport"));
    const QString exported = path(QStringLiteral("out.xml"));
    // The target exists beforehand with known content, so any write to it by the stopped export
    // would be noticed.
    writeFile(exported, "old");

    // Drops the record of the import. Otherwise the next call would find two long works and fail
    // its check for one.
    lastLongWork();
    prompts.stopLongWorkAt(100);
    prompts.expectFile(exported);
    trigger(QStringLiteral("mnuFileExport"));
    EXPECT_EQ(lastLongWork().first, QStringLiteral("Экспорт теста…|Экспорт"));
    QFile kept(exported);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // The two files are bank.gift and out.xml. A third would be the partial output of the stopped
    // export.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "a temporary is left";

    prompts.expectFile(exported);
    trigger(QStringLiteral("mnuFileExport"));
    EXPECT_GT(lastLongWork().second, 900);
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The last question, numbered from 0, is in the file, so the second export ran through and
    // replaced the old content.
    EXPECT_TRUE(written.readAll().contains("Вопрос 19999"));
}

// The "Файл" button takes no focus, so without keys of their own the two items need a mouse.
TEST_F(ExchangeCommands, ImportAndExportHaveKeysWhereverTheFocusIs) {
    openTest({{"Вопрос", {{"да", true}, {"нет"}}}});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Builds a step that checks by object name which dialog came up and then cancels it. Nothing
    // is imported or written, so the next key press finds the same test.
    const auto dialogNamed = [](const QString& name) -> ScriptedPrompts::FileHandler {
        return [name](QFileDialog& dialog) -> std::optional<QString> {
            EXPECT_EQ(dialog.objectName(), name);
            return std::nullopt;
        };
    };
    // Opening the test has already used a file dialog, so the count starts here. Two widgets with
    // two keys each make four more.
    const int fileDialogsBefore = prompts.fileDialogs;
    // The casts give both entries the same pointer type, without which the braced list would have
    // no single element type.
    for (QWidget* focused : {static_cast<QWidget*>(question()), static_cast<QWidget*>(answers())}) {
        focused->setFocus();
        prompts.expectFile(dialogNamed(QStringLiteral("ImportDialog")));
        QTest::keyClick(focused, Qt::Key_I, Qt::ControlModifier);
        prompts.expectFile(dialogNamed(QStringLiteral("ExportDialog")));
        QTest::keyClick(focused, Qt::Key_E, Qt::ControlModifier);
    }
    EXPECT_EQ(prompts.fileDialogs, fileDialogsBefore + 4);
    // The presses above show that the keys work; this pins them on the actions themselves.
    EXPECT_EQ(child<QAction>(QStringLiteral("mnuFileImport"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(child<QAction>(QStringLiteral("mnuFileExport"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_E));
}

TEST_F(ExchangeCommands, MenuItemsShowTheirHintsInTheStatusBar) {
    click(QStringLiteral("btnQFile"));
    auto* menu = child<QMenu>(QStringLiteral("mnuFile"));
    // An item can be pointed at only while the menu is open.
    ASSERT_TRUE(menu->isVisible());
    // actionGeometry gives the item's rectangle in the menu's own coordinates, which is what
    // mouseMove expects. The pointer only rests on the item, so no command is started and no
    // dialog is scripted.
    QTest::mouseMove(
        menu, menu->actionGeometry(child<QAction>(QStringLiteral("mnuFileImport"))).center());
    EXPECT_EQ(statusText(),
              QStringLiteral("Импортировать вопросы из файла GIFT, Moodle XML, Aiken или QTI"));
    QTest::mouseMove(
        menu, menu->actionGeometry(child<QAction>(QStringLiteral("mnuFileExport"))).center());
    EXPECT_EQ(statusText(),
              QStringLiteral("Экспортировать тест в формат GIFT, Moodle XML, Aiken или QTI"));
    // Closes the popup, which would otherwise still be open when the fixture takes the window
    // down.
    menu->hide();
}

} // namespace
