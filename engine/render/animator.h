#pragma once
// Moves its object between poses on boolean parameters: pose i is the target while
// parameter conditions[i] is true (the first such wins), the rest pose while none is. A change
// of target blends the object's transform there over `blendTime` seconds, easing in and out.
// Poses are objects of the scene whose transforms are the poses.
#include <map>

#include "engine/core/reflection.h"

namespace engine {

class Animator : public Component {
public:
    Ref<GameObject> rest;                 // the pose while no parameter is set
    std::vector<std::string> conditions;  // the boolean parameter of each pose
    std::vector<Ref<GameObject>> poses;
    float blendTime = 0.8f;  // seconds of game time a move takes
    bool unscaledTime = false;  // true: moves in real time, whatever the time scale

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The pose being moved to, or none.
    GameObject* target() const { return target_.Get(); }
    bool moving() const { return progress_ < 1; }

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<Animator>& s);

private:
    GameObject* Wanted() const;

    std::map<std::string, bool> bools_;
    Ref<GameObject> target_;
    Vec3 fromPosition_;
    Quat fromRotation_;
    float progress_ = 1;
};

}  // namespace engine
