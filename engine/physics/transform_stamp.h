#pragma once
// Remembers an object's local transforms up its chain of parents, to tell cheaply whether
// a script has moved it (or anything it hangs from) since the physics world last looked.
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class TransformStamp {
public:
    void Take(const GameObject& object);
    bool Changed(const GameObject& object) const;

private:
    struct Link {
        const GameObject* object;
        const GameObject* parent;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Link> chain_;
};

}  // namespace engine
