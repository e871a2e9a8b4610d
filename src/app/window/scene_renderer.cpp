/*
 * Draws the engine's scene with OpenGL, from its Renderer components to the finished picture on
 * the window. draw sorts them into solid and see-through items, settles the view, look and
 * occlusion, refreshes the shadow map, then draws solids, land, dressing, sky, see-through things
 * and particles in that order, offscreen first when needed. Meshes, textures and world shaders are
 * made on first use and kept; prepare makes them ahead of time. The passes share m_view, m_look,
 * m_level and m_u, so useWorld must run before a uniform is set through m_u. A GL context has to
 * be current throughout.
 */
#include "app/window/scene_renderer.h"

#include "app/window/chunk_skirts.h"
#include "app/window/far_range_feet.h"
#include "app/window/frustum.h"
#include "app/window/mesh_factory.h"
#include "app/window/noise_texture.h"
#include "app/window/scene_shaders.h"
#include "app/window/sky_clip.h"
#include "app/window/texture_cache.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/renderer.h"
#include "platform/vehicle/wheel_visuals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace rl::app {
namespace {

// Default colours of material slots a renderer does not fill: main, glass, dark trim, metal.
constexpr std::array<Color, 4> kSlotDefaults{{
    {0.8f, 0.8f, 0.8f, 1.0f},
    {0.55f, 0.7f, 0.82f, 0.55f},
    {0.1f, 0.1f, 0.11f, 1.0f},
    {0.72f, 0.73f, 0.76f, 1.0f},
}};
// Highlight strength and sharpness of each slot: paint, glass, trim, metal.
constexpr std::array<Vec4, 4> kSlotLooks{{
    {0.35f, 40.0f, 0.0f, 0.0f},
    {0.9f, 90.0f, 0.0f, 0.0f},
    {0.08f, 10.0f, 0.0f, 0.0f},
    {0.7f, 60.0f, 0.0f, 0.0f},
}};

// The clear and haze colour of a scene with neither a sky mesh nor a level, and the sky colour
// until a background material gives one.
const Vec3 kBackdrop{0.09f, 0.11f, 0.15f};
// How far below the horizon (the sine of the angle) the sky is drawn in a level: lower, the land
// and the far ranges cover it.
constexpr float kSkyDip = 0.1f;
// Screen radius (pixels) under which a small thing with a coarser stand-in is drawn with it.
constexpr float kCoarseBelowPixels = 6.0f;
constexpr int kNoiseSize = 128;

// Fixed texture units, so binding a pattern for one object leaves the noise and the shadow map in
// place for the whole frame.
enum Unit : GLint { kPatternUnit = 0, kNoiseUnit = 1, kShadowUnit = 2 };

// One corner of a quad in the particle batch. The attribute pointers set in the constructor read
// it as 3, 2 and 4 floats, so a change to these fields has to be made there and in the shader too.
struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

using Clock = std::chrono::steady_clock;
// Time spent on the CPU. GL calls may merely queue their work, so the stage times taken with this
// need not include what the graphics card does later.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A tileable grey pattern around 0.85 for a texture name: the same name always looks the same.
std::vector<std::uint8_t> patternPixels(const std::string& name, int size) {
    // std::hash promises equal results just within one run, which is enough here: the pixels go to
    // a texture and are not stored.
    const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
    // A pseudo-random value from 0 to 1 for a corner of an 8 x 8 grid. The & 7 wraps the grid, so
    // column 8 is column 0 again and the right edge runs into the left one without a seam.
    auto lattice = [&](int x, int y) {
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x & 7) * 73856093u) ^
                          (static_cast<std::uint32_t>(y & 7) * 19349663u);
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffff) / 65535.0f;
    };
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixels to grid cells. At size 64, x = 63 gives fx = 7.875: cell 7, with the smoothed
            // weight tx of about 0.96 towards column 8, which wraps to column 0.
            const float fx = static_cast<float>(x) * 8.0f / static_cast<float>(size);
            const float fy = static_cast<float>(y) * 8.0f / static_cast<float>(size);
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const float tx = glm::smoothstep(0.0f, 1.0f, fx - static_cast<float>(ix));
            const float ty = glm::smoothstep(0.0f, 1.0f, fy - static_cast<float>(iy));
            const float v = glm::mix(glm::mix(lattice(ix, iy), lattice(ix + 1, iy), tx),
                                     glm::mix(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), tx), ty);
            // The blend v runs from 0 to 1, so the grey runs from 0.7 to 1.0 of full white; v =
            // 0.5 gives 0.85, stored as 216. It stays bright because it is there to vary a colour,
            // not to replace it.
            const auto grey = static_cast<std::uint8_t>(std::clamp(0.7f + 0.3f * v, 0.0f, 1.0f) * 255.0f);
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
    return pixels;
}

// A square RGBA texture with its mipmaps halved on the CPU: a software driver makes them with a
// shader of its own, compiled on first use, which cost the first frame a tenth of a second.
GLuint makeTexture(std::vector<std::uint8_t> pixels, int size) {
    // size has to be at least 1, as the loop ends at the 1 x 1 level. The new texture stays bound
    // to whichever unit is active, so a caller picks the unit first.
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    for (int level = 0;; ++level) {
        // Four bytes a pixel keep the rows on GL's default four-byte alignment, even at a width of
        // 1.
        gl::TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       pixels.data());
        // The chain must reach 1 x 1: a texture with levels missing is incomplete under the
        // mipmapped filter set below and would not be sampled properly.
        if (size == 1) break;
        const int half = size / 2;
        std::vector<std::uint8_t> smaller(static_cast<std::size_t>(half) * static_cast<std::size_t>(half) *
                                          4);
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int dx, int dy) {
                        return static_cast<int>(
                            pixels[((static_cast<std::size_t>(2 * y + dy) * static_cast<std::size_t>(size)) +
                                    static_cast<std::size_t>(2 * x + dx)) *
                                       4 +
                                   static_cast<std::size_t>(c)]);
                    };
                    // The mean of a 2 x 2 block for each channel, with 2 added to round to
                    // nearest: 10, 10, 11, 11 sum to 42, and 44 / 4 gives 11 where plain division
                    // would give 10.
                    smaller[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half) +
                             static_cast<std::size_t>(x)) *
                                4 +
                            static_cast<std::size_t>(c)] =
                        static_cast<std::uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
                }
        pixels = std::move(smaller);
        size = half;
    }
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

// The sun of a scene without a level: its "Sun" object's forward, or a default.
Vec3 sunTowardsOf(const Engine& engine, const Vec3& fallback) {
    // The first active object of that name wins. Its forward is the way the light travels, so the
    // sign is turned to point towards the sun.
    for (GameObject* o : engine.allObjects())
        if (o->name() == "Sun" && o->activeInHierarchy()) return -glm::normalize(o->forward());
    return fallback;
}

// The level of a "terrain:N" mesh name, or -1.
int terrainLevel(const std::string& mesh) {
    constexpr std::string_view prefix = "terrain:";
    // A mesh name shorter than the prefix simply compares unequal, so no length check is needed.
    if (mesh.compare(0, prefix.size(), prefix) != 0) return -1;
    int level = -1;
    const char* begin = mesh.data() + prefix.size();
    const auto [end, error] = std::from_chars(begin, mesh.data() + mesh.size(), level);
    // The number must fill the rest of the name: "terrain:3" gives 3, while "terrain:",
    // "terrain:3x" and a number too large for an int give -1. A minus sign does parse, which is
    // why callers test for level >= 0 and not for -1.
    return error == std::errc() && end == mesh.data() + mesh.size() ? level : -1;
}

void uniform3(GLint at, const Vec3& v) { gl::Uniform3f(at, v.x, v.y, v.z); }

}  // namespace

// Builds what does not depend on the quality, then lets setQuality make the rest: the skies, the
// shadow map and the post pass. World shaders are left to useWorld, because their defines depend
// on quality and look. A shader that fails to build throws std::runtime_error.
SceneRenderer::SceneRenderer(GlslTarget target, const QualitySettings& quality)
    : m_target(target), m_driver(currentDriverTraits()) {
    std::string error;
    if (!m_shadow.build(target, shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !m_particleShader.build(target, shaders::kParticleVertex, shaders::kParticleFragment, error))
        throw std::runtime_error("window: a shader does not build: " + error);
    m_su = ShadowUniforms{m_shadow.uniform("uModel"), m_shadow.uniform("uShadowViewProjection"),
                          m_shadow.uniform("uInstanced")};
    m_particleViewProjection = m_particleShader.uniform("uViewProjection");
    m_noise = makeTexture(cachedTexturePixels(textureCacheFolder(), noiseTextureKey(kNoiseSize), kNoiseSize,
                                              [] { return noiseTexturePixels(kNoiseSize); }),
                          kNoiseSize);
    // The sky's corners come from uniforms and not from a buffer, yet a core profile refuses to
    // draw without a vertex array bound; this empty one serves for that.
    gl::GenVertexArrays(1, &m_emptyVao);
    gl::GenVertexArrays(1, &m_particleVao);
    gl::BindVertexArray(m_particleVao);
    gl::GenBuffers(1, &m_particleBuffer);
    // The buffer has to be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at that moment. Drawing then needs just the vertex array.
    gl::BindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<const void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    gl::BindVertexArray(0);
    // Last, since it builds shaders for m_target and fits the settings to m_driver.
    setQuality(quality);
}

// Frees GL objects, so the context must still be current when the renderer goes.
SceneRenderer::~SceneRenderer() {
    m_meshes.clear();
    m_dressing.reset();
    m_shadowMap.reset();
    for (auto& [name, id] : m_textures) gl::DeleteTextures(1, &id);
    gl::DeleteTextures(1, &m_noise);
    gl::DeleteBuffers(1, &m_particleBuffer);
    gl::DeleteVertexArrays(1, &m_particleVao);
    gl::DeleteVertexArrays(1, &m_emptyVao);
}

// Makes the world shader for a surface current and points m_u at its uniforms, building it on
// first use. It also gives the shader the frame's light and view the first time it is used in a
// frame, so callers are left with the uniforms of their own draw. A shader that fails to build
// throws std::runtime_error.
void SceneRenderer::useWorld(Surface surface, bool grain) {
    const bool lamps = m_look.lampsLit();
    // Four banks of kSurfaces slots each: plain, lamps, no grain, and no grain with lamps. Surface
    // 2 with lamps and without grain sits at 2 + kSurfaces + 2 * kSurfaces. A further variant
    // needs another bank here and a larger m_worlds.
    auto& world =
        m_worlds[static_cast<std::size_t>(surface) + (lamps ? kSurfaces : 0) + (grain ? 0 : 2 * kSurfaces)];
    if (!world) {
        // Low quality lights per vertex, the others per pixel; shadows where there is a map.
        std::string define = "#define RL_SURFACE " + std::to_string(static_cast<int>(surface)) + "\n";
        // What is defined here is fixed in the built shader, so a change to the quality level or
        // to the shadow map must empty m_worlds, as setQuality does.
        define += "#define RL_GRAIN_REACH " + std::to_string(shaders::kGrainReach) + "\n";
        if (!grain) define += "#define RL_NO_GRAIN 1\n";
        if (lamps) define += "#define RL_LAMPS 1\n";
        if (m_quality.level == Quality::Low) define += "#define RL_PER_VERTEX 1\n";
        if (m_shadowMap && m_shadowMap->ready()) define += "#define RL_SHADOWS 1\n";
        if (m_quality.level == Quality::High) define += "#define RL_HIGH_DETAIL 1\n";
        world = std::make_unique<WorldProgram>();
        std::string error;
        if (!world->program.build(m_target, define + shaders::kWorldVertex, define + shaders::kWorldFragment,
                                  error))
            throw std::runtime_error("window: a shader does not build: " + error);
        const ShaderProgram& w = world->program;
        // Filled by position: the order of these names has to be the order of the struct's fields,
        // and a uniform added to one must go to the same place in the other.
        world->u = WorldUniforms{w.uniform("uModel"),
                                 w.uniform("uNormalMatrix"),
                                 w.uniform("uViewProjection"),
                                 w.uniform("uShadowMatrix"),
                                 w.uniform("uColors"),
                                 w.uniform("uInstanced"),
                                 w.uniform("uBackground"),
                                 w.uniform("uSurface"),
                                 w.uniform("uUnlit"),
                                 w.uniform("uNoise"),
                                 w.uniform("uTexture"),
                                 w.uniform("uTextured"),
                                 w.uniform("uTextureOffset"),
                                 w.uniform("uSunTowards"),
                                 w.uniform("uSunColor"),
                                 w.uniform("uSkyLight"),
                                 w.uniform("uGroundLight"),
                                 w.uniform("uFogColor"),
                                 w.uniform("uFogDensity"),
                                 w.uniform("uCameraPosition"),
                                 w.uniform("uGrass"),
                                 w.uniform("uDryGrass"),
                                 w.uniform("uDirt"),
                                 w.uniform("uRock"),
                                 w.uniform("uSnow"),
                                 w.uniform("uHeightBand"),
                                 w.uniform("uSurfaceLook"),
                                 w.uniform("uShadows"),
                                 w.uniform("uShadowMap"),
                                 w.uniform("uShadowTexel"),
                                 w.uniform("uLampGlow"),
                                 w.uniform("uHeadlampPosition"),
                                 w.uniform("uHeadlampForward"),
                                 w.uniform("uHeadlampColor")};
    }
    world->program.use();
    // A copy of the current program's locations. Locations differ from program to program, so m_u
    // holds good until the next useWorld.
    m_u = world->u;
    // Uniform values stay with their program, so one upload a frame is enough however often the
    // shaders are switched. draw raises m_frame once the view, haze and shadow state are settled,
    // which makes the next use of each program upload again.
    if (world->frame != m_frame) {
        world->frame = m_frame;
        setFrameUniforms();
    }
}

// Both skies come from the same sources and differ by their defines alone, so one list of names
// serves them. A uniform that a variant does not use gets location -1, which GL ignores when it is
// set.
void SceneRenderer::buildSky(ShaderProgram& sky, SkyUniforms& uniforms, const std::string& define) {
    std::string error;
    if (!sky.build(m_target, define + shaders::kSkyVertex, define + shaders::kSkyFragment, error))
        throw std::runtime_error("window: a shader does not build: " + error);
    uniforms = SkyUniforms{sky.uniform("uInverseViewProjection"),
                           sky.uniform("uCorners"),
                           sky.uniform("uCameraPosition"),
                           sky.uniform("uZenith"),
                           sky.uniform("uHorizon"),
                           sky.uniform("uSunTowards"),
                           sky.uniform("uSunColor"),
                           sky.uniform("uCloudCover"),
                           sky.uniform("uCloudDrift"),
                           sky.uniform("uNoise")};
}

// Drops or rebuilds whatever was made for the old settings. It may be called between frames at any
// time; world shaders and dressing come back when next asked for, so the first frame after it
// costs more unless prepare is called.
void SceneRenderer::setQuality(const QualitySettings& quality) {
    // Clouds cost a software renderer three fetches a sky pixel: the low quality's sky is clear.
    if (!m_sky.id() || (quality.level == Quality::Low) != (m_quality.level == Quality::Low)) {
        // Tests the incoming quality, as m_quality still holds the old one here. The skies are
        // rebuilt just when the step crosses into or out of Low, or when there are none yet.
        const std::string define = quality.level == Quality::Low ? "#define RL_CLEAR_SKY 1\n" : "";
        buildSky(m_sky, m_sku, define);
        buildSky(m_starrySky, m_starrySku, define + "#define RL_STARS 1\n");
    }
    m_quality = fittedToDriver(quality, m_driver);
    m_antiAliasing = chooseAntiAliasing(quality.multisamples, m_driver);
    // Once made, the post pass is kept even if a later setting does without it; present looks at
    // the mode as well as the pointer.
    if (m_antiAliasing == AntiAliasing::Fxaa && !m_post) m_post = std::make_unique<PostPass>(m_target);
    m_shadowMap = std::make_unique<ShadowMap>(quality.shadowMapSize);
    for (auto& world : m_worlds) world.reset();  // rebuilt for the new quality when next used
    m_dressing.reset();                          // rebuilt at the new density
}

const GpuMesh& SceneRenderer::mesh(const std::string& name) {
    auto it = m_meshes.find(name);
    if (it == m_meshes.end()) {
        const MeshData data = buildNamedMesh(name);
        if (data.fallback) Log::info("window: no generator for mesh '" + name + "': drawn as a box");
        it = m_meshes.emplace(name, std::make_unique<GpuMesh>(data)).first;
    }
    return *it->second;
}

// Finds or makes the pattern for a texture name. Making one binds it to the active unit, so call
// it with the pattern unit active, or it would push the noise or shadow map off theirs.
GLuint SceneRenderer::texture(const std::string& name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    constexpr int size = 64;
    const GLuint id = makeTexture(patternPixels(name, size), size);
    m_textures.emplace(name, id);
    return id;
}

// The scenery of a level, or null for a negative index or when it cannot be made. One dressing is
// held at a time: asking for another level or density replaces it, which ends pointers into the
// old one, m_occlusion among them.
LevelDressing* SceneRenderer::dressingFor(int levelIndex) {
    if (levelIndex < 0) return nullptr;
    const LevelLook look = lookForLevel(levelIndex);
    const float density = m_quality.sceneryDensity * look.sceneryDensity;
    // An exact float comparison is right here: the same settings multiply to the same density, and
    // a real change of either factor should rebuild.
    if (!m_dressing || m_dressing->levelIndex() != levelIndex || m_dressing->density() != density) {
        try {
            m_dressing = std::make_unique<LevelDressing>(levelIndex, density, look.snowLine, look.treeShare,
                                                         look.sceneryDensity);
        } catch (const std::exception& e) {
            Log::error("window: no scenery for level " + std::to_string(levelIndex) + ": " + e.what());
            // Clears a dressing left from another level or density, so the null returned here is
            // also what later passes see. As nothing is kept, the next call tries again.
            m_dressing.reset();
        }
    }
    return m_dressing.get();
}

// Builds the meshes, shaders and scenery that the scene will need, so the first drawn frame does
// not stall on them. It draws nothing. Objects switched off now are included, since they may be
// switched on later.
void SceneRenderer::prepare(const Engine& engine) {
    // The level's look first: a look with lamps lit draws with shaders of its own.
    for (Component* c : engine.componentsOf(Renderer::classInfo()))
        if (const int level = terrainLevel(static_cast<const Renderer*>(c)->mesh); level >= 0)
            m_look = lookForLevel(level);
    for (Component* c : engine.componentsOf(Renderer::classInfo())) {
        const auto* r = static_cast<const Renderer*>(c);
        if (r->mesh.empty()) continue;
        // Its shader too: building one takes a software driver a good part of a frame.
        if (const GpuMesh& m = mesh(r->mesh); !m.background()) {
            // The land needs both its variants: drawRenderer starts with the grain and changes to
            // the shader without it for the far chunks.
            useWorld(m.surface());
            if (m.surface() == Surface::Terrain) useWorld(Surface::Terrain, false);
        }
        if (const int level = terrainLevel(r->mesh); level >= 0) {
            dressingFor(level);
            // The three surfaces that drawDressing uses; no Renderer component need carry them, so
            // the loop over meshes could miss them.
            useWorld(Surface::Plain);
            useWorld(Surface::Shoulder);
            useWorld(Surface::FarRange);
        }
    }
}

// Draws one item with its materials, choosing parts and their detail by distance. The caller sets
// blending, culling and depth state and has tested the whole item's visibility; this tests the
// parts of a parted mesh. It relies on m_view, m_pixelsPerUnit and m_occlusion being set for the
// frame.
void SceneRenderer::drawRenderer(const Renderer& renderer, const GpuMesh& gpu, const glm::mat4& model,
                                 const Frustum& frustum) {
    std::array<Color, 4> colors = kSlotDefaults;
    std::array<Vec4, 4> looks = kSlotLooks;
    // Slots without a material keep their defaults, and materials past the fourth are ignored.
    for (std::size_t i = 0; i < colors.size() && i < renderer.materials.size(); ++i) {
        const Material& m = renderer.materials[i];
        colors[i] = m.color;
        // A negative specular means unset and leaves the slot's own highlight strength. Emissive
        // has no such mark and is copied as it is, 0 adding no glow.
        if (m.specular >= 0.0f) looks[i].x = m.specular;
        looks[i].z = m.emissive;
    }
    // The inverse transpose keeps normals at right angles to a surface that is stretched unevenly,
    // where the model matrix itself would tilt them.
    const glm::mat4 normalMatrix = glm::transpose(glm::inverse(model));
    const Material* main = renderer.materials.empty() ? nullptr : &renderer.materials.front();
    const bool textured = main && !main->texture.empty();
    // The draw's own uniforms, set again if the land switches to its shader without the grain.
    auto useFor = [&](bool grain) {
        useWorld(gpu.surface(), grain);
        gl::UniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(model));
        gl::UniformMatrix4fv(m_u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl::Uniform4fv(m_u.colors, 4, glm::value_ptr(colors[0]));
        gl::Uniform4fv(m_u.surfaceLook, 4, glm::value_ptr(looks[0]));
        gl::Uniform1i(m_u.unlit, gpu.unlit() ? 1 : 0);
        gl::Uniform1i(m_u.background, gpu.background() ? 1 : 0);
        gl::Uniform1i(m_u.textured, textured ? 1 : 0);
        if (textured) {
            // The unit is chosen first because texture() may create the pattern, and creating
            // binds it to the active unit.
            gl::ActiveTexture(GL_TEXTURE0 + kPatternUnit);
            gl::BindTexture(GL_TEXTURE_2D, texture(main->texture));
            gl::Uniform2f(m_u.textureOffset, main->textureOffset.x, main->textureOffset.y);
        }
    };
    useFor(true);
    ++m_stats.objectsDrawn;
    gpu.bind();
    const auto& parts = gpu.parts();
    if (parts.size() == 1 && !parts.front().coarser.empty() && !gpu.background()) {
        // A small thing with a coarser stand-in takes it once it is only a few pixels across.
        const Bounds world = Frustum::transformed(parts.front().bounds, model);
        const float distance = glm::length(world.centre() - m_view.position);
        // Tests radius * pixelsPerUnit / distance < 6, multiplied out so that a distance of 0 does
        // no harm. With 900 pixels per unit, a thing of radius 0.5 covers 450 / distance pixels
        // and takes the coarser mesh beyond 75 units.
        const std::size_t detail = world.radius() * m_pixelsPerUnit < kCoarseBelowPixels * distance ? 1 : 0;
        gpu.drawPart(0, detail);
        m_stats.triangles += gpu.partTriangles(0, detail);
        ++m_stats.partsDrawn;
        return;
    }
    // The early return above and this one leave the rest to meshes of several parts; a background
    // mesh is drawn whole whatever its parts.
    if (parts.size() <= 1 || gpu.background()) {
        gpu.drawAll();
        m_stats.triangles += gpu.triangleCount();
        ++m_stats.partsDrawn;
        return;
    }
    // Near parts first, so the depth test spares the far ones' hidden pixels; beyond the land's
    // draw distance the haze has hidden them.
    m_partOrder.clear();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Part bounds are in the mesh's own space, while the eye, the frustum and the occlusion
        // work in the world's.
        const Bounds world = Frustum::transformed(parts[i].bounds, model);
        // Distance to the nearest point of the part's box: 0 from inside it.
        const Vec3 outside =
            glm::max(glm::max(world.min - m_view.position, m_view.position - world.max), Vec3(0.0f));
        // For a box from x = 10 to 20 and an eye at x = 4 the larger of 10 - 4 and 4 - 20 is 6.
        // This full distance, height included, picks the order and the detail, so land far below a
        // high eye is drawn, but coarsely.
        const float distance = glm::length(outside);
        // The draw distance is measured over the ground: from high above, all the land shows.
        // Parted small things (posts and rails along the edges) end where the trees do.
        const float reach =
            gpu.surface() == Surface::Plain ? m_quality.sceneryDistance : m_quality.landDistance;
        if (glm::length(Vec2(outside.x, outside.z)) > reach || !frustum.intersects(world) ||
            (m_occlusion && m_occlusion->hides(world))) {
            ++m_stats.partsCulled;
            continue;
        }
        m_partOrder.emplace_back(distance, i);
    }
    // Pairs sort by distance and then by index, so parts at equal distance keep a fixed order from
    // frame to frame.
    std::sort(m_partOrder.begin(), m_partOrder.end());
    auto detailAt = [this](float distance) -> int {
        return distance < m_quality.fullDetail      ? 0
               : distance < m_quality.halfDetail    ? 1
               : distance < m_quality.quarterDetail ? 2
                                                    : 3;
    };
    // A chunk of a grid hangs skirts only towards neighbours drawn at another detail.
    const int columns = gpu.partColumns();
    if (columns > 0) {
        // The details of the whole grid are written before the first chunk is drawn, because a
        // chunk's skirts depend on neighbours that may come later in the order. Parts culled above
        // stay at kNotDrawn.
        m_partDetails.assign(parts.size(), kNotDrawn);
        for (const auto& [distance, i] : m_partOrder) m_partDetails[i] = detailAt(distance);
    }
    bool grain = true;
    for (const auto& [distance, i] : m_partOrder) {
        if (grain && gpu.surface() == Surface::Terrain && distance >= shaders::kGrainReach) {
            grain = false;  // near to far: every chunk from here on is wholly beyond the grain
            // Changes the program and sets this draw's uniforms again. The mesh bound before stays
            // bound, as vertex arrays do not belong to a program.
            useFor(false);
        }
        const auto detail = static_cast<std::size_t>(detailAt(distance));
        const std::uint8_t sides = columns > 0 ? sidesToHang(m_partDetails, columns, i) : kAllSides;
        gpu.drawPart(i, detail, sides);
        ++m_stats.partsDrawn;
        // Counted with the same detail and sides as the draw, so the figures include the skirts
        // that were hung.
        m_stats.triangles += gpu.partTriangles(i, detail, sides);
    }
}

// Uploads what stays the same for a whole frame to the program just made current. useWorld calls
// it, after setting m_u; the values it reads are settled by draw before m_frame goes up.
void SceneRenderer::setFrameUniforms() {
    const LevelLook& l = m_look;
    const Vec3& fog = m_fog;
    const float fogDensity = m_fogDensity;
    const bool shadows = m_shadowsOn;
    gl::UniformMatrix4fv(m_u.viewProjection, 1, GL_FALSE, glm::value_ptr(m_view.viewProjection));
    uniform3(m_u.sunTowards, l.sunTowards);
    uniform3(m_u.sunColor, l.sunColor);
    uniform3(m_u.skyLight, l.skyLight);
    uniform3(m_u.groundLight, l.groundLight);
    uniform3(m_u.fogColor, fog);
    gl::Uniform1f(m_u.fogDensity, fogDensity);
    uniform3(m_u.cameraPosition, m_view.position);
    uniform3(m_u.grass, l.grass);
    uniform3(m_u.dryGrass, l.dryGrass);
    uniform3(m_u.dirt, l.dirt);
    uniform3(m_u.rock, l.rock);
    uniform3(m_u.snow, l.snow);
    // The heights come from the dressing just when it belongs to the level being drawn; a dressing
    // left from another level, or none, gives the default band.
    const content::HeightBand band =
        m_dressing && m_dressing->levelIndex() == m_level ? m_dressing->heightBand() : content::HeightBand{};
    gl::Uniform3f(m_u.heightBand, band.low, band.range, l.snowLine);
    gl::Uniform1i(m_u.texture, kPatternUnit);
    gl::Uniform1i(m_u.noise, kNoiseUnit);
    gl::Uniform1i(m_u.shadowMap, kShadowUnit);
    // The resting state of each program. A pass that turns instancing on has to turn it off again,
    // because this does not run a second time in the frame.
    gl::Uniform1i(m_u.instanced, 0);
    // Without a shadow this frame every lookup lands outside the map: lit.
    glm::mat4 outside(0.0f);
    // With the other columns zero, any point with w = 1 maps to (5, 5, 5), well outside the 0 to 1
    // range of the map.
    outside[3] = Vec4(5.0f, 5.0f, 5.0f, 1.0f);
    const glm::mat4 lookup = shadows ? m_shadowMap->lookup() : outside;
    gl::UniformMatrix4fv(m_u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(lookup));
    // The width of one texel in the map's 0 to 1 coordinates: a map of 2048 gives about 0.00049.
    gl::Uniform1f(m_u.shadowTexel, shadows ? 1.0f / static_cast<float>(m_shadowMap->size()) : 0.0f);
    // These uniforms are for the shaders built with RL_LAMPS, and useWorld picks those by the same
    // lampsLit test. Without a vehicle the lamp colour is black, so the old position and direction
    // left in the members add no light.
    if (l.lampsLit()) {
        gl::Uniform1f(m_u.lampGlow, l.lampGlow);
        uniform3(m_u.headlampPosition, m_headlampAt);
        uniform3(m_u.headlampForward, m_headlampForward);
        uniform3(m_u.headlampColor, m_haveHeadlamps ? l.headlampColor : Vec3(0.0f));
    }
    gl::ActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    gl::BindTexture(GL_TEXTURE_2D, m_noise);
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, shadows ? m_shadowMap->texture() : 0);
    // Leaves the pattern unit active, so a texture bound afterwards does not displace the shadow
    // map.
    gl::ActiveTexture(GL_TEXTURE0 + kPatternUnit);
}

// Compares this frame's casters with the last ones and returns the rectangles of the map that must
// be redrawn; whole is set when that is the full map. It also replaces m_shadowCasters, which
// drawShadowCasters then uses as its list of what to draw. The map must have been fitted first,
// since footprints are measured on it.
TexelParts SceneRenderer::shadowChanges(const std::vector<Item>& casters, const Frustum& sunView,
                                        bool& whole) {
    const LevelDressing* dressing =
        m_dressing && m_dressing->levelIndex() == m_level ? m_dressing.get() : nullptr;
    // Scenery casts too but is not tracked copy by copy, so a changed dressing calls for a full
    // redraw.
    whole = m_shadowMap->stale() || dressing != m_shadowDressing;
    m_shadowDressing = dressing;
    // Where each caster falls now; where one moved, came or went, its old and new places.
    std::unordered_map<const Renderer*, ShadowCaster> now;
    now.reserve(m_shadowCasters.size());
    TexelParts changed;
    for (const Item& i : casters) {
        // Land, road and other special surfaces receive shadows but are not drawn into the map;
        // the same goes for backgrounds and unlit things.
        if (i.mesh->surface() != Surface::Plain || i.mesh->background() || i.mesh->unlit()) continue;
        const Bounds world = Frustum::transformed(i.mesh->bounds(), i.model);
        if (!sunView.intersects(world)) continue;
        const ShadowCaster c{i.mesh, i.model, m_shadowMap->footprint(world)};
        const auto was = m_shadowCasters.find(i.renderer);
        if (was == m_shadowCasters.end()) {
            changed.add(c.rect);
        } else {
            if (was->second.mesh != c.mesh || was->second.model != c.model) {
                // Both places are needed: the old one to wipe the shadow left there, the new one
                // to draw it. A caster with the same mesh and matrix adds nothing, which is how a
                // still scene costs no redraw.
                changed.add(was->second.rect);
                changed.add(c.rect);
            }
            // Taken out once matched, so what remains after the loop are the casters that went
            // away or left the sun's view.
            m_shadowCasters.erase(was);
        }
        now.emplace(i.renderer, c);
    }
    for (const auto& [renderer, gone] : m_shadowCasters) changed.add(gone.rect);
    m_shadowCasters = std::move(now);
    // A part over half the map costs about what the whole does.
    const long long all = static_cast<long long>(m_shadowMap->size()) * m_shadowMap->size();
    // At size 1024 the map has 1,048,576 texels, so more than 524,288 changed ones lead to a full
    // redraw. The long long keeps the square and the doubling from overflowing.
    if (changed.area() * 2 > all) whole = true;
    if (!whole) return changed;
    // A full redraw is returned as one rectangle over the whole map, even if no caster changed, so
    // the caller's test for an empty list does not skip it.
    TexelParts everything;
    everything.add(TexelRect{0, 0, m_shadowMap->size(), m_shadowMap->size()});
    return everything;
}

// Draws depth into the part of the map that begin has opened, or into all of it when part is null.
// shadowChanges must have run this frame: it decides which casters and which dressing take part.
void SceneRenderer::drawShadowCasters(const std::vector<Item>& casters, const Frustum& sunView,
                                      const Vec3& focus, const TexelRect* part) {
    // Only what falls on the part is drawn into it.
    auto inPart = [&](const Bounds& world) { return !part || m_shadowMap->footprint(world).overlaps(*part); };
    m_shadow.use();
    gl::UniformMatrix4fv(m_su.viewProjection, 1, GL_FALSE, glm::value_ptr(m_shadowMap->viewProjection()));
    gl::Uniform1i(m_su.instanced, 0);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Culling is off so that thin, one-sided shapes cast whichever way they face the sun.
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    for (const Item& i : casters) {
        // The map of casters was filled with the surface and view tests already applied, so an
        // item missing from it is one that does not cast.
        const auto caster = m_shadowCasters.find(i.renderer);
        if (caster == m_shadowCasters.end() || (part && !caster->second.rect.overlaps(*part))) continue;
        gl::UniformMatrix4fv(m_su.model, 1, GL_FALSE, glm::value_ptr(i.model));
        i.mesh->bind();
        const auto& meshParts = i.mesh->parts();
        if (meshParts.size() <= 1) {
            i.mesh->drawAll();
            m_stats.shadowTriangles += i.mesh->triangleCount();
            continue;
        }
        // A parted thing (the posts and rails along a level's edges) casts only where the sun
        // looks at the ground around the eye.
        for (std::size_t p = 0; p < meshParts.size(); ++p) {
            const Bounds world = Frustum::transformed(meshParts[p].bounds, i.model);
            if (!sunView.intersects(world) || !inPart(world)) continue;
            i.mesh->drawPart(p);
            m_stats.shadowTriangles += i.mesh->partTriangles(p);
        }
    }
    if (!m_shadowDressing) return;
    // Left on at the end without harm: each call sets it to 0 before its first draw, and no other
    // pass uses this shader.
    gl::Uniform1i(m_su.instanced, 1);
    const std::function<bool(const Bounds&)> keep =
        part ? std::function<bool(const Bounds&)>(inPart) : nullptr;
    for (int k = 0; k < content::kSceneryKinds; ++k) {
        const auto kind = static_cast<content::SceneryKind>(k);
        if (kind == content::SceneryKind::Tuft) continue;  // too small to cast a shadow worth a map's texels
        // Reaches a little past the shadowed radius, so a tree standing just outside can still
        // throw its shadow in: a radius of 50 gathers copies out to 60.
        const std::size_t copies = m_dressing->gatherNear(kind, focus, m_quality.shadowRadius * 1.2f, keep);
        if (!copies) continue;
        m_dressing->mesh(kind).bind();
        m_dressing->mesh(kind).drawInstanced(copies);
        m_stats.shadowTriangles += copies * m_dressing->mesh(kind).triangleCount();
    }
}

// Brings the shadow map up to date before the picture is drawn. It fits the map, asks which parts
// changed, and redraws just those, so a frame in which nothing moved ends early with the old map
// still in use.
void SceneRenderer::drawShadows(const std::vector<Item>& casters) {
    const auto start = Clock::now();
    countAs(DrawStage::Shadow);
    // Around the ground a little ahead of the camera, where the eye looks.
    Vec3 focus = m_view.position + m_view.forward * (m_quality.shadowRadius * 0.6f);
    // The order matters: fitting sets the matrix that the sun's frustum, the footprints and the
    // casters' depth are all computed with. For a radius of 50 the centre lies 30 units ahead of
    // the eye.
    m_shadowMap->fit(focus, m_quality.shadowRadius, m_look.sunTowards);
    const Frustum sunView(m_shadowMap->viewProjection());
    bool whole = false;
    const TexelParts parts = shadowChanges(casters, sunView, whole);
    // Set here for the early return, and again at the end when something was drawn.
    m_stats.shadowMs = millisecondsSince(start);
    if (parts.rects().empty()) return;  // the map holds this frame's shadows already
    m_stats.shadowTexels = parts.area();
    for (const TexelRect& part : parts.rects()) {
        // With whole set there is one rectangle, so the full map is begun, and its casters drawn,
        // once.
        if (whole)
            m_shadowMap->begin();
        else
            m_shadowMap->begin(part);
        drawShadowCasters(casters, sunView, focus, whole ? nullptr : &part);
    }
    m_shadowMap->end();
    m_stats.stageTriangles[static_cast<std::size_t>(DrawStage::Shadow)] = m_stats.shadowTriangles;
    m_stats.shadowMs = millisecondsSince(start);
}

// Draws what the level adds around its own objects: road shoulders, scenery and far ranges. It
// also settles m_skyDip, which drawSky reads, so it has to run before the sky. Without a dressing
// for this level it sets the default dip and draws nothing.
void SceneRenderer::drawDressing(const Frustum& frustum, const std::vector<Color>& roadColors) {
    m_skyDip = kSkyDip;  // without the ranges the sky goes as deep as ever
    LevelDressing* d = m_dressing.get();
    if (!d || d->levelIndex() != m_level) return;
    const auto start = Clock::now();
    countAs(DrawStage::Dressing);
    const std::size_t before = m_stats.triangles;
    std::array<Color, 4> colors = kSlotDefaults;
    std::array<Vec4, 4> looks{};
    looks.fill(Vec4(0.05f, 8.0f, 0.0f, 0.0f));
    const glm::mat4 identity(1.0f);
    // Starts one of the three groups with a dull highlight and no texture. Colours are left to the
    // caller, which must set them after this, once the right program is current. The identity
    // normal matrix fits, as the models used here do not turn or stretch.
    auto begin = [&](Surface surface, const glm::mat4& model) {
        useWorld(surface);
        gl::Uniform4fv(m_u.surfaceLook, 4, glm::value_ptr(looks[0]));
        gl::Uniform1i(m_u.unlit, 0);
        gl::Uniform1i(m_u.background, 0);
        gl::Uniform1i(m_u.textured, 0);
        gl::UniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(model));
        gl::UniformMatrix4fv(m_u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
    };
    // The shoulders in the road's colours, chunk by chunk as the road.
    begin(Surface::Shoulder, identity);
    // The first material colour of the first road found goes to slot 0; with no road the default
    // grey stays.
    if (!roadColors.empty()) colors[0] = roadColors.front();
    gl::Uniform4fv(m_u.colors, 4, glm::value_ptr(colors[0]));
    const GpuMesh& shoulders = d->shoulders();
    shoulders.bind();
    for (std::size_t i = 0; i < shoulders.parts().size(); ++i) {
        // Used without a transform because the shoulders are drawn with the identity matrix and so
        // already lie in world space.
        const Bounds& b = shoulders.parts()[i].bounds;
        const Vec3 outside = glm::max(glm::max(b.min - m_view.position, m_view.position - b.max), Vec3(0.0f));
        if (glm::length(outside) > m_quality.sceneryDistance * 1.5f || !frustum.intersects(b) ||
            (m_occlusion && m_occlusion->hides(b)))
            continue;
        shoulders.drawPart(i);
        m_stats.triangles += shoulders.partTriangles(i);
    }

    // The scenery, one instanced draw per kind.
    const LevelLook& l = m_look;
    const Vec3 bark(0.36f, 0.27f, 0.2f);
    const Vec3 needles = glm::mix(l.grass, Vec3(0.12f, 0.26f, 0.16f), 0.65f);
    // Indexed by the scenery kind's number, so the order here must follow the SceneryKind enum,
    // and a new kind needs its colour in the same place.
    const std::array<Vec3, content::kSceneryKinds> foliage{needles,
                                                           l.leaves,
                                                           glm::mix(l.grass, l.leaves, 0.4f) * 0.85f,
                                                           l.rock * 1.05f,
                                                           Vec3(0.52f, 0.4f, 0.28f),
                                                           glm::mix(l.grass, l.dryGrass, 0.35f)};
    begin(Surface::Plain, identity);
    gl::Uniform1i(m_u.instanced, 1);
    for (int k = 0; k < content::kSceneryKinds; ++k) {
        const auto kind = static_cast<content::SceneryKind>(k);
        // Grass tufts only near: a few pixels tall further out.
        const float reach = kind == content::SceneryKind::Conifer || kind == content::SceneryKind::Broadleaf
                                ? m_quality.sceneryDistance
                            : kind == content::SceneryKind::Tuft
                                ? std::min(m_quality.sceneryDistance * 0.3f, 70.0f)
                                : m_quality.sceneryDistance * 0.5f;
        // Tufts end at 0.3 of the scenery distance but at 70 at the most: 200 gives 60, while 300
        // would give 90 and is cut to 70. gather returns how many copies of the kind are to be
        // drawn.
        const std::size_t copies = d->gather(kind, frustum, m_view.position, reach, m_occlusion);
        if (!copies) continue;
        colors[0] = Color(foliage[static_cast<std::size_t>(k)], 1.0f);
        colors[1] = Color(bark, 1.0f);
        gl::Uniform4fv(m_u.colors, 4, glm::value_ptr(colors[0]));
        d->mesh(kind).bind();
        d->mesh(kind).drawInstanced(copies);
        m_stats.sceneryShown += copies;
        m_stats.triangles += copies * d->mesh(kind).triangleCount();
    }
    // The same Plain shader draws the see-through objects later in this frame, and its frame
    // uniforms are not uploaded again; left at 1, they would be drawn as instances.
    gl::Uniform1i(m_u.instanced, 0);
    // Taken before the far ranges, so this time covers the shoulders and the scenery, while the
    // stage's triangle count below includes the ranges.
    m_stats.sceneryMs = millisecondsSince(start);

    // The far ranges around the eye, their feet below the land.
    const glm::mat4 around =
        glm::translate(identity, Vec3(m_view.position.x, d->heightBand().low - 60.0f, m_view.position.z));
    // Follows the eye across the ground, so the ranges never come nearer, but not in height: with
    // the band's low end at 20 they stand at -40 however high the eye is.
    const glm::mat4 inverse = glm::inverse(m_view.viewProjection);
    // The land is marched for the columns in view only.
    d->fitFarRange(Vec3(around[3]), m_view.position, kSkyDip, m_quality.landDistance, m_viewCone);
    // The sky from a little under the ranges' tops where they stand above the horizon all round
    // the view; the ranges' feet still reach down to the deepest edge.
    m_skyDip = skyDipOver(d->farRangeCover(Vec3(around[3]), m_view.position), inverse, m_view.position,
                          m_view.forward, kSkyDip);
    begin(Surface::FarRange, around);
    colors[0] = Color(l.mountains, 1.0f);
    gl::Uniform4fv(m_u.colors, 4, glm::value_ptr(colors[0]));
    d->farRange().bind();
    d->farRange().drawAll();
    m_stats.triangles += d->farRange().triangleCount();
    m_stats.stageTriangles[static_cast<std::size_t>(DrawStage::Dressing)] = m_stats.triangles - before;
}

// Fills what is still empty behind the scene. It expects draw to have left the depth test on,
// depth writing off and culling off, so it covers neither nearer things nor spoils the depth for
// the see-through pass.
void SceneRenderer::drawSky(const Vec3& fog) {
    const auto start = Clock::now();
    countAs(DrawStage::Sky);
    const bool starry = m_look.stars > 0.0f;
    // Locations and program are picked by the same flag, since the two skies have their uniforms
    // in different places.
    const SkyUniforms& u = starry ? m_starrySku : m_sku;
    (starry ? m_starrySky : m_sky).use();
    const glm::mat4 inverse = glm::inverse(m_view.viewProjection);
    gl::UniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    uniform3(u.cameraPosition, m_view.position);
    uniform3(u.zenith, m_look.zenith);
    // The sky's horizon takes the haze colour, so land fading into the haze meets the sky without
    // an edge.
    uniform3(u.horizon, fog);
    uniform3(u.sunTowards, m_look.sunTowards);
    uniform3(u.sunColor, m_look.sunColor);
    gl::Uniform1f(u.cloudCover, m_look.cloudCover);
    // The drift grows with the time handed to draw, so clouds stop when that time does: after 100
    // seconds the offset is (0.4, 0.15).
    gl::Uniform2f(u.cloudDrift, m_cloudTime * 0.004f, m_cloudTime * 0.0015f);
    gl::Uniform1i(u.noise, kNoiseUnit);
    // Bound here again because a frame that used no world shader has not bound the noise.
    gl::ActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    gl::BindTexture(GL_TEXTURE_2D, m_noise);
    gl::ActiveTexture(GL_TEXTURE0 + kPatternUnit);
    // In a level only above where the land and the far ranges cover everything; elsewhere the
    // whole screen.
    const std::vector<Vec2> corners =
        m_level >= 0 ? skyPolygon(inverse, m_view.position, m_view.forward, m_skyDip)
                     : std::vector<Vec2>{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // Fewer than three corners make no area: the sky is out of view, as when looking down at the
    // land.
    if (corners.size() >= 3) {
        gl::Uniform2fv(u.corners, static_cast<GLsizei>(corners.size()), glm::value_ptr(corners[0]));
        gl::BindVertexArray(m_emptyVao);
        gl::DrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(corners.size()));
    }
    m_stats.skyMs = millisecondsSince(start);
}

// Draws one frame into the viewport. The clouds, particles and skid marks move on by
// particleSeconds even when there is no camera or the viewport is empty; the viewport is then just
// cleared. Items are gathered first, because the level found among them decides the look, haze,
// occlusion and shadows of the passes that follow.
void SceneRenderer::draw(const Engine& engine, const Viewport& viewport, double particleSeconds) {
    m_stats = RenderStats{};
    m_cloudTime += static_cast<float>(particleSeconds);
    const Camera* camera = pickCamera(engine);
    // The size test also guards the division. If it fails, m_view keeps the last frame's view,
    // which the code down to the early return still reads.
    if (camera && viewport.width > 0 && viewport.height > 0)
        m_view =
            cameraView(*camera, static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    const Frustum frustum(m_view.viewProjection);
    // Pixels a metre at a metre's distance, up the screen.
    const ScaledSize drawn = scaledSize(viewport.width, viewport.height, m_quality.renderPixels);
    // For a 60 degree view projection[1][1] is about 1.73, so at 1080 lines this is 1.73 * 0.5 *
    // 1080, about 935 pixels. The drawn height counts and not the window's, so small things are
    // judged at the pixels they will really get.
    m_pixelsPerUnit = m_view.projection[1][1] * 0.5f * static_cast<float>(std::max(drawn.height, 0));
    const float pixelsPerUnit = m_pixelsPerUnit;
    std::vector<Item> opaque, clear;
    bool haveSky = false;
    Vec3 skyColor = kBackdrop;
    std::vector<Color> roadColors;
    int level = -1;
    for (Component* c : engine.componentsOf(Renderer::classInfo())) {
        const auto* r = static_cast<const Renderer*>(c);
        if (!r->enabled() || r->mesh.empty() || !r->gameObject().activeInHierarchy()) continue;
        const GpuMesh& m = mesh(r->mesh);
        if (m.background()) {
            // The sky is drawn by its own pass; its material gives the colour of a scene without a level.
            haveSky = true;
            if (!r->materials.empty()) skyColor = Vec3(r->materials.front().color);
            continue;
        }
        if (const int l = terrainLevel(r->mesh); l >= 0) level = l;
        if (m.surface() == Surface::Road)
            for (const Material& mat : r->materials) roadColors.push_back(mat.color);
        const glm::mat4 model = r->gameObject().worldMatrix();
        const Bounds world = Frustum::transformed(m.bounds(), model);
        // One see-through material sends the whole object to the blended pass; an object without
        // materials counts as solid.
        const bool seeThrough = std::any_of(r->materials.begin(), r->materials.end(),
                                            [](const Material& mat) { return mat.color.a < 0.999f; });
        const float distance = glm::length(world.centre() - m_view.position);
        // A small thing far away covers less than a dot: coins and pickups down the road.
        const bool dot = m.parts().size() <= 1 && m.surface() == Surface::Plain &&
                         distance > world.radius() &&
                         world.radius() * pixelsPerUnit < m_quality.smallestPixels * distance;
        // A dot is smaller than smallestPixels: at 935 pixels per unit and a limit of 1, a coin of
        // radius 0.3 goes beyond about 280 units. The test asks for distance > radius, so a thing
        // around the eye is not dropped.
        const bool visible = !dot && frustum.intersects(world);
        if (!visible) ++m_stats.objectsCulled;
        // Out of view things still cast shadows into it; the shadow pass has its own test.
        (seeThrough ? clear : opaque).push_back(Item{r, &m, model, visible ? distance : -1.0f});
    }
    m_level = level;
    m_viewCone = ViewCone{};
    // Looking straight up or down leaves no direction over the ground, and normalising it would
    // divide by zero, so the default cone is used then.
    if (const Vec2 ahead(m_view.forward.x, m_view.forward.z); glm::length(ahead) > 1e-3f) {
        m_viewCone.ahead = glm::normalize(ahead);
        m_viewCone.widest = viewWidth(glm::inverse(m_view.viewProjection), m_view.position, m_viewCone.ahead);
    }
    // Cleared first because it points into the dressing, which the call below may replace. It
    // stays null without scenery, and the users of it test for that.
    m_occlusion = nullptr;
    if (level >= 0) {
        m_look = lookForLevel(level);
        if (LevelDressing* d = dressingFor(level)) {
            // What the land hides is not drawn; out of view things still cast their shadows.
            d->occlusion().look(m_view.position, m_quality.landDistance, m_viewCone,
                                {m_quality.fullDetail, m_quality.halfDetail, m_quality.quarterDetail});
            m_occlusion = &d->occlusion();
            for (std::vector<Item>* items : {&opaque, &clear})
                for (Item& i : *items)
                    if (i.distance >= 0.0f && i.mesh->parts().size() <= 1 &&
                        m_occlusion->hides(Frustum::transformed(i.mesh->bounds(), i.model))) {
                        // Meshes of several parts are left alone here, since drawRenderer tests
                        // them part by part.
                        i.distance = -1.0f;
                        ++m_stats.objectsCulled;
                    }
        }
    } else {
        m_look = lookForSky(skyColor);
        m_look.sunTowards = sunTowardsOf(engine, m_look.sunTowards);
    }
    const Vec3 fog = haveSky || level >= 0 ? m_look.horizon : kBackdrop;
    findHeadlamps(engine);
    // Darker where no sun shadow lies under the vehicle.
    m_contactShadows = contactShadows(engine, m_shadowMap && m_shadowMap->ready() ? 0.3f : 0.6f,
                                      [this](const std::string& name) { return mesh(name).bounds(); });
    m_particles.update(engine, particleSeconds);
    m_skidMarks.update(engine, particleSeconds);

    // A camera and a viewport with an area are both needed for a picture; without them the shadows
    // and the offscreen target are skipped too.
    const bool drawable = camera && viewport.width > 0 && viewport.height > 0;
    m_shadowsOn = drawable && m_shadowMap && m_shadowMap->ready() && (haveSky || level >= 0);
    // Shadows come before the first world shader is used, because each takes the map's matrix and
    // texture along with its frame uniforms.
    if (m_shadowsOn) drawShadows(opaque);
    if (!m_shadowsOn && m_shadowMap) m_shadowMap->forget();

    countAs(DrawStage::Objects);
    // Into the offscreen picture when the window has more pixels than the quality draws, or its
    // edges are to be smoothed.
    const bool smaller = drawn.width < viewport.width || drawn.height < viewport.height;
    const int samples = m_antiAliasing == AntiAliasing::Multisample ? m_quality.multisamples : 0;
    // bind is reached just when an offscreen picture is wanted. If it fails, scaled is false and
    // the frame goes straight to the window at full size, without smoothing.
    const bool scaled = drawable && (smaller || m_antiAliasing != AntiAliasing::None) &&
                        m_scaled.bind(drawn.width, drawn.height, samples);
    if (scaled && samples > 0 && !m_scaled.multisampled()) {
        // The driver would not make the samples after all: the post pass smooths instead.
        m_antiAliasing = AntiAliasing::Fxaa;
        if (!m_post) m_post = std::make_unique<PostPass>(m_target);
    }
    // The offscreen picture starts at its own corner; the viewport's offset on the window is
    // applied when it is presented.
    const Viewport into = scaled ? Viewport{0, 0, drawn.width, drawn.height} : viewport;
    gl::Viewport(into.x, into.y, into.width, into.height);
    gl::Enable(GL_SCISSOR_TEST);
    // Clearing ignores the viewport but obeys the scissor, which keeps the clear inside the
    // scene's rectangle when drawing straight to the window.
    gl::Scissor(into.x, into.y, into.width, into.height);
    gl::ClearColor(fog.r, fog.g, fog.b, 1.0f);
    // Clearing depth obeys the depth mask too, so it has to be on here whatever was drawn before.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!drawable) {
        gl::Disable(GL_SCISSOR_TEST);
        return;
    }
    // Each world shader takes the frame's light, haze and shadow when first used in it.
    m_fog = fog;
    m_fogDensity = level >= 0 ? m_look.fogDensity : 0.0011f;
    // From here each world program uploads its frame uniforms at its next use, so m_view, m_look,
    // m_fog, m_fogDensity and m_shadowsOn must not change for the rest of the frame.
    ++m_frame;

    // Solid things near to far, with no blending: the depth test skips what is hidden.
    opaque.erase(
        std::remove_if(opaque.begin(), opaque.end(), [](const Item& i) { return i.distance < 0.0f; }),
        opaque.end());
    // Drops the items marked unseen, now that the shadow pass is over. Left in, the -1 would sort
    // them first and they would be drawn.
    clear.erase(std::remove_if(clear.begin(), clear.end(), [](const Item& i) { return i.distance < 0.0f; }),
                clear.end());
    std::sort(opaque.begin(), opaque.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CCW);
    gl::Disable(GL_BLEND);
    // The land in its own pass after the objects in front of it.
    auto start = Clock::now();
    auto& stageTriangles = m_stats.stageTriangles;
    std::size_t before = m_stats.triangles;
    for (const Item& i : opaque)
        if (i.mesh->surface() == Surface::Plain) drawRenderer(*i.renderer, *i.mesh, i.model, frustum);
    stageTriangles[static_cast<std::size_t>(DrawStage::Objects)] = m_stats.triangles - before;
    m_stats.objectsMs = millisecondsSince(start);
    start = Clock::now();
    countAs(DrawStage::Terrain);
    before = m_stats.triangles;
    for (const Item& i : opaque)
        if (i.mesh->surface() != Surface::Plain) drawRenderer(*i.renderer, *i.mesh, i.model, frustum);
    stageTriangles[static_cast<std::size_t>(DrawStage::Terrain)] = m_stats.triangles - before;
    m_stats.terrainMs = millisecondsSince(start);
    drawDressing(frustum, roadColors);

    // The sky behind all of it, where nothing was drawn.
    gl::Disable(GL_CULL_FACE);
    // Writing no depth keeps the sky from hiding the see-through things that follow. A level
    // without a sky mesh shows the clear colour, which is its horizon.
    gl::DepthMask(GL_FALSE);
    if (haveSky) drawSky(fog);

    // Glass and other see-through things last, far to near, over what is behind them.
    start = Clock::now();
    countAs(DrawStage::SeeThrough);
    before = m_stats.triangles;
    std::sort(clear.begin(), clear.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things write their depth as well, so particles behind a pane, drawn after it,
    // fail the depth test. The sort from far to near is what lets one pane show through another.
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    for (const Item& i : clear) drawRenderer(*i.renderer, *i.mesh, i.model, frustum);
    gl::Disable(GL_CULL_FACE);

    drawParticles(m_view);
    // The particles add no triangles to m_stats.triangles, so this counts the see-through objects
    // alone.
    stageTriangles[static_cast<std::size_t>(DrawStage::SeeThrough)] = m_stats.triangles - before;
    m_stats.objectsMs += millisecondsSince(start);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
    // Hands the context back in a plain state for what is drawn next, such as the interface: no
    // program, no vertex array, no depth test or scissor. Blending stays on.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_SCISSOR_TEST);
    if (scaled) present(viewport);
}

// Puts the offscreen picture on the window. The post pass smooths and stretches it in one go;
// otherwise the target stretches itself, resolving its samples first if it has them.
void SceneRenderer::present(const Viewport& viewport) {
    countAs(DrawStage::Upscale);
    if (m_antiAliasing == AntiAliasing::Fxaa && m_post)
        m_post->draw(m_scaled.texture(), m_scaled.width(), m_scaled.height(), viewport.x, viewport.y,
                     viewport.width, viewport.height);
    else
        m_scaled.present(viewport.x, viewport.y, viewport.width, viewport.height);
    // Back to the scene's rectangle on the window for whatever draws next, as the frame was drawn
    // with the offscreen size.
    gl::Viewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

// Notes where the driven vehicle's lamps are and where they point, for setFrameUniforms. With no
// active vehicle just the flag is cleared; the old position stays but is used with a black light.
void SceneRenderer::findHeadlamps(const Engine& engine) {
    m_haveHeadlamps = false;
    // The first vehicle on its wheels is the one driven: its lamps light the road.
    for (Component* c : engine.componentsOf(vehicle::WheelVisuals::classInfo())) {
        const GameObject& body = c->gameObject();
        if (!body.activeInHierarchy()) continue;
        const glm::mat4 world = body.worldMatrix();
        // The matrix columns hold the body's axes in the world: column 2 is forward, column 1 up
        // and column 3 the position. Normalising takes out any scale.
        const Vec3 forward = glm::normalize(Vec3(world[2]));
        const Vec3 up = glm::normalize(Vec3(world[1]));
        // The light sits 2 units ahead of the body's origin and 0.3 above it. Its direction drops
        // 0.1 for each unit forward, about 5.7 degrees, so it meets the road ahead.
        m_headlampAt = Vec3(world[3]) + forward * 2.0f + up * 0.3f;
        m_headlampForward = glm::normalize(forward - up * 0.1f);
        m_haveHeadlamps = true;
        return;
    }
}

// Puts contact shadows, skid marks and particles into one vertex buffer and draws it in two calls:
// first the blended part, then the glowing part. Culling must be off, as draw leaves it, because
// the quads are not wound for one side.
void SceneRenderer::drawParticles(const CameraView& view) {
    const auto& all = m_particles.particles();
    m_stats.particles = all.size();
    if (all.empty() && m_skidMarks.size() == 0 && m_contactShadows.empty()) return;
    std::vector<ParticleVertex> vertices;
    // Room for six vertices a quad, reckoning nine quads for each contact shadow: 10 particles, 4
    // strips and 1 shadow give (10 + 4 + 9) * 6 = 138. Faded particles may leave some of it
    // unused.
    vertices.reserve((all.size() + m_skidMarks.size() + m_contactShadows.size() * 9) * 6);
    // The vehicles' contact shadows under everything else of the batch: a soft round blob each.
    for (const ContactShadow& s : m_contactShadows) {
        const Color c(0.0f, 0.0f, 0.0f, s.darkness);
        for (const ShadowQuad& q : shadowQuads(s)) {
            const ParticleVertex a{q.corners[0], q.uv[0], c}, b{q.corners[1], q.uv[1], c},
                d{q.corners[2], q.uv[2], c}, e{q.corners[3], q.uv[3], c};
            // Two triangles share the diagonal from a to d, so the corners must run round the quad
            // in order.
            vertices.insert(vertices.end(), {a, b, d, a, d, e});
        }
    }
    // Skid marks first, flat on the ground, in the blended batch (a centred uv: no round fade).
    m_skidMarks.forEach([&](const SkidMarks::Strip& s) {
        const Color c(0.04f, 0.04f, 0.045f, s.alpha());
        const Vec2 uv(0.5f);
        const ParticleVertex a{s.corners[0], uv, c}, b{s.corners[1], uv, c}, d{s.corners[2], uv, c},
            e{s.corners[3], uv, c};
        vertices.insert(vertices.end(), {a, b, d, a, d, e});
    });
    // How many vertices at the front of the buffer are drawn with normal blending; the shadows and
    // skid marks are in that count, as they were added before the first pass ends.
    std::size_t blended = 0;
    // Smoke first (blended), then the glowing ones (added light).
    for (int pass = 0; pass < 2; ++pass) {
        for (const Particle& p : all) {
            if (p.glow != (pass == 1)) continue;
            // Smoke close to the eye would fill the screen, so eyeFade thins it out by distance
            // and size; what has faded fully is left out of the buffer.
            const float fade = eyeFade(glm::length(p.position - view.position), p.size());
            if (fade <= 0.0f) continue;
            const float half = p.size() * 0.5f;
            // Built from the camera's right and up, so each quad faces the view whichever way the
            // camera turns.
            const Vec3 r = view.right * half, u = view.up * half;
            const Color c(p.color.r, p.color.g, p.color.b, p.alpha() * fade);
            const ParticleVertex a{p.position - r - u, {0, 0}, c}, b{p.position + r - u, {1, 0}, c},
                d{p.position + r + u, {1, 1}, c}, e{p.position - r + u, {0, 1}, c};
            vertices.insert(vertices.end(), {a, b, d, a, d, e});
        }
        if (pass == 0) blended = vertices.size();
    }
    m_particleShader.use();
    gl::UniformMatrix4fv(m_particleViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    gl::BindVertexArray(m_particleVao);
    // Bound again although the vertex array knows the buffer: the GL_ARRAY_BUFFER binding that
    // BufferData writes to is not part of the vertex array.
    gl::BindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    gl::Enable(GL_DEPTH_TEST);
    // Particles are tested against the scene's depth but write none, so overlapping ones do not
    // cut square holes into each other.
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (blended) gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blended));
    // Added light gives the same sum in whatever order it is drawn, so the glowing ones need no
    // sorting. A count of zero skips the draw, here as for the blended part.
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (vertices.size() > blended)
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(blended),
                       static_cast<GLsizei>(vertices.size() - blended));
    // Puts the usual blending back, since blending itself stays on after the frame.
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace rl::app
