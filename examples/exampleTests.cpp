/*
 * Fills a given test with one of two sample quizzes, one in fixed order and one shuffled. Both
 * builders clear the test first, then set its number, title and random options, and then append
 * the questions through addQuestion, so their order in the code is their order in the test. The
 * lists of right answers above the builders are kept by hand and must change together with the
 * questions.
 */
#include "exampleTests.h"

#include "mainUnit.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// One answer of a sample question; the text is copied into the test by addQuestion, so a string
// literal will do.
struct Variant {
    const char* text;
    bool right;
};

void addQuestion(clsTestCase& test, const std::string& text,
                 std::initializer_list<Variant> variants) {
    test.AddUnit();
    // The unit just added is expected at the end of Units, and each new variant likewise at the
    // end of Variants.
    clsTestUnit& unit = *test.Units.back();
    unit.Text = text;
    for (const Variant& variant : variants) {
        unit.AddVariant();
        unit.Variants.back()->Text = variant.text;
        // Both flags get the same value because they have different readers: the Aiken export
        // takes the right answer from Checked, while the printed answer key ticks by Right.
        unit.Variants.back()->Checked = variant.right;
        unit.Variants.back()->Right = variant.right;
    }
}

} // namespace

// Right answers, by variant number (1-based) in file order:
//   1: 2 (Москва)
//   2: 1, 3, 4 (Волга, Лена, Обь)
//   3: 2 (Африка)
//   4: 1, 2, 4 (Северный Ледовитый, Тихий, Атлантический)
//   5: 1 (Байкал)
//   6: 1, 3, 4 (Казахстан, Монголия, Китай)
void buildGeografiya(clsTestCase& test) {
    test.Clear();
    test.Number = "№ 7";
    test.Title = "География: страны, реки и океаны";
    // With both options off the list above can name answers by position: Москва is the second
    // entry, hence 2. Moving a variant here changes its number there.
    test.RandomUnits = false;
    test.RandomVariants = false;
    addQuestion(
        test, "Какой город — столица России?",
        {{"Санкт-Петербург", false}, {"Москва", true}, {"Казань", false}, {"Новосибирск", false}});
    // The text holds a Windows line break, which the printed page turns into two paragraphs.
    addQuestion(test,
                "Какие из этих рек текут по территории России?\r\n"
                "Отметьте все верные ответы.",
                {{"Волга", true},
                 {"Амазонка", false},
                 {"Лена", true},
                 {"Обь", true},
                 {"Миссисипи", false}});
    addQuestion(test, "На каком материке находится Египет?",
                {{"Азия", false}, {"Африка", true}, {"Европа", false}});
    addQuestion(test, "Какие океаны омывают берега России?",
                {{"Северный Ледовитый", true},
                 {"Тихий", true},
                 {"Индийский", false},
                 {"Атлантический", true}});
    addQuestion(
        test, "Какое озеро самое глубокое на Земле?",
        {{"Байкал", true}, {"Ладожское", false}, {"Онежское", false}, {"Каспийское море", false}});
    addQuestion(test, "С какими из этих стран граничит Россия?",
                {{"Казахстан", true},
                 {"Франция", false},
                 {"Монголия", true},
                 {"Китай", true},
                 {"Испания", false}});
}

// Right answers (the runner shuffles questions and variants, so by text):
//   Сколько будет 7 + 8? — 15
//   Какие из чисел чётные? — 12, 30, 64
//   Сколько будет 9 · 6? — 54
//   Какие записи верны? — 100 - 37 = 63, 48 : 6 = 8
//   Сколько минут в одном часе? — 60
//   Какое число больше 50, но меньше 60? — 55
void buildArifmetika(clsTestCase& test) {
    test.Clear();
    test.Number = "2";
    test.Title = "Арифметика: счёт в пределах ста";
    // Shuffling makes positions meaningless to whoever takes the test, so the list above gives the
    // answers by their text.
    test.RandomUnits = true;
    test.RandomVariants = true;
    addQuestion(test, "Сколько будет 7 + 8?", {{"14", false}, {"15", true}, {"16", false}});
    // Three variants are right here, so an export to Aiken, which wants exactly one, refuses this
    // question.
    addQuestion(test, "Какие из чисел чётные?",
                {{"12", true}, {"17", false}, {"30", true}, {"45", false}, {"64", true}});
    addQuestion(test, "Сколько будет 9 · 6?",
                {{"54", true}, {"56", false}, {"45", false}, {"63", false}});
    addQuestion(test, "Какие записи верны?",
                {{"100 - 37 = 63", true},
                 {"48 : 6 = 8", true},
                 {"25 + 25 = 55", false},
                 {"81 : 9 = 8", false}});
    addQuestion(test, "Сколько минут в одном часе?", {{"24", false}, {"60", true}, {"100", false}});
    addQuestion(test, "Какое число больше 50, но меньше 60?",
                {{"49", false}, {"55", true}, {"61", false}, {"65", false}});
}
