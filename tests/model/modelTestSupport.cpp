/*
 * Gives the model's tests a filled sample test, a scratch folder that lives as long as its object,
 * and whole-file reading and writing that throw on failure. Paths are passed around as UTF-8
 * strings and turned into file-system paths only at the point of use, so names outside ASCII work
 * on each system. A test makes a ScratchFolder, builds its paths through it and must not use them
 * after the object is gone, since the destructor removes the whole tree.
 */
#include "modelTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

void fillSampleTest(clsTestCase& test) {
    // The data takes in edge cases: two right variants in one question, a line break inside a
    // text, a question without variants, and two random settings that differ, so that swapping
    // them shows.
    fillTest(test, {.number = "№ 12",
                    .title = "Природоведение",
                    .randomUnits = false,
                    .randomVariants = true,
                    .questions = {{"Какие из этих животных — млекопитающие?",
                                   {{"Кит", true}, {"Акула", false}, {"Летучая мышь", true}}},
                                  {"Сколько ног у паука?", {{"Шесть", false}, {"Восемь", true}}},
                                  {"Опишите ёжика\r\nодним словом.", {}}}});
}

namespace {

// Paths in the model are UTF-8, whatever the system's own code page.
std::filesystem::path systemPath(const std::string& utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

} // namespace

ScratchFolder::ScratchFolder() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::random_device seed;
    for (int attempt = 0; attempt < 100 && root.empty(); ++attempt) {
        const std::filesystem::path candidate =
            temporary / ("orvik-model-" + std::to_string(seed()));
        std::error_code error;
        // The call returns false if the folder already exists, so only a folder made by this
        // object is used, and later removed. Another number is then tried, up to 100 times.
        if (std::filesystem::create_directory(candidate, error)) {
            root = utf8Path(candidate);
        }
    }
    if (root.empty()) {
        throw std::runtime_error("cannot create a scratch folder");
    }
    // Sets the rights whatever the umask is, so that another user, such as nobody, can enter the
    // folder and read its listing.
    std::filesystem::permissions(systemPath(root), std::filesystem::perms(0755));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Give back write access that a test took away, so that everything can be removed.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(systemPath(root), ignored)) {
        // Links are passed over because setting permissions follows them and would change a folder
        // outside this one. A real folder gets its rights back before the iterator goes down into
        // it.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms(0755), ignored);
        }
    }
    std::filesystem::remove_all(systemPath(root), ignored);
}

std::string ScratchFolder::path(const std::string& name) const {
    // An empty name stands for the scratch folder itself, which lets names list the top level
    // through the same call.
    return name.empty() ? root : root + "/" + name;
}

std::set<std::string> ScratchFolder::names(const std::string& subfolder) const {
    std::set<std::string> result;
    // Lists one level only; the names of subfolders are included but not what they hold.
    for (const auto& entry : std::filesystem::directory_iterator(systemPath(path(subfolder)))) {
        result.insert(utf8Path(entry.path().filename()));
    }
    return result;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(systemPath(path), std::ios::binary);
    // A missing file throws, so that a comparison cannot take it for an empty one.
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(systemPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a write error while it can still be reported; the stream's
    // destructor would drop it silently.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}
