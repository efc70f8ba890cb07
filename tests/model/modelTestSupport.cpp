#include "modelTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

void fillSampleTest(clsTestCase& test) {
    fillTest(test, {.number = "№ 12",
                    .title = "Природоведение",
                    .randomUnits = false,
                    .randomVariants = true,
                    .questions = {{"Какие из этих животных — млекопитающие?",
                                   {{"Кит", true}, {"Акула", false}, {"Летучая мышь", true}}},
                                  {"Сколько ног у паука?", {{"Шесть", false}, {"Восемь", true}}},
                                  {"Опишите ёжика\r\nодним словом.", {}}}});
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvik-model-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr || ::chmod(pattern.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot create a scratch folder");
    }
    root = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Give back write access that a test took away, so that everything can be removed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            ::chmod(entry.path().c_str(), 0755);
        }
    }
    std::filesystem::remove_all(root, ignored);
}

std::string ScratchFolder::path(const std::string& name) const {
    return name.empty() ? root : root + "/" + name;
}

std::set<std::string> ScratchFolder::names(const std::string& subfolder) const {
    std::set<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(path(subfolder))) {
        result.insert(entry.path().filename().string());
    }
    return result;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

int runInChild(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // _exit: the child must not run the parent's exit handlers or the test framework's.
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

int runUnprivileged(const std::function<int()>& work) {
    return runInChild([&] {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            // Changing every user id away from root clears all capabilities, those that
            // bypass permission checks included.
            if (nobody == nullptr || ::setgroups(0, nullptr) != 0 ||
                ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0 ||
                ::geteuid() == 0) {
                return kCouldNotDropPrivileges;
            }
        }
        return work();
    });
}
