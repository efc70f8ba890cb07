#pragma once

#include "mainUnit.h"
#include "messages.h"
#include "testData.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// A test with a few questions and variants, Cyrillic text throughout.
void fillSampleTest(clsTestCase& test);

// Collects the model's messages while alive.
class MessageRecorder {
public:
    struct Message {
        std::string text;
        std::string caption;
    };
    MessageRecorder()
        : installation([this](const std::string& text, const std::string& caption) {
              messages.push_back({text, caption});
          }) {}

    std::vector<Message> messages;

private:
    ScopedMessageNotifier installation;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// Others may enter it (so that a test can act as an unprivileged user in it).
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& name = std::string()) const;
    // The names in the folder (or a subfolder), hidden ones included.
    std::set<std::string> names(const std::string& subfolder = std::string()) const;

private:
    std::string root;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// Runs work in a forked child and returns its exit code (work's result), or -1 if the child
// did not exit normally.
int runInChild(const std::function<int()>& work);

// As runInChild, but the child first becomes the unprivileged user nobody when run as root, so
// that permission checks apply; kCouldNotDropPrivileges if that failed.
inline constexpr int kCouldNotDropPrivileges = 254;
int runUnprivileged(const std::function<int()>& work);
