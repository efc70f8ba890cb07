/*
 * Checks that a RepaintLock keeps a widget's updates off for its lifetime: a nested lock ends
 * without turning them back on, and the outer one turns them on even when an exception unwinds it.
 */
#include "repaintLock.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(RepaintLock, ReleasesOnEveryPathAndNestsToTheOutermost) {
    QWidget window;
    {
        RepaintLock outer(&window);
        EXPECT_FALSE(window.updatesEnabled());
        { RepaintLock inner(&window); }
        EXPECT_FALSE(window.updatesEnabled()) << "an inner lock must not release the outer one";
    }
    EXPECT_TRUE(window.updatesEnabled());

    EXPECT_THROW(
        {
            RepaintLock lock(&window);
            throw std::runtime_error("refill failed");
        },
        std::runtime_error);
    EXPECT_TRUE(window.updatesEnabled());
}

} // namespace
