#include "frmMainViewerUnit.h"

#include "clockRandom.h"
#include "prompts.h"
#include "repaintLock.h"
#include "testFileMessages.h"
#include "testFileStorage.h"
#include "testRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>

namespace {

// The answer boxes and the button margins are placed at run time in plain pixels, unscaled.
constexpr int answerBoxHeight = 17;
constexpr int answerBoxMargin = 5;
constexpr int buttonMargin = 10;
const QString answerBoxPrefix = QStringLiteral("chk");

const QString cautionCaption = QStringLiteral("Осторожно");
const QString openQuestion = QStringLiteral("Вы действительно хотите загрузить другой тест?\r\n"
                                            "Все текущие результаты будут стерты.");
const QString restartQuestion = QStringLiteral("Вы действительно хотите запустить тест заново?\r\n"
                                               "Все текущие результаты будут стерты.");
const QString resultQuestion = QStringLiteral("Вывод результатов является последним шагом\r\n"
                                              "тестирования.\r\n"
                                              "После этого будет невозможно исправить ответы.\r\n"
                                              "Вы действительно хотите продолжить?");
const QString greetingText = QStringLiteral("ПРЕВЕД СТУДЕНТЕГИ!!!\r\nудачно отстреляться ;)");
const QString greetingCaption = QStringLiteral("АхтунГ");

// Texts keep Windows line breaks (CR LF), shown as the reader's messages are.
QString displayText(const QString& text) {
    return withQtLineBreaks(text);
}

QString displayText(const std::string& text) {
    return displayText(QString::fromStdString(text));
}

// Half of n rounded to the nearest integer, a half going to the even neighbour (343.5 gives 344,
// 342.5 gives 342).
int halfRoundedToEven(int n) {
    int half = n / 2;
    if (n % 2 != 0 && half % 2 != 0)
        ++half;
    return half;
}

QString boxName(int k) {
    return answerBoxPrefix + QString::number(k);
}

} // namespace

TfrmMainViewer::TfrmMainViewer(Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts(prompts) {
    createControls();
    FormCreate();
    FormResize();
}

TfrmMainViewer::~TfrmMainViewer() = default;

void TfrmMainViewer::FormCreate() {
    Test.Clear();
    ShowPage();
}

void TfrmMainViewer::FormResize() {
    const int width = pnlBottom->width();
    cmdPrev->move(buttonMargin, cmdPrev->y());
    cmdNext->move(width - cmdNext->width() - buttonMargin, cmdNext->y());
    cmdDone->move(halfRoundedToEven(width) - halfRoundedToEven(cmdDone->width()), cmdDone->y());
    lblEgg->move(lblEgg->x(), pnlBottom->height() - lblEgg->height());
}

void TfrmMainViewer::ShowPage() {
    const RepaintLock lock(this);
    setWindowTitle(QStringLiteral("%1 - вопрос %2 из %3")
                       .arg(QString::fromLatin1(AppCaption))
                       .arg(CurQuestion)
                       .arg(Test.UnitCount));
    ClearAnswerBoxes();

    if (CurQuestion > 0) {
        const clsTestUnit& unit = *Test.Units[CurQuestion - 1];
        Question->setPlainText(displayText(unit.Text));
        for (int k = 0; k < unit.VariantCount; ++k)
            addAnswerBox(k, *unit.Variants[k]);
    } else if (Test.UnitCount == 0) {
        Question->setPlainText(displayText(QStringLiteral("\r\n\r\n\r\nВыберите тест")));
        setButtonsVisible(false, false, false);
        return;
    } else {
        Question->setPlainText(displayText("\r\n\r\n\r\n" + Test.Number + "\r\n\r\n" + Test.Title));
    }

    if (Finished)
        setButtonsVisible(false, false, false);
    else
        setButtonsVisible(CurQuestion > 0, true, CurQuestion < Test.UnitCount);
}

void TfrmMainViewer::setButtonsVisible(bool prev, bool done, bool next) {
    cmdPrev->setVisible(prev);
    cmdDone->setVisible(done);
    cmdNext->setVisible(next);
}

void TfrmMainViewer::addAnswerBox(int k, const clsTestVariant& variant) {
    auto* box = new QCheckBox(pnlMiddle);
    box->setObjectName(boxName(k));
    // The first box sits one box height plus the margin down, the others follow without a gap.
    const auto boxesOnPanel = pnlMiddle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    const int top = static_cast<int>(boxesOnPanel) * answerBoxHeight + answerBoxMargin;
    box->setGeometry(answerBoxMargin, top, pnlMiddle->width() - 2 * answerBoxMargin,
                     answerBoxHeight);
    const QString text = QString::fromStdString(variant.Text);
    // An ampersand in an answer is the author's text, not a keyboard accelerator.
    box->setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    box->setAccessibleName(text);
    box->setChecked(variant.Checked);
    // Connected after the tick is set, so that restoring it records nothing.
    connect(box, &QCheckBox::toggled, this, &TfrmMainViewer::AnswerBoxClick);
    // Tab goes from the memo through the boxes in the order of their creation.
    QWidget* previous =
        k == 0 ? static_cast<QWidget*>(Question) : pnlMiddle->findChild<QWidget*>(boxName(k - 1));
    setTabOrder(previous, box);
    box->show();
}

void TfrmMainViewer::ClearAnswerBoxes() {
    // A box being freed with the focus would leave the window with none; the memo comes next
    // in the tab order before the boxes, so the keyboard goes on from there.
    if (pnlMiddle->isAncestorOf(QApplication::focusWidget()))
        Question->setFocus(Qt::OtherFocusReason);
    // Freed at once rather than later: the next boxes are placed by counting those present.
    while (auto* first = pnlMiddle->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete first;
}

void TfrmMainViewer::cmdPrevClick() {
    if (CurQuestion != 0) {
        --CurQuestion;
        ShowPage();
    }
}

void TfrmMainViewer::cmdNextClick() {
    if (CurQuestion != Test.UnitCount) {
        ++CurQuestion;
        ShowPage();
    }
}

void TfrmMainViewer::AnswerBoxClick() {
    const auto* box = qobject_cast<const QCheckBox*>(sender());
    if (box == nullptr || CurQuestion < 1 || CurQuestion > Test.UnitCount)
        return;
    bool isNumber = false;
    const int k = box->objectName().mid(answerBoxPrefix.size()).toInt(&isNumber);
    clsTestUnit& unit = *Test.Units[CurQuestion - 1];
    if (!isNumber || k < 0 || k >= unit.VariantCount)
        return;
    unit.Variants[k]->Checked = box->isChecked();
}

void TfrmMainViewer::cmdDoneClick() {
    if (prompts.ask(this, displayText(resultQuestion), cautionCaption) != Prompts::Answer::Yes)
        return;
    Finished = true;
    ClearAnswerBoxes();
    setButtonsVisible(false, false, false);
    const std::int32_t right = CountRightAnswers(Test);
    Question->setPlainText(displayText(QStringLiteral("\r\n\r\n\r\nВаш результат:\r\n\r\n%1 из %2")
                                           .arg(right)
                                           .arg(Test.UnitCount)));
}

void TfrmMainViewer::lblEggDblClick() {
    prompts.inform(this, displayText(greetingText), greetingCaption);
}

bool TfrmMainViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblEgg && event->type() == QEvent::MouseButtonDblClick) {
        lblEggDblClick();
        return true;
    }
    if (watched == pnlBottom && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMainViewer::mnuTestNewClick() {
    if (Test.UnitCount > 0 &&
        prompts.ask(this, displayText(restartQuestion), cautionCaption) != Prompts::Answer::Yes)
        return;
    startTest();
}

void TfrmMainViewer::mnuTestOpenClick() {
    if (Test.UnitCount > 0 &&
        prompts.ask(this, displayText(openQuestion), cautionCaption) != Prompts::Answer::Yes)
        return;
    const std::optional<QString> path = OpenDialog.choose(prompts);
    if (!path)
        return;
    if (loadChosenFile(*path))
        startTest();
}

bool TfrmMainViewer::loadChosenFile(const QString& path) {
    Test.Clear();
    // The questions on display are gone: show the empty state of start-up at once, so that
    // nothing on the window can reach them, also behind the reader's messages and ours.
    CurQuestion = 0;
    Finished = false;
    ShowPage();
    Test.FileName = path.toStdString();
    TestFileResult result;
    if (Test.LoadFromFile(&result))
        return true;
    showLoadFailure(prompts, this, result);
    return false;
}

void TfrmMainViewer::startTest() {
    for (const auto& unit : Test.Units)
        for (const auto& variant : unit->Variants)
            variant->Checked = false;
    CurQuestion = 0;
    Finished = false;
    // A new draw, so a new seed from the clock, for every shuffle.
    ShuffleTest(Test, clockSeededDraw());
    ShowPage();
}

void TfrmMainViewer::mnuTestExitClick() {
    close();
}
