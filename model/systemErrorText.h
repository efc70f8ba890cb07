#pragma once

#include "fileSystem.h"

#include <string>

// Why the system refused, in one Russian sentence for the user (UTF-8).
std::string describeSystemError(const SystemError& error);
