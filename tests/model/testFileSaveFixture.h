/*
 * Gives each save test a scratch folder, a filled test, and the exact bytes of the old and the new
 * file to compare against. SetUp encodes newBytes once, so a test that changes its content
 * afterwards can't compare with it. writeOldFile also points the test at the file it writes, so
 * the next save replaces that file.
 */
#pragma once

#include "mainUnit.h"
#include "modelTestSupport.h"
#include "testFile.h"
#include "testFileBytes.h"

#include <gtest/gtest.h>
#include <string>

// A test to save, and an old file of other bytes that a save replaces.
class TestFileSave : public ::testing::Test {
protected:
    ScratchFolder folder;
    clsTestCase test;
    std::string oldBytes;
    std::string newBytes;

    void SetUp() override {
        TestFileBytes old(kTestFileShift);
        old.header("1", "old", "1", "1").question("old question").variant("old", true, true);
        oldBytes = old.bytes;
        fillSampleTest(test);
        newBytes = encodeTestFile(test).value();
    }

    std::string writeOldFile(const std::string& name = "тест.orvik") {
        const std::string path = folder.path(name);
        writeBytes(path, oldBytes);
        test.FileName = path;
        return path;
    }
};
