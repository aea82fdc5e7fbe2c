/*
 * Works out what a minimap shows. CurrentView centres a square of the world on the target, or on
 * the picture's middle without one, and finds the part of the picture it covers. The View then
 * places world points in that square, Heading gives the target's angle, and MinimapIcon::Shown
 * picks the icons. World z grows northwards while map and picture rows grow downwards, hence the
 * minus signs on z.
 */
#include "engine/ui/minimap.h"

#include <algorithm>
#include <cmath>

namespace engine {

// With the centre at x 100 and a size of 160, a point at x 140 gives 0.5 + 40 / 160 = 0.75.
float Minimap::View::ToX(Vec3 world) const { return 0.5f + (world.x - centerX) / size; }
float Minimap::View::ToY(Vec3 world) const { return 0.5f - (world.z - centerZ) / size; }

Minimap::View Minimap::CurrentView(Vec3 center, float spanned) const {
    View v;
    Vec3 at = playerTarget ? playerTarget->position() : center;
    v.centerX = at.x;
    v.centerZ = at.z;
    // Kept above zero because ToX and ToY divide by it.
    v.size = viewSize > 0 ? viewSize : 1;
    const float span = spanned > 0 ? spanned : 1;
    // Picture rows run from north (top) to south.
    const float cu = 0.5f + (at.x - center.x) / span, cv = 0.5f - (at.z - center.z) / span;
    // Half the view as a share of the picture: with the default sizes 0.5 * 160 / 400 = 0.2, so a
    // target at the picture's middle sees 0.3 to 0.7. Near the picture's edge the corners run past
    // 0 or 1.
    const float half = 0.5f * v.size / span;
    v.u0 = cu - half;
    v.u1 = cu + half;
    v.v0 = cv - half;
    v.v1 = cv + half;
    return v;
}

float Minimap::Heading() const {
    if (!playerTarget) return 0;
    Vec3 f = playerTarget->forward();
    // With x as the first argument the angle starts at north: facing +Z gives 0, +X gives 90 and
    // -X gives -90, not 270.
    return std::atan2(f.x, f.z) * 57.2957795f;
}

void Minimap::Describe(Schema<Minimap>& s) {
    s.Doc("a small map of the world around the player's car, with the active icons on it");
    s.Field("picture", &Minimap::picture, "the top-down picture of the world; empty for a plain panel");
    s.Field("pictureCenter", &Minimap::pictureCenter, "world point at the picture's middle (x and z count)");
    s.Field("pictureSize", &Minimap::pictureSize, "metres the square picture spans");
    s.Field("viewSize", &Minimap::viewSize, "metres shown across the minimap");
    s.Field("background", &Minimap::background, "colour where the picture ends");
    s.Field("playerColor", &Minimap::playerColor, "colour of the car's arrow");
    s.Field("showRoutes", &Minimap::showRoutes, "with no picture at all, draw the scene's driving lines as roads");
    s.Field("routeColor", &Minimap::routeColor, "colour of the roads drawn");
    s.Field("routeWidth", &Minimap::routeWidth, "width of the roads drawn, metres");
    s.Field("playerTarget", &Minimap::playerTarget, "the object in the middle, usually set when the car spawns");
}

void MinimapPicture::Describe(Schema<MinimapPicture>& s) {
    s.Doc("the world seen from above for the minimaps; made with its picture by a map's builder");
    s.Field("center", &MinimapPicture::center, "world point at the picture's middle (x and z count)");
    s.Field("size", &MinimapPicture::size, "metres the picture spans");
}

std::vector<const MinimapIcon*> MinimapIcon::Shown(const std::vector<Ref<MinimapIcon>>& icons) {
    std::vector<const MinimapIcon*> shown;
    std::vector<const std::string*> groups;  // a level has one or two
    for (const auto& ref : icons) {
        const MinimapIcon* icon = ref.Get();
        // Skipped before the group test, so an inactive icon does not claim its group and the next
        // active one can show.
        if (!icon || !icon->isActiveAndEnabled()) continue;
        if (!icon->group.empty()) {
            if (std::find_if(groups.begin(), groups.end(), [&](const std::string* g) { return *g == icon->group; }) !=
                groups.end())
                continue;
            groups.push_back(&icon->group);
        }
        shown.push_back(icon);
    }
    return shown;
}

void MinimapIcon::Describe(Schema<MinimapIcon>& s) {
    s.Doc("shows its object on the minimaps while it is active");
    s.Field("color", &MinimapIcon::color, "colour of the dot");
    s.Field("size", &MinimapIcon::size, "diameter in canvas units");
    s.Field("group", &MinimapIcon::group, "of the active icons sharing a group only the first in scene order shows");
}

}  // namespace engine
