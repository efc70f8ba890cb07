#include "testFileDialog.h"

TestFileDialog::TestFileDialog(QWidget* window, const QString& objectName,
                               QFileDialog::AcceptMode mode, const QString& testFilesName)
    : kept(window, objectName, mode, [testFilesName](QFileDialog& dialog) {
          // Open too accepts a name that does not exist; loading it then fails with a message.
          dialog.setFileMode(QFileDialog::AnyFile);
          dialog.setNameFilters(
              {testFilesName + QStringLiteral(" (*.orvik)"), QStringLiteral("Все файлы (*)")});
          dialog.setDefaultSuffix(QStringLiteral("orvik"));
      }) {}
