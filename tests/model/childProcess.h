#pragma once

#include <functional>

// POSIX only.

// Runs work in a forked child and returns its exit code (work's result), or -1 if the child
// did not exit normally.
int runInChild(const std::function<int()>& work);

// As runInChild, but the child first becomes the unprivileged user nobody when run as root, so
// that permission checks apply; kCouldNotDropPrivileges if that failed.
inline constexpr int kCouldNotDropPrivileges = 254;
int runUnprivileged(const std::function<int()>& work);
