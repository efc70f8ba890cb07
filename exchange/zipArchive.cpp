#include "zipArchive.h"

#include <zip.h>

std::unique_ptr<ZipReader> ZipReader::open(std::string_view bytes, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    if (source == nullptr) {
        zip_error_fini(&zipError);
        error = "не хватило памяти для чтения архива";
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    zip_error_fini(&zipError);
    if (archive == nullptr) {
        zip_source_free(source);
        error = "файл не является ZIP-архивом или повреждён";
        return nullptr;
    }
    return std::unique_ptr<ZipReader>(new ZipReader(archive));
}

ZipReader::~ZipReader() {
    zip_discard(archive);
}

std::optional<std::string> ZipReader::read(const std::string& name, std::string& error) {
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) {
        error = "в архиве нет файла «" + name + "»";
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        error = "файл «" + name + "» в архиве не распаковать (он повреждён или зашифрован)";
        return std::nullopt;
    }
    // The sizes the archive states are not trusted: the caps hold for what really unpacks.
    const std::size_t cap = std::min(kMaxEntrySize, kMaxTotalSize - unpackedSoFar);
    std::string content;
    char buffer[65536];
    bool failed = false;
    while (true) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        if (content.size() + static_cast<std::size_t>(got) > cap) {
            zip_fclose(file);
            error = "файл «" + name + "» в архиве слишком велик для импорта";
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    if (zip_fclose(file) != 0 || failed) {
        error = "файл «" + name + "» в архиве повреждён";
        return std::nullopt;
    }
    unpackedSoFar += content.size();
    return content;
}

namespace {

// 2000-01-01 00:00 UTC.
constexpr time_t kFixedTime = 946684800;

std::optional<std::string> bytesOf(zip_source_t* source) {
    if (zip_source_open(source) < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_source_read(source, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    zip_source_close(source);
    if (got < 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::string> writeZip(const std::vector<std::pair<std::string, std::string>>& files) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (target == nullptr) {
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    // Kept beyond zip_close, which writes the archive into it.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zipError);
    zip_error_fini(&zipError);
    if (archive == nullptr) {
        zip_source_free(target);
        zip_source_free(target);
        return std::nullopt;
    }
    bool ok = true;
    for (const auto& [name, content] : files) {
        zip_source_t* entry = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index =
            entry == nullptr ? -1 : zip_file_add(archive, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(entry);
            ok = false;
            break;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kFixedTime, 0);
    }
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return std::nullopt;
    }
    std::optional<std::string> bytes = bytesOf(target);
    zip_source_free(target);
    return bytes;
}
