#pragma once
// The GLSL bodies of the scene's shaders (ShaderProgram puts the version line of OpenGL 3.3 core
// or OpenGL ES 3.0 in front). Every world surface goes through one pair:
//
//   light   a sun (direction and colour, shadowed through the shadow map with PCF), a hemisphere
//           ambient (sky light from above, ground light from below) and a Blinn-Phong highlight
//           whose strength and sharpness come from the material slot (paint, glass, trim, metal)
//           or the material's own `specular`; the material's `emissive` adds its colour unlit.
//   colour  material colours are display (sRGB-like) colours: squared into linear light, lit,
//           put through a filmic curve and back (square root), then hazed towards the horizon
//           colour with distance, so far land melts into the sky behind it.
//   surface RL_SURFACE picks the material: 0 a plain mesh (colour x tint x optional pattern),
//           1 terrain (grass, dry grass, dirt, rock and snow blended per pixel by slope and height
//           with fine and macro noise), 2 the road (packed surface, edge lines, centre dashes,
//           tyre tracks), 3 the road's shoulders (gravel fading into the grass), 4 far mountain
//           ranges (hazed by height, not distance).
//
// The surface is chosen when the shader is built (RL_SURFACE 0..4), not by a uniform: a software
// renderer runs both sides of a branch. Other build switches: RL_PER_VERTEX (low quality: light
// and haze per vertex, the terrain's blend per vertex, one noise fetch a pixel), RL_SHADOWS (there
// is a shadow map), RL_HIGH_DETAIL (high quality: four shadow taps, rock strata from the texture).
//
// Instanced scenery passes each copy's place and size (attribute 5) and its turn and shade
// (attribute 6) with uInstanced set.
//
// For other meshes (vehicles, props): a material's colour, its `specular` (highlight strength;
// below 0 the slot's own: paint 0.35, glass 0.9, trim 0.08, metal 0.7) and its `emissive` (0..1:
// lamps) are all a mesh needs; the vertex tint and slot pick among a renderer's four materials.

namespace rl::app::shaders {

// How far from the eye the land's fine grain reaches (metres): chunks wholly beyond it draw with
// a shader built without it (RL_NO_GRAIN), the same picture for one fetch a pixel less.
inline constexpr float kGrainReach = 28.0f;

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace rl::app::shaders
