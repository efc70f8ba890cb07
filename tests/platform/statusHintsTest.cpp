#include "statusHints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window whose panel has a hint; the panel holds a button with a hint of its own and a label
// without one, which must show the panel's hint.
struct HintedWindow {
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Кнопка"), panel);
    QLabel* label = new QLabel(QStringLiteral("Надпись"), panel);
    QStatusBar* bar = new QStatusBar(&window);
    StatusHints hints{&window, bar};

    HintedWindow() {
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->addWidget(button);
        panelLayout->addWidget(label);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(panel);
        layout->addWidget(bar);
        panel->setStatusTip(QStringLiteral("Подсказка панели"));
        button->setStatusTip(QStringLiteral("Подсказка кнопки"));
        button->setToolTip(QStringLiteral("не показывать"));
        window.resize(300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(StatusHints, ShowsTheHintOfTheNearestControlThatHasOne) {
    HintedWindow w;
    QTest::mouseMove(w.button);
    EXPECT_EQ(w.bar->currentMessage(), QStringLiteral("Подсказка кнопки"));
    QTest::mouseMove(w.label);
    EXPECT_EQ(w.bar->currentMessage(), QStringLiteral("Подсказка панели"));
    QTest::mouseMove(w.button);
    EXPECT_EQ(w.bar->currentMessage(), QStringLiteral("Подсказка кнопки"));
    // Back onto the panel itself, between its children: the panel gets no enter event then.
    QTest::mouseMove(w.panel, QPoint(2, 2));
    EXPECT_EQ(w.bar->currentMessage(), QStringLiteral("Подсказка панели"));

    EXPECT_EQ(w.hints.hintFor(w.label), QStringLiteral("Подсказка панели"));
    EXPECT_EQ(w.hints.hintFor(w.bar), QString()) << "nothing above the window is asked";
}

TEST(StatusHints, SwallowsToolTipsInsideTheWindow) {
    HintedWindow w;
    QHelpEvent toolTip(QEvent::ToolTip, QPoint(1, 1), w.button->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(w.button, &toolTip);
    EXPECT_TRUE(QToolTip::text().isEmpty()) << "tool tip shown: " << QToolTip::text().toStdString();
}

} // namespace
