#pragma once
// How large the 3D picture is drawn, as a share of the screen size in each direction; the
// canvas stays sharp at full size. Automatic by default: the share falls when frames run
// long and climbs back in small steps while there is room, trying a step up now and then
// and backing off for longer each time a step up proves too much. A fixed share keeps it.
namespace desktop {

class RenderScale {
public:
    static constexpr float kMin = 0.4f, kMax = 1.f, kStep = 0.05f;
    static constexpr double kBudgetMs = 16.4;  // one frame at 60 per second, with a little slack

    // 0: automatic; otherwise the share, kept within kMin .. kMax.
    void Fix(float share);
    bool automatic() const { return automatic_; }
    float share() const { return share_; }
    // After each frame, with its whole duration; returns the share for the next one.
    float FrameTook(double ms);

private:
    void Set(float share);
    void Judged();
    bool automatic_ = true;
    float share_ = 1;
    double average_ = 0;    // recent frame time, ms
    int settle_ = 0;        // frames to wait before judging again
    int calm_ = 0;          // frames in a row within the budget
    int patience_ = 120;    // calm frames before trying a step up
    bool steppedUp_ = false;  // the last change was a step up not yet proven
};

}  // namespace desktop
