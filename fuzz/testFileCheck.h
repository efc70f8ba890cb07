#pragma once

#include <string>
#include <string_view>

// Reads bytes as a test file into a test that already holds a question, and checks what any
// file must give: refused whole with the test unchanged, or read whole, in which case saving
// the result and reading that again gives the same test. Empty when all holds, else what broke.
std::string testFileCheckProblem(std::string_view bytes);
