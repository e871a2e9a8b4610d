#pragma once
// Draws the 3D scene through the chosen camera: the sky first, then every shown and enabled
// renderer's mesh (its first material's colour is the main colour; a texture name gets a
// generated pattern that scrolls with the material's offset), lit by the sun and faded into fog,
// then the particles as billboards. Meshes are generated the first time a name is seen and kept
// for the process (a level's terrain is made once). The terrain is culled chunk by chunk.

#include "app/window/gpu_mesh.h"
#include "app/window/particle_field.h"
#include "app/window/shader_program.h"
#include "app/window/skid_marks.h"
#include "app/window/view_camera.h"

#include <map>
#include <memory>
#include <string>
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
    std::size_t triangles = 0;
    std::size_t particles = 0;
};

class SceneRenderer {
public:
    // Throws std::runtime_error if a shader does not build on this driver.
    explicit SceneRenderer(GlslTarget target);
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

private:
    const GpuMesh& mesh(const std::string& name);
    GLuint texture(const std::string& name);
    void drawRenderer(const Renderer& renderer, const GpuMesh& mesh, const glm::mat4& model,
                      const class Frustum& frustum);
    void drawParticles(const CameraView& view);

    ShaderProgram m_meshShader;
    ShaderProgram m_particleShader;
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, colors, lightDirection, cameraPosition, fogColor,
            fogDensity, unlit, background, textured, texture, textureOffset;
    } m_u{};
    GLint m_particleViewProjection = -1;
    std::map<std::string, std::unique_ptr<GpuMesh>> m_meshes;
    std::map<std::string, GLuint> m_textures;
    ParticleField m_particles;
    SkidMarks m_skidMarks;
    GLuint m_particleVao = 0, m_particleBuffer = 0;
    RenderStats m_stats;
    CameraView m_view;
    std::vector<std::pair<float, std::size_t>> m_partOrder;  // distance, part
};

}  // namespace rl::app
