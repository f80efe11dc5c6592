// A save killed at any moment leaves the old file byte for byte or the new
// one complete, and nothing beside it that the next save would trip over.
// The saving is done by a helper program (save_helper.cpp) through the same
// functions the product saves with; the test kills it with SIGKILL at random
// moments of its save.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrials = 100;

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The helper saving variant of kind to path, watched through its output.
class SavingChild {
public:
    SavingChild(const char* kind, const QString& path, int variant) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const std::string file = QFile::encodeName(path).toStdString();
        const std::string which = std::to_string(variant);
        char* const argv[] = {const_cast<char*>(TARNIVO_SAVE_HELPER), const_cast<char*>(kind),
                              const_cast<char*>(file.c_str()), const_cast<char*>(which.c_str()),
                              nullptr};
        if (posix_spawn(&pid_, TARNIVO_SAVE_HELPER, &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output_ = fds[0];
    }
    ~SavingChild() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (output_ >= 0)
            close(output_);
    }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // The next signal of the helper: 'R' when its save starts, 'D' when it has
    // finished; 0 when it ended without one.
    char Next() {
        char c = 0;
        return pid_ > 0 && read(output_, &c, 1) == 1 ? c : 0;
    }
    void Kill() { kill(pid_, SIGKILL); }
    // The exit status, or -1 when the helper was killed.
    int Wait() {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, 0);
        pid_ = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

struct SaveKind {
    const char* kind;
    const char* fileName;
    // What a kill may leave beside the file for the next save to clear: the
    // new file of a save killed in the instant it was named, and Qt's lock of a
    // settings file.
    const char* leftovers;
};

void PrintTo(const SaveKind& kind, std::ostream* out) {
    *out << kind.kind;
}

class KillDuringSave : public ::testing::TestWithParam<SaveKind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("work")));
        path = dir.filePath(QStringLiteral("work/") + QLatin1String(GetParam().fileName));
    }

    // Runs a whole save of variant over the work file; the time of the save.
    Clock::duration SaveWhole(int variant) {
        SavingChild child(GetParam().kind, path, variant);
        EXPECT_EQ(child.Next(), 'R');
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(child.Next(), 'D');
        const Clock::duration took = Clock::now() - start;
        EXPECT_EQ(child.Wait(), 0) << "the save failed";
        return took;
    }

    // The entries of the work folder, hidden ones included.
    QStringList Entries() const {
        return QDir(dir.filePath(QStringLiteral("work")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_P(KillDuringSave, LeavesTheOldFileOrTheNewOneAndNothingElse) {
    // The two contents, each as a whole save over the other leaves it.
    SaveWhole(0);
    const QByteArray old = Contents(path);
    std::vector<Clock::duration> took;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Put(path, old));
        took.push_back(SaveWhole(1));
    }
    const QByteArray fresh = Contents(path);
    ASSERT_NE(old, fresh);
    std::sort(took.begin(), took.end());
    // Kills land anywhere from the start of the save to well past its end.
    std::uniform_int_distribution<std::int64_t> delay(
        0, 2 * std::chrono::duration_cast<std::chrono::microseconds>(took[1]).count());
    std::mt19937 random(19);

    int keptOld = 0;
    int gotNew = 0;
    int leftSomething = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_TRUE(Put(path, old));
        SavingChild child(GetParam().kind, path, 1);
        ASSERT_EQ(child.Next(), 'R');
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        child.Kill();
        child.Wait();

        const QByteArray after = Contents(path);
        keptOld += after == old;
        gotNew += after == fresh;
        ASSERT_TRUE(after == old || after == fresh)
            << "a file of " << after.size() << " bytes that is neither the old nor the new one";
        QStringList left = Entries();
        ASSERT_TRUE(left.removeOne(QLatin1String(GetParam().fileName)));
        if (!left.isEmpty()) {
            const QRegularExpression clearable(
                QRegularExpression::anchoredPattern(QLatin1String(GetParam().leftovers)));
            for (const QString& name : left)
                ASSERT_TRUE(clearable.match(name).hasMatch()) << "left: " << name.toStdString();
            ++leftSomething;
            // The next save is not held up by it and clears it.
            SaveWhole(1);
            ASSERT_EQ(Entries(), QStringList{QLatin1String(GetParam().fileName)});
            ASSERT_EQ(Contents(path), fresh);
        }
    }
    std::cout << GetParam().kind << ": " << kTrials << " kills, " << keptOld
              << " kept the old file, " << gotNew << " left the new one, " << leftSomething
              << " left a file beside it that the next save cleared\n";
    EXPECT_GT(keptOld, 0) << "no kill landed before the file was replaced";
    EXPECT_GT(gotNew, 0) << "no kill landed after the file was replaced";

    // The next save goes through as if nothing had happened.
    SaveWhole(0);
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(Entries(), QStringList{QLatin1String(GetParam().fileName)});
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfFile, KillDuringSave,
    ::testing::Values(SaveKind{"project", "plan.ver", R"(plan\.ver\.saving)"},
                      SaveKind{"translation", "translate.dat", R"(translate\.dat\.saving)"},
                      SaveKind{"options", "options.dat", R"(options\.dat\.saving)"},
                      SaveKind{"settings", "Tarnivo.ini",
                               R"(Tarnivo\.ini\.(lock|[A-Za-z0-9]{6}))"}),
    [](const auto& test) { return std::string(test.param.kind); });

} // namespace
