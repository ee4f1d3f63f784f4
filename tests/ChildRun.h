// A run of this very test program as the other side of a test: a second copy
// of the program on the same database, or a run that is killed half-way.
#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment such a run starts with. The run may be killed, so its own
// temporary folders (a fixture's program folder, the settings folder) are
// made in TempFolder, which the test removes.
inline QProcessEnvironment ChildRunEnvironment(const QString& TempFolder)
{
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // A shard of this program would run the other side's test in only one shard.
    for (const char* Name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
        Env.remove(QString::fromLatin1(Name));
    Env.insert(QStringLiteral("TMPDIR"), TempFolder);
    return Env;
}

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs Write in a forked child whose files may grow to Limit bytes at most, a
// disk that takes no more, with SIGXFSZ ignored as the program ignores it. The
// child does only the write: it leaves by _exit, so no exit handler (a
// sanitizer's report) writes anything. Returns Write's result, 98 when it
// threw, -1 when the child did not exit.
inline int RunUnderFileSizeLimit(rlim_t Limit, const std::function<int()>& Write)
{
    const pid_t Pid = fork();
    if (Pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit Small{Limit, Limit};
        setrlimit(RLIMIT_FSIZE, &Small);
        int Code = 98;
        try {
            Code = Write();
        } catch (...) {
        }
        _exit(Code);
    }
    int Status = 0;
    if (Pid < 0 || waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status))
        return -1;
    return WEXITSTATUS(Status);
}
