#pragma once

#include "testRun.h"

// A uniform draw from a generator seeded from the high-resolution clock when it is made; make one
// per shuffle, so that every shuffle gets a new seed.
UniformDraw clockSeededDraw();
