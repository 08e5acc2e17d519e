/*
 * These tests check SynchronousHandOff, which has a worker run an action on the main thread. run
 * posts the action through the poster given to the constructor. Before abandon, run blocks until
 * the action has run and then returns true. After abandon, run returns false without waiting; a
 * queued action is then either dropped or still run, and cancelAll drops whatever was posted.
 * FakeMainThread only queues posted tasks until the test runs them with RunPending or RunUntil, so
 * the test decides when the main thread acts.
 */
#include "fake_main_thread.h"
#include "synchronous_hand_off.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

class HandOffTest : public ::testing::Test {
protected:
    FakeMainThread mainThread;
    // The poster only queues into the fake, so no action runs until the test drains the queue.
    SynchronousHandOff handOff{
        [this](std::function<void()> task) { mainThread.postToMainThread(std::move(task)); }};
    std::atomic<int> runs{0};

    // run goes on a separate thread so that the test's own thread can act as the main thread, and
    // the action counts each time it runs.
    std::future<bool> RunOnWorker() {
        return std::async(std::launch::async, [this] { return handOff.run([this] { ++runs; }); });
    }
    // This polls until the worker's task is queued, so draining or abandoning never happens before
    // the post.
    void WaitUntilQueued() {
        while (mainThread.Queued() == 0)
            std::this_thread::sleep_for(1ms);
    }
};

} // namespace

TEST_F(HandOffTest, RunWaitsUntilTheMainThreadHasRunTheAction) {
    auto result = RunOnWorker();
    WaitUntilQueued();
    // A timeout here shows that run is still blocked while the action waits in the queue.
    EXPECT_EQ(result.wait_for(20ms), std::future_status::timeout);
    mainThread.RunPending();
    EXPECT_TRUE(result.get());
    EXPECT_EQ(runs, 1);
}

TEST_F(HandOffTest, AbandonFreesTheWorkerAndDropsTheAction) {
    auto result = RunOnWorker();
    WaitUntilQueued();
    // Abandoning while the action is only queued makes run return false, and the queued task then
    // does nothing when drained.
    handOff.abandon();
    EXPECT_FALSE(result.get());
    mainThread.RunPending();
    EXPECT_EQ(runs, 0);
}

TEST_F(HandOffTest, AbandonWhileTheActionRunsFreesTheWorkerAndTheActionFinishes) {
    std::promise<void> actionEntered;
    std::atomic<bool> actionFinished{false};
    auto result = std::async(std::launch::async, [&] {
        return handOff.run([&] {
            actionEntered.set_value();
            // A nested event loop: the worker is abandoned meanwhile, and must not wait for this.
            std::this_thread::sleep_for(50ms);
            actionFinished = true;
        });
    });
    // The main loop runs on its own thread until the action finishes or 5 s pass, while this
    // thread abandons the worker during the action.
    std::thread mainThreadRunner([&] { mainThread.RunUntil([&] { return actionFinished.load(); }, 5s); });
    actionEntered.get_future().wait();
    handOff.abandon();
    EXPECT_FALSE(result.get());
    mainThreadRunner.join();
    EXPECT_TRUE(actionFinished);
}

TEST_F(HandOffTest, AfterAbandonRunPostsWithoutWaitingAndTheActionStillRuns) {
    handOff.abandon();
    EXPECT_FALSE(RunOnWorker().get());
    mainThread.RunPending();
    EXPECT_EQ(runs, 1);
}

// cancelAll clears tasks posted without waiting after abandon, so draining runs nothing.
TEST_F(HandOffTest, CancelAllDropsWhatWasPostedAfterAbandon) {
    handOff.abandon();
    EXPECT_FALSE(RunOnWorker().get());
    handOff.cancelAll();
    mainThread.RunPending();
    EXPECT_EQ(runs, 0);
}

// A task still queued when its hand-off is destroyed does nothing when the main thread later runs
// it.
TEST(HandOff, TasksOutlivingTheHandOffDoNothing) {
    FakeMainThread mainThread;
    std::atomic<int> runs{0};
    {
        SynchronousHandOff handOff(
            [&](std::function<void()> task) { mainThread.postToMainThread(std::move(task)); });
        handOff.abandon();
        handOff.run([&] { ++runs; });
    }
    mainThread.RunPending();
    EXPECT_EQ(runs, 0);
}
