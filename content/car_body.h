#pragma once
// The meshes of a car's body, made from a handful of shape numbers: a lower body lofted along
// the car from rounded cross sections (plan taper at nose and tail, arches over the wheels),
// a glass house lofted upward from the belt line to a crowned roof with pillars, and the
// small parts (lights, bumpers, grille, mirrors, plates, exhausts). Car coordinates: x to the
// right, y up from the ground the car rests on, z forward; the body is centred on x = 0, z = 0.
#include "content/mesh_builder.h"

namespace content {

enum class BodyStyle { Hatchback, Saloon, Coupe, Estate, Pickup, Muscle };

struct CarShape {
    BodyStyle style = BodyStyle::Saloon;
    float length = 4.2f, width = 1.8f, height = 1.38f;
    float wheelbase = 2.55f;
    float cabinFront = 0.38f;  // windscreen foot, share of the length back from the nose
    float cabinRear = 0.78f;   // rear window foot (or the cab's back), share back from the nose
    float rake = 1.5f;         // windscreen run per unit of rise
    float rearRake = 1.1f;     // rear window run per unit of rise
    float nose = 0.5f;         // 0 tall and blunt .. 1 low and pointed
    float tail = 0.4f;         // 0 cut off square .. 1 rounded and dropping
    float wheelRadius = 0.34f;
};

struct CarBody {
    MeshPtr paint;       // every painted panel: takes the body colour and livery
    MeshPtr glass;       // the windows
    MeshPtr trim;        // black plastic, chrome, plates, grille (vertex colours)
    MeshPtr interior;    // dark seats and dash seen through the glass
    MeshPtr headlights;  // lenses at the front
    MeshPtr tailLights;  // lenses at the back; the brake lights light these
    engine::Vec3 plateBack, plateFront;  // centres of the plates' faces
    engine::Vec3 spoilerMount;           // top of the boot lid, where a spoiler stands
    float deckWidth = 1.5f;              // width of the boot lid there
    engine::Vec3 exhaust;                // mouth of the right exhaust pipe (the left mirrors it)
    float frontAxle = 1.3f, rearAxle = -1.25f;  // z of the axles
    float halfTrack = 0.78f;                    // x of the wheel centres
    float beltHeight = 0.9f;
};

// How finely the shell is lofted: a car seen close (the player's, in the garage) in full; an
// opponent, seen ahead on the road, with about half the triangles in its shell and its shadow.
enum class BodyDetail { Full, Far };

CarBody BuildCarBody(const CarShape& shape, BodyDetail detail = BodyDetail::Full);

}  // namespace content
