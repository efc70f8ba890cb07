#pragma once

#include "prompts.h"

#include <QString>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

// Prompts for a program that is only to open files, as the benches and the large-file tests
// drive it: the file dialog answers one file, every question gets the same answer, every other
// message is taken with OK and kept (and printed, if asked, so that a refusal is seen).
class OpenFilePrompts final : public Prompts {
public:
    explicit OpenFilePrompts(QString file, Answer toQuestions = Answer::No,
                             bool printMessages = false)
        : file(std::move(file)), toQuestions(toQuestions), printMessages(printMessages) {}

    Answer message(QWidget*, const Message& message) override {
        if (message.buttons != Buttons::Ok)
            return toQuestions;
        messages.push_back(message.text);
        if (printMessages)
            std::cout << "message: " << message.text.toStdString() << "\n";
        return Answer::Ok;
    }
    std::optional<QString> chooseFile(QFileDialog&) override { return file; }
    QString inputBox(QWidget*, const QString&, const QString&, const QString& preset,
                     const EditSetUp&) override {
        return preset;
    }
    bool runDialog(QDialog&) override { return false; }

    std::vector<QString> messages; // every message taken with OK, in order

private:
    QString file;
    Answer toQuestions;
    bool printMessages;
};
