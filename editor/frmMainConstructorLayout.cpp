/*
 * Builds the window's controls in code: a question panel of fixed height above an answers panel
 * that takes the rest, plus the File menu. createControls runs the builders in an order they
 * depend on: the icons come before the buttons that pick them by index, the question text before
 * the answer list that follows it in the tab order, and the status bar before the hints that are
 * given it. Controls are kept in members for the rest of the form, and are owned through their Qt
 * parents.
 */
#include "answerListView.h"
#include "answersModel.h"
#include "dpiScale.h"
#include "frmMainConstructorUnit.h"
#include "statusHints.h"
#include "svgIcon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr LayoutScale px(96);

// The hint is what the status bar can show for the panel's bare area; controls on it carry their
// own.
QFrame* createPanel(QWidget* parent, const QString& name, const QString& hint = {}) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setStatusTip(hint);
    return panel;
}

// A layout that leaves the whole of its widget to the controls it aligns.
template <typename Layout> Layout* fillingLayout(QWidget* widget) {
    // Passing the widget to the constructor installs the layout on it. A widget holds one layout,
    // so this is called once for each.
    auto* layout = new Layout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Screen readers get the name and the hint, and the status bar shows the same hint. An empty hint
// leaves both the description and the status tip empty.
void describe(QWidget* control, const QString& name, const QString& hint) {
    control->setAccessibleName(name);
    control->setAccessibleDescription(hint);
    control->setStatusTip(hint);
}

} // namespace

void TfrmMainConstructor::createControls() {
    const QString imageFolder = QStringLiteral(":/orvikConstructor/");
    // The position in this list is the image number given to addToolButton: 0 adds, 1 removes, 2
    // and 3 step back and forward, 4 is the File button, 5 the parameters. A new glyph belongs at
    // the end, or those numbers must change too.
    for (const char* glyph : {"glyph0-add", "glyph1-remove", "glyph2-previous", "glyph3-next",
                              "glyph4-file", "glyph5-parameters"})
        ImageList.append(
            svgIcon(imageFolder + QLatin1String(glyph) + QStringLiteral(".svg"), {px(16)}));

    setObjectName(QStringLiteral("frmMainConstructor"));
    setWindowIcon(svgIcon(imageFolder + QStringLiteral("orvikConstructor.svg"), {16, 32, 48}));
    QFont windowFont(QStringLiteral("Times New Roman"));
    // The font is set before the panels are made: children inherit it, and the answer list works
    // out its row height from its font metrics when it is created.
    windowFont.setPixelSize(px(13));
    setFont(windowFont);
    setBackgroundRole(QPalette::Button);
    resize(px(700), px(446));
    move(px(205), px(130));

    auto* layout = fillingLayout<QVBoxLayout>(this);
    createQuestionPanel();
    createAnswersPanel();
    // The question panel has a fixed height and no stretch, so resizing the window goes to the
    // answers panel.
    layout->addWidget(pnlQuestion);
    layout->addWidget(pnlAnswers, 1);

    createFileMenu();
    new StatusHints(this, StatusBar);
}

void TfrmMainConstructor::createQuestionPanel() {
    pnlQuestion =
        createPanel(this, QStringLiteral("pnlQuestion"), QStringLiteral("Сначала добавьте вопрос"));
    pnlQuestion->setFixedHeight(px(225));
    auto* layout = fillingLayout<QVBoxLayout>(pnlQuestion);

    pnlQuestionTop = createPanel(pnlQuestion, QStringLiteral("pnlQuestionTop"));
    pnlQuestionTop->setFixedHeight(px(32));
    auto* topLayout = fillingLayout<QHBoxLayout>(pnlQuestionTop);

    pnlQuestionTopLeft = createPanel(pnlQuestionTop, QStringLiteral("pnlQuestionTopLeft"));
    // Has to hold the whole question tool bar: six buttons of 80 and three separators of 8 take 6
    // * 80 + 3 * 8 = 504 of the 536, and the rest is left for the bar's own margins and spacing.
    // Another button needs a wider panel.
    pnlQuestionTopLeft->setFixedWidth(px(536));
    tbrQuestion = createToolBar(pnlQuestionTopLeft, QStringLiteral("tbrQuestion"),
                                QStringLiteral("Панель управления вопросами"));
    fillingLayout<QHBoxLayout>(pnlQuestionTopLeft)->addWidget(tbrQuestion);
    // Has neither a hint nor a shortcut of its own; the menu's items bring theirs.
    btnQFile = addToolButton(tbrQuestion, QStringLiteral("btnQFile"), QStringLiteral("Файл"), {}, 4,
                             &TfrmMainConstructor::btnQFileClick, {});
    addSeparator(tbrQuestion);
    // Alt marks the question's keys: Alt+Insert adds a question, while Insert alone adds an answer
    // variant.
    btnQAdd =
        addToolButton(tbrQuestion, QStringLiteral("btnQAdd"), QStringLiteral("Добавить"),
                      QStringLiteral("Добавить вопрос"), 0, &TfrmMainConstructor::btnQAddClick,
                      QKeySequence(Qt::ALT | Qt::Key_Insert));
    btnQRemove =
        addToolButton(tbrQuestion, QStringLiteral("btnQRemove"), QStringLiteral("Удалить"),
                      QStringLiteral("Удалить вопрос"), 1, &TfrmMainConstructor::btnQRemoveClick,
                      QKeySequence(Qt::ALT | Qt::Key_Delete));
    addSeparator(tbrQuestion);
    btnQPrev =
        addToolButton(tbrQuestion, QStringLiteral("btnQPrev"), QStringLiteral("Назад"),
                      QStringLiteral("Показать предудущий вопрос"), 2,
                      &TfrmMainConstructor::btnQPrevClick, QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    btnQNext = addToolButton(tbrQuestion, QStringLiteral("btnQNext"), QStringLiteral("Вперед"),
                             QStringLiteral("Показать следующий вопрос"), 3,
                             &TfrmMainConstructor::btnQNextClick,
                             QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    addSeparator(tbrQuestion);
    btnQParam =
        addToolButton(tbrQuestion, QStringLiteral("btnQParam"), QStringLiteral("Прочие"), {}, 5,
                      &TfrmMainConstructor::btnQParamClick, QKeySequence(Qt::ALT | Qt::Key_Return));

    pnlQuestionTopRight = createPanel(pnlQuestionTop, QStringLiteral("pnlQuestionTopRight"));
    // The text for an empty test, which is what the window starts with.
    lblInfo = new QLabel(QStringLiteral("Вопрос 0 из 0"), pnlQuestionTopRight);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setStatusTip(QStringLiteral("Номер вопроса"));
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblInfo->setIndent(px(4));
    fillingLayout<QHBoxLayout>(pnlQuestionTopRight)->addWidget(lblInfo);

    topLayout->addWidget(pnlQuestionTopLeft);
    topLayout->addWidget(pnlQuestionTopRight, 1);

    Question = new QPlainTextEdit(pnlQuestion);
    Question->setObjectName(QStringLiteral("Question"));
    Question->setFrameStyle(QFrame::Box | QFrame::Plain);
    describe(Question, QStringLiteral("Текст вопроса"), QStringLiteral("Текст вопроса"));
    // Tab moves on to the answer list instead of typing a tab into the question.
    Question->setTabChangesFocus(true);
    // textChanged is also emitted when code sets the text, so QuestionChange runs when a question
    // is put on display, not only when the user types.
    connect(Question, &QPlainTextEdit::textChanged, this, &TfrmMainConstructor::QuestionChange);

    layout->addWidget(pnlQuestionTop);
    layout->addWidget(Question, 1);
    // Keeps the tool bar at the top while the memo is hidden.
    layout->addStretch(0);
}

void TfrmMainConstructor::createAnswersPanel() {
    // The same hint as the question panel's: with no question there is no list to fill.
    pnlAnswers =
        createPanel(this, QStringLiteral("pnlAnswers"), QStringLiteral("Сначала добавьте вопрос"));
    auto* layout = fillingLayout<QVBoxLayout>(pnlAnswers);

    tbrAnswers = createToolBar(pnlAnswers, QStringLiteral("tbrAnswers"),
                               QStringLiteral("Панель управления ответами"));
    btnAAdd = addToolButton(tbrAnswers, QStringLiteral("btnAAdd"), QStringLiteral("Добавить"),
                            QStringLiteral("Добавить вариант ответа"), 0,
                            &TfrmMainConstructor::btnAAddClick, QKeySequence(Qt::Key_Insert));
    // No shortcut is given here, unlike the button for removing a question.
    btnARemove = addToolButton(tbrAnswers, QStringLiteral("btnARemove"), QStringLiteral("Удалить"),
                               QStringLiteral("Удалить вариант ответа"), 1,
                               &TfrmMainConstructor::btnARemoveClick, {});

    // The model keeps a reference to Test, so the form must change that object in place, as the
    // import does by moving into it, and never put another in its stead.
    answersModel = new AnswersModel(Test, this);
    Answers = new AnswerListView(pnlAnswers);
    // Comes before the header and selection calls below: section 0 exists only once the model
    // supplies its column, and setModel creates the selection model that is connected further
    // down. Setting a model again would make a new one, without that connection.
    Answers->setModel(answersModel);
    Answers->setObjectName(QStringLiteral("Answers"));
    describe(Answers, QStringLiteral("Варианты ответа"),
             QStringLiteral("Список ответов, двойной щелчек для редактирования, галками отмечены "
                            "правильные ответы"));
    Answers->setFrameStyle(QFrame::Box | QFrame::Plain);
    Answers->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The header is only a title: it does not react to clicks, nor turn bold with the selection.
    Answers->horizontalHeader()->setSectionsClickable(false);
    Answers->horizontalHeader()->setHighlightSections(false);
    Answers->verticalHeader()->hide();
    // With fixed sections the rows take the default height and are not measured one by one, which
    // matters for long lists.
    Answers->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text per item, as compact as a list of this font allows.
    Answers->verticalHeader()->setDefaultSectionSize(Answers->fontMetrics().height() + px(4));
    Answers->setShowGrid(true);
    Answers->setWordWrap(false);
    Answers->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most is selected, which is what selectedRow and the list's selection events count
    // on.
    Answers->setSelectionMode(QAbstractItemView::SingleSelection);
    // The variants' text is not edited in place; the model does not flag its items as editable
    // either.
    Answers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list rather than walking its rows.
    Answers->setTabKeyNavigation(false);
    // Ticks are made in the view and change the test directly, so this signal is how the form
    // learns that there is something to save.
    connect(answersModel, &AnswersModel::tickChanged, this, &TfrmMainConstructor::markChanged);
    connect(Answers->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmMainConstructor::AnswersSelectItem);
    // Both are needed: keys go to the list itself, while mouse events over the rows go to its
    // viewport.
    Answers->installEventFilter(this);
    Answers->viewport()->installEventFilter(this);
    // Both widgets must already exist and share a window, so this waits for the list although the
    // question was made earlier.
    setTabOrder(Question, Answers);

    StatusBar = new QStatusBar(pnlAnswers);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));

    layout->addWidget(tbrAnswers);
    layout->addWidget(Answers, 1);
    // Keeps the tool bar at the top and the status bar at the bottom while the list is hidden.
    layout->addStretch(0);
    layout->addWidget(StatusBar);
}

QToolBar* TfrmMainConstructor::createToolBar(QWidget* parent, const QString& name,
                                             const QString& hint) {
    auto* toolBar = new QToolBar(parent);
    toolBar->setObjectName(name);
    toolBar->setStatusTip(hint);
    toolBar->setAccessibleDescription(hint);
    // The bar sits in a panel made to its size, so it can be neither dragged nor detached.
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(px(16), px(16)));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setContentsMargins(0, 0, 0, 0);
    return toolBar;
}

// Makes a button whose click calls the given method of the form. The image is an index into
// ImageList, and an index outside it gives a button without an icon. An empty key sequence means
// no shortcut.
QToolButton* TfrmMainConstructor::addToolButton(QToolBar* toolBar, const QString& name,
                                                const QString& caption, const QString& hint,
                                                int image, void (TfrmMainConstructor::*click)(),
                                                const QKeySequence& keys) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(ImageList.value(image));
    // Set on the button too, since a tool bar does not pass its style to tool buttons added as
    // widgets.
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFixedWidth(px(80));
    // Clicking a tool button leaves the focus (and the list's selection) where it was.
    button->setFocusPolicy(Qt::NoFocus);
    describe(button, caption, hint);
    connect(button, &QToolButton::clicked, this, click);
    toolBar->addWidget(button);
    // The buttons take no focus, so the keyboard reaches them through a shortcut of the window;
    // like a click, it does nothing while the button is disabled.
    if (!keys.isEmpty()) {
        // The shortcut goes through click(), so the key and the mouse reach the same slot. The
        // button is the connection's context, which ends it with the button that the lambda holds.
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(keys);
        connect(shortcut, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        // An action's shortcut works only once the action is added to a widget; the form serves,
        // as this action is on no menu.
        addAction(shortcut);
    }
    return button;
}

void TfrmMainConstructor::addSeparator(QToolBar* toolBar) {
    // A plain frame of fixed width, so that the space the separators take in the panel is known.
    auto* separator = new QFrame(toolBar);
    separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    separator->setFixedWidth(px(8));
    toolBar->addWidget(separator);
}

void TfrmMainConstructor::createFileMenu() {
    mnuFile = new QMenu(this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The pop-up menu is a window of its own, whose status tips never reach ours.
    connect(mnuFile, &QMenu::hovered, this,
            [this](const QAction* item) { StatusBar->showMessage(item->statusTip()); });
    // Makes one item of the menu and returns it for its member. The form owns the action, while
    // the menu only shows it. The click parameter is generic, so each item can pass its own
    // lambda. Items without a status tip show an empty message when hovered, which removes the
    // hint of the item before.
    auto addItem = [this](const QString& name, const QString& caption, const QKeySequence& keys,
                          auto click) {
        auto* item = new QAction(caption, this);
        item->setObjectName(name);
        item->setShortcut(keys);
        connect(item, &QAction::triggered, this, click);
        mnuFile->addAction(item);
        // Also on the window, so that the shortcuts work while the menu is closed.
        addAction(item);
        return item;
    };
    // The order of these calls is the order of the items in the menu.
    mnuFileNew = addItem(QStringLiteral("mnuFileNew"), QStringLiteral("Новый"),
                         QKeySequence(Qt::CTRL | Qt::Key_N), [this] { mnuFileNewClick(); });
    mnuFile->addSeparator();
    mnuFileOpen = addItem(QStringLiteral("mnuFileOpen"), QStringLiteral("Открыть"),
                          QKeySequence(Qt::CTRL | Qt::Key_O), [this] { mnuFileOpenClick(); });
    mnuFile->addSeparator();
    mnuFileSave = addItem(QStringLiteral("mnuFileSave"), QStringLiteral("Сохранить"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), [this] { mnuFileSaveClick(); });
    // Shift gives the variant of a command: Ctrl+S saves and Ctrl+Shift+S asks for a name, as
    // Ctrl+P prints and Ctrl+Shift+P makes a PDF.
    mnuFileSaveAs =
        addItem(QStringLiteral("mnuFileSaveAs"), QStringLiteral("Сохранить как..."),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { mnuFileSaveAsClick(); });
    mnuFile->addSeparator();
    mnuFileImport = addItem(QStringLiteral("mnuFileImport"), QStringLiteral("Импорт…"),
                            QKeySequence(Qt::CTRL | Qt::Key_I), [this] { mnuFileImportClick(); });
    // The tip can be set after the item is made, as the hover handler reads it anew each time.
    mnuFileImport->setStatusTip(
        QStringLiteral("Импортировать вопросы из файла GIFT, Moodle XML, Aiken или QTI"));
    mnuFileExport = addItem(QStringLiteral("mnuFileExport"), QStringLiteral("Экспорт…"),
                            QKeySequence(Qt::CTRL | Qt::Key_E), [this] { mnuFileExportClick(); });
    mnuFileExport->setStatusTip(
        QStringLiteral("Экспортировать тест в формат GIFT, Moodle XML, Aiken или QTI"));
    mnuFile->addSeparator();
    mnuFilePrint = addItem(QStringLiteral("mnuFilePrint"), QStringLiteral("Печать…"),
                           QKeySequence(Qt::CTRL | Qt::Key_P), [this] { mnuFilePrintClick(); });
    mnuFilePrint->setStatusTip(QStringLiteral("Напечатать тест, по желанию с ключом ответов"));
    mnuFileExportPdf = addItem(QStringLiteral("mnuFileExportPdf"), QStringLiteral("Экспорт в PDF…"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                               [this] { mnuFileExportPdfClick(); });
    mnuFileExportPdf->setStatusTip(
        QStringLiteral("Сохранить страницы для печати в файл PDF, по желанию с ключом ответов"));
    mnuFile->addSeparator();
    // The empty braces are an empty key sequence: the command can be reached through the menu
    // only, as can the exit.
    mnuFileCollectResults =
        addItem(QStringLiteral("mnuFileCollectResults"), QStringLiteral("Собирать результаты"), {},
                [this] { mnuFileCollectResultsClick(); });
    mnuFileCollectResults->setStatusTip(QStringLiteral(
        "Создать рядом с тестом папку, в которую ученики будут сохранять результаты"));
    mnuFileResults = addItem(QStringLiteral("mnuFileResults"), QStringLiteral("Результаты…"),
                             QKeySequence(Qt::CTRL | Qt::Key_R), [this] { mnuFileResultsClick(); });
    mnuFileResults->setStatusTip(
        QStringLiteral("Показать собранные результаты теста, статистику вопросов и графики"));
    mnuFile->addSeparator();
    // Closes the window like its close button, so the question about unsaved changes is asked in
    // closeEvent and can still keep the window open.
    mnuFileExit = addItem(QStringLiteral("mnuFileExit"), QStringLiteral("Выход"), {},
                          [this] { mnuFileExitClick(); });
}
