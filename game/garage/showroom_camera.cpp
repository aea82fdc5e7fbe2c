/*
 * Moves its own object towards a target pose. Start jumps straight there, so the scene does not
 * open with a glide, and LateUpdate then covers a fraction of the remaining distance each frame.
 * Both ask Pose for the target, so opening or closing a panel redirects the camera without any
 * call to it.
 */
#include "game/garage/showroom_camera.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Normalised blend of two rotations along the shorter way round.
engine::Quat Blend(engine::Quat a, engine::Quat b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; a negative dot means b lies the long
    // way round, so its sign is flipped.
    const float s = dot < 0 ? -1.f : 1.f;
    engine::Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                   a.w + (s * b.w - a.w) * t};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len > 0 ? engine::Quat{q.x / len, q.y / len, q.z / len, q.w / len} : b;
}

}  // namespace

void ShowroomCamera::Start() {
    if (engine::GameObject* pose = Pose()) {
        gameObject()->SetPosition(pose->position());
        gameObject()->SetRotation(pose->rotation());
    }
}

// The earliest shown panel with a pose wins; unmatched or empty entries are skipped.
engine::GameObject* ShowroomCamera::Pose() const {
    for (size_t i = 0; i < panels.size() && i < poses.size(); ++i)
        if (panels[i] && panels[i]->activeInHierarchy() && poses[i]) return poses[i].Get();
    return home.Get();
}

void ShowroomCamera::LateUpdate() {
    engine::GameObject* pose = Pose();
    if (!pose) return;
    // Real time, so the camera still moves when the game runs slowed down.
    const float t = 1 - std::exp(-glide * engine().time().unscaledDeltaTime);
    engine::GameObject& self = *gameObject();
    // With glide 4 a 0.1 s frame gives t of about 0.33. Two 0.05 s frames leave the same 0.67 of
    // the distance, so frame rate does not change the pace.
    self.SetPosition(self.position() + (pose->position() - self.position()) * t);
    self.SetRotation(Blend(self.rotation(), pose->rotation(), t));
}

void ShowroomCamera::Describe(engine::Schema<ShowroomCamera>& s) {
    s.Doc("a camera that glides to the close-up of the open garage panel");
    s.Field("home", &ShowroomCamera::home, "the pose that frames the whole car");
    s.Field("panels", &ShowroomCamera::panels, "panels with a close-up, in the order of poses");
    s.Field("poses", &ShowroomCamera::poses, "where the camera stands while the matching panel is shown");
    s.Field("glide", &ShowroomCamera::glide, "how quickly the camera closes on its pose, per second");
}

}  // namespace game
