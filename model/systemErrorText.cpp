/*
 * Picks the sentence by the kind alone; the numeric code appears only in the fallback. The switch
 * has no default, so a compiler that warns about unhandled enumerators can point out a new kind,
 * which until then ends in the fallback too.
 */
#include "systemErrorText.h"

std::string describeSystemError(const SystemError& error) {
    using Kind = SystemError::Kind;
    switch (error.kind) {
    case Kind::NoSpace:
        return "Недостаточно места на диске.";
    case Kind::QuotaExceeded:
        return "Превышена дисковая квота.";
    case Kind::NoAccess:
        return "Нет доступа к файлу или папке.";
    case Kind::ReadOnly:
        return "Диск доступен только для чтения.";
    case Kind::FileTooLarge:
        return "Превышен допустимый размер файла.";
    case Kind::NotFound:
        return "Папка не найдена.";
    case Kind::FileNotFound:
        return "Файл не найден.";
    case Kind::NameTooLong:
        return "Слишком длинное имя файла.";
    case Kind::NotAFile:
        return "Под этим именем уже есть папка или устройство, а не файл.";
    case Kind::InUse:
        return "Файл занят другой программой.";
    case Kind::DeviceError:
        return "Ошибка чтения или записи на диске.";
    case Kind::DeviceGone:
        return "Диск недоступен: он извлечён или отключён.";
    case Kind::OutOfMemory:
        return "Недостаточно памяти.";
    case Kind::Unsupported:
        return "Файловая система не поддерживает эту операцию.";
    case Kind::Other:
        break;
    }
    // On Windows ERROR_FILE_EXISTS, number 80, has no kind of its own, so it ends here as "(код
    // 80)".
    return "Системная ошибка (код " + std::to_string(error.code) + ").";
}
