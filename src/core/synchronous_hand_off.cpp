/*
 * Lets a caller run an action through the given post function and block until it finishes. Each
 * run call adds a ticket to a shared pending list. The posted task claims its ticket under the
 * mutex before running. cancelAll and abandon mark every still-pending ticket dropped so its task
 * does nothing. abandon also wakes all waiting callers, whose run then returns false.
 */
#include "synchronous_hand_off.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

struct SynchronousHandOff::Ticket {
    // Only the task moves a ticket from Pending to Running to Done, and only dropPending moves it
    // from Pending to Dropped.
    enum class State { Pending, Running, Done, Dropped };
    State state = State::Pending;
};

struct SynchronousHandOff::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool abandoned = false;
    std::vector<std::shared_ptr<Ticket>> pending;

    // Under the mutex.
    void dropPending() {
        for (const auto& ticket : pending)
            ticket->state = Ticket::State::Dropped;
        pending.clear();
    }
};

SynchronousHandOff::SynchronousHandOff(Post post)
    : post(std::move(post)), shared(std::make_shared<Shared>()) {}

SynchronousHandOff::~SynchronousHandOff() {
    cancelAll();
}

bool SynchronousHandOff::run(std::function<void()> action) {
    auto ticket = std::make_shared<Ticket>();
    {
        std::lock_guard lock(shared->mutex);
        shared->pending.push_back(ticket);
    }
    // The task keeps the shared state alive: it may run after this object is gone, and then finds its
    // ticket dropped.
    post([shared = shared, ticket, action = std::move(action)] {
        {
            std::lock_guard lock(shared->mutex);
            if (ticket->state != Ticket::State::Pending)
                return;
            ticket->state = Ticket::State::Running;
            // Leaving the pending list on claim keeps a later cancel from marking a running action
            // dropped.
            std::erase(shared->pending, ticket);
        }
        // Runs outside the lock, so the action itself may call cancelAll or abandon.
        action();
        {
            std::lock_guard lock(shared->mutex);
            ticket->state = Ticket::State::Done;
        }
        shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    // Waking needs Done or abandonment; a caller woken by abandon sees its ticket not Done and
    // gets false.
    shared->changed.wait(lock, [&] { return shared->abandoned || ticket->state == Ticket::State::Done; });
    return ticket->state == Ticket::State::Done;
}

void SynchronousHandOff::abandon() {
    {
        std::lock_guard lock(shared->mutex);
        // A second abandon does nothing, so waiters are woken once.
        if (shared->abandoned)
            return;
        shared->abandoned = true;
        shared->dropPending();
    }
    shared->changed.notify_all();
}

void SynchronousHandOff::cancelAll() {
    std::lock_guard lock(shared->mutex);
    shared->dropPending();
}
