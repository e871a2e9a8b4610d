/*
 * Holds the GLSL text for four pairs of shaders: the lit world, its shadow depth, the sky and the
 * particles. In the world pair the vertex half places each vertex, picks its colour and projects
 * it into the shadow map; the fragment half blends the surface, lights it, applies the curve and
 * hazes it. With RL_PER_VERTEX the lighting, the curve and the haze amount move to the vertex
 * half, which hands them on in vColor, vLight and vHaze. The halves meet by name, so a varying or
 * a shared uniform has to change in both strings at once. The sky's vertex half reads no
 * attributes, just uCorners by gl_VertexID.
 */
#include "app/window/scene_shaders.h"

namespace rl::app::shaders {

// aSlot arrives as a float, so a half is added before truncation and the clamp keeps the index
// inside uColors: 2.0 becomes 2.5 and then 2, while 3.0 becomes 3.5, is held at 3.0 and gives 3.
// Instances scale evenly and turn about y alone, so their normals need the turn and no inverse
// transpose. The lamp test reads aTint, not the shaded tint, so a copy's shade can't switch a lamp
// off. Setting z to w puts background vertices at the far plane. In the per-vertex path vLight
// goes through the curve last, because vColor needs it linear.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aTint;
layout(location = 4) in float aSlot;
layout(location = 5) in vec4 aInstancePlace;  // x, y, z, scale
layout(location = 6) in vec2 aInstanceTurn;   // yaw (radians), shade
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uColors[4];
uniform int uInstanced;
uniform int uBackground;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
flat out int vSlot;
#ifdef RL_PER_VERTEX
// The cheap path (low quality): light and haze per vertex, the terrain's blend per vertex; the
// fragments add the fine grain and the road's paint.
uniform sampler2D uNoise;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
uniform vec3 uGrass;
uniform vec3 uDryGrass;
uniform vec3 uDirt;
uniform vec3 uRock;
uniform vec3 uSnow;
uniform vec3 uHeightBand;
uniform vec4 uSurfaceLook[4];
uniform float uLampGlow;
out vec3 vLight;  // the light as a display factor: for paint the fragments add (road lines)
out float vHaze;
vec3 filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
#endif
void main() {
    int slot = int(clamp(aSlot + 0.5, 0.0, 3.0));
    vec4 base = uColors[slot];
    vec3 tint = aTint;
    vec4 world;
    vec3 normal;
    if (uInstanced == 1) {
        float c = cos(aInstanceTurn.x), s = sin(aInstanceTurn.x);
        mat3 turn = mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
        world = vec4(aInstancePlace.xyz + turn * (aPosition * aInstancePlace.w), 1.0);
        normal = turn * aNormal;
        tint *= aInstanceTurn.y;
    } else {
        world = uModel * vec4(aPosition, 1.0);
        normal = mat3(uNormalMatrix) * aNormal;
    }
    vWorld = world.xyz;
    vNormal = normal;
    vUv = aUv;
    vColor = vec4(base.rgb * tint, base.a);
    vSlot = slot;
#ifdef RL_LAMPS
    // A lamp is painted far brighter than any other part: lit, it glows by itself (slot + 4).
    bool lamp = max(aTint.r, max(aTint.g, aTint.b)) > 7.5;
    if (lamp) vSlot = slot + 4;
#endif
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
    if (uBackground == 1) gl_Position.z = gl_Position.w;
#ifdef RL_PER_VERTEX
    vec3 n = normalize(normal);
    vLight = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y) + uSunColor * max(dot(n, uSunTowards), 0.0);
    float d = length(world.xyz - uCameraPosition) * uFogDensity;
    vHaze = 1.0 - exp(-d * d);
#if RL_SURFACE == 1
    {
        // One fetch: its channels at two scales stand in for the per-pixel path's two.
        vec4 macro = textureLod(uNoise, world.xz * 0.0021, 0.0);
        vec4 mid = macro.gbar;
        float share = (world.y - uHeightBand.x) / uHeightBand.y;
        vec3 grass = mix(uGrass, uDryGrass, smoothstep(0.3, 0.75, macro.b + (mid.r - 0.5) * 0.3));
        float dirtAmount = smoothstep(0.62, 0.8, macro.a + (1.0 - n.y) * 1.2);
        vec3 ground = mix(grass * (0.8 + 0.4 * mid.g), uDirt, dirtAmount);
        float rocky = smoothstep(0.86, 0.74, n.y + (mid.b - 0.5) * 0.12);
        vec3 c = mix(ground, uRock * (0.7 + 0.5 * mid.g), rocky);
        float snow = smoothstep(uHeightBand.z, uHeightBand.z + 0.05, share + (mid.g - 0.5) * 0.05);
        vColor.rgb = mix(c, uSnow, snow * (1.0 - rocky * 0.75));
    }
#elif RL_SURFACE == 4
    vHaze = aUv.y;
#endif
    // Lit and put through the filmic curve here: the fragments only pass it on.
    vec3 albedo = vColor.rgb * vColor.rgb;
    float glow = uSurfaceLook[slot].z * 2.0;
#ifdef RL_LAMPS
    if (lamp) glow += uLampGlow;
#endif
    vColor.rgb = sqrt(filmic(albedo * (vLight + glow)));
    vLight = sqrt(filmic(vLight));
#endif
}
)";

// A lamp's vSlot is 4 to 7, so the look is read with & 3; surfaces 1 to 4 then replace that look
// with their own. haze starts at -1 to mean "not set": surface 4 fills it from vUv.y, the others
// work it out from distance, where distance times density of 1 gives 1 - exp(-1), about 0.63.
// Points outside the shadow map count as lit, and the bias grows from 1.5 texels facing the sun to
// 3.5 edge-on. Centre dashes repeat every 12 metres of road: at 15 the fraction is 0.25 and paint
// shows, at 20 it is 0.67 and there is a gap.
const char* const kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
flat in int vSlot;
uniform int uUnlit;
uniform sampler2D uNoise;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec2 uTextureOffset;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
uniform vec3 uGrass;
uniform vec3 uDryGrass;
uniform vec3 uDirt;
uniform vec3 uRock;
uniform vec3 uSnow;
uniform vec3 uHeightBand;    // low, range, snow line share
uniform vec4 uSurfaceLook[4];  // per slot: highlight strength, sharpness, emissive, unused
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uLampGlow;
uniform vec3 uHeadlampPosition;  // between the driven vehicle's headlamps
uniform vec3 uHeadlampForward;   // unit, where they point (a little down)
uniform vec3 uHeadlampColor;     // 0: no headlamps this frame
out vec4 fragColor;

#ifdef RL_LAMPS
// The headlamps' light falling on this point: a cone ahead, fading with distance, none right at
// the lamps (the vehicle's own nose).
vec3 headlamps() {
    vec3 to = vWorld - uHeadlampPosition;
    float d2 = dot(to, to);
    float along = dot(to, uHeadlampForward);
    if (along <= 0.0) return vec3(0.0);
    float cone = smoothstep(0.82, 0.95, along * inversesqrt(d2));
    return uHeadlampColor * (cone * smoothstep(1.0, 9.0, d2) / (1.0 + d2 * 0.0035));
}
#endif

vec3 filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

#if RL_SURFACE == 1
// The land's fine grain up close, as a factor around 1 (`amount` of it): a turned grid, so it
// lines up with nothing, fading out by RL_GRAIN_REACH metres. At a fixed mip level: one plain
// fetch without derivatives. A software renderer fetches it for every pixel of a draw whatever
// the branch says, so chunks wholly beyond its reach draw with a shader built without it.
float nearGrain(float amount) {
#ifdef RL_NO_GRAIN
    return 1.0;
#else
    vec3 to = vWorld - uCameraPosition;
    float near = (1.0 - dot(to, to) * (1.0 / (RL_GRAIN_REACH * RL_GRAIN_REACH))) * amount;
    if (near <= 0.0) return 1.0;
    vec4 g = textureLod(uNoise, mat2(0.8, 0.6, -0.6, 0.8) * vWorld.xz * 0.45, 1.0);
    return 1.0 + ((g.r * 0.6 + g.g * 0.4) - 0.5) * 0.5 * near;
#endif
}
#endif

float sunShadow(vec3 n) {
#ifndef RL_SHADOWS
    return 1.0;
#else
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = uShadowTexel * (1.5 + 2.0 * (1.0 - max(dot(n, uSunTowards), 0.0)));
    float z = p.z - bias;
#ifndef RL_HIGH_DETAIL
    return texture(uShadowMap, vec3(p.xy, z));  // one tap: the compare's own filter softens it a texel
#else
    float t = uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * t, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * t, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * t, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * t, z));
    return s * 0.25;
#endif
#endif
}

#ifdef RL_PER_VERTEX
in vec3 vLight;
in float vHaze;
void main() {
    if (uUnlit == 1) {
        fragColor = vColor;
        return;
    }
    vec3 base = vColor.rgb;  // lit already
#if RL_SURFACE == 2
    {
        float across = vUv.x;
        float grain = texture(uNoise, vec2(across * 1.6, vUv.y * 0.16)).r;
        base *= 0.8 + 0.3 * grain;
        float w = fwidth(across) * 1.5;
        float edge = smoothstep(0.045 + w, 0.045, across) - smoothstep(0.02, 0.02 - w, across);
        edge += smoothstep(0.955 - w, 0.955, across) - smoothstep(0.98 - w, 0.98, across);
        float dash = step(fract(vUv.y / 12.0), 0.5) *
                     (smoothstep(0.487 - w, 0.487, across) - smoothstep(0.513, 0.513 + w, across));
        base = mix(base, vec3(0.92, 0.91, 0.86) * vLight, clamp(edge, 0.0, 1.0) * 0.9);
        base = mix(base, vec3(0.95, 0.78, 0.2) * vLight, clamp(dash, 0.0, 1.0) * 0.9);
    }
#elif RL_SURFACE == 1
    base *= nearGrain(1.0);
#elif RL_SURFACE == 3
    {
        float fine = texture(uNoise, vWorld.xz * 0.35).r;
        base = mix(base * (0.7 + 0.5 * fine), uGrass * vLight, smoothstep(0.35, 0.95, vUv.x + (fine - 0.5) * 0.4));
    }
#else
    if (uTextured == 1) base *= texture(uTexture, vUv + uTextureOffset).rgb;
#endif
#if defined(RL_LAMPS) && RL_SURFACE >= 1 && RL_SURFACE <= 3
    // On the ground only (land, road, shoulders), where the cone falls. Lit already: the
    // surface's own colour is about the lit colour over the light.
    vec3 surface = min(base / max(vLight, vec3(0.06)), vec3(1.0));
    base += surface * sqrt(filmic(headlamps())) * 0.9;
#endif
    fragColor = vec4(mix(base, uFogColor, clamp(vHaze, 0.0, 1.0)), vColor.a);
}
#else
void main() {
    if (uUnlit == 1) {
        fragColor = vColor;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = vColor.rgb;
    vec4 look = uSurfaceLook[vSlot & 3];
    float haze = -1.0;
#if RL_SURFACE == 1
    {
        vec4 top = texture(uNoise, vWorld.xz * 0.11);
        vec4 mid = texture(uNoise, vWorld.xz * 0.013);
        vec4 macro = texture(uNoise, vWorld.xz * 0.0021);
        // Derivatives before any branch, where every pixel of the quad still runs.
        vec3 dx = dFdx(vWorld) * 0.11;
        vec3 dy = dFdy(vWorld) * 0.11;
        // Sampled by x/z alone a slope's texel runs down the face: on slopes the grain comes from
        // the side planes too, mixed by the normal.
        vec4 sideX = vec4(0.5), sideZ = vec4(0.5);
        vec4 fine = top;
        if (n.y < 0.92 && (macro.a + (1.0 - n.y) * 1.2 > 0.5 || n.y < 0.9)) {  // dirt or rock here
            sideX = textureGrad(uNoise, vWorld.zy * 0.11, dx.zy, dy.zy);
            sideZ = textureGrad(uNoise, vWorld.xy * 0.11, dx.xy, dy.xy);
            vec3 tw = n * n;
            tw *= tw;
            fine = (top * tw.y + sideX * tw.x + sideZ * tw.z) / (tw.x + tw.y + tw.z);
        }
        float detail = fine.r * 0.5 + mid.g * 0.5;
        float share = (vWorld.y - uHeightBand.x) / uHeightBand.y;
        vec3 grass = mix(uGrass, uDryGrass, smoothstep(0.3, 0.75, macro.b + (mid.r - 0.5) * 0.3));
        grass *= 0.78 + 0.44 * detail;
        // Up close a finer grain over the grass (as on low), fading out with distance.
        grass *= nearGrain(smoothstep(0.7, 0.9, n.y));
        float dirtAmount = smoothstep(0.62, 0.8, macro.a + (1.0 - n.y) * 1.2 + (fine.g - 0.5) * 0.15);
        vec3 ground = mix(grass, uDirt * (0.8 + 0.4 * fine.b), dirtAmount);
#ifdef RL_HIGH_DETAIL
        float strata = texture(uNoise, vec2(vWorld.y * 0.07, (vWorld.x + vWorld.z) * 0.004)).g;
#else
        float strata = fract(vWorld.y * 0.21 + mid.g * 0.6);  // bands without another fetch
        strata = 0.5 + 0.5 * sin(strata * 6.2831);
#endif
        float rocky = smoothstep(0.86, 0.74, n.y + (mid.b - 0.5) * 0.12);
        // The rock takes its grain from the side planes more steeply still.
        float grain = top.r;
        float cracks = 0.5;  // seen from above the grain alone carries it
        if (rocky > 0.0) {
            // The top plane only near the rock's flattest edge: even a 40 degree face streaks in it.
            vec3 w = vec3(abs(n.x), max(abs(n.y) - 0.6, 0.0) * 1.5, abs(n.z));
            w *= w;
            w /= w.x + w.y + w.z;
            grain = w.y * top.r;
            cracks = w.y * 0.5;
            if (w.x > 0.0) {
                vec4 m = textureGrad(uNoise, vWorld.zy * 0.031, dx.zy * 0.28, dy.zy * 0.28);
                grain += w.x * sideX.r;
                cracks += w.x * m.g;
            }
            if (w.z > 0.0) {
                vec4 m = textureGrad(uNoise, vWorld.xy * 0.031, dx.xy * 0.28, dy.xy * 0.28);
                grain += w.z * sideZ.r;
                cracks += w.z * m.g;
            }
        }
        vec3 rock = uRock * (0.62 + 0.5 * strata) * (0.75 + 0.5 * grain) * (0.75 + 0.5 * cracks);
        base = mix(ground, rock, rocky);
        float snow = smoothstep(uHeightBand.z, uHeightBand.z + 0.05, share + (detail - 0.5) * 0.1);
        snow *= 1.0 - rocky * 0.75;
        base = mix(base, uSnow * (0.92 + 0.08 * fine.r), snow);
        look = vec4(snow * 0.35, 24.0, 0.0, 0.0);
    }
#elif RL_SURFACE == 2
    {
        float across = vUv.x;  // 0 left edge .. 1 right edge
        float along = vUv.y;   // metres
        vec4 grain = texture(uNoise, vec2(across * 1.6, along * 0.16));
        vec4 patches = texture(uNoise, vec2(across * 0.2, along * 0.011));
        base *= 0.8 + 0.25 * grain.r + 0.2 * (patches.b - 0.5);
        float w = fwidth(across) * 1.5;
        float tracks = exp(-pow((abs(across - 0.5) - 0.24) * 14.0, 2.0));
        base *= 1.0 - 0.16 * tracks;
        float edge = smoothstep(0.045 + w, 0.045, across) - smoothstep(0.02, 0.02 - w, across);
        edge += smoothstep(0.955 - w, 0.955, across) - smoothstep(0.98 - w, 0.98, across);
        float dash = step(fract(along / 12.0), 0.5) *
                     (smoothstep(0.5 - 0.013 - w, 0.5 - 0.013, across) - smoothstep(0.5 + 0.013, 0.5 + 0.013 + w, across));
        base = mix(base, vec3(0.92, 0.91, 0.86) * (0.9 + 0.1 * grain.g), clamp(edge, 0.0, 1.0) * 0.9);
        base = mix(base, vec3(0.95, 0.78, 0.2), clamp(dash, 0.0, 1.0) * 0.9);
        look = vec4(0.08, 12.0, 0.0, 0.0);
    }
#elif RL_SURFACE == 3
    {
        // The shoulder: gravel at the road's edge (uv.x 0) into the grass at its outer rim (1).
        vec4 fine = texture(uNoise, vWorld.xz * 0.35);
        vec3 gravel = base * (0.7 + 0.5 * fine.r);
        vec3 grass = uGrass * (0.8 + 0.4 * texture(uNoise, vWorld.xz * 0.11).r);
        base = mix(gravel, grass, smoothstep(0.35, 0.95, vUv.x + (fine.g - 0.5) * 0.4));
        look = vec4(0.0, 8.0, 0.0, 0.0);
    }
#elif RL_SURFACE == 4
    {
        float ridges = texture(uNoise, vec2(atan(vWorld.z - uCameraPosition.z, vWorld.x - uCameraPosition.x) * 3.0, vWorld.y * 0.004)).b;
        base *= 0.85 + 0.3 * ridges;
        haze = vUv.y;
        look = vec4(0.0, 8.0, 0.0, 0.0);
    }
#else
    if (uTextured == 1) base *= texture(uTexture, vUv + uTextureOffset).rgb;
#endif
    vec3 albedo = base * base;
    float sun = max(dot(n, uSunTowards), 0.0);
    float lit = sun * sunShadow(n);
    vec3 ambient = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
    vec3 eye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(eye + uSunTowards);
    float highlight = look.x * pow(max(dot(n, halfway), 0.0), look.y) * lit;
    vec3 c = albedo * (ambient + uSunColor * lit) + uSunColor * highlight + albedo * look.z * 2.0;
#ifdef RL_LAMPS
    if (vSlot >= 4) c += albedo * uLampGlow;
#if RL_SURFACE != 4
    vec3 toLamp = normalize(uHeadlampPosition - vWorld);
    c += albedo * headlamps() * (0.4 + 0.6 * max(dot(n, toLamp), 0.0));
#endif
#endif
    c = sqrt(filmic(c));
    if (haze < 0.0) {
        float d = length(vWorld - uCameraPosition) * uFogDensity;
        haze = 1.0 - exp(-d * d);
    }
    c = mix(c, uFogColor, clamp(haze, 0.0, 1.0));
    fragColor = vec4(c, vColor.a);
}
#endif
)";

// Places vertices exactly as kWorldVertex does; if one of the two changes alone, shadows drift
// away from the things that cast them. Attribute locations 0, 5 and 6 match as well, so the same
// vertex and instance buffers can feed both programs, and the normal, uv, tint and slot are simply
// not read. The order is scale, turn, then move: with aInstancePlace (10, 0, 5, 2) and no yaw, the
// point (1, 0, 0) lands at (12, 0, 5); with a quarter turn of yaw it lands at (10, 0, 3), since
// positive yaw swings +x towards -z.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in vec4 aInstancePlace;
layout(location = 6) in vec2 aInstanceTurn;
uniform mat4 uModel;
uniform mat4 uShadowViewProjection;
uniform int uInstanced;
void main() {
    vec4 world;
    if (uInstanced == 1) {
        float c = cos(aInstanceTurn.x), s = sin(aInstanceTurn.x);
        mat3 turn = mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
        world = vec4(aInstancePlace.xyz + turn * (aPosition * aInstancePlace.w), 1.0);
    } else {
        world = uModel * vec4(aPosition, 1.0);
    }
    gl_Position = uShadowViewProjection * world;
}
)";

// The colour is a constant because the shadow lookup compares depth, and that comes from the
// rasteriser: nothing here writes gl_FragDepth. Nothing is discarded either, so each triangle
// casts its full outline. A fragment stage has to exist all the same, since OpenGL ES 3.0 won't
// link a program without one.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the whole view at the far plane: drawn after the solid things, the depth test
// leaves it only the pixels nothing covered.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec2 uCorners[5];  // a fan over the part of the screen the sky may show in
out vec4 vFar;
void main() {
    vec2 corner = uCorners[gl_VertexID];
    vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// vFar is divided by w here, per pixel, because the unprojected corners can differ in w and
// interpolate correctly only before the divide. The colour moves fast off the horizon: 1 - exp(-7
// * up) is about 0.5 at up 0.1 and 0.97 at up 0.5. The 0.12 added to up keeps the cloud
// coordinates finite at the horizon. More cover lowers the noise threshold: cover 0.5 fades clouds
// in from 0.6 to 0.85, cover 1 from 0.2 to 0.55. The disc is mixed in last, so clouds don't hide
// it. No filmic curve runs here, just a clamp to 1.
const char* const kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
uniform float uCloudCover;
uniform vec2 uCloudDrift;
uniform sampler2D uNoise;
out vec4 fragColor;
#ifdef RL_STARS
// Stars: one in a few of the cells of a grid on a plane high above, each a soft point (no angle
// and no sine: a software renderer pays for them on every pixel of the sky).
float stars(vec3 dir) {
    vec2 at = dir.xz / (dir.y + 0.35) * 70.0;
    vec2 cell = floor(at);
    vec2 q = fract(cell * vec2(0.1031, 0.1030));
    q += dot(q, q.yx + 33.33);
    float h = fract((q.x + q.y) * q.x);
    if (h < 0.965) return 0.0;
    vec2 centre = cell + 0.5 + (vec2(fract(h * 37.0), fract(h * 91.0)) - 0.5) * 0.6;
    float size = 0.12 + 0.3 * fract(h * 13.0);
    return smoothstep(size, 0.0, length(at - centre)) * (0.45 + 0.55 * fract(h * 7.0));
}
#endif
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPosition);
    float up = dir.y;
    // A thin light band at the horizon (where the haze meets it) under a deep sky.
    vec3 c = mix(uHorizon, uZenith, 1.0 - exp(-7.0 * max(up, 0.0)));
    if (up < 0.0) c = uHorizon * (1.0 + up * 0.25);
    float toSun = max(dot(dir, uSunTowards), 0.0);
    vec3 glow = uSunColor * 0.6;
    c += glow * (pow(toSun, 12.0) * 0.22 + pow(toSun, 180.0) * 0.5);
    // Clouds: noise on a plane high above, thinning towards the horizon.
#ifndef RL_CLEAR_SKY
    if (up > 0.0 && uCloudCover > 0.0) {
        vec2 p = dir.xz / (up + 0.12) * 0.22 + uCloudDrift;
        float n = texture(uNoise, p).a * 0.7 + texture(uNoise, p * 3.7).r * 0.3;
        float cover = smoothstep(1.0 - uCloudCover * 0.8, 1.15 - uCloudCover * 0.6, n);
        cover *= smoothstep(0.0, 0.2, up);
        float shade = 0.78 + 0.22 * smoothstep(0.25, 0.8, texture(uNoise, p * 1.9 + 0.3).a);
        vec3 cloud = mix(uHorizon, vec3(1.0), 0.55) * shade + glow * pow(toSun, 6.0) * 0.3;
        c = mix(c, cloud, cover * 0.92);
    }
#endif
#ifdef RL_STARS
    // Fainter into the haze at the horizon; the moon's own disc is drawn below, over them.
    if (up > 0.02) c += vec3(0.9, 0.92, 1.0) * stars(dir) * smoothstep(0.02, 0.25, up);
#endif
    float disc = smoothstep(0.9991, 0.9995, toSun);
    c = mix(c, vec3(1.0, 0.98, 0.92), disc);
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Positions are taken as world space already: there is no model matrix and no turning towards the
// camera, so whoever fills the buffer must build each particle's corners facing the eye. The
// attribute layout is its own: location 1 is the uv and location 2 the colour, where the world
// shaders have the normal and the uv, so the two kinds of vertex buffer can't be swapped. The uv
// should run from 0 to 1 across a particle, because kParticleFragment measures its round shape
// from the middle at 0.5.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Turns a square into a soft round dot. r is 0 in the middle, 1 at the middle of a side and about
// 1.41 in a corner. Alpha is full out to 0.35 and gone at 1: with a vertex alpha of 0.8, r of
// 0.675 is halfway down the fade and gives 0.4. Fragments at 0.003 or less, under one step of an
// 8-bit channel, are dropped, so the corners neither blend nor write depth. The colour isn't
// multiplied by alpha, so the blend mode has to do that.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace rl::app::shaders
