#pragma once

#include "mainUnit.h"

#include <QString>

// One line for the failed-save message: which text of the test the file cannot hold, and why.
QString describeUnstorableText(const UnstorableText& unstorable);
