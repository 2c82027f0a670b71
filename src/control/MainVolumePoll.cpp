/*
 * Runs a countdown of periodic queries on one worker thread that sleeps on a condition variable
 * between them. start() resets the count and bumps the round, stop() zeroes it, and the destructor
 * sets the quit flag; each change is made under the mutex and followed by a notify, so the worker
 * re-checks its wait predicates.
 */
#include "control/MainVolumePoll.h"

#include "app/Log.h"

namespace norvane {

MainVolumePoll::MainVolumePoll(std::function<void()> query, std::chrono::milliseconds period,
                               int count)
    : mQuery(std::move(query)), mPeriod(period), mCount(count) {}

MainVolumePoll::~MainVolumePoll() {
    {
        std::lock_guard lock(mMutex);
        mQuit = true;
        mRemaining = 0;
    }
    mCv.notify_all();
    if (mThread.joinable()) mThread.join();
}

void MainVolumePoll::start() {
    {
        std::lock_guard lock(mMutex);
        mRemaining = mCount;
        // A new round makes a period already being waited out end early, so the worker begins a
        // fresh full period.
        ++mRound;
        if (!mThread.joinable()) mThread = std::thread([this] { run(); });
    }
    mCv.notify_all();
}

void MainVolumePoll::stop() {
    {
        std::lock_guard lock(mMutex);
        mRemaining = 0;
    }
    mCv.notify_all();
}

bool MainVolumePoll::running() const {
    std::lock_guard lock(mMutex);
    return mRemaining > 0;
}

void MainVolumePoll::run() {
    std::unique_lock lock(mMutex);
    while (!mQuit) {
        mCv.wait(lock, [this] { return mQuit || mRemaining > 0; });
        if (mQuit) break;
        // One period, begun again by a restart and cut short by a stop.
        const unsigned round = mRound;
        const bool interrupted = mCv.wait_for(
            lock, mPeriod, [&] { return mQuit || mRemaining == 0 || mRound != round; });
        if (interrupted) continue;
        DebugLogA("GET_MAIN_VOLUME_TIMER, getMainVolumeTimer=%d\n", mRemaining);
        --mRemaining;
        // The query runs unlocked so start(), stop() and running() are not held up while it waits
        // for its answer.
        lock.unlock();
        mQuery();
        lock.lock();
    }
}

}  // namespace norvane
