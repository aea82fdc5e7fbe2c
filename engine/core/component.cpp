#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

SequenceHandle Component::StartSequence(TimedSequence sequence) {
    return engine().sequences().Start(std::move(sequence), Id());
}

void Component::StopSequence(SequenceHandle handle) { engine().sequences().Stop(handle); }

}  // namespace engine
