// A fifo for a test of code that must never wait on one. Should a reader
// still wait on it after a generous deadline, the watch opens it for writing
// and closes it again, so that the reader sees its end: the test then fails
// on Released() instead of hanging.
#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class TFifoWatch
{
public:
    explicit TFifoWatch(const QString& Path) : FPath(QFile::encodeName(Path))
    {
        FMade = mkfifo(FPath.constData(), 0600) == 0;
        FThread = std::thread([this] { Watch(); });
    }
    ~TFifoWatch()
    {
        {
            std::lock_guard Lock(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    TFifoWatch(const TFifoWatch&) = delete;
    TFifoWatch& operator=(const TFifoWatch&) = delete;

    bool Made() const { return FMade; }
    // Whether a reader waited on the fifo past the deadline.
    bool Released() const { return FReleased; }

private:
    void Watch()
    {
        std::unique_lock Lock(FMutex);
        if (FWake.wait_for(Lock, std::chrono::seconds(10), [this] { return FStop; }))
            return;
        // A writer's open that does not wait succeeds only while a reader has
        // the fifo open; every later reader is let go as well.
        while (!FWake.wait_for(Lock, std::chrono::milliseconds(20), [this] { return FStop; })) {
            const int Fd = open(FPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (Fd >= 0) {
                FReleased = true;
                close(Fd);
            }
        }
    }

    QByteArray FPath;
    bool FMade = false;
    std::atomic<bool> FReleased = false;
    bool FStop = false;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::thread FThread;
};
