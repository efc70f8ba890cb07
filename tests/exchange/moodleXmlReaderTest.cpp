// The Moodle XML reader on small files of our own, hostile ones included.

#include "exchangeTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Feeds small XML texts to the importer and checks the test it makes, its messages or its failure
// text. The helper fixes the format, so a case holds just its XML and what is expected of it. A
// text that cannot be read as a quiz gives no test and a failure, while a question that cannot be
// taken gives a Skipped message and leaves the others in place. Places in messages are lines of
// the XML text, so adding or removing a line in a literal moves the expected numbers.
ImportResult moodle(std::string_view xml) {
    return importTest(ExchangeFormat::MoodleXml, xml);
}

constexpr const char* kQuiz = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
  <question type="category"><category><text>$course$/Тест</text></category></question>
  <question type="multichoice">
    <name><text>Q1</text></name>
    <questiontext format="html"><text><![CDATA[<p>Выберите <b>одно</b></p><p>&laquo;второе&raquo;</p>]]></text></questiontext>
    <single>true</single>
    <shuffleanswers>1</shuffleanswers>
    <answer fraction="100" format="html"><text><![CDATA[<p>да</p>]]></text><feedback><text>ok</text></feedback></answer>
    <answer fraction="33.33333"><text>почти</text></answer>
    <answer fraction="0"><text>a &lt; b</text></answer>
  </question>
  <question type="multichoice">
    <questiontext format="plain_text"><text>&lt;b&gt; stays</text></questiontext>
    <single>false</single>
    <shuffleanswers>true</shuffleanswers>
    <answer fraction="50"><text>x</text></answer>
    <answer fraction="50"><text>y</text></answer>
    <answer fraction="-100"><text>z</text></answer>
  </question>
  <question type="truefalse">
    <questiontext><text>Небо синее</text></questiontext>
    <answer fraction="0"><text>true</text></answer>
    <answer fraction="100"><text>false</text></answer>
  </question>
  <question type="essay">
    <questiontext><text>Напишите</text></questiontext>
  </question>
</quiz>
)";

TEST(MoodleXmlReader, MultichoiceTrueFalseAndTheRestSkipped) {
    const ImportResult result = moodle(kQuiz);
    ASSERT_TRUE(result.test) << result.failure;
    // Of the five question elements three become units: the category is no question, and the essay
    // is skipped.
    ASSERT_EQ(result.test->UnitCount, 3);
    const QuestionView first = questionOf(*result.test, 1);
    // The inline tag goes and the paragraph break becomes CR LF. XML leaves entities inside CDATA
    // alone, so the quotes show that the HTML text is decoded in a step of its own.
    EXPECT_EQ(first.text, "Выберите одно\r\n«второе»");
    EXPECT_THAT(first.variants, ElementsAre("да", "почти", "a < b"));
    // With a full 100 present, the answer worth 33.33333 counts as wrong, and the lost partial
    // credit is reported once, at the question's own line.
    EXPECT_THAT(first.right, ElementsAre(true, false, false));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Warning, "частичной", "строка 4"),
                SizeIs(1));

    const QuestionView second = questionOf(*result.test, 2);
    // The format attribute is plain_text, so once XML has unescaped the text, what looks like a
    // tag stays as letters.
    EXPECT_EQ(second.text, "<b> stays");
    // No answer reaches 100 here: the two at 50 are both right and the one at -100 is wrong.
    EXPECT_THAT(second.right, ElementsAre(true, true, false));

    EXPECT_THAT(questionOf(*result.test, 3).right, ElementsAre(false, true));
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "эссе", "строка 26"),
                SizeIs(1));
    // The two multichoice questions ask for shuffling, one with 1 and one with true. The truefalse
    // question says nothing about it and does not turn it off.
    EXPECT_TRUE(result.test->RandomVariants);
    EXPECT_TRUE(result.test->Title.empty());
}

TEST(MoodleXmlReader, MixedShuffleTurnsRandomVariantsOffWithAWarning) {
    const ImportResult result = moodle(R"(<quiz>
<question type="multichoice"><questiontext><text>a</text></questiontext>
<shuffleanswers>0</shuffleanswers><answer fraction="100"><text>1</text></answer>
<answer fraction="0"><text>2</text></answer></question>
<question type="multichoice"><questiontext><text>b</text></questiontext>
<shuffleanswers>1</shuffleanswers><answer fraction="100"><text>1</text></answer>
<answer fraction="0"><text>2</text></answer></question>
</quiz>)");
    ASSERT_TRUE(result.test);
    EXPECT_FALSE(result.test->RandomVariants);
    // The test holds a single RandomVariants flag for all its questions, so a disagreement between
    // them can only be settled one way, and is reported once rather than per question.
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Warning, "случайный"), SizeIs(1));

    // No mix this time: the only question asks for a fixed order, spelled false instead of 0.
    const ImportResult ordered = moodle(R"(<quiz>
<question type="multichoice"><questiontext><text>a</text></questiontext>
<shuffleanswers>false</shuffleanswers><answer fraction="100"><text>1</text></answer>
<answer fraction="0"><text>2</text></answer></question></quiz>)");
    ASSERT_TRUE(ordered.test);
    EXPECT_FALSE(ordered.test->RandomVariants);
}

TEST(MoodleXmlReader, ExternalEntitiesAndDtdsAreNeverLoaded) {
    const ImportResult result = moodle(R"(<?xml version="1.0"?>
<!DOCTYPE quiz SYSTEM "file:///etc/os-release" [
  <!ENTITY secret SYSTEM "file:///etc/hostname">
]>
<quiz><question type="multichoice"><questiontext><text>[&secret;]</text></questiontext>
<answer fraction="100"><text>1</text></answer><answer fraction="0"><text>2</text></answer>
</question></quiz>)");
    ASSERT_TRUE(result.test) << result.failure;
    // The brackets mark where the file's content would appear. The reference yields nothing, yet
    // the question itself is still imported.
    EXPECT_EQ(questionOf(*result.test, 1).text, "[]");
}

TEST(MoodleXmlReader, EntityExpansionIsBounded) {
    // Each entity holds ten references to the one before it, so a12 would expand to 10^12 copies
    // of a three-letter word, some 3 × 10^12 bytes, from a text of about a kilobyte.
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY a0 \"lol\">\n";
    for (int i = 1; i <= 12; ++i) {
        xml += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) {
            xml += "&a" + std::to_string(i - 1) + ";";
        }
        xml += "\">\n";
    }
    xml += "]>\n<quiz><question type=\"multichoice\"><questiontext><text>&a12;</text>"
           "</questiontext><answer fraction=\"100\"><text>1</text></answer>"
           "<answer fraction=\"0\"><text>2</text></answer></question></quiz>";
    const ImportResult result = moodle(xml);
    // Refused by the parser's amplification limit, or read without the expansion.
    if (result.test) {
        // The bound is low enough to catch a partial expansion too: a2 alone would already give
        // 100 × 3 = 300 letters.
        EXPECT_LT(questionOf(*result.test, 1).text.size(), 256u);
    } else {
        EXPECT_THAT(result.failure, HasSubstr("XML"));
    }
}

TEST(MoodleXmlReader, TheOldImageFieldsAreDroppedWithAWarningOnTheirQuestion) {
    const ImportResult result = moodle(R"(<quiz>
<question type="multichoice"><questiontext><text>Файл</text></questiontext>
  <image>pix/map.png</image>
  <answer fraction="100"><text>a</text></answer><answer><text>b</text></answer></question>
<question type="multichoice"><questiontext><text>Внутри</text></questiontext>
  <image_base64>iVBORw0KGgo=</image_base64>
  <answer fraction="100"><text>a</text></answer><answer><text>b</text></answer></question>
<question type="multichoice"><questiontext><text>Пусто</text></questiontext>
  <image></image><image_base64/>
  <answer fraction="100"><text>a</text></answer><answer><text>b</text></answer></question>
</quiz>)");
    ASSERT_TRUE(result.test) << result.failure;
    // The second answers have no fraction attribute, which does not keep their questions out.
    EXPECT_EQ(result.test->UnitCount, 3);
    const auto warnings = messagesOf(result.messages, ExchangeMessageKind::Warning, "изображения");
    // The third question has both image elements, but empty ones, so nothing is lost and no
    // warning is due.
    ASSERT_THAT(warnings, SizeIs(2));
    EXPECT_EQ(warnings[0].place, "строка 2");
    EXPECT_EQ(warnings[1].place, "строка 5");
}

TEST(MoodleXmlReader, NotXmlOrNotAQuizIsRefusedWithTheLine) {
    const ImportResult broken = moodle("<quiz>\n<question>\n</quiz>");
    EXPECT_FALSE(broken.test);
    EXPECT_THAT(broken.failure, HasSubstr("строке 3"));
    // Well-formed XML with another root gets past the parser; the failure names the root that was
    // expected.
    const ImportResult other = moodle("<html/>");
    EXPECT_FALSE(other.test);
    EXPECT_THAT(other.failure, HasSubstr("<quiz>"));
}

} // namespace
