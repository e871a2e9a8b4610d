#pragma once
// Draws the 3D scene through the chosen camera. Each frame: the sun's shadow map (the objects and
// scenery near the camera, seen from the sun), then the solid things near to far (every shown and
// enabled renderer's mesh in its materials: slot colours, an optional scrolling pattern, a
// highlight and glow; see scene_shaders.h), a level's dressing (scenery, shoulders, far ranges),
// the sky where nothing else was drawn, see-through things far to near, and the particles as
// billboards. A level is recognised by its terrain renderer ("terrain:N") and drawn in that
// level's look (level_look.h); other scenes take the sky object's colour. Meshes are generated the
// first time a name is seen and kept for the process; the terrain is culled and thinned chunk by
// chunk.

#include "app/window/anti_aliasing.h"
#include "app/window/contact_shadow.h"
#include "app/window/gpu_mesh.h"
#include "app/window/level_dressing.h"
#include "app/window/level_look.h"
#include "app/window/particle_field.h"
#include "app/window/pipeline_counter.h"
#include "app/window/post_pass.h"
#include "app/window/render_quality.h"
#include "app/window/scaled_target.h"
#include "app/window/shader_program.h"
#include "app/window/shadow_map.h"
#include "app/window/skid_marks.h"
#include "app/window/view_camera.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rl {
class Engine;
class Renderer;
}  // namespace rl

namespace rl::app {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // drawable pixels, origin bottom-left as GL has it
};

struct RenderStats {
    int objectsDrawn = 0;
    int objectsCulled = 0;
    int partsDrawn = 0;
    int partsCulled = 0;
    std::size_t triangles = 0;        // sent to the main pass
    std::size_t shadowTriangles = 0;  // sent to the shadow pass
    long long shadowTexels = 0;       // of the shadow map drawn again (0: it was kept as it was)
    std::size_t sceneryShown = 0;     // scenery copies drawn
    std::size_t particles = 0;
    std::array<std::size_t, kDrawStages> stageTriangles{};  // the two above by stage (DrawStage)
    // Milliseconds of CPU time each stage of the last draw took.
    double shadowMs = 0.0, terrainMs = 0.0, sceneryMs = 0.0, objectsMs = 0.0, skyMs = 0.0;
};

class SceneRenderer {
public:
    // Throws std::runtime_error if a shader does not build on this driver.
    explicit SceneRenderer(GlslTarget target,
                           const QualitySettings& quality = qualitySettings(Quality::Medium));
    ~SceneRenderer();

    // `particleSeconds` advances the particles (0 redraws the same moment: a screenshot).
    void draw(const Engine& engine, const Viewport& viewport, double particleSeconds);
    const RenderStats& stats() const { return m_stats; }
    // Makes the meshes of the scene's renderers now, so the first frame of a scene does not stall
    // halfway through.
    void prepare(const Engine& engine);
    std::size_t meshCount() const { return m_meshes.size(); }
    void clearParticles() {
        m_particles.clear();
        m_skidMarks.clear();
    }
    const QualitySettings& quality() const { return m_quality; }
    // How the world's edges are smoothed at this quality on this driver.
    AntiAliasing antiAliasing() const { return m_antiAliasing; }
    // What the driver is taken to be (read from the context when made): lets a software renderer
    // draw the hardware path too.
    void setDriver(const DriverTraits& driver) {
        m_driver = driver;
        setQuality(QualitySettings(m_quality));
    }
    // Tells `counter` (null: none) where each stage of a frame starts.
    void setCounter(PipelineCounter* counter) { m_counter = counter; }
    void setQuality(const QualitySettings& quality);
    // The level the last frame showed, -1 none.
    int levelShown() const { return m_level; }
    // The look of the last frame drawn.
    const LevelLook& look() const { return m_look; }

private:
    struct Item {
        const Renderer* renderer;
        const GpuMesh* mesh;
        glm::mat4 model;
        float distance;
    };
    const GpuMesh& mesh(const std::string& name);
    GLuint texture(const std::string& name);
    void drawRenderer(const Renderer& renderer, const GpuMesh& mesh, const glm::mat4& model,
                      const class Frustum& frustum);
    void setFrameUniforms();
    // Binds the world shader of `surface` (built the first time), its frame uniforms set.
    // `grain`: the land's fine grain up close; a chunk wholly beyond its reach draws without it.
    void useWorld(Surface surface, bool grain = true);
    void drawShadows(const std::vector<Item>& casters);
    // The casters (and the scenery near `focus`) that fall on `part` of the map (null: all of it).
    void drawShadowCasters(const std::vector<Item>& casters, const class Frustum& sunView, const Vec3& focus,
                           const TexelRect* part);
    // Where the shadow map wants drawing again: all of it, a part, or none.
    TexelParts shadowChanges(const std::vector<Item>& casters, const class Frustum& sunView, bool& whole);
    void drawDressing(const class Frustum& frustum, const std::vector<Color>& roadColors);
    void drawSky(const Vec3& fog);
    void drawParticles(const CameraView& view);
    void findHeadlamps(const Engine& engine);
    LevelDressing* dressingFor(int levelIndex);
    void countAs(DrawStage stage) {
        if (m_counter) m_counter->stage(stage);
    }

    GlslTarget m_target;
    QualitySettings m_quality;
    ShaderProgram m_shadow;
    ShaderProgram m_sky;
    ShaderProgram m_starrySky;  // the same with the night's stars
    ShaderProgram m_particleShader;
    struct WorldUniforms {
        GLint model, normalMatrix, viewProjection, shadowMatrix, colors, instanced, background, surface,
            unlit, noise, texture, textured, textureOffset, sunTowards, sunColor, skyLight, groundLight,
            fogColor, fogDensity, cameraPosition, grass, dryGrass, dirt, rock, snow, heightBand, surfaceLook,
            shadows, shadowMap, shadowTexel, lampGlow, headlampPosition, headlampForward, headlampColor;
    } m_u{};  // of the world shader in use
    // One world shader per surface, and another with the lamps for looks that light them: a branch
    // on a uniform costs a software renderer both sides.
    struct WorldProgram {
        ShaderProgram program;
        WorldUniforms u{};
        std::uint64_t frame = 0;  // the frame its frame uniforms were set for
    };
    static constexpr std::size_t kSurfaces = 5;
    // Without lamps, then with; each again without the near grain (only the land's is used).
    std::array<std::unique_ptr<WorldProgram>, kSurfaces * 4> m_worlds;
    std::uint64_t m_frame = 0;
    Vec3 m_fog{0.0f};
    float m_fogDensity = 0.0f;
    struct ShadowUniforms {
        GLint model, viewProjection, instanced;
    } m_su{};
    struct SkyUniforms {
        GLint inverseViewProjection, corners, cameraPosition, zenith, horizon, sunTowards, sunColor,
            cloudCover, cloudDrift, noise;
    };
    SkyUniforms m_sku{}, m_starrySku{};
    void buildSky(ShaderProgram& sky, SkyUniforms& uniforms, const std::string& define);
    GLint m_particleViewProjection = -1;
    std::map<std::string, std::unique_ptr<GpuMesh>> m_meshes;
    std::map<std::string, GLuint> m_textures;
    GLuint m_noise = 0;
    GLuint m_emptyVao = 0;
    std::unique_ptr<ShadowMap> m_shadowMap;
    // The casters as the shadow map holds them, and the level's scenery it holds.
    struct ShadowCaster {
        const GpuMesh* mesh;
        glm::mat4 model;
        TexelRect rect;
    };
    std::unordered_map<const Renderer*, ShadowCaster> m_shadowCasters;
    const LevelDressing* m_shadowDressing = nullptr;
    std::unique_ptr<LevelDressing> m_dressing;
    ParticleField m_particles;
    SkidMarks m_skidMarks;
    GLuint m_particleVao = 0, m_particleBuffer = 0;
    RenderStats m_stats;
    PipelineCounter* m_counter = nullptr;
    ScaledTarget m_scaled;  // the world offscreen: fewer pixels than the window, or anti-aliased
    DriverTraits m_driver;
    AntiAliasing m_antiAliasing = AntiAliasing::None;
    std::unique_ptr<PostPass> m_post;  // made when first needed
    void present(const Viewport& viewport);
    float m_pixelsPerUnit = 0.0f;  // screen pixels a metre at a metre's distance, this frame
    CameraView m_view;
    LevelLook m_look;
    // The driven vehicle's headlamps this frame: between them, and where they point.
    Vec3 m_headlampAt{0.0f}, m_headlampForward{0.0f, 0.0f, 1.0f};
    bool m_haveHeadlamps = false;
    std::vector<ContactShadow> m_contactShadows;  // under the vehicles this frame
    int m_level = -1;                             // the level being drawn, -1 none
    ViewCone m_viewCone;                          // the directions over the ground in view this frame
    const LandOcclusion* m_occlusion = nullptr;   // what the level's land hides this frame, if any
    float m_skyDip = 0.1f;                        // how far under the horizon the sky is drawn (a sine)
    bool m_shadowsOn = false;
    float m_cloudTime = 0.0f;
    std::vector<std::pair<float, std::size_t>> m_partOrder;  // distance, part
    std::vector<int> m_partDetails;  // the detail each chunk of a grid is drawn at this frame
};

}  // namespace rl::app
