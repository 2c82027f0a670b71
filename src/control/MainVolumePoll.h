#pragma once
// Polls the main volume after an input-source switch: the amplifier changes its main volume
// with the source and tells it only when asked. Up to `count` queries, one every `period`, each
// on this object's own thread (a query waits for its answer, which arrives as a device event);
// a main-volume report ends the polling.
//
// Threads: start(), stop() and running() may be called from any thread; the query runs on the
// poll's thread and must be safe there (DeviceLink's getters are).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace norvane {

class MainVolumePoll {
public:
    // `query` asks for the main volume and waits for the answer (or does nothing when there is
    // no connection to ask).
    explicit MainVolumePoll(std::function<void()> query,
                            std::chrono::milliseconds period = std::chrono::milliseconds(1000),
                            int count = 10);
    // Stops and waits for a query in progress to end.
    ~MainVolumePoll();
    MainVolumePoll(const MainVolumePoll&) = delete;
    MainVolumePoll& operator=(const MainVolumePoll&) = delete;

    // Starts the countdown again at `count`; the first query follows after one period.
    void start();
    // No more queries (a main-volume report arrived, or the device went away).
    void stop();
    bool running() const;

private:
    void run();

    const std::function<void()> mQuery;
    const std::chrono::milliseconds mPeriod;
    const int mCount;
    mutable std::mutex mMutex;
    std::condition_variable mCv;
    int mRemaining = 0;   // queries still to make
    unsigned mRound = 0;  // counts starts, so that a restart resets the period
    bool mQuit = false;
    std::thread mThread;  // started with the first start()
};

}  // namespace norvane
