#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

// Conditions of the file system that tests need to bring about for a scope.

// File access as an ordinary user: as root every folder is writable, so root
// takes the identity of "nobody" for the scope.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : dropped(geteuid() == 0 && seteuid(65534) == 0) {}
    ~AsOrdinaryUser() {
        if (dropped) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    bool Active() const { return dropped || geteuid() != 0; }

private:
    bool dropped;
};

// Ends the test as skipped, with the reason, where root cannot take another
// identity (a container without the right to change users).
#define SKIP_UNLESS_ORDINARY(user)                                                                 \
    if (!(user).Active())                                                                          \
    GTEST_SKIP() << "needs an ordinary user's file access; root here cannot change identity"

// Files of the process cannot grow beyond limit bytes for the scope: writes
// past it fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = limit;
        applied = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool Applied() const { return applied; }

private:
    rlimit saved{};
    void (*previousHandler)(int);
    bool applied;
};
