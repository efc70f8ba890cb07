#pragma once

#include <QString>

// The folder beside a test file in which its results are collected: "geografiya.orvik" →
// "geografiya.results"; a name without the ".orvik" ending gets ".results" added.
QString resultsFolderOf(const QString& testFile);
