// A name typed with double quotes into the editor's file dialogs is the name of the file.

#include "editorFixture.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <ostream>

namespace {

using Answer = Prompts::Answer;

// The typed and written names differ only by the extension: `Копия "№7"` typed into Save As must
// become `Копия "№7".orvik` with both quotes kept, while the Export name already ends in .gift and
// must stay as typed.
struct TypedNameCase {
    const char* name;
    const char* menuItem;
    // Null means that no message is prepared for the command, so the file dialog is the first
    // prompt the test answers.
    const char* askedFirst; // the caption of the answer-key question before the dialog, or none
    QString typed;
    QString written;
};

const TypedNameCase typedNameCases[] = {
    {"SaveAs", "mnuFileSaveAs", nullptr, QStringLiteral("Копия \"№7\""),
     QStringLiteral("Копия \"№7\".orvik")},
    {"Export", "mnuFileExport", nullptr, QStringLiteral("\"Дроби\" 5.gift"),
     QStringLiteral("\"Дроби\" 5.gift")},
    {"ExportPdf", "mnuFileExportPdf", "Экспорт в PDF", QStringLiteral("Копия \"№7\""),
     QStringLiteral("Копия \"№7\".pdf")},
};

// GoogleTest finds the function by argument-dependent lookup, so it has to stay in the namespace
// of TypedNameCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TypedNameCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedFileName : public EditorTest, public testing::WithParamInterface<TypedNameCase> {};

TEST_P(TypedFileName, IsTheNameOfTheFileWritten) {
    const TypedNameCase& c = GetParam();
    openTest({{"Сколько будет 2 + 2?", {{"4", true}, {"5"}}}});
    if (c.askedFirst != nullptr)
        prompts.expectMessage({QStringLiteral("Добавить после теста ключ ответов?\n"
                                              "Это те же страницы с отмеченными правильными "
                                              "ответами."),
                               QString::fromUtf8(c.askedFirst), Prompts::Icon::Question,
                               Prompts::Buttons::YesNoCancel, Answer::No},
                              Answer::No);
    // The answers are prepared before trigger runs the command, and in the order in which the
    // command asks: the question first, if there is one, then the file dialog.
    prompts.expectFile([this, &c](QFileDialog& dialog) {
        return typeIntoFileDialog(dialog, folder.path(), c.typed);
    });
    trigger(QString::fromUtf8(c.menuItem));
    EXPECT_TRUE(QFile::exists(path(c.written))) << c.written.toStdString();
    // A count of two leaves room for just one file besides c.written, so a name split at its
    // quotes into several files would fail here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no other file written";
}

INSTANTIATE_TEST_SUITE_P(Commands, TypedFileName, testing::ValuesIn(typedNameCases),
                         [](const testing::TestParamInfo<TypedNameCase>& info) {
                             return std::string(info.param.name);
                         });

// Open and import take a quoted name of an existing file.
TEST_F(EditorTest, OpenAndImportTakeATypedQuotedName) {
    const QString opened = QStringLiteral("Копия \"№7\".orvik");
    writeTestFile(path(opened), {{"Вопрос из копии", {{"да", true}, {"нет"}}}});
    prompts.expectFile([this, &opened](QFileDialog& dialog) {
        return typeIntoFileDialog(dialog, folder.path(), opened);
    });
    trigger(QStringLiteral("mnuFileOpen"));
    // Stops the test before Units[0] is read from an empty test.
    ASSERT_EQ(window->test().UnitCount, 1);
    EXPECT_EQ(window->test().Units[0]->Text, "Вопрос из копии");

    const QString imported = QStringLiteral("\"Импорт\" 2.gift");
    {
        // The inner block closes the QFile in its destructor, so the bytes are on disk before the
        // import command reads them.
        QFile gift(path(imported));
        ASSERT_TRUE(gift.open(QIODevice::WriteOnly));
        gift.write("Столица Франции? {=Париж ~Лион}\n");
    }
    prompts.expectFile([this, &imported](QFileDialog& dialog) {
        return typeIntoFileDialog(dialog, folder.path(), imported);
    });
    trigger(QStringLiteral("mnuFileImport"));
    // Still one question, not two: the imported test took the place of the one opened above
    // instead of being added to it.
    ASSERT_EQ(window->test().UnitCount, 1);
    EXPECT_EQ(window->test().Units[0]->Text, "Столица Франции?");
}

} // namespace
