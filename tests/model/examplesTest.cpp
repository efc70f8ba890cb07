// The sample tests in examples/ are what their generator makes, and they load.

#include "exampleTests.h"
#include "mainUnit.h"
#include "modelTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ExampleTests, CommittedFilesAreWhatTheGeneratorWritesAndLoadBack) {
    ScratchFolder folder;
    for (const ExampleTest& example : kExampleTests) {
        SCOPED_TRACE(example.fileName);
        const std::string committed = std::string(ORVIK_SOURCE_DIR "/examples/") + example.fileName;
        const std::string written = folder.path(example.fileName);
        ASSERT_TRUE(saveTest(example.data(), written));
        // Bytes are compared, so a change in the file format shows here as well as a change in the
        // examples' data.
        EXPECT_EQ(readBytes(committed), readBytes(written))
            << "run orvik_make_examples <repository>/examples after changing the generator";

        clsTestCase loaded;
        loaded.Clear();
        // LoadFromFile takes its path from FileName, which Clear empties, so the name is set after
        // the call to Clear.
        loaded.FileName = committed;
        ASSERT_TRUE(loaded.LoadFromFile());
        clsTestCase built;
        fillTest(built, example.data());
        // The expected test is filled straight from the data without a file, so an error in
        // loading cannot hide on both sides.
        EXPECT_EQ(describeTest(loaded), describeTest(built));
    }
}

} // namespace
