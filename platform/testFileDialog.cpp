#include "testFileDialog.h"

#include "prompts.h"

TestFileDialog::TestFileDialog(QWidget* window, const QString& objectName,
                               QFileDialog::AcceptMode mode, const QString& testFilesName)
    : window(window), objectName(objectName), mode(mode), testFilesName(testFilesName) {}

QFileDialog& TestFileDialog::dialog() {
    if (made != nullptr)
        return *made;
    made = new QFileDialog(window);
    made->setObjectName(objectName);
    made->setOption(QFileDialog::DontUseNativeDialog);
    made->setAcceptMode(mode);
    // Open too accepts a name that does not exist; loading it then fails with a message.
    made->setFileMode(QFileDialog::AnyFile);
    made->setNameFilters(
        {testFilesName + QStringLiteral(" (*.orvik)"), QStringLiteral("Все файлы (*)")});
    made->setDefaultSuffix(QStringLiteral("orvik"));
    made->setSizeGripEnabled(true);
    return *made;
}

std::optional<QString> TestFileDialog::choose(Prompts& prompts) {
    QFileDialog& fileDialog = dialog();
    std::optional<QString> path = prompts.chooseFile(fileDialog);
    if (path)
        fileDialog.selectFile(*path);
    return path;
}
