#include "engine/register_engine.h"

#include "engine/core/reflection.h"

namespace engine {

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& types = TypeRegistry::Instance();
    (void)types;
}

}  // namespace engine
