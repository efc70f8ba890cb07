/*
 * Turns a test being taken into the answers and score of a ResultRecord, and supplies the values
 * stored around them: checked names, a digest, the host, the login and a fresh id. The test's
 * units stand in screen order, so recordAnswers maps each one back to its place in the file. The
 * functions share no state and need no order of calls.
 */
#include "attemptRecord.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QUuid>
#include <algorithm>

#ifdef _WIN32
#include <QtGlobal>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

constexpr qsizetype kLongestName = 100;

// Spaces alone trim to nothing, which fails when shortest is 1 and passes when it is 0.
bool isValidText(const QString& text, qsizetype shortest) {
    const QString trimmed = text.trimmed();
    // Characters, not UTF-16 units: a letter outside the first plane counts once.
    const QList<uint> characters = trimmed.toUcs4();
    return characters.size() >= shortest && characters.size() <= kLongestName &&
           std::none_of(characters.begin(), characters.end(), [](uint c) {
               return QChar::category(static_cast<char32_t>(c)) == QChar::Other_Control;
           });
}

} // namespace

void recordAnswers(ResultRecord& record, const clsTestCase& test, const ShownOrder& order) {
    record.test.questions = test.UnitCount;
    record.answers.assign(static_cast<std::size_t>(test.UnitCount), {});
    record.score = {0, test.UnitCount};
    for (std::int32_t shown = 0; shown < test.UnitCount; ++shown) {
        const clsTestUnit& unit = *test.Units[shown];
        // Zero-based place in the file: if questions[0] is 2, the first unit on screen fills
        // answers[2], stored as question 3, shown 1.
        const std::int32_t question = order.questions[shown];
        ResultAnswer& answer = record.answers[static_cast<std::size_t>(question)];
        answer.question = question + 1;
        answer.shown = shown + 1;
        for (std::int32_t k = 0; k < unit.VariantCount; ++k) {
            const int variant =
                order.variant(static_cast<std::size_t>(shown), static_cast<std::size_t>(k)) + 1;
            answer.variants.push_back(variant);
            if (unit.Variants[k]->Checked)
                answer.ticked.push_back(variant);
            if (unit.Variants[k]->Right)
                answer.right.push_back(variant);
        }
        // The loop met the variants in screen order, so with variants 3, 1, 2 and the first two
        // ticked the list is 3, 1 until sorted. parseResultRecord refuses lists that are not
        // ascending.
        std::sort(answer.ticked.begin(), answer.ticked.end());
        std::sort(answer.right.begin(), answer.right.end());
        answer.correct = unit.IsRight();
        if (answer.correct)
            ++record.score.right;
    }
}

bool isValidStudentName(const QString& name) {
    return isValidText(name, 1);
}

bool isValidClassName(const QString& className) {
    return isValidText(className, 0);
}

QString sha256Hex(QByteArrayView bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString computerHostName() {
    return QSysInfo::machineHostName();
}

QString loginName() {
#ifdef _WIN32
    return qEnvironmentVariable("USERNAME");
#else
    // The account the program runs as, which the environment could only claim.
    if (const passwd* account = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

QString newAttemptId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}
