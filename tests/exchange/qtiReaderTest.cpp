// The QTI reader: items of 2.1 and 3.0, and content packages built here.

#include "exchangeTestSupport.h"
#include "zipArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Runs single items and whole packages, both as plain bytes, through the same import call, which
// accepts either XML or a ZIP archive. Items come from item21() and itemWith(), packages from
// writeZip() with kManifest, a test file and item files. For a package the path goes from the
// manifest to the test file and from its references to the items, which decide the questions and
// their order. Items that cannot be taken end as Skipped messages, and when no item is left there
// is no test.
ImportResult qti(std::string_view bytes) {
    return importTest(ExchangeFormat::Qti, bytes);
}

std::string item21(std::string_view declaration, std::string_view interactionAttributes,
                   std::string_view choices) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="i" title="T">
  <responseDeclaration identifier="RESPONSE" cardinality="multiple" baseType="identifier">)") +
           std::string(declaration) + R"(</responseDeclaration>
  <itemBody>
    <p>Вступление <img src="x.png"/></p>
    <choiceInteraction responseIdentifier="RESPONSE" )" +
           std::string(interactionAttributes) + R"(>
      <prompt>Вопрос</prompt>)" +
           std::string(choices) + R"(
    </choiceInteraction>
  </itemBody>
  <modalFeedback outcomeIdentifier="FEEDBACK" identifier="x" showHide="show">отзыв</modalFeedback>
</assessmentItem>)";
}

// A carries inline feedback that must stay out of its text, and C is fixed in place, which matters
// once an interaction asks for shuffling.
constexpr const char* kChoices = R"(
      <simpleChoice identifier="A">первый<feedbackInline outcomeIdentifier="F" identifier="A" showHide="show">нет</feedbackInline></simpleChoice>
      <simpleChoice identifier="B">второй</simpleChoice>
      <simpleChoice identifier="C" fixed="true">третий</simpleChoice>)";

TEST(QtiReader, CorrectResponseElseMappingElseRefused) {
    // Both sources are given and disagree: the correct response names A and C, the mapping scores
    // B. The flags below show that the correct response wins and the mapping is not added to it.
    const ImportResult correct =
        qti(item21("<correctResponse><value>A</value><value>C</value></correctResponse>"
                   "<mapping><mapEntry mapKey=\"B\" mappedValue=\"1\"/></mapping>",
                   "shuffle=\"false\" maxChoices=\"0\"", kChoices));
    ASSERT_TRUE(correct.test) << correct.failure;
    const QuestionView q = questionOf(*correct.test, 1);
    // The paragraph before the interaction and the prompt join into one text, a line each, with
    // the image dropped and the feedback left out.
    EXPECT_EQ(q.text, "Вступление\r\nВопрос");
    EXPECT_THAT(q.variants, ElementsAre("первый", "второй", "третий"));
    EXPECT_THAT(q.right, ElementsAre(true, false, true));
    EXPECT_THAT(messagesOf(correct.messages, ExchangeMessageKind::Warning, "изображения"),
                SizeIs(1));
    EXPECT_FALSE(correct.test->RandomVariants);

    // Without a correct response the scores decide: B at 1 is right, C at -1 is wrong, and A,
    // which has no entry, is wrong as well.
    const ImportResult mapped = qti(item21("<mapping><mapEntry mapKey=\"B\" mappedValue=\"1\"/>"
                                           "<mapEntry mapKey=\"C\" mappedValue=\"-1\"/></mapping>",
                                           "shuffle=\"false\"", kChoices));
    ASSERT_TRUE(mapped.test);
    EXPECT_THAT(questionOf(*mapped.test, 1).right, ElementsAre(false, true, false));

    // With neither source the right answers are unknown, so the item is skipped instead of being
    // imported with all variants wrong. It was the only item, so no test results.
    const ImportResult neither = qti(item21("", "shuffle=\"false\"", kChoices));
    EXPECT_FALSE(neither.test);
    EXPECT_THAT(
        messagesOf(neither.messages, ExchangeMessageKind::Skipped, "правильные", "строка 2"),
        SizeIs(1));
}

TEST(QtiReader, ShuffleWithSomeChoicesFixedKeepsTheOrderWithAWarning) {
    const ImportResult result = qti(item21("<correctResponse><value>A</value></correctResponse>",
                                           "shuffle=\"true\"", kChoices));
    ASSERT_TRUE(result.test);
    // The test has one flag for shuffling variants and no way to pin a single one, so shuffling C
    // along with the rest would break the item. The order is kept for all of them.
    EXPECT_FALSE(result.test->RandomVariants);
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Warning, "закреплена"), SizeIs(1));

    // The same declaration and attribute with no fixed choice does turn shuffling on, which shows
    // that the fixed choice alone made the difference above.
    const ImportResult free =
        qti(item21("<correctResponse><value>A</value></correctResponse>", "shuffle=\"true\"",
                   "<simpleChoice identifier=\"A\">a</simpleChoice>"
                   "<simpleChoice identifier=\"B\">b</simpleChoice>"));
    ASSERT_TRUE(free.test);
    EXPECT_TRUE(free.test->RandomVariants);
}

TEST(QtiReader, Qti30NamesReadTheSame) {
    // Version 3.0 puts a qti- prefix on element names and hyphens in names such as base-type and
    // response-identifier. Nothing stands before the interaction here, so the prompt alone is the
    // text, without a line break.
    const ImportResult result = qti(
        R"(<qti-assessment-item xmlns="http://www.imsglobal.org/xsd/imsqtiasi_v3p0" identifier="i">
<qti-response-declaration identifier="RESPONSE" cardinality="single" base-type="identifier">
<qti-correct-response><qti-value>B</qti-value></qti-correct-response></qti-response-declaration>
<qti-item-body><qti-choice-interaction response-identifier="RESPONSE" shuffle="true" max-choices="1">
<qti-prompt>Какой?</qti-prompt>
<qti-simple-choice identifier="A">один</qti-simple-choice>
<qti-simple-choice identifier="B">два</qti-simple-choice>
</qti-choice-interaction></qti-item-body></qti-assessment-item>)");
    ASSERT_TRUE(result.test) << result.failure;
    EXPECT_EQ(questionOf(*result.test, 1).text, "Какой?");
    EXPECT_THAT(questionOf(*result.test, 1).right, ElementsAre(false, true));
    EXPECT_TRUE(result.test->RandomVariants);
}

TEST(QtiReader, OtherInteractionsAreSkipped) {
    const ImportResult result =
        qti(R"(<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1">
<responseDeclaration identifier="R"><correctResponse><value>x</value></correctResponse></responseDeclaration>
<itemBody><textEntryInteraction responseIdentifier="R"/></itemBody></assessmentItem>)");
    // The interaction is the item's only one and offers no choices to import. The message names
    // the element, so the user can tell which kind was met.
    EXPECT_FALSE(result.test);
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "textEntryInteraction"),
                SizeIs(1));
}

// An item whose first variant is the given text, so a package test can tell by that variant which
// file a question came from. A is the right answer, and no shuffle attribute is given.
std::string itemWith(std::string_view text) {
    return item21("<correctResponse><value>A</value></correctResponse>", "",
                  "<simpleChoice identifier=\"A\">" + std::string(text) +
                      "</simpleChoice><simpleChoice identifier=\"B\">b</simpleChoice>");
}

// Lists the test file and one item. The item with a space in its name is not listed, yet the
// package test reaches it through the test file's reference.
constexpr const char* kManifest = R"(<manifest xmlns="http://www.imsglobal.org/xsd/imscp_v1p1">
<resources>
<resource identifier="t" type="imsqti_test_xmlv2p1" href="tests/test.xml"/>
<resource identifier="a" type="imsqti_item_xmlv2p1" href="items/a.xml"/>
</resources></manifest>)";

TEST(QtiReader, PackageTakesTheTestsTitleOrderAndShuffle) {
    // References are resolved from the folder of the test file, so ../items/ leads to items/ at
    // the root, while ../../ climbs out of the package. The %20 must be decoded to find the entry
    // named with a space.
    const std::string test =
        R"(<assessmentTest xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" title=" Дроби ">
<testPart><assessmentSection identifier="s" title="s"><ordering shuffle="true"/>
<assessmentItemRef identifier="b" href="../items/b%20b.xml"/>
<assessmentItemRef identifier="a" href="../items/a.xml"/>
<assessmentItemRef identifier="x" href="../../outside.xml"/>
<assessmentItemRef identifier="m" href="../items/missing.xml"/>
</assessmentSection></testPart></assessmentTest>)";
    const auto zip = writeZip({{"imsmanifest.xml", kManifest},
                               {"tests/test.xml", test},
                               {"items/a.xml", itemWith("первый")},
                               {"items/b b.xml", itemWith("второй")}});
    ASSERT_TRUE(zip);
    const ImportResult result = qti(*zip);
    ASSERT_TRUE(result.test) << result.failure;
    // The spaces around the title in the attribute are trimmed.
    EXPECT_EQ(result.test->Title, "Дроби");
    EXPECT_TRUE(result.test->Number.empty());
    EXPECT_TRUE(result.test->RandomUnits);
    ASSERT_EQ(result.test->UnitCount, 2);
    // The order is that of the references, b before a, and not that of the archive's entries,
    // where a comes first.
    EXPECT_EQ(questionOf(*result.test, 1).variants[0], "второй");
    EXPECT_EQ(questionOf(*result.test, 2).variants[0], "первый");
    // Both bad references are reported, each with its own reason, and neither keeps the two good
    // items from being imported.
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "за пределы"), SizeIs(1));
    EXPECT_THAT(
        messagesOf(result.messages, ExchangeMessageKind::Skipped, "нет файла", "items/missing.xml"),
        SizeIs(1));
}

TEST(QtiReader, ATitleTheTestFileCannotHoldIsLeftOutWithAWarning) {
    // The check mark has no place in Windows-1251. Only the title is given up for it: the question
    // is still imported, and the warning points at the file the title came from.
    const std::string test = R"(<assessmentTest title="Test ✓"><testPart><assessmentSection>
<assessmentItemRef href="../items/a.xml"/></assessmentSection></testPart></assessmentTest>)";
    const auto zip = writeZip({{"imsmanifest.xml", kManifest},
                               {"tests/test.xml", test},
                               {"items/a.xml", itemWith("первый")}});
    ASSERT_TRUE(zip);
    const ImportResult result = qti(*zip);
    ASSERT_TRUE(result.test);
    EXPECT_TRUE(result.test->Title.empty());
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Warning, "название теста",
                           "tests/test.xml"),
                SizeIs(1));
}

TEST(QtiReader, PackageSectionsWithoutShuffleTurnRandomUnitsOff) {
    // The section has no ordering element at all, which counts as a fixed order of questions.
    const std::string test = R"(<assessmentTest title="t"><testPart><assessmentSection>
<assessmentItemRef href="../items/a.xml"/></assessmentSection></testPart></assessmentTest>)";
    const auto zip = writeZip({{"imsmanifest.xml", kManifest},
                               {"tests/test.xml", test},
                               {"items/a.xml", itemWith("первый")}});
    ASSERT_TRUE(zip);
    const ImportResult result = qti(*zip);
    ASSERT_TRUE(result.test);
    EXPECT_FALSE(result.test->RandomUnits);
}

TEST(QtiReader, AnEntryUnpackingBeyondItsCapIsRefused) {
    // Highly compressible: a small archive that would unpack to more than the cap.
    std::string huge = itemWith("первый");
    // The spaces go between two elements, where they change nothing in the item's meaning, so its
    // size is the only ground for refusal. They fill the cap by themselves, and the item's own
    // text takes the entry past it.
    huge.insert(huge.find("<itemBody>"), std::string(ZipReader::kMaxEntrySize, ' '));
    const auto zip = writeZip({{"imsmanifest.xml", kManifest},
                               {"tests/test.xml", "<assessmentTest><assessmentItemRef "
                                                  "href=\"../items/a.xml\"/></assessmentTest>"},
                               {"items/a.xml", huge}});
    ASSERT_TRUE(zip);
    // Keeps the premise true: the archive stays under 1 MiB, so the refusal comes from the
    // unpacked size and not from the size of the bytes passed in.
    ASSERT_LT(zip->size(), 1024u * 1024u);
    const ImportResult result = qti(*zip);
    EXPECT_FALSE(result.test);
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "слишком велик"),
                SizeIs(1));
}

TEST(QtiReader, NotAZipOrNotAnItemIsRefused) {
    // The four leading bytes are the signature of a ZIP entry, so the failure speaks of ZIP and
    // not of XML. The space after \x04 is needed, as a hex escape would otherwise take in the b
    // that follows.
    EXPECT_THAT(qti("PK\x03\x04 broken").failure, HasSubstr("ZIP"));
    EXPECT_THAT(qti("<html/>").failure, HasSubstr("assessmentItem"));
    // A sound archive without a manifest gives no way to the items. That is reported as a skipped
    // entry naming the file, while the two cases above are told by the failure text.
    const auto noManifest = writeZip({{"a.xml", "<a/>"}});
    ASSERT_TRUE(noManifest);
    const ImportResult result = qti(*noManifest);
    EXPECT_FALSE(result.test);
    EXPECT_THAT(messagesOf(result.messages, ExchangeMessageKind::Skipped, "imsmanifest.xml"),
                SizeIs(1));
}

} // namespace
