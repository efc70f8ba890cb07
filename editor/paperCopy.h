#pragma once

#include "mainUnit.h"

// A copy of the test as it goes on paper: the editor's ticks (Checked) become the right answers
// (Right), as saving would make them. The test itself is left as it is.
clsTestCase paperCopy(const clsTestCase& test);
