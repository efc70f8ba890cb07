// The real message boxes of WidgetPrompts: Enter answers the default button that was asked for.
// The box runs its own event loop; a polling timer finds it once it is shown and presses Enter,
// as a user would.

#include "prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct EnterCase {
    Prompts::Buttons buttons;
    Prompts::Answer defaultAnswer;
};

TEST(WidgetPrompts, EnterAnswersTheDefaultButtonAskedFor) {
    const EnterCase cases[] = {
        {Prompts::Buttons::YesNo, Prompts::Answer::Yes},
        {Prompts::Buttons::YesNo, Prompts::Answer::No},
        {Prompts::Buttons::YesNoCancel, Prompts::Answer::No},
        {Prompts::Buttons::YesNoCancel, Prompts::Answer::Cancel},
        {Prompts::Buttons::Ok, Prompts::Answer::Ok},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << static_cast<int>(c.buttons) << ", default "
                                        << static_cast<int>(c.defaultAnswer));
        int pressed = 0;
        QTimer enter;
        enter.setInterval(0);
        QObject::connect(&enter, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            enter.stop();
            ++pressed;
            QTest::keyClick(box, Qt::Key_Return);
        });
        enter.start();
        WidgetPrompts prompts;
        const Prompts::Answer answer =
            prompts.message(nullptr, {QStringLiteral("Вопрос"), QStringLiteral("Осторожно"),
                                      Prompts::Icon::Question, c.buttons, c.defaultAnswer});
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(answer, c.defaultAnswer);
    }
}

} // namespace
