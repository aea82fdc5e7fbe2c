#pragma once
// A small map on the canvas: a top-down picture of the world with the scene's driving lines
// (RacingLine) drawn as roads, scrolled so that the player target sits in the middle with an
// arrow along its heading, and every active MinimapIcon drawn over it (held at the edge when
// out of view). North (+Z) is up. Sits on an object with a RectTransform.
#include <memory>

#include "engine/core/reflection.h"
#include "engine/render/texture.h"

namespace engine {

class Minimap : public Component {
public:
    std::string picture;            // the world seen from above; empty: a plain panel
    Vec3 pictureCenter{0, 0, 0};    // the world point at the picture's middle (x, z)
    float pictureSize = 400;        // metres the square picture spans
    float viewSize = 160;           // metres across the minimap
    Color background{0.1f, 0.12f, 0.15f, 0.85f};
    Color playerColor{1, 1, 1, 1};
    bool showRoutes = true;         // without any picture: the driving lines drawn as roads
    Color routeColor{0.55f, 0.58f, 0.64f, 0.9f};
    float routeWidth = 9;           // metres
    Ref<GameObject> playerTarget;   // the player's car; none: the map's middle, no arrow

    // Where a world point falls on the minimap, 0 .. 1 across and down (values outside are
    // out of view), and the picture's texture coordinates of the minimap's corners.
    struct View {
        float centerX = 0, centerZ = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        float ToX(Vec3 world) const;
        float ToY(Vec3 world) const;
        float size = 1;
    };
    View CurrentView() const { return CurrentView(pictureCenter, pictureSize); }
    // The same over a picture of another place and size (a MinimapPicture's).
    View CurrentView(Vec3 center, float size) const;
    // The target's heading in degrees clockwise from north.
    float Heading() const;

    static void Describe(Schema<Minimap>& s);
};

// The world seen from above, as minimaps draw it: a map's builder puts one on the map with
// the map's picture. The first active one is drawn in place of a Minimap's named picture.
class MinimapPicture : public Component {
public:
    std::string name;                          // names the picture for the front-end's cache
    std::shared_ptr<const TextureImage> image;  // square, north up
    Vec3 center{0, 0, 0};                      // the world point at the picture's middle
    float size = 400;                          // metres the picture spans

    static void Describe(Schema<MinimapPicture>& s);
};

// Marks an object for the minimaps (a level's next marker, a finish): shown while active. Of
// the active icons that share a group, only the first in scene order shows: a trail's markers
// and then its finish, so the finish shows once the last marker is gone.
class MinimapIcon : public Component {
public:
    Color color{1, 0.75f, 0.1f, 1};
    float size = 26;  // canvas units
    std::string group;  // empty: shown whenever active

    // The icons a minimap shows, of `icons` given in scene order.
    static std::vector<const MinimapIcon*> Shown(const std::vector<Ref<MinimapIcon>>& icons);
    static void Describe(Schema<MinimapIcon>& s);
};

}  // namespace engine
