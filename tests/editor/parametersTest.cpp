/*
 * Drives the dialog that btnQParam opens and checks what its two edit boxes and two check boxes do
 * to the open test. Each case first queues a handler with prompts.expectDialog and only then
 * clicks the button, so the handler is in place when the dialog comes up; it works the widgets and
 * returns whether the run counts as accepted. What the run left behind is then read from the
 * window's caption, where " *" marks a changed test, and from window->test(). Two parameterized
 * suites repeat one scenario over a table of edits and a table of ways to close.
 */
#include "editorFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Parameters = EditorTest;

// Matches object name and type together, so a widget of another class under the same name counts
// as missing. ASSERT_NE cannot stand here, because it returns without a value and this function
// must return a pointer.
template <typename T> T* control(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// What the modal run of the dialog would return once the user's action has closed it.
bool accepted(const QDialog& dialog) {
    // Must be read after the click or key that closes the dialog, since accept() and reject() are
    // what set the result.
    return dialog.result() == QDialog::Accepted;
}

TEST_F(Parameters, ANewTestComesUpWithBothOptionsTickedAndOkWithoutAnEditMarksNothing) {
    prompts.expectDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmParametres"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Параметры"));
        EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QString());
        EXPECT_EQ(control<QLineEdit>(dialog, "Edit2")->text(), QString());
        EXPECT_TRUE(control<QCheckBox>(dialog, "CheckBox1")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(dialog, "CheckBox2")->isChecked());
        // Shown first, so that the button is visible and laid out when the mouse event reaches it.
        dialog.show();
        QTest::mouseClick(control<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        return accepted(dialog);
    });
    click(QStringLiteral("btnQParam"));
    // The caption stops right after the dash: no " *" means that OK without an edit left the test
    // unmarked.
    EXPECT_EQ(caption(), QStringLiteral("Orvik конструктор - "));
    EXPECT_TRUE(window->test().RandomUnits);
    EXPECT_TRUE(window->test().RandomVariants);
    EXPECT_EQ(window->test().Number, "");
}

// Each of the four values alone is a change; an edit that ends where it began is none.
struct Alteration {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through the dialog.
    void (*alter)(QDialog& dialog);
    // Whether the caption is expected to gain " *" after OK.
    bool changes;
};

class ParametersAltered : public EditorTest, public testing::WithParamInterface<Alteration> {};

TEST_P(ParametersAltered, OkMarksTheTestExactlyWhenAValueDiffers) {
    openTest({{"Вопрос", {}}});
    // Taken after openTest, so the caption of the opened test is the base and only the mark can
    // make a difference.
    const QString unchanged = caption();
    prompts.expectDialog([](QDialog& dialog) {
        dialog.show();
        // GetParam() is static, which lets this handler use the current row without capturing
        // anything.
        GetParam().alter(dialog);
        QTest::mouseClick(control<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        return accepted(dialog);
    });
    click(QStringLiteral("btnQParam"));
    EXPECT_EQ(caption(), GetParam().changes ? unchanged + QStringLiteral(" *") : unchanged);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParametersAltered,
    testing::Values(
        Alteration{"Number",
                   [](QDialog& dialog) {
                       typeText(control<QLineEdit>(dialog, "Edit1"), QStringLiteral("1"));
                   },
                   true},
        Alteration{"Title",
                   [](QDialog& dialog) {
                       typeText(control<QLineEdit>(dialog, "Edit2"), QStringLiteral("я"));
                   },
                   true},
        Alteration{"RandomUnits",
                   [](QDialog& dialog) {
                       // Space toggles a focused or addressed check box as a user would, so one
                       // press leaves a value that differs from the stored one.
                       QTest::keyClick(control<QCheckBox>(dialog, "CheckBox1"), Qt::Key_Space);
                   },
                   true},
        Alteration{"RandomVariants",
                   [](QDialog& dialog) {
                       QTest::keyClick(control<QCheckBox>(dialog, "CheckBox2"), Qt::Key_Space);
                   },
                   true},
        Alteration{"TypedAndErased",
                   [](QDialog& dialog) {
                       QLineEdit* title = control<QLineEdit>(dialog, "Edit2");
                       // Puts the cursor at the end without selecting, so "!" is appended and
                       // Backspace takes away exactly that character, not the title.
                       title->end(false);
                       typeText(title, QStringLiteral("!"));
                       QTest::keyClick(title, Qt::Key_Backspace);
                       // Two presses bring the box back to where it started. OK must therefore
                       // compare values; a mere record that something was touched would fail this
                       // row.
                       QTest::keyClick(control<QCheckBox>(dialog, "CheckBox1"), Qt::Key_Space);
                       QTest::keyClick(control<QCheckBox>(dialog, "CheckBox1"), Qt::Key_Space);
                   },
                   false}),
    [](const testing::TestParamInfo<Alteration>& info) { return std::string(info.param.name); });

TEST_F(Parameters, OkStoresWhatWasEnteredAsItIs) {
    prompts.expectDialog([](QDialog& dialog) {
        dialog.show();
        QLineEdit* number = control<QLineEdit>(dialog, "Edit1");
        // The spaces at both ends belong to the case: a trimmed number would no longer equal the
        // stored " №12а ".
        typeText(number, QStringLiteral(" №12а "));
        typeText(control<QLineEdit>(dialog, "Edit2"), QStringLiteral("Дроби"));
        control<QCheckBox>(dialog, "CheckBox1")->setChecked(false);
        QTest::keyClick(control<QCheckBox>(dialog, "CheckBox2"), Qt::Key_Space);
        // Enter in an edit box presses the default button, "ОК".
        QTest::keyClick(number, Qt::Key_Return);
        return accepted(dialog);
    });
    click(QStringLiteral("btnQParam"));
    EXPECT_EQ(window->test().Number, " №12а ");
    EXPECT_EQ(window->test().Title, "Дроби");
    EXPECT_FALSE(window->test().RandomUnits);
    EXPECT_FALSE(window->test().RandomVariants);

    // The next run shows the stored values.
    prompts.expectDialog([](QDialog& dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral(" №12а "));
        EXPECT_EQ(control<QLineEdit>(dialog, "Edit2")->text(), QStringLiteral("Дроби"));
        EXPECT_FALSE(control<QCheckBox>(dialog, "CheckBox1")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "CheckBox2")->isChecked());
        // The stored values are only read here, so the dialog is not shown and the run ends as a
        // cancelled one.
        return false;
    });
    click(QStringLiteral("btnQParam"));
}

struct Dismissal {
    const char* name;
    void (*close)(QDialog& dialog);
};

class ParametersDismissed : public EditorTest, public testing::WithParamInterface<Dismissal> {};

TEST_P(ParametersDismissed, ChangesNothing) {
    openTest({{"Вопрос", {}}});
    const QString unchanged = caption();
    prompts.expectDialog([](QDialog& dialog) {
        dialog.show();
        // Two values are altered before the dismissal, so a dialog that wrote its edits straight
        // into the test would be caught.
        control<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("99"));
        control<QCheckBox>(dialog, "CheckBox1")->setChecked(false);
        GetParam().close(dialog);
        EXPECT_FALSE(dialog.isVisible());
        return accepted(dialog);
    });
    click(QStringLiteral("btnQParam"));
    EXPECT_EQ(caption(), unchanged);
    // "7" is the number the opened test had before; the 99 typed into the dialog must not reach
    // it.
    EXPECT_EQ(window->test().Number, "7");
    EXPECT_TRUE(window->test().RandomUnits);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ParametersDismissed,
    testing::Values(Dismissal{"Cancel",
                              [](QDialog& dialog) {
                                  QTest::mouseClick(control<QPushButton>(dialog, "Button2"),
                                                    Qt::LeftButton);
                              }},
                    Dismissal{"Escape",
                              [](QDialog& dialog) {
                                  // The key goes to the edit box, not the dialog, so it also shows
                                  // that the box lets Escape through.
                                  QTest::keyClick(control<QLineEdit>(dialog, "Edit1"),
                                                  Qt::Key_Escape);
                              }},
                    Dismissal{"CloseBox", [](QDialog& dialog) { dialog.close(); }}),
    [](const testing::TestParamInfo<Dismissal>& info) { return std::string(info.param.name); });

TEST_F(Parameters, FocusStartsOnTheOptionsAndTabGoesOnToTheBoxesAndTheButtons) {
    prompts.expectDialog([](QDialog& dialog) {
        dialog.show();
        // Showing and activating a window take effect through the window system. Without both
        // waits focusWidget() could still be null, and the loop would end with nothing recorded.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QStringList visited;
        // Seven steps over six controls: the seventh records CheckBox1 again, which proves that
        // Tab wraps around. If focus is lost the loop stops early and the shorter list fails the
        // comparison.
        for (int step = 0; step < 7 && QApplication::focusWidget() != nullptr; ++step) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visited, (QStringList{"CheckBox1", "CheckBox2", "Edit1", "Edit2", "Button1",
                                        "Button2", "CheckBox1"}));
        dialog.reject();
        return false;
    });
    click(QStringLiteral("btnQParam"));
}

TEST_F(Parameters, NumberAndTitleTakeAtMost255CharactersAndTheStatusBarSaysWhy) {
    prompts.expectDialog([this](QDialog& dialog) {
        dialog.show();
        QLineEdit* title = control<QLineEdit>(dialog, "Edit2");
        // With 254 characters in place there is room for one more: "ю" becomes the 255th and "я"
        // is refused.
        title->setText(QString(254, QChar(u'ж')));
        typeText(title, QStringLiteral("юя"));
        EXPECT_EQ(title->text(), QString(254, QChar(u'ж')) + QStringLiteral("ю"));
        EXPECT_TRUE(statusText().contains(QStringLiteral("255"))) << statusText().toStdString();
        dialog.accept();
        return true;
    });
    click(QStringLiteral("btnQParam"));
    // Converted to QString before counting, because the std::string counts UTF-8 bytes: 255
    // Cyrillic letters take 510 of them.
    EXPECT_EQ(QString::fromStdString(window->test().Title).size(), 255);
}

} // namespace
