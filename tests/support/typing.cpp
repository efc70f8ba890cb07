/*
 * Drives Qt widgets with synthetic key events, so that tests exercise the same input handling as a
 * user's typing. The file dialog helper types a name through the general typing function, presses
 * Enter and reads the result from the closed dialog.
 */
#include "typing.h"

#include "keptFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is sent as one key press; a high surrogate ending the text goes alone.
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, width);
        const int key =
            character == QStringLiteral("\n")
                ? int{Qt::Key_Return}
                : (width == 1 ? int{character.toUpper()[0].unicode()} : int{Qt::Key_unknown});
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
        i += width - 1;
    }
}

std::optional<QString> typeIntoFileDialog(QFileDialog& dialog, const QString& folder,
                                          const QString& name) {
    dialog.setDirectory(folder);
    dialog.show();
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // EXPECT only records the failure, so the null check must still return before the pointer is
    // used.
    EXPECT_NE(nameEdit, nullptr) << "no name box in the file dialog";
    if (nameEdit == nullptr)
        return std::nullopt;
    nameEdit->clear();
    typeText(nameEdit, name);
    QTest::keyClick(nameEdit, Qt::Key_Return);
    // Still visible means Enter did not accept the name; rejecting closes the dialog.
    if (dialog.isVisible()) {
        dialog.reject();
        return std::nullopt;
    }
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = chosenFile(dialog);
    return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
}
