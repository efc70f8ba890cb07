/*
 * Runs the print and PDF export commands from the menu and checks the files they leave behind. A
 * command case first queues the prompts it expects, in the order they appear: the answer key
 * question, the file or print dialog, then an error message if one is due. It then triggers the
 * menu item, which meets them in turn. Printed files are read back as text through pdfPages, while
 * files that had to survive are compared byte by byte or by their kind. Several cases also check
 * that the test on screen is the same after printing.
 */
#include "editorFixture.h"
#include "pdfText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using PrintCommands = EditorTest;
using Answer = Prompts::Answer;

// Both commands ask the same question and only the caption tells them apart, so a change of its
// wording is made here once.
Prompts::Message answerKeyQuestion(const QString& caption) {
    return {QStringLiteral("Добавить после теста ключ ответов?\n"
                           "Это те же страницы с отмеченными правильными ответами."),
            caption, Prompts::Icon::Question, Prompts::Buttons::YesNoCancel, Answer::No};
}

// One right variant in each question; the wrong ones leave the flag out. The cases search the
// printed pages for these texts, so changing a text here means changing the searches too.
const std::vector<QuestionData> fractions = {
    {"Сколько будет 1/2 + 1/4?", {{"три четверти", true}, {"две шестых"}}},
    {"Какая дробь больше?", {{"одна треть"}, {"две трети", true}}},
};

// Joining and collapsing first lets a text be found as one string even where the page wrapped it
// over two lines.
QString joinedPages(const QString& pdf) {
    return collapsedSpaces(pdfPages(pdf).join(u' '));
}

// Chooses the print dialog's last printer, the PDF file, as a user does where printers exist.
void selectPrintToFile(QDialog& dialog) {
    // "printers" is the name of a combo box inside Qt's own print dialog, not one given in this
    // program, so a missing box is reported by name. ASSERT_NE leaves only this helper; the caller
    // goes on.
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    // Counting from the end finds the file entry however many real printers the machine has; with
    // no printers it is entry 0.
    printers->setCurrentIndex(printers->count() - 1);
}

// "Экспорт в PDF…": the key question, the file dialog, the pages; the test itself unchanged.
TEST_F(PrintCommands, ExportWritesTheTestAndOnYesItsAnswerKey) {
    openTest(fractions);
    const QString captionBefore = caption();
    // The same open test is exported twice under two file names, so the pages of the first run
    // cannot satisfy the checks of the second.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        const QString pdf = path(answer == Answer::Yes ? QStringLiteral("with-key.pdf")
                                                       : QStringLiteral("test.pdf"));
        prompts.expectMessage(answerKeyQuestion(QStringLiteral("Экспорт в PDF")), answer);
        prompts.expectFile([&](QFileDialog& dialog) -> std::optional<QString> {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("pdf"));
            return pdf;
        });
        trigger(QStringLiteral("mnuFileExportPdf"));
        const QString text = joinedPages(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Сколько будет 1/2 + 1/4?"))) << pdf.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("две трети")));
        // Checks both directions at once: the key's heading must be there after Yes and must be
        // absent after No.
        EXPECT_EQ(text.contains(QStringLiteral("Ключ ответов")), answer == Answer::Yes);
    }
    EXPECT_EQ(caption(), captionBefore) << "printing changes nothing in the test";
}

TEST_F(PrintCommands, CancelOrADismissedDialogWritesNothing) {
    openTest(fractions);
    // The count so far is kept, so that the check at the end covers only the file dialogs of the
    // four commands below.
    const int fileDialogsBefore = prompts.fileDialogs;
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Экспорт в PDF")), Answer::Cancel);
    trigger(QStringLiteral("mnuFileExportPdf"));
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Печать")), Answer::Cancel);
    trigger(QStringLiteral("mnuFilePrint"));
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Экспорт в PDF")), Answer::No);
    prompts.expectFile(std::nullopt);
    trigger(QStringLiteral("mnuFileExportPdf"));
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Печать")), Answer::No);
    prompts.expectDialog([](QDialog&) { return false; });
    trigger(QStringLiteral("mnuFilePrint"));
    // Of the four runs, the two answered Cancel must stop before any dialog. The two answered No
    // go on and have their dialog dismissed, which makes one more file dialog and one print
    // dialog.
    EXPECT_EQ(prompts.fileDialogs, fileDialogsBefore + 1);
    EXPECT_EQ(prompts.dialogs, 1);
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

// A refused PDF says why, as a refused save does, and an old file under that name stays whole.
TEST_F(PrintCommands, AFileThatCannotBeWrittenGivesTheReason) {
    openTest(fractions);
    QDir(folder.path()).mkdir(QStringLiteral("a-folder.pdf"));
    // A named pipe stands for a target that exists but is neither a regular file nor a folder.
    // Replacing it by a file would go unnoticed without the check at the end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.pdf"))).constData(), 0600), 0);
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {path(QStringLiteral("no-such-folder/test.pdf")), QStringLiteral("Папка не найдена.")},
        {path(QStringLiteral("a-folder.pdf")),
         QStringLiteral("Под этим именем уже есть папка или устройство, а не файл.")},
        {path(QStringLiteral("pipe.pdf")),
         QStringLiteral("Под этим именем уже есть папка или устройство, а не файл.")},
    };
    // Every target uses up three prompts in a fixed order: the key question, the file name and the
    // refusal.
    for (const auto& [file, reason] : cases) {
        prompts.expectMessage(answerKeyQuestion(QStringLiteral("Экспорт в PDF")), Answer::No);
        prompts.expectFile(file);
        // The message is a fixed first line followed by the reason on a line of its own, so each
        // row of the table needs to give only the reason.
        prompts.expectMessage({QStringLiteral("Не удалось записать файл PDF\n") + reason,
                               QStringLiteral("Ошибка!"), Prompts::Icon::Error,
                               Prompts::Buttons::Ok, Answer::Ok});
        trigger(QStringLiteral("mnuFileExportPdf"));
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a-folder.pdf"))).isDir());
    struct stat pipe {};
    // stat() looks at the pipe without opening it; opening a pipe for reading could block until a
    // writer came.
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("pipe.pdf"))).constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode)) << "a pipe is never replaced by a file";
}

// "Печать…" goes through Qt's print dialog; here it prints to a PDF file, as a user can choose.
TEST_F(PrintCommands, PrintGoesThroughThePrintDialog) {
    openTest(fractions);
    const QString pdf = path(QStringLiteral("printed.pdf"));
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Печать")), Answer::Yes);
    prompts.expectDialog([&](QDialog& dialog) {
        // The cast gives null for any other kind of dialog. The check is followed by a plain
        // return, because ASSERT_NE cannot be used in a lambda that returns bool.
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(printDialog, nullptr);
        if (printDialog == nullptr)
            return false;
        // The settings go onto the dialog's own printer, as if chosen by the user; the command has
        // to print with that printer for the file and the landscape page to come out.
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(pdf);
        printDialog->printer()->setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    trigger(QStringLiteral("mnuFilePrint"));
    const QString text = joinedPages(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Какая дробь больше?")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ключ ответов")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // Without a finished pdfinfo there is no page size to compare, so the case ends here.
    ASSERT_TRUE(info.waitForFinished());
    // pdfinfo gives the width first, in points: upright A4 is 595 x 842, so 842 x 595 shows that
    // the landscape setting reached the paper.
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("842 x 595")))
        << "the paper chosen in the dialog";
}

// A print to a file proposes the test's own folder and its title, the characters Windows and
// FAT refuse replaced; an unsaved test's title goes to the current folder.
TEST_F(PrintCommands, APrintToAFileProposesTheTestsFolderAndAPortableName) {
    const QString folderOfTest = path(QStringLiteral("класс 5"));
    ASSERT_TRUE(QDir().mkpath(folderOfTest));
    // The file's name differs from the test's title, which shows that the folder comes from the
    // file and the proposed name from the title.
    const QString file = folderOfTest + QStringLiteral("/дроби.orvik");
    writeTestFile(file, fractions, "7", "Дроби:\t1/2 <и> \"3\\4\"|*?");
    openFile(file);
    // Each refused character becomes one underscore and spaces stay. The colon and the tab give
    // the two after "Дроби", the slash gives "1_2", the backslash "3_4", and the closing quote
    // with "|*?" gives the last four.
    const QString proposed = folderOfTest + QStringLiteral("/Дроби__1_2 _и_ _3_4____.pdf");
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Печать")), Answer::No);
    prompts.expectDialog([&](QDialog& dialog) {
        // This is the file name box of Qt's print dialog, found by the name Qt gives it.
        const auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_NE(fileName, nullptr);
        if (fileName != nullptr) {
            EXPECT_EQ(fileName->text(), proposed);
        }
        // Printed as proposed, to that file.
        dialog.show();
        // The choice of printer decides where the accepted dialog prints, so the file entry must
        // be selected before accept().
        selectPrintToFile(dialog);
        dialog.accept();
        return true;
    });
    trigger(QStringLiteral("mnuFilePrint"));
    EXPECT_TRUE(joinedPages(proposed).contains(QStringLiteral("Какая дробь больше?")));

    trigger(QStringLiteral("mnuFileNew"));
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Печать")), Answer::No);
    prompts.expectDialog([](QDialog& dialog) {
        const auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_NE(fileName, nullptr);
        if (fileName != nullptr) {
            // A new test has neither a file nor a title, so the current folder and the name "Тест"
            // take their places.
            EXPECT_EQ(fileName->text(), QDir::current().filePath(QStringLiteral("Тест.pdf")));
        }
        return false;
    });
    trigger(QStringLiteral("mnuFilePrint"));
}

// The print dialog's "..." chooses the file in a dialog that takes a name typed with quotes as
// the name of one file.
TEST_F(PrintCommands, ThePrintDialogsFileButtonTakesATypedNameAsItIs) {
    openTest(fractions);
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Печать")), Answer::No);
    prompts.expectDialog([](QDialog& dialog) {
        dialog.show();
        selectPrintToFile(dialog);
        auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
        EXPECT_NE(browse, nullptr);
        if (browse == nullptr)
            return false;
        // The click opens the file dialog while this handler is still running; it is answered by
        // the expectFile handler below. accept() then goes on with the name chosen there.
        QTest::mouseClick(browse, Qt::LeftButton);
        dialog.accept();
        return true;
    });
    // Queued after the print dialog's handler but before the command is triggered, since the file
    // dialog comes up inside that handler.
    prompts.expectFile([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("PrintFileDialog"));
        // Qt's file dialog reads quotes as marks around several names, so this name shows that the
        // text is taken whole, quotes included.
        return typeIntoFileDialog(dialog, folder.path(), QStringLiteral("Копия \"№7\".pdf"));
    });
    trigger(QStringLiteral("mnuFilePrint"));
    EXPECT_TRUE(joinedPages(path(QStringLiteral("Копия \"№7\".pdf")))
                    .contains(QStringLiteral("Какая дробь больше?")));
}

// While it lives, a file may grow to no more than a few bytes, and passing that fails the
// write (as the programs themselves ignore the signal that would end them).
class FileSizeLimit {
public:
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &before);
        // The default action of SIGXFSZ ends the process. Once it is ignored, a write past the
        // limit fails with an error that the program can report. The former handler is kept for
        // the destructor.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before;
        // Only the soft limit is lowered. The hard limit stays as it was, which is what allows the
        // destructor to raise the soft one again without special rights.
        limit.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Not copyable, because a copy would put the old limit and handler back a second time, at the
    // end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // The limit goes back before the handler, so at no moment can a write meet the low limit with
    // the signal active again.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    // The limits found at construction, both soft and hard, put back unchanged at the end.
    rlimit before{};
    void (*previousHandler)(int) = nullptr;
};

// A print to a file that cannot be written says so, with the reason, and leaves the old file.
TEST_F(PrintCommands, APrintToAFileThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
    openTest(fractions);
    const QString old = path(QStringLiteral("old.pdf"));
    {
        // The block closes the file before the command runs, so the 50 bytes are on disk and not
        // in a buffer.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 50 bytes fit under the limit of 100 and look nothing like a PDF, so even a partial
        // overwrite shows.
        file.write(QByteArray(50, 'x'));
    }
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {path(QStringLiteral("no-such-folder/test.pdf")), QStringLiteral("Папка не найдена.")},
        {old, QStringLiteral("Превышен допустимый размер файла.")},
    };
    for (const auto& target : cases) {
        prompts.expectMessage(answerKeyQuestion(QStringLiteral("Печать")), Answer::No);
        // Capturing by reference is enough, because the handler is used up by the trigger in the
        // same pass of the loop.
        prompts.expectDialog([&target](QDialog& dialog) {
            auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
            EXPECT_NE(printDialog, nullptr);
            if (printDialog == nullptr)
                return false;
            printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog->printer()->setOutputFileName(target.file);
            return true;
        });
        prompts.expectMessage({QStringLiteral("Не удалось напечатать тест\n") + target.reason,
                               QStringLiteral("Ошибка!"), Prompts::Icon::Error,
                               Prompts::Buttons::Ok, Answer::Ok});
        // The limit holds for the whole process, so it starts only once the prompts are queued and
        // ends with this pass, before the old file is read back.
        const FileSizeLimit limit;
        trigger(QStringLiteral("mnuFilePrint"));
    }
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(50, 'x'));
}

// A long print shows its progress, one step a question of each sheet; "Отмена" part way leaves
// the old file as it was, or no file, and no message.
struct StopCase {
    const char* name;
    // Also decides in run() which dialog is expected: the print dialog for mnuFilePrint, a file
    // dialog otherwise.
    const char* menuItem;
    // Expected twice: on the answer key question and on the progress of the long work.
    QString caption;
    QString label;
    // Whether a file already stands under the chosen name; it must keep its bytes, and where there
    // was none, none may appear.
    bool oldFile;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter; it has to stay in
// the namespace of StopCase. Without it the struct would be shown as raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

// Both commands are expected to show the same label, since the print dialog is set to write a PDF
// file here as well.
const StopCase stopCases[] = {
    {"PdfOverAnOldFile", "mnuFileExportPdf", QStringLiteral("Экспорт в PDF"),
     QStringLiteral("Запись файла PDF…"), true},
    {"PdfNewFile", "mnuFileExportPdf", QStringLiteral("Экспорт в PDF"),
     QStringLiteral("Запись файла PDF…"), false},
    {"PrintToAnOldFile", "mnuFilePrint", QStringLiteral("Печать"),
     QStringLiteral("Запись файла PDF…"), true},
    {"PrintToANewFile", "mnuFilePrint", QStringLiteral("Печать"),
     QStringLiteral("Запись файла PDF…"), false},
};

class PrintProgress : public EditorTest, public testing::WithParamInterface<StopCase> {
protected:
    // Runs the command with the key, to the file given.
    void run(const StopCase& c, const QString& pdf) {
        // The answer is always Yes, so the work covers two sheets, the test and its key.
        prompts.expectMessage(answerKeyQuestion(c.caption), Answer::Yes);
        if (QString::fromUtf8(c.menuItem) == QStringLiteral("mnuFilePrint")) {
            prompts.expectDialog([pdf](QDialog& dialog) {
                auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
                EXPECT_NE(printDialog, nullptr);
                if (printDialog == nullptr)
                    return false;
                printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                printDialog->printer()->setOutputFileName(pdf);
                return true;
            });
        } else {
            prompts.expectFile(pdf);
        }
        trigger(QString::fromUtf8(c.menuItem));
    }
};

TEST_P(PrintProgress, StoppedPartWayWritesNothing) {
    const StopCase& c = GetParam();
    std::vector<QuestionData> questions;
    for (int q = 1; q <= 30; ++q)
        questions.push_back({"Вопрос " + std::to_string(q), {{"да", true}, {"нет"}}});
    openTest(questions);
    const QString pdf = path(QStringLiteral("test.pdf"));
    const QByteArray oldBytes = QByteArrayLiteral("the PDF from before");
    if (c.oldFile) {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oldBytes);
    }

    // With 30 questions on each sheet, step 40 is the tenth question of the key: the test's sheet
    // is already complete when the stop comes, and still nothing may be written.
    prompts.stopLongWorkAt(40);
    run(c, pdf);
    // No error message was queued, and the queued prompts must have been used up: a stop is not
    // reported as a failure.
    ASSERT_TRUE(prompts.allAnswered());
    // Guards the reads of entry 0 that follow.
    ASSERT_EQ(prompts.longWorks.size(), 1U);
    EXPECT_EQ(prompts.longWorks[0].label, c.label);
    EXPECT_EQ(prompts.longWorks[0].caption, c.caption);
    EXPECT_EQ(prompts.longWorks[0].total, 60) << "30 questions on the test and on its key";
    EXPECT_EQ(prompts.longWorkReached[0], 40);
    if (c.oldFile) {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), oldBytes);
    } else {
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    // Hidden files are counted too, so a temporary file left over from the stopped work would
    // show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), c.oldFile ? 2 : 1)
        << "the test file, and the old PDF if there was one";

    // The same command again, now without a stop, shows that the stopped run left nothing that
    // hinders the next one. Its progress is entry 1.
    run(c, pdf);
    EXPECT_EQ(prompts.longWorkReached[1], 60) << "unstopped, the work reports every step";
    EXPECT_TRUE(joinedPages(pdf).contains(QStringLiteral("Вопрос 30")));
}

INSTANTIATE_TEST_SUITE_P(Commands, PrintProgress, testing::ValuesIn(stopCases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// The questions of the text in the order it holds them, by their numbers in "Вопрос N:".
std::vector<int> questionOrder(const QString& text) {
    // For "Вопрос 3: … Вопрос 1:" the result is {3, 1}. It reads whatever part of the text it is
    // given, so the test and its key can be read separately.
    std::vector<int> order;
    static const QRegularExpression marker(QStringLiteral("Вопрос (\\d+):"));
    for (const QRegularExpressionMatch& match : marker.globalMatch(text))
        order.push_back(match.captured(1).toInt());
    return order;
}

// Random order on paper: one shuffled copy for the test and its key; the test on screen keeps
// its order and its ticks.
TEST_F(PrintCommands, ARandomOrderTestPrintsOneShuffleForTheTestAndItsKey) {
    TestData data;
    data.randomUnits = true;
    data.randomVariants = true;
    std::vector<int> fileOrder;
    // A fair shuffle of 12 questions gives the file's own order once in 12!, about 479 million, so
    // the check that the order changed does not fail by chance.
    for (int q = 1; q <= 12; ++q) {
        data.questions.push_back({"Вопрос " + std::to_string(q) + ":",
                                  {{"верный " + std::to_string(q), true},
                                   {"ложный " + std::to_string(q) + "а"},
                                   {"ложный " + std::to_string(q) + "б"}}});
        fileOrder.push_back(q);
    }
    const QString file = path(QStringLiteral("random.orvik"));
    // Saved and opened again, so that the random order flags reach the window through the file.
    ASSERT_TRUE(saveTest(data, file.toStdString()));
    openFile(file);
    // A description of the open test from before the export, compared at the end to show that the
    // shuffle was made on a copy.
    const std::string before = describeTest(window->test());

    const QString pdf = path(QStringLiteral("random.pdf"));
    prompts.expectMessage(answerKeyQuestion(QStringLiteral("Экспорт в PDF")), Answer::Yes);
    prompts.expectFile(pdf);
    trigger(QStringLiteral("mnuFileExportPdf"));

    const QString all = joinedPages(pdf);
    // The first "Ключ ответов" cuts the text in two: what stands before it is the test, the rest
    // is the key. Position 0 would mean that no test was printed.
    const qsizetype keyStart = all.indexOf(QStringLiteral("Ключ ответов"));
    ASSERT_GT(keyStart, 0);
    const std::vector<int> testOrder = questionOrder(all.left(keyStart));
    const std::vector<int> keyOrder = questionOrder(all.mid(keyStart));
    ASSERT_EQ(testOrder.size(), fileOrder.size());
    EXPECT_NE(testOrder, fileOrder) << "the test asks for random order";
    EXPECT_EQ(keyOrder, testOrder) << "the key follows the printed order";
    static const QRegularExpression mark(QStringLiteral("Вариант [0-9A-F]{4}"));
    // captured() is empty when nothing matches, so the check for an empty mark comes first;
    // otherwise two missing marks would count as equal.
    const QString testMark = mark.match(all.left(keyStart)).captured();
    EXPECT_FALSE(testMark.isEmpty());
    EXPECT_EQ(mark.match(all.mid(keyStart)).captured(), testMark) << "the key's mark is the test's";
    // The variants may be shuffled too, so the tick is looked for beside the right text and not at
    // a fixed place.
    for (int q = 1; q <= 12; ++q)
        EXPECT_TRUE(all.mid(keyStart).contains(QStringLiteral("X верный %1").arg(q))) << q;
    EXPECT_EQ(describeTest(window->test()), before) << "the test itself is not reordered";
}

TEST_F(PrintCommands, TheMenuItemsShowTheirHintsInTheStatusBar) {
    for (const char* item : {"mnuFilePrint", "mnuFileExportPdf"}) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        // hover() sends the signal that pointing at the item would send, so no menu has to be
        // opened.
        action->hover();
        // Checked before the comparison, because an item without a hint would equal an empty
        // status bar.
        EXPECT_FALSE(statusText().isEmpty()) << item;
        EXPECT_EQ(statusText(), action->statusTip());
    }
}

} // namespace
