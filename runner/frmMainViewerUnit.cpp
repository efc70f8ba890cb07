#include "frmMainViewerUnit.h"

#include "answerBox.h"
#include "clockRandom.h"
#include "prompts.h"
#include "repaintLock.h"
#include "testFileDrop.h"
#include "testFileMessages.h"
#include "testFileStorage.h"
#include "testRun.h"
#include "variantLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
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
const QString exitQuestion = QStringLiteral("Вы действительно хотите выйти?\r\n"
                                            "Все текущие результаты будут стерты.");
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

// The 0-based variant of an answer box, read from its name; -1 for another name.
int variantOfBox(const QObject& box) {
    bool isNumber = false;
    const int k = box.objectName().mid(answerBoxPrefix.size()).toInt(&isNumber);
    return isNumber && box.objectName().startsWith(answerBoxPrefix) ? k : -1;
}

} // namespace

TfrmMainViewer::TfrmMainViewer(Prompts& prompts, FileSystem& fileSystem, QWidget* parent)
    : QMainWindow(parent), prompts(prompts), fileSystem(fileSystem) {
    createControls();
    // Whatever brings the focus to a box (Tab, the arrows, assistive technology), the student sees
    // the box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (pnlMiddle != nullptr && pnlMiddle->isAncestorOf(now))
            scrMiddle->ensureWidgetVisible(now);
    });
    FormCreate();
    FormResize();
    new TestFileDropTarget(this, [this](const QString& path) { openFile(path); });
}

TfrmMainViewer::~TfrmMainViewer() {
    // The focus moves while the controls are destroyed, after this part of the window is gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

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
    {
        const RepaintLock lock(this);
        fillPage();
    }
    // The answer boxes come out once painting is on again: turning it on repaints every control
    // shown, and each box repainted on its own costs a pass over all the others. They are shown
    // inside a hidden panel, then the panel with them: a box shown in a visible panel posts the
    // panel a layout request, and Qt looks for an earlier one through all the events posted.
    pnlMiddle->hide();
    for (AnswerBox* box : answerBoxes)
        box->show();
    pnlMiddle->show();
}

void TfrmMainViewer::fillPage() {
    setWindowTitle(QStringLiteral("%1 - вопрос %2 из %3")
                       .arg(QString::fromLatin1(AppCaption))
                       .arg(CurQuestion)
                       .arg(Test.UnitCount));
    ClearAnswerBoxes();
    // Screen readers name the memo by what it shows.
    Question->setAccessibleName(CurQuestion > 0 ? QStringLiteral("Текст вопроса")
                                                : QStringLiteral("Тест"));
    showStudentFields();

    if (CurQuestion > 0) {
        const clsTestUnit& unit = *Test.Units[CurQuestion - 1];
        Question->setPlainText(displayText(unit.Text));
        for (int k = 0; k < unit.VariantCount; ++k)
            addAnswerBox(k, *unit.Variants[k]);
        placeAnswerBoxes();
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
    auto* box = new AnswerBox(displayText(variant.Text), pnlMiddle);
    box->setObjectName(boxName(k));
    box->setChecked(variant.Checked);
    // Connected after the tick is set, so that restoring it records nothing.
    connect(box, &QCheckBox::toggled, this, &TfrmMainViewer::AnswerBoxClick);
    // Up and Down go from box to box.
    box->installEventFilter(this);
    // Tab goes from the memo through the boxes in the order of their creation.
    setTabOrder(answerBoxes.empty() ? static_cast<QWidget*>(Question) : answerBoxes.back(), box);
    answerBoxes.push_back(box);
}

// The boxes take the width of the panel without a vertical scroll bar, or with one when they are
// more than its height holds; then the panel scrolls.
void TfrmMainViewer::placeAnswerBoxes() {
    const QSize room = scrMiddle->maximumViewportSize();
    const int scrollBar = scrMiddle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                          scrMiddle->verticalScrollBar());
    // Boxes of one line each are the lowest they can be: when even those do not fit, the scroll
    // bar is certain and the boxes are placed once.
    const auto boxes = static_cast<int>(answerBoxes.size());
    const bool scrolls = (boxes + 1) * answerBoxHeight + 2 * answerBoxMargin > room.height();
    int width = scrolls ? room.width() - scrollBar : room.width();
    int height = placeAnswerBoxes(width);
    if (!scrolls && height > room.height()) {
        width -= scrollBar;
        height = placeAnswerBoxes(width);
    }
    pnlMiddle->setMinimumSize(width, height);
}

// The first box sits one box height plus the margin down, the others follow without a gap, so
// boxes of one line have their tops at 22, 39, 56, ...; a box of a longer text is higher. The
// height the boxes take with their margins.
int TfrmMainViewer::placeAnswerBoxes(int panelWidth) {
    int top = answerBoxHeight + answerBoxMargin;
    for (AnswerBox* box : answerBoxes) {
        box->place(answerBoxMargin, top, panelWidth - 2 * answerBoxMargin, answerBoxHeight);
        top += box->height();
    }
    return top + answerBoxMargin;
}

void TfrmMainViewer::ClearAnswerBoxes() {
    // A box being freed with the focus would leave the window with none; the memo comes next
    // in the tab order before the boxes, so the keyboard goes on from there.
    if (pnlMiddle != nullptr && pnlMiddle->isAncestorOf(QApplication::focusWidget()))
        Question->setFocus(Qt::OtherFocusReason);
    // The panel goes with its boxes in one pass (freeing them one by one costs a search of the
    // panel's children each); an empty one takes its place.
    answerBoxes.clear();
    pnlMiddle = createAnswerPanel();
    scrMiddle->setWidget(pnlMiddle);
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
    const int k = variantOfBox(*box);
    clsTestUnit& unit = *Test.Units[CurQuestion - 1];
    if (k < 0 || k >= unit.VariantCount)
        return;
    unit.Variants[k]->Checked = box->isChecked();
}

void TfrmMainViewer::cmdDoneClick() {
    if (prompts.ask(this, displayText(resultQuestion), cautionCaption) != Prompts::Answer::Yes)
        return;
    Finished = true;
    ClearAnswerBoxes();
    setButtonsVisible(false, false, false);
    showStudentFields();
    // The buttons are gone: the keyboard goes to the memo, where the score is to be read, also
    // after the busy box of a submission has come and gone.
    Question->setFocus(Qt::OtherFocusReason);
    // The record is on the server or on disk before the score is shown; when it cannot be
    // written, the score is shown all the same and the student is told why.
    if (collectsResults())
        unsavedRecord = recordOfAttempt();
    const bool saved = !unsavedRecord || writeUnsavedRecord();
    showResult();
    if (!saved)
        keepTryingToSave();
}

void TfrmMainViewer::showResult() {
    QString text = QStringLiteral("\r\n\r\n\r\nВаш результат:\r\n\r\n%1 из %2")
                       .arg(CountRightAnswers(Test))
                       .arg(Test.UnitCount);
    if (collectsResults() && !unsavedRecord)
        text += QStringLiteral("\r\nРезультат сохранён.");
    if (collectsResults() && !unsavedRecord && savedInFolderInstead)
        text += QStringLiteral("\r\nСервер результатов недоступен: результат записан в папку "
                               "результатов.");
    Question->setAccessibleName(QStringLiteral("Результат"));
    Question->setPlainText(displayText(text));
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
    if (event->type() == QEvent::KeyPress && watched->parent() == pnlMiddle) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return moveAnswerFocus(watched, key == Qt::Key_Up ? -1 : 1);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Up and Down stay among the boxes: the first has none above it, the last none below.
bool TfrmMainViewer::moveAnswerFocus(const QObject* box, int step) {
    const int k = variantOfBox(*box);
    const auto to = static_cast<std::size_t>(k + step);
    if (k >= 0 && k + step >= 0 && to < answerBoxes.size())
        answerBoxes[to]->setFocus(Qt::OtherFocusReason);
    return true;
}

// The question before a restart or another test; a result not yet written asks its own. Both
// erase the answers, so "Нет" is the default button, as on "Выход".
bool TfrmMainViewer::mayLeaveAttempt(const QString& question) {
    if (unsavedRecord)
        return settleUnsavedResult();
    return Test.UnitCount == 0 ||
           prompts.ask(this, displayText(question), cautionCaption, Prompts::Buttons::YesNo,
                       Prompts::Answer::No) == Prompts::Answer::Yes;
}

void TfrmMainViewer::mnuTestNewClick() {
    if (!mayLeaveAttempt(restartQuestion))
        return;
    startTest();
}

void TfrmMainViewer::mnuTestOpenClick() {
    if (!mayLeaveAttempt(openQuestion))
        return;
    const std::optional<QString> path = OpenDialog.choose(prompts);
    if (path)
        openChosenFile(*path);
}

void TfrmMainViewer::openFile(const QString& path) {
    if (!mayLeaveAttempt(openQuestion))
        return;
    openChosenFile(path);
}

void TfrmMainViewer::openChosenFile(const QString& path) {
    if (loadChosenFile(path))
        startTest();
}

bool TfrmMainViewer::loadChosenFile(const QString& path) {
    Test.Clear();
    // Its order goes with it, before the next test is read beside it.
    order = fileOrder(Test);
    // Whoever opens another test has settled the last result.
    unsavedRecord.reset();
    // The questions on display are gone: show the empty state of start-up at once, so that
    // nothing on the window can reach them, also behind the reader's messages and ours.
    CurQuestion = 0;
    Finished = false;
    ShowPage();
    Test.FileName = path.toStdString();
    std::string bytes;
    const TestFileResult result = TestFileStorage(fileSystem).load(Test, &bytes);
    if (result.succeeded()) {
        if (const std::optional<std::int32_t> question = firstQuestionBeyondVariantLimit(Test)) {
            const std::int32_t variants = Test.Units[*question - 1]->VariantCount;
            // Refused as a file the reader refuses: the test is emptied, its name kept.
            Test.Clear();
            Test.FileName = path.toStdString();
            order = fileOrder(Test);
            showLoadRefusal(prompts, this, variantLimitMessage(*question, variants));
            return false;
        }
    }
    order = fileOrder(Test);
    if (result.succeeded()) {
        rememberLoadedFile(bytes);
        return true;
    }
    showLoadFailure(prompts, this, result);
    return false;
}

void TfrmMainViewer::startTest() {
    for (const auto& unit : Test.Units)
        for (const auto& variant : unit->Variants)
            variant->Checked = false;
    CurQuestion = 0;
    Finished = false;
    unsavedRecord.reset();
    savedInFolderInstead = false;
    started = QDateTime::currentDateTimeUtc();
    // A new draw, so a new seed from the clock, for every shuffle.
    ShuffleTest(Test, clockSeededDraw(), &order);
    ShowPage();
    if (collectsResults())
        edtStudentName->setFocus(Qt::OtherFocusReason);
}

void TfrmMainViewer::mnuTestExitClick() {
    close();
}

// "Выход" and the close box: a test under way is lost only when the student confirms. "Нет" is
// the default button, so that a stray Enter keeps the answers.
void TfrmMainViewer::FormClose(QCloseEvent* event) {
    if (unsavedRecord && !settleUnsavedResult()) {
        event->ignore();
        return;
    }
    const bool testUnderWay = Test.UnitCount > 0 && !Finished;
    if (testUnderWay &&
        prompts.ask(this, displayText(exitQuestion), cautionCaption, Prompts::Buttons::YesNo,
                    Prompts::Answer::No) != Prompts::Answer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

void TfrmMainViewer::closeEvent(QCloseEvent* event) {
    FormClose(event);
}
