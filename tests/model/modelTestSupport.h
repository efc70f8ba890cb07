#pragma once

#include "mainUnit.h"
#include "testData.h"

#include <set>
#include <string>
#include <vector>

// A test with a few questions and variants, Cyrillic text throughout.
void fillSampleTest(clsTestCase& test);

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
