#include "frmMainViewerUnit.h"

#include "clockRandom.h"
#include "dpiScale.h"
#include "messages.h"
#include "prompts.h"
#include "repaintLock.h"
#include "svgIcon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>

namespace {

// The window is laid out at 120 pixels per inch and scaled to the screen's setting.
constexpr int layoutDpi = 120;

int scaled(int layoutPixels) {
    return scaledPixels(layoutPixels, layoutDpi);
}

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
const QString openFailedText = QStringLiteral("Не удалось открыть файл");
const QString openFailedCaption = QStringLiteral("Ошибка!");
const QString greetingText = QStringLiteral("ПРЕВЕД СТУДЕНТЕГИ!!!\r\nудачно отстреляться ;)");
const QString greetingCaption = QStringLiteral("АхтунГ");

// Texts keep Windows line breaks (CR LF, and LF CR in one of the reader's messages). Qt breaks a
// line at LF alone and would take the CR for a second break.
QString displayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return text;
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

QFont fontOfPixels(const QString& family, int layoutPixels) {
    QFont font(family);
    font.setPixelSize(scaled(layoutPixels));
    return font;
}

QFrame* createPanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setBackgroundRole(QPalette::Base);
    panel->setAutoFillBackground(true);
    return panel;
}

QPushButton* createButton(QWidget* parent, const QString& name, const QString& text, int width) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setGeometry(0, 0, scaled(width), scaled(41));
    return button;
}

QString boxName(int k) {
    return answerBoxPrefix + QString::number(k);
}

} // namespace

// Outside any namespace, as Qt's resource initialisation requires.
static void initRunnerResources() {
    Q_INIT_RESOURCE(runner);
}

TfrmMainViewer::TfrmMainViewer(Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts(prompts) {
    initRunnerResources();
    setObjectName(QStringLiteral("frmMainViewer"));
    setWindowTitle(QString::fromLatin1(AppCaption));
    setWindowIcon(svgIcon(QStringLiteral(":/orvikViewer.svg"), {16, 32, 48, 64}));
    setFont(fontOfPixels(QStringLiteral("MS Sans Serif"), 14));

    createMenu();
    createPanels();
    createButtons();

    // The client area below the menu is 688 x 415 at the layout's setting.
    resize(scaled(688), scaled(415) + MainMenu1->sizeHint().height());
    move(scaled(192), scaled(114));

    FormCreate();
    FormResize();
}

TfrmMainViewer::~TfrmMainViewer() = default;

void TfrmMainViewer::createMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    mnuTest = MainMenu1->addMenu(QStringLiteral("&Тест"));
    mnuTest->setObjectName(QStringLiteral("mnuTest"));

    mnuTestNew = mnuTest->addAction(QStringLiteral("&Заново"));
    mnuTestNew->setObjectName(QStringLiteral("mnuTestNew"));
    mnuTest->addSeparator();
    mnuTestOpen = mnuTest->addAction(QStringLiteral("&Открыть"));
    mnuTestOpen->setObjectName(QStringLiteral("mnuTestOpen"));
    mnuTestOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuTest->addSeparator();
    mnuTestExit = mnuTest->addAction(QStringLiteral("&Выход"));
    mnuTestExit->setObjectName(QStringLiteral("mnuTestExit"));

    connect(mnuTestNew, &QAction::triggered, this, &TfrmMainViewer::mnuTestNewClick);
    connect(mnuTestOpen, &QAction::triggered, this, &TfrmMainViewer::mnuTestOpenClick);
    connect(mnuTestExit, &QAction::triggered, this, &TfrmMainViewer::mnuTestExitClick);
}

void TfrmMainViewer::createPanels() {
    auto* client = new QWidget(this);
    client->setBackgroundRole(QPalette::Base);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnlTop = createPanel(client, QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(scaled(185));
    auto* topFill = new QVBoxLayout(pnlTop);
    topFill->setContentsMargins(0, 0, 0, 0);

    Question = new QPlainTextEdit(pnlTop);
    Question->setObjectName(QStringLiteral("Question"));
    Question->setFont(fontOfPixels(QStringLiteral("Times New Roman"), 23));
    Question->setFrameShape(QFrame::NoFrame);
    Question->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Question->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Question->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Question->setReadOnly(true);
    // Selectable from the keyboard too, so the text can be copied without a mouse.
    Question->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QTextOption centred = Question->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Question->document()->setDefaultTextOption(centred);
    topFill->addWidget(Question);

    pnlMiddle = createPanel(client, QStringLiteral("pnlMiddle"));

    pnlBottom = createPanel(client, QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(scaled(50));
    pnlBottom->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlBottom->setLineWidth(1);

    column->addWidget(pnlTop);
    column->addWidget(pnlMiddle, 1);
    column->addWidget(pnlBottom);
}

void TfrmMainViewer::createButtons() {
    cmdPrev = createButton(pnlBottom, QStringLiteral("cmdPrev"), QStringLiteral("Предыдущий"), 111);
    cmdDone = createButton(pnlBottom, QStringLiteral("cmdDone"), QStringLiteral("Результат"), 110);
    cmdNext = createButton(pnlBottom, QStringLiteral("cmdNext"), QStringLiteral("Следующий"), 110);
    connect(cmdPrev, &QPushButton::clicked, this, &TfrmMainViewer::cmdPrevClick);
    connect(cmdDone, &QPushButton::clicked, this, &TfrmMainViewer::cmdDoneClick);
    connect(cmdNext, &QPushButton::clicked, this, &TfrmMainViewer::cmdNextClick);

    lblEgg = new QLabel(pnlBottom);
    lblEgg->setObjectName(QStringLiteral("lblEgg"));
    lblEgg->setGeometry(0, 0, scaled(4), scaled(4));
    lblEgg->installEventFilter(this);
    // The buttons follow the bottom panel, which takes the window's width once laid out.
    pnlBottom->installEventFilter(this);

    // The bottom panel's buttons come first, then the memo; addAnswerBox puts the answer boxes
    // after the memo.
    setTabOrder(cmdPrev, cmdDone);
    setTabOrder(cmdDone, cmdNext);
    setTabOrder(cmdNext, Question);
}

// Made on first use and kept with the window from then on: the dialog costs more to create than
// the rest of the window, and a test taker opens a file once or twice.
void TfrmMainViewer::createOpenDialog() {
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    // Qt's own dialog, the same on every desktop (and one that tests can drive).
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist is accepted; opening it then fails with a message.
    OpenDialog->setFileMode(QFileDialog::AnyFile);
    OpenDialog->setNameFilters(
        {QStringLiteral("Файлы Orvik (*.orvik)"), QStringLiteral("Все файлы (*)")});
    OpenDialog->setDefaultSuffix(QStringLiteral("orvik"));
    OpenDialog->setSizeGripEnabled(true);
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
    const auto right = std::count_if(Test.Units.begin(), Test.Units.begin() + Test.UnitCount,
                                     [](const auto& unit) { return unit->IsRight(); });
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
    if (OpenDialog == nullptr)
        createOpenDialog();
    const std::optional<QString> path = prompts.chooseFile(*OpenDialog);
    if (!path)
        return;
    // Preset next time, as the dialog's last choice.
    OpenDialog->selectFile(*path);
    if (loadChosenFile(*path)) {
        startTest();
        return;
    }
    prompts.error(this, openFailedText, openFailedCaption);
}

bool TfrmMainViewer::loadChosenFile(const QString& path) {
    Test.Clear();
    // The questions on display are gone: show the empty state of start-up at once, so that
    // nothing on the window can reach them, also behind the reader's messages and ours.
    CurQuestion = 0;
    Finished = false;
    ShowPage();
    Test.FileName = path.toStdString();
    // The reader's own messages (a foreign or damaged file) come before ours.
    const ScopedMessageNotifier notifier(
        [this](const std::string& text, const std::string& caption) {
            prompts.warn(this, displayText(text), QString::fromStdString(caption));
        });
    return Test.LoadFromFile();
}

void TfrmMainViewer::startTest() {
    for (const auto& unit : Test.Units)
        for (const auto& variant : unit->Variants)
            variant->Checked = false;
    CurQuestion = 0;
    Finished = false;
    ShuffleTest();
    ShowPage();
}

void TfrmMainViewer::ShuffleTest() {
    clsTestUnit scratchUnit;
    clsTestVariant scratchVariant;
    // A new generator, so a new seed from the clock, for every shuffle.
    ClockSeededRandom random;

    if (Test.RandomUnits) {
        for (std::int32_t i = 0; i < Test.UnitCount; ++i) {
            // Over the whole range at every step, the position itself included.
            const std::int32_t j = random.below(Test.UnitCount);
            Test.Units[j]->CopyTo(scratchUnit);
            Test.Units[i]->CopyTo(*Test.Units[j]);
            scratchUnit.CopyTo(*Test.Units[i]);
        }
    }
    if (Test.RandomVariants) {
        for (std::int32_t i = 0; i < Test.UnitCount; ++i) {
            clsTestUnit& unit = *Test.Units[i];
            for (std::int32_t k = 0; k < unit.VariantCount; ++k) {
                const std::int32_t m = random.below(unit.VariantCount);
                unit.Variants[m]->CopyTo(scratchVariant);
                unit.Variants[k]->CopyTo(*unit.Variants[m]);
                scratchVariant.CopyTo(*unit.Variants[k]);
            }
        }
    }
}

void TfrmMainViewer::mnuTestExitClick() {
    close();
}
