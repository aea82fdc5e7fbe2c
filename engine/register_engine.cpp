/*
 * Adds the engine's component classes to a TypeRegistry, each under a string equal to its class
 * name. The calls form one straight list without conditions, so every registry passed in receives
 * the same set.
 */
#include "engine/register_engine.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/input/button_shortcut.h"
#include "engine/input/touch_control.h"
#include "engine/nav/walkable_area.h"
#include "engine/input/world_tap.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chunk_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_counter.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_effects.h"
#include "engine/render/projector.h"
#include "engine/render/static_mesh.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/minimap.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/padlock.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sounds.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/chassis.h"
#include "engine/vehicle/vehicle_effects.h"
#include "engine/render/ground_marks.h"
#include "engine/render/smoke.h"
#include "engine/vehicle/racing_line.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_recovery.h"
#include "engine/vehicle/wheel_collider.h"

namespace engine {

// A new component needs its header included above and a line here. The class is written twice in
// each line, and the compiler checks only the template argument: a misspelt string still builds
// and registers the class under the wrong name.
void RegisterEngineComponents(TypeRegistry& types) {
    types.Add<RectTransform>("RectTransform");
    types.Add<Text>("Text");
    types.Add<Image>("Image");
    types.Add<Button>("Button");
    types.Add<Slider>("Slider");
    types.Add<Toggle>("Toggle");
    types.Add<Dropdown>("Dropdown");
    types.Add<InputField>("InputField");
    types.Add<ColorPicker>("ColorPicker");
    types.Add<WorldTap>("WorldTap");
    types.Add<Material>("Material");
    types.Add<MeshRenderer>("MeshRenderer");
    types.Add<Projector>("Projector");
    types.Add<Light>("Light");
    types.Add<TextMesh>("TextMesh");
    types.Add<Camera>("Camera");
    types.Add<Animator>("Animator");
    types.Add<CameraFollow>("CameraFollow");
    types.Add<PostEffects>("PostEffects");
    types.Add<AudioSource>("AudioSource");
    // Only concrete colliders are listed; the Collider base that SphereCollider derives from has
    // no entry.
    types.Add<BoxCollider>("BoxCollider");
    types.Add<SphereCollider>("SphereCollider");
    types.Add<MeshCollider>("MeshCollider");
    // A line gives just the type and its name. Fields and their help texts are kept in the class's
    // own Describe, as in RigidBody::Describe, so adding a field needs no change here.
    types.Add<RigidBody>("RigidBody");
    types.Add<TriggerCounter>("TriggerCounter");
    types.Add<WheelCollider>("WheelCollider");
    types.Add<VehicleController>("VehicleController");
    types.Add<VehicleRecovery>("VehicleRecovery");
    types.Add<AIRacerController>("AIRacerController");
    types.Add<RacingLine>("RacingLine");
    types.Add<Chassis>("Chassis");
    types.Add<VehicleEffects>("VehicleEffects");
    types.Add<Smoke>("Smoke");
    types.Add<GroundMarks>("GroundMarks");
    types.Add<TouchControl>("TouchControl");
    types.Add<ButtonShortcut>("ButtonShortcut");
    types.Add<Minimap>("Minimap");
    // This class and MinimapPicture have no header of their own name among the includes, unlike
    // most entries.
    types.Add<MinimapIcon>("MinimapIcon");
    types.Add<MinimapPicture>("MinimapPicture");
    // The list is not strictly grouped: this type and ChunkCollider stand apart from the other
    // rendering and physics classes, so search the whole list before adding a name.
    types.Add<StaticMesh>("StaticMesh");
    types.Add<ChunkCollider>("ChunkCollider");
    types.Add<WalkableArea>("WalkableArea");
    types.Add<ModalPanel>("ModalPanel");
    types.Add<Padlock>("Padlock");
    types.Add<UiSounds>("UiSounds");
}

}  // namespace engine
