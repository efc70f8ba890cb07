// The names of temporary files: how long they may be, and what a later save reads from them.

#include "temporaryName.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::string repeated(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

TEST(TemporaryName, StaysWithinAFewBytesOfTheTargetAndRecordsWhoMadeIt) {
    struct Case {
        std::string folder;
        std::string name;
        bool backslashSeparates;
    };
    const Case cases[] = {
        {"", "тест.orvik", false},
        {"/home/учитель/", "Тест по географии, 7 класс.orvik", false},
        {"/tmp/", repeated("ж", 127) + ".orvik", false}, // 260 bytes: cut inside a letter
        {"C:\\Тесты\\", "география.orvik", true},
        {"/tmp/", "a.orvik", false}, // too short to give up the bytes the tag takes
    };
    // The largest 32-bit process id, an empty host and a one-letter host are the extremes the tag
    // has to hold.
    const TemporaryOwner owners[] = {{"school-pc-17", 4194304}, {"", UINT32_MAX}, {"h", 1}};
    for (const Case& c : cases) {
        const std::string target = c.folder + c.name;
        const std::string prefix = temporaryNamePrefix(target, c.backslashSeparates);
        SCOPED_TRACE(target);
        for (const TemporaryOwner& owner : owners) {
            const std::string path = temporaryNameFor(target, owner, 3, c.backslashSeparates);
            ASSERT_EQ(path.substr(0, c.folder.size()), c.folder);
            const std::string name = path.substr(c.folder.size());
            // The allowance depends on how much of the target's name there is to give up, counted
            // up to 11 bytes: "a.orvik" has 7, so its path may grow by kTemporaryNameOwnBytes - 7
            // if that exceeds kTemporaryNameExtraBytes.
            EXPECT_LE(path.size(),
                      target.size() + std::max(kTemporaryNameExtraBytes,
                                               kTemporaryNameOwnBytes -
                                                   std::min(c.name.size(), std::size_t{11})));
            EXPECT_LE(name.size(), 255u);
            // The start of the target's name, whole letters only.
            const std::string kept = prefix.substr(1, prefix.size() - 2);
            // The prefix is a dot, the kept start and a tilde, so dropping one byte at each end
            // leaves the kept part: ".т~" gives "т".
            EXPECT_EQ(c.name.substr(0, kept.size()), kept);
            // UTF-8 continuation bytes have the form 10xxxxxx. If the first byte left out were
            // one, the cut would have split a letter, as it could between the two bytes of "ж".
            EXPECT_NE(static_cast<unsigned char>(c.name[kept.size()]) & 0xC0, 0x80u);

            const std::optional<TemporaryTag> tag = temporaryTagOf(name, prefix);
            ASSERT_TRUE(tag) << name;
            // The name carries a tag derived from the host, not the host itself, so the expected
            // value goes through hostTagOf; the process id comes back exactly.
            EXPECT_EQ(tag->host, hostTagOf(owner.host));
            EXPECT_EQ(tag->process, owner.process);
        }
    }
    EXPECT_EQ(temporaryNamePrefix("/a/b/тест.orvik", false), ".т~");
}

TEST(TemporaryName, OtherNamesInTheFolderHaveNoTag) {
    const std::string prefix = ".т~";
    const std::string tag = "abcdeaaaaaabxy";
    // The unchanged tag has to be accepted first; otherwise the refusals below could have some
    // other cause than the one change made in each name.
    ASSERT_TRUE(temporaryTagOf(prefix + tag, prefix));
    const std::string others[] = {
        "тест.orvik",
        prefix,
        prefix + tag.substr(1),
        prefix + tag + "z",
        prefix + "Abcdeaaaaaabxy",
        prefix + "abcdeaaaaaa-xy",
        prefix + "abcdezzzzzzzxy", // a process id beyond 32 bits
        ".д~" + tag,
    };
    for (const std::string& name : others) {
        EXPECT_FALSE(temporaryTagOf(name, prefix)) << name;
    }
}

} // namespace
