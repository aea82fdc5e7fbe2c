#pragma once
// Keeps a camera rig behind and above a target, easing toward it. Put it on the rig's root;
// a pivot child below it is free for scripts to move sideways (the steering lean), and the
// Camera sits on or below that pivot. Without a target it follows the object tagged
// `targetTag`, looked up again whenever the target is gone (a spawned car comes later).
#include "engine/core/reflection.h"

namespace engine {

class CameraFollow : public Component {
public:
    Ref<GameObject> target;
    std::string targetTag;  // empty: only `target` is followed
    float distance = 6.5f;     // behind the target, metres
    float height = 2.4f;       // above the target, metres
    float lookHeight = 0.8f;   // the rig looks at this height above the target
    float damping = 5;         // how fast it catches up, 1/s; 0: rigidly attached

    void LateUpdate() override;
    // Jumps straight to the resting place behind the target.
    void Snap();
    static void Describe(Schema<CameraFollow>& s);

private:
    GameObject* FindTarget();
    void MoveToward(GameObject& t, float blend);
    bool placed_ = false;
};

}  // namespace engine
