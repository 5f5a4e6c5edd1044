/*
 * Names the fields of the world's components for their record tables and adds the component types
 * to a registry. The two steps are separate: a type can have a table here without being added, or
 * be added here while its table is defined elsewhere.
 */
#include "engine/render/texture.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/world/bodies.h"
#include "engine/world/figure.h"
#include "engine/world/particles.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"

namespace scorvex::engine {

// The second argument is the base, whose fields are not repeated: `BoxCollider` leaves `IsTrigger`
// to `Collider`. A member missing from its list, such as the camera's `Target`, gets no entry
// here, so a new field has to be added by hand.
SCORVEX_COMPONENT(Renderer, Component, RenderQueue, SortingOrder, Tint, Opacity, Emission, OutlineWidth, OutlineColor,
                  FrozenPower, MaskLayer, WritesMask)
SCORVEX_COMPONENT(SpriteRenderer, Renderer, Sprite, Size, PixelsPerUnit, Pivot, Color, FlipX, Face)
SCORVEX_COMPONENT(MeshRenderer, Renderer, Texture)
SCORVEX_COMPONENT(BoxProp, Renderer, Size, Top, Left, Right, Face, FaceEnd, FaceWidth)
SCORVEX_COMPONENT(LineRenderer, Renderer, Points, UseWorldSpace, StartWidth, EndWidth, StartColor, EndColor, Texture,
                  TextureTiling)
SCORVEX_COMPONENT(Decal, Renderer, Sprite, Size, Color, Soft, Band)
SCORVEX_COMPONENT(WorldLabel, Renderer, Text, Font, Bold, UpperCase, Color, Height, LeastShareOfPicture)
SCORVEX_COMPONENT(Light, Component, Color, Range, Intensity)
SCORVEX_COMPONENT(SortingGroup, Component, SortingOrder)
SCORVEX_COMPONENT(Camera, Component, Orthographic, OrthographicSize, FieldOfView, NearClip, FarClip, Depth, CullingMask,
                  ClearsBackground, Background)
SCORVEX_COMPONENT(Collider, Component, IsTrigger)
SCORVEX_COMPONENT(BoxCollider, Collider, Center, Size)
SCORVEX_RECORD(WorldMaterial, RenderQueue, Tint, Opacity, Emission, OutlineWidth, OutlineColor, FrozenPower)

void RegisterWorldComponents(ComponentRegistry& registry) {
    // `Renderer` and `Collider` are left out, as they serve above as bases of other types.
    registry.Add<SpriteRenderer, MeshRenderer, BoxProp, LineRenderer, Decal, WorldLabel, Light, Camera, BoxCollider,
                 SortingGroup>();
    registry.Add<ParticleSystem, ParticleEffect>();
    registry.Add<FigurePart, CutOutFigure>();
    registry.Add<RigidBody, CharacterJoint>();
    // Added as a data asset, not a component; its fields are a subset of those of `Renderer`.
    registry.AddDataAsset<WorldMaterial>();
}

}  // namespace scorvex::engine
