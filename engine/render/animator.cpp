/*
 * Moves an object to the pose object that its boolean parameters select. Wanted makes the choice;
 * when it differs from `target_`, LateUpdate notes where the object is and restarts `progress_` at
 * 0, then eases towards the pose. Start treats the first choice as already reached, so the object
 * takes that pose without a blend.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {

namespace {

// Normalised blend of two rotations along the shorter way round.
Quat Blend(Quat a, Quat b, float t) {
    // A quaternion and its negative are the same rotation; flipping `b` on a negative dot product
    // avoids the long way round.
    const float s = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.f : 1.f;
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len > 0 ? Quat{q.x / len, q.y / len, q.z / len, q.w / len} : b;
}

}  // namespace

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

GameObject* Animator::Wanted() const {
    // Stops at the shorter list, and passes over a true condition whose pose is missing.
    for (size_t i = 0; i < conditions.size() && i < poses.size(); ++i)
        if (GetBool(conditions[i]) && poses[i]) return poses[i].Get();
    return rest.Get();
}

void Animator::Start() {
    target_ = Wanted();
    progress_ = 1;
}

void Animator::LateUpdate() {
    GameObject* wanted = Wanted();
    GameObject& self = *gameObject();
    if (wanted != target_.Get()) {
        target_ = wanted;
        // Starting from the present transform keeps a change of target in mid-move from making the
        // object jump.
        fromPosition_ = self.position();
        fromRotation_ = self.rotation();
        progress_ = 0;
    }
    if (!wanted) return;
    const Time& time = engine().time();
    const float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    // A blend time of zero or less arrives at once and avoids the division.
    progress_ = blendTime > 0 ? std::min(1.f, progress_ + dt / blendTime) : 1.f;
    // Eases in and out: a progress of 0.25 gives about 0.16, and 0.5 gives 0.5.
    const float t = progress_ * progress_ * (3 - 2 * progress_);
    // The pose is read afresh each frame, so a moving pose object is followed even after the blend
    // ends.
    self.SetPosition(fromPosition_ + (wanted->position() - fromPosition_) * t);
    self.SetRotation(Blend(fromRotation_, wanted->rotation(), t));
}

void Animator::Describe(Schema<Animator>& s) {
    s.Doc("moves its object between poses on boolean parameters, blending over a set time");
    s.Field("rest", &Animator::rest, "the pose while no parameter is set");
    s.Field("conditions", &Animator::conditions, "the boolean parameter of each pose");
    s.Field("poses", &Animator::poses, "objects whose transforms are the poses, in the order of conditions");
    s.Field("blendTime", &Animator::blendTime, "seconds a move takes");
    s.Field("unscaledTime", &Animator::unscaledTime, "true: moves in real time, whatever the time scale");
}

}  // namespace engine
