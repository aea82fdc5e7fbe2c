#pragma once
// Owns the started sequences and resumes them when their waits have elapsed. Cancelling only
// marks an entry; frames are destroyed outside of any resume, so a sequence may stop itself
// or have its owner removed while it runs.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/seq/timed_sequence.h"

namespace engine {

struct SequenceEntry {
    uint64_t id = 0;
    SequenceScheduler* scheduler = nullptr;
    TimedSequence::Handle root;
    std::coroutine_handle<> leaf;  // the innermost sequence, resumed when the wait ends
    double wakeTime = 0;
    uint64_t suspendedFrame = 0;  // a wait never ends in the frame it began in
    ObjectId owner;
    bool cancelled = false;
    bool done = false;
};

class SequenceScheduler {
public:
    // Owners are looked up in `owners` (their engine's table); without one, no owner ends a sequence.
    explicit SequenceScheduler(const ObjectTable* owners = nullptr) : owners_(owners) {}
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Runs the sequence up to its first wait now; an owner's removal will end it.
    SequenceHandle Start(TimedSequence sequence, ObjectId owner);
    void Stop(SequenceHandle handle);
    bool IsRunning(SequenceHandle handle) const;
    void StopOwnedBy(ObjectId owner);
    template <class Pred>
    void StopWhere(Pred pred) {
        for (auto& e : entries_)
            if (pred(e->owner)) e->cancelled = true;
    }
    void StopAll();

    // Resumes, in start order, every sequence whose wait has elapsed at game time `now`.
    void ResumeDue(double now);
    // Destroys the frames of ended and cancelled sequences.
    void Collect();

    double Now() const { return now_; }
    uint64_t Frame() const { return frame_; }
    // The engine tells the scheduler the game time and frame number at the start of a frame.
    void BeginFrame(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    size_t RunningCount() const;

private:
    const ObjectTable* owners_;
    std::vector<std::unique_ptr<SequenceEntry>> entries_;
    uint64_t nextId_ = 1;
    double now_ = 0;
    uint64_t frame_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace engine
