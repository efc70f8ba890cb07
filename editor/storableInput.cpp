#include "storableInput.h"

#include "cp1251.h"
#include "memoText.h"
#include "testFileMessages.h"

#include <QLineEdit>
#include <QValidator>
#include <optional>
#include <utility>

QString refusalHint(const InputRefusal& refusal, const QString& tooLongHint) {
    if (refusal.character.isEmpty())
        return tooLongHint;
    return QStringLiteral("Знак %1 нельзя сохранить в файле теста (его нет в кодировке "
                          "Windows-1251): не принято")
        .arg(characterName(refusal.character));
}

namespace {

// Refuses a text with a character Windows-1251 lacks; the line edit then undoes the edit and
// reports inputRejected, as it does for its length limit.
class StorableTextValidator final : public QValidator {
public:
    explicit StorableTextValidator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int&) const override {
        const std::optional<std::string> character = firstUnencodableCharacter(input.toStdString());
        refused = character ? QString::fromStdString(*character) : QString();
        return character ? Invalid : Acceptable;
    }

    // The character of the last refusal, once.
    QString takeRefused() const { return std::exchange(refused, QString()); }

private:
    mutable QString refused;
};

} // namespace

void keepToStorableText(QLineEdit& edit, const QString& tooLongHint,
                        std::function<void(const QString& hint)> refused) {
    // Every character the test file can hold is one byte there, so a character limit is the
    // byte limit.
    edit.setMaxLength(maxStoredBytes);
    auto* validator = new StorableTextValidator(&edit);
    edit.setValidator(validator);
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit,
                     [validator, tooLongHint, refused = std::move(refused)] {
                         refused(refusalHint({validator->takeRefused()}, tooLongHint));
                     });
}
