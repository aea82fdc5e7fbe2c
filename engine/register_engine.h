#pragma once

namespace engine {
class TypeRegistry;
// Registers every component class of the engine; every engine's constructor calls this.
void RegisterEngineComponents(TypeRegistry& types);
}  // namespace engine
