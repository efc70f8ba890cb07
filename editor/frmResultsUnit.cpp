// The results window: gathering, the tables and charts, and saving the tables.

#include "frmResultsUnit.h"

#include "prompts.h"
#include "resultsCharts.h"
#include "resultsExport.h"
#include "resultsTableModel.h"
#include "tableSortChooser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStringListModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

const QString errorCaption = QStringLiteral("Ошибка!");
// "Окончание" in the attempts table, "Текст" in the questions table.
constexpr int kFinishedColumn = 4;
constexpr int kTextColumn = 1;
// Upper limit for the question text column after fitting, so that one long question does not push
// the other columns out of view.
constexpr int kWidestTextColumn = 360;

// A figure that could not be worked out shows as a dash, which keeps it apart from a real zero.
QString figure(const std::optional<double>& value) {
    return value ? decimalText(*value) : QStringLiteral("—");
}

QTableView* createTable(QWidget* parent, const QString& name, const QString& accessibleName,
                        QSortFilterProxyModel* model, int sortedBy) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setSortingEnabled(true);
    // Enabling sorting already sorts by whatever column the header holds, so the wanted starting
    // column is set after it, and after the model, which supplies the columns.
    view->sortByColumn(sortedBy, Qt::AscendingOrder);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // Rows of equal height are laid out without measuring each one: fast for long tables.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return view;
}

// Puts a sorting layer between a model and its view. Sorting rearranges the proxy's rows and
// leaves the source model in its own order, which is why the saved tables do not depend on the
// headers clicked. With dynamic sorting on, rows that arrive with a later refresh take their place
// in the order already chosen.
QSortFilterProxyModel* sortedOver(ResultsTableModel* model, QObject* parent) {
    auto* sorted = new QSortFilterProxyModel(parent);
    sorted->setSourceModel(model);
    sorted->setSortRole(ResultsTableModel::SortRole);
    sorted->setSortLocaleAware(true);
    sorted->setDynamicSortFilter(true);
    return sorted;
}

// The questions table as the window shows it: the saved one and how many ticked each variant.
ResultsTable withTicks(ResultsTable table, const TestStatistics& statistics) {
    // The table was taken by value: the added column stays out of the caller's copy, which is the
    // one written to files.
    table.headers.append(QStringLiteral("Отмечали варианты"));
    // Row q is paired with question q by position, and the loop ends at the shorter of the two
    // lists, so rows without statistics simply get no ticks cell.
    for (std::size_t q = 0; q < table.rows.size() && q < statistics.perQuestion.size(); ++q) {
        QStringList ticks;
        const std::vector<int>& counts = statistics.perQuestion[q].ticks;
        for (std::size_t v = 0; v < counts.size(); ++v) {
            // Variants are numbered from 1 for the reader: counts of 3, 0 and 5 become "1 — 3, 2 —
            // 0, 3 — 5".
            ticks.append(QStringLiteral("%1 — %2").arg(v + 1).arg(counts[v]));
        }
        table.rows[q].emplace_back(ticks.join(QStringLiteral(", ")));
    }
    return table;
}

} // namespace

// Folder mode. The empty service passed on is what the rest of the class tests to tell the two
// modes apart.
TfrmResults::TfrmResults(Prompts& prompts, const QStringList& folders, const QString& testFile,
                         QWidget* parent, FileSystem& fileSystem)
    : TfrmResults(prompts, folders, QString(), testFile, parent, fileSystem) {}

// Server mode: the folder list stays empty, and rescan branches off to the server before it would
// use the watcher or the gatherer.
TfrmResults::TfrmResults(Prompts& prompts, const Server& server, const QString& testFile,
                         QWidget* parent, FileSystem& fileSystem)
    : TfrmResults(prompts, {}, server.service, testFile, parent, fileSystem) {}

TfrmResults::TfrmResults(Prompts& prompts, const QStringList& folders, const QString& service,
                         const QString& testFile, QWidget* parent, FileSystem& fileSystem)
    : QWidget(parent, Qt::Window), prompts(prompts), fileSystem(fileSystem),
      watchedFolders(folders), testFile(testFile), gatherer(fileSystem), serverService(service) {
    setObjectName(QStringLiteral("frmResults"));
    setWindowTitle(Caption);
    // The test file is read once, here. If that fails, testFile stays filled while test stays
    // empty; later code relies on this pair to tell "named but not read" from "no test file
    // given". The reason goes into ownMessages, which is kept for the life of the window.
    if (!testFile.isEmpty()) {
        QString error;
        test = readTestVersionFile(fileSystem, testFile, &error);
        if (!test) {
            ownMessages.append(error);
        }
    }
    createControls();

    if (serverService.isEmpty()) {
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this,
                [this] { soonTimer.start(); });
        // Each change in a folder restarts this timer, so a burst of files leads to one rescan,
        // 200 ms after the last of them. Changes at 0, 100 and 250 ms give a single rescan at 450
        // ms.
        soonTimer.setSingleShot(true);
        soonTimer.setInterval(200);
        connect(&soonTimer, &QTimer::timeout, this, &TfrmResults::rescan);
    }
    // The periodic timer runs in both modes. With a server it is the regular source of new reads;
    // with folders it backs up the watcher and finds folders that did not exist at the start.
    rescanTimer.setInterval(serverService.isEmpty() ? kRescanInterval : kServerRescanInterval);
    connect(&rescanTimer, &QTimer::timeout, this, &TfrmResults::rescan);
    rescanTimer.start();
    // The first pass does not wait for a timer. It has to come after createControls, because it
    // fills the combo box, models and labels made there.
    rescan();
}

void TfrmResults::createControls() {
    resize(1000, 720);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    lblTest = new QLabel(this);
    lblTest->setObjectName(QStringLiteral("lblTest"));
    lblTest->setWordWrap(true);
    // Titles and names come from records: plain text, never markup.
    lblTest->setTextFormat(Qt::PlainText);
    lblTest->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(lblTest, 1);
    auto* versionLabel = new QLabel(QStringLiteral("Версия теста:"), this);
    cmbVersion = new QComboBox(this);
    cmbVersion->setObjectName(QStringLiteral("cmbVersion"));
    cmbVersion->setAccessibleName(QStringLiteral("Версия теста"));
    versionLabel->setBuddy(cmbVersion);
    // Connected before the box has any items, so code that refills the box must block its signals,
    // or each refill would count as a choice by the user.
    connect(cmbVersion, &QComboBox::currentIndexChanged, this, &TfrmResults::chooseVersion);
    top->addWidget(versionLabel);
    top->addWidget(cmbVersion);
    // A test file fixes the version; a folder by itself may hold several.
    versionLabel->setVisible(testFile.isEmpty());
    // Even when hidden, the box is filled and carries the selection: rescan takes chosenVersion
    // from its current item.
    cmbVersion->setVisible(testFile.isEmpty());
    layout->addLayout(top);

    lblFigures = new QLabel(this);
    lblFigures->setObjectName(QStringLiteral("lblFigures"));
    lblFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFigures->setTextFormat(Qt::PlainText);
    layout->addWidget(lblFigures);

    attemptsModel = new ResultsTableModel(this);
    questionsModel = new ResultsTableModel(this);
    // The views are given these proxies, while new data and the CSV and XLSX export go through the
    // source models and questionsExported.
    attemptsSorted = sortedOver(attemptsModel, this);
    questionsSorted = sortedOver(questionsModel, this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // Attempts in the order they finished, questions in the file's order, until a header is
    // clicked or another column chosen above the table.
    const auto addTable = [&](const QString& name, const QString& caption,
                              QSortFilterProxyModel* model, int sortedBy) {
        // A widget created with the splitter as its parent is added to it at once, so the order of
        // creation is the order on screen.
        auto* pane = new QWidget(splitter);
        auto* paneLayout = new QVBoxLayout(pane);
        paneLayout->setContentsMargins(0, 0, 0, 0);
        QTableView* table = createTable(pane, name, caption, model, sortedBy);
        // The chooser's name is derived from the table's by dropping the "tbl" prefix:
        // "tblAttempts" gives "cmbSortAttempts".
        paneLayout->addWidget(
            new TableSortChooser(table, QStringLiteral("%1: сортировать по").arg(caption),
                                 QStringLiteral("cmbSort") + name.mid(3), pane));
        paneLayout->addWidget(table, 1);
        return table;
    };
    tblAttempts = addTable(QStringLiteral("tblAttempts"), QStringLiteral("Попытки"), attemptsSorted,
                           kFinishedColumn);
    tblQuestions =
        addTable(QStringLiteral("tblQuestions"), QStringLiteral("Вопросы"), questionsSorted, 0);
    auto* charts = new QWidget(splitter);
    auto* chartsLayout = new QHBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    const auto addChart = [&](const QString& name, const QString& title) {
        auto* box = new QGroupBox(title, charts);
        auto* chart = new BarChart(box);
        chart->setObjectName(name);
        chart->setAccessibleName(title);
        (new QVBoxLayout(box))->addWidget(chart);
        chartsLayout->addWidget(box);
        return chart;
    };
    chtScores = addChart(QStringLiteral("chtScores"), QStringLiteral("Баллы: сколько попыток"));
    chtFacility = addChart(QStringLiteral("chtFacility"), QStringLiteral("Решаемость вопросов, %"));
    lstMessages = new QListView(splitter);
    lstMessages->setObjectName(QStringLiteral("lstMessages"));
    lstMessages->setAccessibleName(QStringLiteral("Пропущенные файлы"));
    lstMessages->setUniformItemSizes(true);
    lstMessages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    messagesModel = new QStringListModel(this);
    lstMessages->setModel(messagesModel);
    // The indexes follow the order in which the panes were created: 0 attempts, 1 questions, 2
    // charts, 3 messages. A pane inserted earlier shifts them all.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 2);
    splitter->setStretchFactor(3, 1);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const QString& name, const QString& caption, auto click) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, click);
        buttons->addWidget(button);
        return button;
    };
    btnAttemptsCsv = addButton(QStringLiteral("btnAttemptsCsv"), QStringLiteral("Попытки в CSV…"),
                               &TfrmResults::saveAttemptsCsv);
    btnQuestionsCsv = addButton(QStringLiteral("btnQuestionsCsv"), QStringLiteral("Вопросы в CSV…"),
                                &TfrmResults::saveQuestionsCsv);
    btnXlsx = addButton(QStringLiteral("btnXlsx"), QStringLiteral("Обе таблицы в XLSX…"),
                        &TfrmResults::saveXlsx);
    lblSaved = new QLabel(this);
    lblSaved->setObjectName(QStringLiteral("lblSaved"));
    lblSaved->setTextFormat(Qt::PlainText);
    buttons->addWidget(lblSaved, 1);
    layout->addLayout(buttons);
}

// Runs from the constructor, the periodic timer and the delayed folder signal. In folder mode it
// gathers new records, regroups them by test version, narrows them to the test file if one was
// given, refills the version box and redraws. In server mode it just asks for a read, and the
// display is updated when that read ends.
void TfrmResults::rescan() {
    if (!serverService.isEmpty()) {
        readServer();
        return;
    }
    // A folder that appears later is watched from then on.
    for (const QString& folder : watchedFolders) {
        // A folder deleted from disk drops out of the watcher's own list, so this check also takes
        // it up again once it is back.
        if (!watcher.directories().contains(folder) && QFileInfo(folder).isDir()) {
            watcher.addPath(folder);
        }
    }
    const qsizetype messagesBefore = gatherer.messages().size();
    const int added = gatherer.gather(watchedFolders);
    // With no new record and no new message the window is left untouched, so selection and
    // scrolling survive the periodic passes. shownOnce lets the very first pass through even for
    // an empty folder, since the "no attempts yet" state has to be drawn too.
    if (added == 0 && gatherer.messages().size() == messagesBefore && shownOnce) {
        return;
    }
    shownOnce = true;
    // The groups hold pointers to records instead of copies, so they are built afresh after a
    // gather that brought something.
    versions = groupByTestVersion(gatherer.records());
    if (test) {
        std::vector<TestVersion> ofTheTest;
        for (TestVersion& version : versions) {
            if (version.sha256 != test->sha256) {
                continue;
            }
            // A record may carry the right hash and still not fit the test, and is then left out
            // of tables and statistics. All records are regrouped on each full pass, so
            // misfitsReported remembers the attempts already named; without it the same message
            // would be added again and again.
            std::erase_if(version.attempts, [this](const ResultRecord* attempt) {
                QString error;
                if (recordFitsTest(*attempt, *test, &error)) {
                    return false;
                }
                if (!misfitsReported.contains(attempt->attempt)) {
                    misfitsReported.insert(attempt->attempt);
                    ownMessages.append(error);
                }
                return true;
            });
            // A version whose attempts were all dropped must not stay: versionCaption reads the
            // last attempt.
            if (!version.attempts.empty()) {
                ofTheTest.push_back(std::move(version));
            }
        }
        versions = std::move(ofTheTest);
    } else if (!testFile.isEmpty()) {
        versions.clear(); // the test file did not read: which version is its own is unknown
    }

    {
        // Clearing and filling the box changes its current index. Unblocked, that would call
        // chooseVersion on a half-filled list and overwrite chosenVersion before it is looked up
        // below.
        const QSignalBlocker blocker(cmbVersion);
        cmbVersion->clear();
        for (const TestVersion& version : versions) {
            cmbVersion->addItem(versionCaption(version), version.sha256);
        }
        // The selection is restored by hash, since indexes may shift when versions appear. A
        // version no longer present gives -1 and falls back to the first entry; in an empty box
        // nothing is selected and the chosen version becomes empty.
        const int chosen = cmbVersion->findData(chosenVersion);
        cmbVersion->setCurrentIndex(chosen >= 0 ? chosen : 0);
        chosenVersion = cmbVersion->currentData().toString();
    }
    showMessages();
    showChosenVersion();
}

// Rebuilds the whole list from three sources: the window's own messages, the gatherer's, and the
// server problem. The last is a single string replaced by each read, so repeated failures do not
// pile up. With nothing to say the list is hidden and leaves its space to the other panes.
void TfrmResults::showMessages() {
    QStringList messages = ownMessages + gatherer.messages();
    if (!serverProblem.isEmpty()) {
        messages.append(serverProblem);
    }
    messagesModel->setStringList(messages);
    lstMessages->setVisible(messagesModel->rowCount() > 0);
}

// Starts a background read, one at a time. Requests made while it runs are merged into a flag, and
// showServerRead starts a single further read for them, however many there were.
void TfrmResults::readServer() {
    if (serverReading) {
        serverReadAgain = true;
        return;
    }
    serverReading = true;
    // A test file that did not read names no version: none of the server's is its own.
    std::optional<QString> onlyVersion;
    if (!testFile.isEmpty()) {
        onlyVersion = test ? test->sha256 : QString();
    }
    // The thread owns what it reads and outlives the window if it must: a window closed while
    // the server keeps it waiting is simply not told.
    auto read = std::make_shared<ServerResultsRead>();
    // The service, the preferred version and the filter are captured as copies, so the worker does
    // not touch members that the window may change meanwhile.
    QThread* reading =
        QThread::create([read, service = serverService, preferred = chosenVersion, onlyVersion] {
            *read = readServerResults(service, preferred, onlyVersion);
        });
    // The thread object has no parent, so it must delete itself when done.
    connect(reading, &QThread::finished, reading, &QObject::deleteLater);
    // The program does not end under a read still using the database driver; the read gives up
    // by itself within the reader's timeout.
    connect(qApp, &QCoreApplication::aboutToQuit, reading, [reading] { reading->wait(); });
    // With the window as context the handler runs in the window's thread and is dropped if the
    // window is gone. By the time finished is emitted the worker has stopped writing, so the
    // result can be moved out without a lock.
    connect(reading, &QThread::finished, this, [this, read] {
        // Cleared before the result is shown, because showServerRead may call readServer, which
        // would otherwise just set the flag again instead of starting.
        serverReading = false;
        showServerRead(std::move(*read));
    });
    reading->start();
}

// Takes one finished read to the screen. A failure changes the messages and keeps the tables; an
// unchanged result leaves the tables alone; anything else replaces them.
void TfrmResults::showServerRead(ServerResultsRead read) {
    // Remembered before the problem is overwritten: when the server answers again with unchanged
    // results, the messages still need a refresh to remove the old failure.
    const bool failedBefore = !serverProblem.isEmpty();
    serverProblem = read.error;
    if (!read.error.isEmpty() || isShownAlready(read)) {
        // What was read before stays on show, with the reason the server is not answering now.
        if (!read.error.isEmpty() || failedBefore) {
            showMessages();
        }
        // Nothing has been shown so far, so the empty state is drawn. shownOnce stays false here,
        // and thus the first successful answer is displayed even if it holds no attempts.
        if (!shownOnce) {
            showChosenVersion();
        }
    } else {
        showServerVersion(std::move(read));
    }
    if (serverReadAgain) {
        serverReadAgain = false;
        readServer();
    }
}

bool TfrmResults::isShownAlready(const ServerResultsRead& read) const {
    // Attempts are only ever added to a server: the same counts are the same results, and the
    // tables are left as the teacher scrolled and sorted them.
    const auto sameCounts = [](const ServerTestVersion& a, const ServerTestVersion& b) {
        return a.sha256 == b.sha256 && a.attempts == b.attempts;
    };
    // In server mode versions holds at most one entry, the version on show, so the front one is
    // enough.
    const QString versionShown = versions.empty() ? QString() : versions.front().sha256;
    // The form of std::equal with both ends also compares the lengths, so a version added on the
    // server counts as a change. A version going from 11 to 12 attempts does too, even when it is
    // not the one on show.
    return shownOnce && read.sha256 == versionShown &&
           read.attempts.size() == serverAttempts.size() &&
           std::equal(read.versions.begin(), read.versions.end(), serverVersions.begin(),
                      serverVersions.end(), sameCounts);
}

void TfrmResults::showServerVersion(ServerResultsRead read) {
    shownOnce = true;
    // Emptied first: the old entry points at records in serverAttempts, which is replaced two
    // lines below.
    versions.clear();
    serverVersions = std::move(read.versions);
    serverAttempts = std::move(read.attempts);
    serverStatistics = std::move(read.statistics);
    const auto found = std::find_if(serverVersions.begin(), serverVersions.end(),
                                    [&](const auto& held) { return held.sha256 == read.sha256; });
    if (found != serverVersions.end()) {
        // The server's data is put into the same form the folder mode uses, so that
        // showChosenVersion serves both.
        TestVersion version;
        version.sha256 = found->sha256;
        version.file = found->file;
        version.number = found->number;
        version.title = found->title;
        version.questions = found->questions;
        for (const ResultRecord& attempt : serverAttempts) {
            // Points into serverAttempts, so that member may not be changed or refilled while
            // versions holds this entry.
            version.attempts.push_back(&attempt);
        }
        versions.push_back(std::move(version));
    }
    {
        const QSignalBlocker blocker(cmbVersion);
        cmbVersion->clear();
        for (const ServerTestVersion& held : serverVersions) {
            // Attempts are loaded for one version only, so these captions use the count the server
            // gives; versionCaption would need the attempts themselves.
            cmbVersion->addItem(QStringLiteral("«%1» (№ %2), попыток: %3")
                                    .arg(held.title, held.number)
                                    .arg(held.attempts),
                                held.sha256);
        }
        cmbVersion->setCurrentIndex(std::max(0, cmbVersion->findData(read.sha256)));
        chosenVersion = read.sha256;
    }
    showMessages();
    showChosenVersion();
}

void TfrmResults::chooseVersion(int index) {
    chosenVersion = cmbVersion->itemData(index).toString();
    if (!serverService.isEmpty()) {
        // Only the version on show was read from the server: the chosen one is asked for.
        readServer();
        return;
    }
    showChosenVersion();
}

QString TfrmResults::sourceText() const {
    if (!serverService.isEmpty()) {
        return QStringLiteral("Сервер результатов: %1").arg(serverService);
    }
    return QStringLiteral("Папка результатов: %1")
        .arg(QDir::toNativeSeparators(watchedFolders.join(QStringLiteral(", "))));
}

// Needs at least one attempt, because back() on an empty list is undefined. The date shown is when
// the last attempt in the list finished.
QString TfrmResults::versionCaption(const TestVersion& version) const {
    return QStringLiteral("«%1» от %2, попыток: %3")
        .arg(version.title, localTimeText(version.attempts.back()->finished))
        .arg(version.attempts.size());
}

// The common last step of both modes: finds the chosen version by hash and fills tables, labels
// and charts from it. It can be called again at any time, as it replaces everything it shows and
// keeps no pointer to the version it found.
void TfrmResults::showChosenVersion() {
    const auto found = std::find_if(versions.begin(), versions.end(), [this](const auto& version) {
        return version.sha256 == chosenVersion;
    });
    const bool shown = found != versions.end();
    // Saving writes what the window holds, so the buttons follow whether a version is on show.
    btnAttemptsCsv->setEnabled(shown);
    btnQuestionsCsv->setEnabled(shown);
    btnXlsx->setEnabled(shown);
    if (!shown) {
        // Everything tied to the previous version is emptied, the export copy included, so no old
        // figures remain beside the "no attempts yet" text.
        current = TestStatistics();
        attemptsModel->setTable({});
        questionsExported = {};
        questionsModel->setTable({});
        chtScores->setBars({}, std::nullopt, {});
        chtFacility->setBars({}, 100.0, {});
        lblTest->setText(QStringLiteral("Попыток пока нет. %1").arg(sourceText()));
        lblFigures->clear();
        setWindowTitle(Caption);
        return;
    }
    const TestVersion& version = *found;
    // A server's figures are its own, never worked out here from its attempts.
    current = serverService.isEmpty() ? computeStatistics(version) : serverStatistics;
    const QStringList noTexts;
    attemptsModel->setTable(attemptsTable(version));
    // This copy, without the ticks column, is what the CSV and XLSX files receive; the model below
    // gets the widened one.
    questionsExported = questionsTable(version, current, test ? test->questionTexts : noTexts);
    questionsModel->setTable(withTicks(questionsExported, current));
    lblTest->setText(QStringLiteral("Тест «%1» (№ %2, файл %3). %4")
                         .arg(version.title, version.number, version.file, sourceText()));
    // The count in the caption shows a teacher the class finishing, even behind other windows.
    setWindowTitle(QStringLiteral("%1 — %2, попыток: %3")
                       .arg(Caption, version.title)
                       .arg(version.attempts.size()));
    // Arguments are filled in by number, so their order must match the text: attempts, mean,
    // questions, median, deviation, alpha. Alpha has a format of its own, two decimals and a
    // comma: 0.8312 is shown as "0,83".
    lblFigures->setText(QStringLiteral("Попыток: %1. Средний балл: %2 из %3. Медиана: %4. "
                                       "Стандартное отклонение: %5. Альфа Кронбаха: %6.")
                            .arg(current.attempts)
                            .arg(figure(current.mean))
                            .arg(version.questions)
                            .arg(figure(current.median), figure(current.standardDeviation),
                                 current.alpha
                                     ? QString::number(*current.alpha, 'f', 2).replace(u'.', u',')
                                     : QStringLiteral("—")));
    // Fitted to the contents once per version shown; the teacher's own widths stay after that.
    if (fittedVersion != version.sha256) {
        fittedVersion = version.sha256;
        tblAttempts->resizeColumnsToContents();
        tblQuestions->resizeColumnsToContents();
        // A column fitted to 900 is cut to 360, while one of 200 stays as it is.
        tblQuestions->setColumnWidth(
            kTextColumn, std::min(tblQuestions->columnWidth(kTextColumn), kWidestTextColumn));
    }
    std::vector<BarChart::Bar> scores;
    // The index is the score itself, starting at zero: counts of 0, 2 and 5 mean that nobody
    // scored 0, two attempts scored 1 and five scored 2. Scores nobody got keep their bar, so the
    // axis has no gaps.
    for (std::size_t score = 0; score < current.scoreCounts.size(); ++score) {
        scores.push_back({QString::number(score), current.scoreCounts[score]});
    }
    chtScores->setBars(std::move(scores), std::nullopt, {});
    std::vector<BarChart::Bar> facility;
    for (std::size_t q = 0; q < current.perQuestion.size(); ++q) {
        // Labels count from 1, so the first question is "В1". The bars follow the order of the
        // statistics and do not move when the questions table is sorted.
        facility.push_back({QStringLiteral("В%1").arg(q + 1), current.perQuestion[q].facility});
    }
    chtFacility->setBars(std::move(facility), 100.0, QStringLiteral(" %"));
}

// Asks where to save, for all three save commands. An empty result means cancelled or refused; a
// refusal has already been explained to the user, so callers just return.
std::optional<QString> TfrmResults::chooseOutput(const QString& filter, const QString& suffix,
                                                 const QString& name) {
    QFileDialog& dialog = SaveTableDialog.dialog();
    // The dialog is shared by the CSV and XLSX commands, so filter, suffix and proposed name are
    // set anew each time; otherwise those of the previous save would remain.
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(name);
    const std::optional<QString> path = SaveTableDialog.choose(prompts);
    if (path && isInsideAResultsFolder(*path, watchedFolders)) {
        showFailure(QStringLiteral("Таблицу нельзя сохранить в папку результатов: файл в ней был "
                                   "бы принят за запись попытки. Выберите другую папку."));
        return std::nullopt;
    }
    return path;
}

void TfrmResults::setUpSaveTableDialog(QFileDialog& dialog) const {
    dialog.setWindowTitle(QStringLiteral("Сохранить таблицу"));
    dialog.setFileMode(QFileDialog::AnyFile);
    // Beside the results folder, not inside it.
    if (!watchedFolders.isEmpty()) {
        // For /data/results this gives /data. With a server there are no folders and the dialog
        // keeps its own starting place.
        dialog.setDirectory(QFileInfo(watchedFolders.front()).absolutePath());
    }
}

void TfrmResults::showFailure(const QString& text) {
    prompts.error(this, text, errorCaption);
}

void TfrmResults::saveAttemptsCsv() {
    const std::optional<QString> path = chooseOutput(
        QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"), QStringLiteral("попытки.csv"));
    if (!path) {
        return;
    }
    // saveCsv returns the reason for a failure and nothing on success. The rows come from the
    // source model, so sorting on screen does not change the file.
    if (const std::optional<QString> failure = saveCsv(fileSystem, *path, attemptsModel->table())) {
        showFailure(*failure);
        return;
    }
    lblSaved->setText(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(*path)));
}

void TfrmResults::saveQuestionsCsv() {
    const std::optional<QString> path = chooseOutput(
        QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"), QStringLiteral("вопросы.csv"));
    if (!path) {
        return;
    }
    // Saves the stored copy instead of the model's table, which has the extra ticks column.
    if (const std::optional<QString> failure = saveCsv(fileSystem, *path, questionsExported)) {
        showFailure(*failure);
        return;
    }
    lblSaved->setText(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(*path)));
}

void TfrmResults::saveXlsx() {
    const std::optional<QString> path =
        chooseOutput(QStringLiteral("Книга Excel (*.xlsx)"), QStringLiteral("xlsx"),
                     QStringLiteral("результаты.xlsx"));
    if (!path) {
        return;
    }
    // The leading :: is required: inside the class the plain name finds this member function,
    // which hides the free function that writes the file.
    if (const std::optional<QString> failure =
            ::saveXlsx(fileSystem, *path, attemptsModel->table(), questionsExported)) {
        showFailure(*failure);
        return;
    }
    lblSaved->setText(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(*path)));
}
