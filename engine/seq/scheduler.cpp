/*
 * Runs coroutines with timed waits, one SequenceEntry for each started sequence and the children
 * it awaits. Start runs a sequence to its first wait; the wait records in the entry which
 * coroutine to resume and when, and ResumeDue resumes it once BeginFrame has moved the frame
 * number on. Ending or cancelling only sets a flag, and Collect destroys the frames when no resume
 * is under way.
 */
#include "engine/seq/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times add up in floating point; a wait that ends "now" must not slip a frame.
constexpr double kWakeTolerance = 1e-7;
}

std::coroutine_handle<> TimedSequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A child hands control straight to its parent, which sets the leaf anew at its next wait.
    // Only the outermost sequence, having no parent, marks the entry done.
    if (p.parent) return p.parent;
    if (p.entry) p.entry->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> TimedSequence::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    // The child shares the root's entry, so a wait at any depth is recorded where ResumeDue looks.
    child.entry = parent.promise().entry;
    child.parent = parent;
    if (child.entry) child.entry->leaf = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(TimedSequence::Handle h) const noexcept {
    SequenceEntry* entry = h.promise().entry;
    if (!entry) return;
    entry->leaf = h;
    entry->wakeTime = entry->scheduler->Now() + static_cast<double>(seconds);
    entry->suspendedFrame = entry->scheduler->Frame();
}

SequenceScheduler::~SequenceScheduler() {
    StopAll();
    Collect();
}

SequenceHandle SequenceScheduler::Start(TimedSequence sequence, ObjectId owner) {
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = nextId_++;
    entry->scheduler = this;
    entry->root = sequence.Release();
    entry->leaf = entry->root;
    entry->owner = owner;
    entry->wakeTime = now_;
    entry->suspendedFrame = frame_;
    if (!entry->root) return {};
    entry->root.promise().entry = entry.get();
    // The sequence may start others and make entries_ reallocate; the entry itself stays put on
    // the heap, so this pointer holds.
    SequenceEntry* raw = entry.get();
    entries_.push_back(std::move(entry));
    ++resumeDepth_;
    raw->leaf.resume();
    --resumeDepth_;
    return {raw->id};
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->cancelled = true;
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return !e->cancelled && !e->done;
    return false;
}

void SequenceScheduler::StopOwnedBy(ObjectId owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->cancelled = true;
}

void SequenceScheduler::StopAll() {
    for (auto& e : entries_) e->cancelled = true;
}

void SequenceScheduler::ResumeDue(double now) {
    now_ = now;
    // Sequences started during this phase wait for the next one.
    size_t count = entries_.size();
    ++resumeDepth_;
    for (size_t i = 0; i < count; ++i) {
        SequenceEntry* e = entries_[i].get();
        // Ten frames of 0.1 add up to 0.9999999999999999, and the tolerance still ends a wait due
        // at 1.0. A wait begun in frame 7 is passed over until frame 8, even Wait(0).
        if (e->cancelled || e->done || e->wakeTime > now + kWakeTolerance || e->suspendedFrame >= frame_) continue;
        if (e->owner && owners_ && !owners_->Get(e->owner)) {
            e->cancelled = true;
            continue;
        }
        e->leaf.resume();
    }
    --resumeDepth_;
    Collect();
}

void SequenceScheduler::Collect() {
    if (resumeDepth_ > 0) return;
    // Ended entries leave the list before their frames are destroyed, so destructors that call
    // back into the scheduler find it whole. The stable partition keeps start order for ResumeDue.
    std::vector<std::unique_ptr<SequenceEntry>> ended;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [](const auto& e) { return !e->cancelled && !e->done; });
    std::move(keep, entries_.end(), std::back_inserter(ended));
    entries_.erase(keep, entries_.end());
    // Destroying the root frame destroys the child frames it is awaiting.
    for (auto& e : ended) e->root.destroy();
}

size_t SequenceScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->cancelled && !e->done; }));
}

}  // namespace engine
