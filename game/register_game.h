#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers every scene script of the game with an engine's type registry.
void RegisterGameComponents(engine::TypeRegistry& types);
}
