#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class clsTestCase;

// The test file: a plain sequence of string items, each a length byte followed by that many
// Windows-1251 characters, every character stored shifted by a fixed byte value:
//   signature "OrvikFile01", Number, Title, RandomUnits ("1"/"2"), RandomVariants ("1"/"0"),
//   then per question: tag "0", its Text; per variant: tag "1", Text, Checked ("2"/"3"),
//   Right ("4"/"5").

// The shift our writer adds to every character. Files we wrote in the past carry it: never change
// it. The reader takes the shift from each file's signature, so it opens other writers' files too.
inline constexpr std::uint8_t kTestFileShift = 0x33;

inline constexpr std::string_view kTestFileSignature = "OrvikFile01";
// The length byte and the characters of the signature.
inline constexpr std::size_t kSignatureItemSize = 1 + kTestFileSignature.size();
// Far beyond any real test; it keeps a stray huge file from being read into memory. The reader
// takes files of up to this many bytes and the writer writes none larger, so that every file
// saved can be opened.
inline constexpr std::size_t kMaxTestFileSize = 16 * 1024 * 1024;

inline constexpr const char* kErrorCaption = "Ошибка";
inline constexpr const char* kNotATestFileMessage =
    "Файл не является файлом Orvik,\n\rлибо его версия отличается от текущей (01).";
inline constexpr const char* kDamagedTestFileMessage =
    "Файл повреждён: его содержимое обрывается на середине или записано не по порядку. "
    "Тест из этого файла не загружен.";
inline constexpr const char* kTooLargeTestFileMessage =
    "Файл слишком велик для файла теста (больше 16 МБ). Тест из этого файла не загружен.";
inline constexpr const char* kOutOfMemoryMessage = "Недостаточно памяти, чтобы открыть этот файл.";

// Why a test is not saved when its file would be larger than kMaxTestFileSize (fileSize bytes), as
// one sentence.
std::string tooLargeToSaveText(std::uint64_t fileSize);

// Appends the Windows-1251 characters of text, each shifted; the caller writes the length byte.
void WriteCodedString(std::string& stream, std::string_view text);

// A test file being read: its bytes, the read position and the shift its writer used.
struct CodedReadStream {
    std::string_view bytes;
    std::size_t position = 0;
    std::uint8_t shift = kTestFileShift;
};

// The next count bytes, unshifted (Windows-1251); nothing when fewer are left.
std::optional<std::string> ReadCodedString(CodedReadStream& stream, std::size_t count);
// The same into text, whose buffer is reused; false, with text unchanged, when fewer are left.
bool ReadCodedString(CodedReadStream& stream, std::size_t count, std::string& text);

// The shift of the writer, when the first bytes hold the signature item; nothing otherwise.
std::optional<std::uint8_t> signatureShift(std::string_view firstBytes);

// The bytes of the test file for test, with each variant's flags as they are; nothing when a
// text cannot be stored (clsTestCase::FindUnstorableText tells which).
std::optional<std::string> encodeTestFile(const clsTestCase& test);

// The bytes encodeTestFile writes for test, counted without writing them.
std::uint64_t testFileSize(const clsTestCase& test);

enum class ParseOutcome { Loaded, NotATestFile, Damaged };

// Reads a whole test file from memory: Number, Title and the options replace the test's, the
// questions are appended to it. Anything but Loaded leaves the test exactly as it was.
// Shows no message.
ParseOutcome parseTestFile(std::string_view bytes, clsTestCase& test);
