#include "dpiScale.h"
#include "frmMainViewerUnit.h"
#include "svgIcon.h"

#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The window is laid out at 120 pixels per inch and scaled to the screen's setting.
constexpr LayoutScale scaled(120);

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
    // Enter presses the focused button, as Space does (a main window's buttons do not by default).
    button->setAutoDefault(true);
    return button;
}

} // namespace

// Outside any namespace, as Qt's resource initialisation requires.
static void initRunnerResources() {
    Q_INIT_RESOURCE(runner);
}

void TfrmMainViewer::createControls() {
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
}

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

    scrMiddle = new QScrollArea(client);
    scrMiddle->setObjectName(QStringLiteral("scrMiddle"));
    scrMiddle->setFrameShape(QFrame::NoFrame);
    scrMiddle->setBackgroundRole(QPalette::Base);
    scrMiddle->setWidgetResizable(true);
    // The panel itself takes no focus: Tab goes from the memo straight to the first box.
    scrMiddle->setFocusPolicy(Qt::NoFocus);

    pnlBottom = createPanel(client, QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(scaled(50));
    pnlBottom->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlBottom->setLineWidth(1);

    pnlStudent = createStudentPanel(client);

    column->addWidget(pnlTop);
    column->addWidget(pnlStudent);
    column->addWidget(scrMiddle, 1);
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

    // The student's name and class (when shown), the bottom panel's buttons, then the memo;
    // addAnswerBox puts the answer boxes after the memo.
    setTabOrder(edtStudentName, edtStudentClass);
    setTabOrder(edtStudentClass, cmdPrev);
    setTabOrder(cmdPrev, cmdDone);
    setTabOrder(cmdDone, cmdNext);
    setTabOrder(cmdNext, Question);
}

// Shown on the title page only when results are collected.
QWidget* TfrmMainViewer::createStudentPanel(QWidget* parent) {
    auto* panel = createPanel(parent, QStringLiteral("pnlStudent"));
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(scaled(20), scaled(5), scaled(20), scaled(5));
    const auto addField = [&](const QString& name, const QString& label, QLabel*& labelControl,
                              QLineEdit*& edit) {
        edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("edt") + name);
        edit->setAccessibleName(label.chopped(1)); // without the colon
        // Alt and the first letter go to the field.
        labelControl = new QLabel(QLatin1Char('&') + label, panel);
        labelControl->setObjectName(QStringLiteral("lbl") + name);
        labelControl->setBuddy(edit);
        form->addRow(labelControl, edit);
        connect(edit, &QLineEdit::textChanged, this, &TfrmMainViewer::studentChanged);
    };
    addField(QStringLiteral("StudentName"), QStringLiteral("Фамилия, имя:"), lblStudentName,
             edtStudentName);
    addField(QStringLiteral("StudentClass"), QStringLiteral("Класс:"), lblStudentClass,
             edtStudentClass);
    edtStudentClass->setPlaceholderText(QStringLiteral("необязательно"));
    panel->hide();
    return panel;
}

QFrame* TfrmMainViewer::createAnswerPanel() {
    return createPanel(nullptr, QStringLiteral("pnlMiddle"));
}
