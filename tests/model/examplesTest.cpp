// The sample tests in examples/ are what their generator makes, and they load.

#include "exampleTests.h"
#include "mainUnit.h"
#include "modelTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(ExampleTests, CommittedFilesAreWhatTheGeneratorWritesAndLoadBack) {
    const char* sourceDir = std::getenv("ORVIK_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    ScratchFolder folder;
    for (const ExampleTest& example : kExampleTests) {
        SCOPED_TRACE(example.fileName);
        const std::string committed = std::string(sourceDir) + "/examples/" + example.fileName;
        clsTestCase built;
        example.build(built);
        built.FileName = folder.path(example.fileName);
        ASSERT_TRUE(built.SaveToFile());
        EXPECT_EQ(readBytes(committed), readBytes(built.FileName))
            << "run orvik_make_examples <repository>/examples after changing the generator";

        clsTestCase loaded;
        loaded.Clear();
        loaded.FileName = committed;
        ASSERT_TRUE(loaded.LoadFromFile());
        built.FileName = committed;
        EXPECT_EQ(describeTest(loaded), describeTest(built));
    }
}

} // namespace
