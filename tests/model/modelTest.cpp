// The in-memory test: adding, removing, copying, checking answers.

#include "mainUnit.h"
#include "modelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Variants "text/1", "text/2", ..., the first right and the odd ones ticked, so that a copy that
// mixes up the two flags shows.
void addQuestion(clsTestCase& test, const std::string& text, int variants) {
    QuestionData question{text, {}};
    for (int j = 1; j <= variants; ++j) {
        // With four variants, the first is right and ticked, the third is only ticked, and the
        // second and fourth are neither.
        question.variants.push_back({text + "/" + std::to_string(j), j == 1, j % 2 == 1});
    }
    // This is the overload that takes a QuestionData, not a call of this function itself.
    addQuestion(test, question);
}

// Returns bare addresses for checking identity. A deletion may free some of the objects, so
// compare these pointers later but do not follow them.
std::vector<const clsTestUnit*> objectsOf(const clsTestCase& test) {
    std::vector<const clsTestUnit*> objects;
    for (const auto& unit : test.Units) {
        objects.push_back(unit.get());
    }
    return objects;
}

// A new test and a cleared one are the same: empty, both random orders on.
TEST(TestModel, ANewTestAndAClearedOneAreTheSame) {
    const std::string newTest = describeTest(clsTestCase());
    // The description has no line for FileName, which is why the test checks that field by itself
    // after Clear.
    EXPECT_EQ(newTest, "Number: \nTitle: \nRandomUnits: 1\nRandomVariants: 1\nUnitCount: 0\n");

    clsTestCase test;
    fillSampleTest(test);
    test.FileName = "/tmp/старый.orvik";
    test.Clear();
    EXPECT_EQ(describeTest(test), newTest);
    EXPECT_EQ(test.FileName, "");
}

TEST(TestModel, AddAppendsEmptyElementsAndEarlierObjectsNeverMove) {
    clsTestCase test;
    addQuestion(test, "Первый", 2);
    const clsTestUnit* first = test.Units[0].get();
    const clsTestVariant* firstVariant = first->Variants[0].get();
    // A hundred additions make both vectors outgrow their storage. The elements are held through
    // pointers, so only the pointers move and the addresses taken above must stay good.
    for (int k = 0; k < 100; ++k) {
        test.AddUnit();
        test.Units[0]->AddVariant();
    }
    EXPECT_EQ(test.UnitCount, 101);
    EXPECT_EQ(test.Units[0].get(), first);
    EXPECT_EQ(first->Variants[0].get(), firstVariant);
    // Two variants from the start and one from each of the 100 rounds; the newest is at index 101.
    EXPECT_EQ(first->VariantCount, 102);
    const clsTestUnit& last = *test.Units[100];
    EXPECT_EQ(last.Text, "");
    EXPECT_EQ(last.VariantCount, 0);
    const clsTestVariant& added = *first->Variants[101];
    EXPECT_EQ(added.Text, "");
    EXPECT_FALSE(added.Checked);
    EXPECT_FALSE(added.Right);
}

TEST(TestModel, DeleteUnitMovesContentsUpAndKeepsTheObjectsInPlace) {
    clsTestCase test;
    addQuestion(test, "Один", 3);
    addQuestion(test, "Два", 1);
    addQuestion(test, "Три", 4);
    const auto objects = objectsOf(test);

    clsTestCase expected;
    addQuestion(expected, "Два", 1);
    addQuestion(expected, "Три", 4);

    // Questions are numbered from 1 here, while Units is indexed from 0. The contents of the
    // second and third move into the first two objects, and it is the last object that goes.
    test.DeleteUnit(1);
    EXPECT_EQ(describeTest(test), describeTest(expected));
    EXPECT_EQ(test.Units[0].get(), objects[0]);
    EXPECT_EQ(test.Units[1].get(), objects[1]);

    // Deleting the last question has nothing to move up, so the one before it must stay as it was.
    test.DeleteUnit(2);
    EXPECT_EQ(test.UnitCount, 1);
    EXPECT_EQ(test.Units[0]->Text, "Два");
}

TEST(TestModel, OutOfRangeDeletionsChangeNothing) {
    clsTestCase empty;
    empty.DeleteUnit(0);
    empty.DeleteUnit(1);
    EXPECT_EQ(empty.UnitCount, 0);

    clsTestCase test;
    addQuestion(test, "Один", 2);
    addQuestion(test, "Два", 2);
    const std::string before = describeTest(test);
    // With two questions of two variants each, the valid numbers are 1 and 2. The values 0 and 3
    // lie just outside them, and the same list serves both kinds of deletion.
    for (const std::int32_t index : {-1, 0, 3, 1000}) {
        test.DeleteUnit(index);
        test.Units[0]->DeleteVariant(index);
    }
    EXPECT_EQ(describeTest(test), before);
}

TEST(TestModel, DeleteVariantMovesContentsUpAndFreesTheLast) {
    clsTestCase test;
    addQuestion(test, "В", 4);
    clsTestUnit& unit = *test.Units[0];
    const clsTestVariant* second = unit.Variants[1].get();

    // Removes В/2. The second object then takes over В/3 and the third takes over В/4, as the
    // checks on the texts show.
    unit.DeleteVariant(2);
    ASSERT_EQ(unit.VariantCount, 3);
    ASSERT_EQ(unit.Variants.size(), 3u);
    EXPECT_EQ(unit.Variants[1].get(), second);
    EXPECT_EQ(unit.Variants[0]->Text, "В/1");
    EXPECT_EQ(unit.Variants[1]->Text, "В/3");
    // В/3 is ticked but not right, and the deleted В/2 was neither, so this shows that the tick
    // moved together with the text.
    EXPECT_TRUE(unit.Variants[1]->Checked);
    EXPECT_FALSE(unit.Variants[1]->Right);
    EXPECT_EQ(unit.Variants[2]->Text, "В/4");
    // This object held the ticked В/3 before, so a cleared flag has to be copied over a set one as
    // well.
    EXPECT_FALSE(unit.Variants[2]->Checked);
}

TEST(TestModel, CopyToMakesAnIndependentDeepCopyWithExactlyTheSourcesVariants) {
    clsTestCase test;
    addQuestion(test, "Источник", 2);
    addQuestion(test, "Приёмник", 5);
    clsTestUnit& source = *test.Units[0];
    clsTestUnit& dest = *test.Units[1];

    // The destination has five variants and the source two, so the copy has to drop three as well
    // as overwrite the rest.
    source.CopyTo(dest);
    EXPECT_EQ(dest.Text, "Источник");
    ASSERT_EQ(dest.VariantCount, 2);
    ASSERT_EQ(dest.Variants.size(), 2u);
    for (int j = 0; j < 2; ++j) {
        EXPECT_NE(dest.Variants[j].get(), source.Variants[j].get());
        EXPECT_EQ(dest.Variants[j]->Text, source.Variants[j]->Text);
        EXPECT_EQ(dest.Variants[j]->Checked, source.Variants[j]->Checked);
        EXPECT_EQ(dest.Variants[j]->Right, source.Variants[j]->Right);
    }
    // Changing the source after the copy would show in the destination if the two shared a
    // variant.
    source.Variants[0]->Text = "изменён";
    EXPECT_EQ(dest.Variants[0]->Text, "Источник/1");
}

TEST(TestModel, CopyToItselfSurvivesAndKeepsTheContents) {
    clsTestCase test;
    addQuestion(test, "Сам в себя", 3);
    const std::string before = describeTest(test);
    // A copy that emptied its destination before reading the source would lose everything when
    // both are the same object. The next line checks the same for a single variant.
    test.Units[0]->CopyTo(*test.Units[0]);
    test.Units[0]->Variants[1]->CopyTo(*test.Units[0]->Variants[1]);
    EXPECT_EQ(describeTest(test), before);
}

TEST(TestModel, IsRightWhenEveryTickEqualsTheRightAnswer) {
    clsTestUnit unit;
    // With no variants there is no tick that could differ from the right answer, so the result is
    // true.
    EXPECT_TRUE(unit.IsRight()) << "a question without variants";
    for (int j = 0; j < 4; ++j) {
        unit.AddVariant();
    }
    EXPECT_TRUE(unit.IsRight()) << "no right variants, nothing ticked";
    // Variants 0 and 2 are right and ticked, 1 and 3 are neither. The steps below spoil this in
    // one direction at a time, first with a tick too many and then with one too few.
    unit.Variants[0]->Right = unit.Variants[0]->Checked = true;
    unit.Variants[2]->Right = unit.Variants[2]->Checked = true;
    EXPECT_TRUE(unit.IsRight());
    unit.Variants[3]->Checked = true;
    EXPECT_FALSE(unit.IsRight()) << "one extra tick";
    unit.Variants[3]->Checked = false;
    unit.Variants[2]->Checked = false;
    EXPECT_FALSE(unit.IsRight()) << "one right variant left unticked";
}

} // namespace
