// A name typed with double quotes into a file dialog is the name of one file.

#include "keptFileDialog.h"
#include "testFileDialog.h"
#include "typing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// typed is what the user enters and chosen the file that must result; they differ only where the
// dialog adds .orvik.
struct TypedCase {
    const char* name;
    QFileDialog::AcceptMode mode;
    QFileDialog::FileMode fileMode;
    const char* existing; // a file made in the folder first, or nullptr
    QString typed;
    QString chosen; // relative to the folder
};

// Saving Копия "№7" gives Копия "№7".orvik, while a name that already ends in .orvik gains
// nothing. The .gift row shows that opening keeps another extension. The last row guards names
// without quotes.
const TypedCase typedCases[] = {
    {"SaveAddsTheExtension", QFileDialog::AcceptSave, QFileDialog::AnyFile, nullptr,
     QStringLiteral("Копия \"№7\""), QStringLiteral("Копия \"№7\".orvik")},
    {"SaveKeepsATypedExtension", QFileDialog::AcceptSave, QFileDialog::AnyFile, nullptr,
     QStringLiteral("\"Итоги\" 5.orvik"), QStringLiteral("\"Итоги\" 5.orvik")},
    {"SaveOverAnExistingFile", QFileDialog::AcceptSave, QFileDialog::AnyFile, "\"a\" \"b\".orvik",
     QStringLiteral("\"a\" \"b\""), QStringLiteral("\"a\" \"b\".orvik")},
    {"OpenAnExistingFile", QFileDialog::AcceptOpen, QFileDialog::AnyFile, "Копия \"№7\".orvik",
     QStringLiteral("Копия \"№7\".orvik"), QStringLiteral("Копия \"№7\".orvik")},
    {"OpenOnlyExistingFiles", QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
     "Копия \"№7\".gift", QStringLiteral("Копия \"№7\".gift"), QStringLiteral("Копия \"№7\".gift")},
    {"WithoutQuotesAsBefore", QFileDialog::AcceptSave, QFileDialog::AnyFile, nullptr,
     QStringLiteral("просто"), QStringLiteral("просто.orvik")},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TypedCase; without it a failure would print the struct as raw bytes.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row gets a fresh folder and parent window, so a file made for one is not seen by the next.
class TypedName : public testing::TestWithParam<TypedCase> {
protected:
    QTemporaryDir folder;
    QWidget window;
};

TEST_P(TypedName, IsTheChosenFile) {
    const TypedCase& c = GetParam();
    if (c.existing != nullptr) {
        // Opening for writing is enough to create the file; it closes when this block ends, before
        // the dialog looks at the folder.
        QFile file(folder.filePath(QString::fromUtf8(c.existing)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TestFileDialog testFiles(&window, QStringLiteral("Dialog"), c.mode, QStringLiteral("Тесты"));
    QFileDialog& dialog = testFiles.dialog();
    // The save dialogs write over a file without asking, as Qt's print to file does.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Set after construction, as TestFileDialog is given only the accept mode.
    dialog.setFileMode(c.fileMode);
    EXPECT_EQ(typeIntoFileDialog(dialog, folder.path(), c.typed), folder.filePath(c.chosen));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TypedName, testing::ValuesIn(typedCases),
                         [](const testing::TestParamInfo<TypedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TypedNameFolder, AQuotedFolderNameOpensTheFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("\"Класс\"")));
    QWidget window;
    TestFileDialog testFiles(&window, QStringLiteral("Dialog"), QFileDialog::AcceptSave,
                             QStringLiteral("Тесты"));
    QFileDialog& dialog = testFiles.dialog();
    // No file is chosen: the typed name is a folder, so the dialog moves into it, which the next
    // check confirms.
    EXPECT_EQ(typeIntoFileDialog(dialog, folder.path(), QStringLiteral("\"Класс\"")), std::nullopt);
    EXPECT_EQ(dialog.directory().absolutePath(), folder.filePath(QStringLiteral("\"Класс\"")));
}

} // namespace
