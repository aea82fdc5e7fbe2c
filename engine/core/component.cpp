/*
 * Passes a component's changes on to its engine: enabling one asks for a look for Starts, and
 * sequences started here carry the component's Id as their owner.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_) return;
    if (enabled) owner_->engine().startsPending_ = true;
    if (owner_->activeInHierarchy()) OnStateChanged();
}

SequenceHandle Component::StartSequence(TimedSequence sequence) {
    return engine().sequences().Start(std::move(sequence), Id());
}

void Component::StopSequence(SequenceHandle handle) { engine().sequences().Stop(handle); }

}  // namespace engine
