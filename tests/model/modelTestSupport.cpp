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

std::string describeTest(const clsTestCase& test) {
    const auto flag = [](bool value) { return value ? std::string("1") : std::string("0"); };
    std::string out = "Number: " + test.Number + "\nTitle: " + test.Title +
                      "\nRandomUnits: " + flag(test.RandomUnits) +
                      "\nRandomVariants: " + flag(test.RandomVariants) +
                      "\nFileName: " + test.FileName +
                      "\nUnitCount: " + std::to_string(test.UnitCount) + "\n";
    if (static_cast<std::size_t>(test.UnitCount) != test.Units.size()) {
        out += "!! Units holds " + std::to_string(test.Units.size()) + "\n";
    }
    for (std::size_t k = 0; k < test.Units.size(); ++k) {
        const clsTestUnit& unit = *test.Units[k];
        out += "Question " + std::to_string(k + 1) + ": " + unit.Text + "\n";
        if (static_cast<std::size_t>(unit.VariantCount) != unit.Variants.size()) {
            out += "!! VariantCount " + std::to_string(unit.VariantCount) + ", Variants holds " +
                   std::to_string(unit.Variants.size()) + "\n";
        }
        for (const auto& variant : unit.Variants) {
            out += std::string("  [") + (variant->Checked ? 'x' : ' ') +
                   (variant->Right ? 'R' : ' ') + "] " + variant->Text + "\n";
        }
    }
    return out;
}

void fillSampleTest(clsTestCase& test) {
    test.Number = "№ 12";
    test.Title = "Природоведение";
    test.RandomUnits = false;
    test.RandomVariants = true;
    const auto addQuestion = [&](const std::string& text,
                                 std::initializer_list<std::pair<const char*, bool>> variants) {
        test.AddUnit();
        clsTestUnit& unit = *test.Units.back();
        unit.Text = text;
        for (const auto& [variantText, right] : variants) {
            unit.AddVariant();
            unit.Variants.back()->Text = variantText;
            unit.Variants.back()->Checked = right;
            unit.Variants.back()->Right = right;
        }
    };
    addQuestion("Какие из этих животных — млекопитающие?",
                {{"Кит", true}, {"Акула", false}, {"Летучая мышь", true}});
    addQuestion("Сколько ног у паука?", {{"Шесть", false}, {"Восемь", true}});
    addQuestion("Опишите ёжика\r\nодним словом.", {});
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
