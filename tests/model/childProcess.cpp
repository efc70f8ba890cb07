#include "childProcess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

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
