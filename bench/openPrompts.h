#pragma once

#include "prompts.h"

#include <QString>
#include <iostream>
#include <optional>
#include <utility>

// Answers the open dialog with one file and every question with "Нет"; what a bench measures
// runs with no dialog shown. With printMessages, each message's text goes to standard output,
// so that a refusal is seen.
class OpenPrompts final : public Prompts {
public:
    explicit OpenPrompts(QString file, bool printMessages = false)
        : file(std::move(file)), printMessages(printMessages) {}
    Answer message(QWidget*, const Message& message) override {
        if (printMessages)
            std::cout << "message: " << message.text.toStdString() << "\n";
        return Answer::No;
    }
    std::optional<QString> chooseFile(QFileDialog&) override { return file; }
    QString inputBox(QWidget*, const QString&, const QString&, const QString& preset,
                     const EditSetUp&) override {
        return preset;
    }
    bool runDialog(QDialog&) override { return false; }

private:
    QString file;
    bool printMessages;
};
