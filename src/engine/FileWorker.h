// One background thread that does file work in the order it was handed in, so that the scheduler's
// thread never waits for a disk.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace skedo {

class FileWorker {
public:
    FileWorker() = default;
    ~FileWorker(); // finishes the queued work
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // Queues a job; the thread starts with the first one. Jobs must not touch the task table or
    // anything else of the scheduler's thread: they get everything they need by value.
    void post(std::function<void()> job);
    // Queues a job without waking the thread: it runs after the next wake(), post() or flush().
    // A burst of jobs then costs the poster one wake-up instead of one per job.
    void postQuietly(std::function<void()> job);
    void wake();
    // Waits until every job queued so far has run (shutdown, tests).
    void flush();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace skedo
