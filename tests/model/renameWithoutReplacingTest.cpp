/*
 * Checks that a rename which must not replace anything moves a file to a free name, and that it
 * fails when the name is taken, leaving both files as they were.
 */
#include "fileSystem.h"
#include "modelTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RenameWithoutReplacing, GivesTheFileTheNewNameInOneStep) {
    ScratchFolder folder;
    writeBytes(folder.path(".new~abc"), "record");
    FileSystem& fileSystem = systemFileSystem();
    EXPECT_TRUE(fileSystem.renameWithoutReplacing(folder.path(".new~abc"), folder.path("r.json")));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"r.json"}));
    EXPECT_EQ(readBytes(folder.path("r.json")), "record");
}

TEST(RenameWithoutReplacing, FailsRatherThanReplaceAFileAlreadyThere) {
    ScratchFolder folder;
    writeBytes(folder.path(".new~abc"), "record");
    writeBytes(folder.path("r.json"), "another");
    FileSystem& fileSystem = systemFileSystem();
    EXPECT_FALSE(fileSystem.renameWithoutReplacing(folder.path(".new~abc"), folder.path("r.json")));
    // Both contents are read back: a refused rename must neither touch the target nor lose the
    // source.
    EXPECT_EQ(readBytes(folder.path("r.json")), "another");
    EXPECT_EQ(readBytes(folder.path(".new~abc")), "record");
}

} // namespace
