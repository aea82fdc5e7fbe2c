#pragma once

namespace engine {
// Registers every component class of the engine with the type registry. Idempotent.
void RegisterEngineComponents();
}
