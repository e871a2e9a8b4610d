#include "app/window/scene_renderer.h"

#include "app/window/frustum.h"
#include "app/window/mesh_factory.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace rl::app {
namespace {

// Light and haze are worked out per vertex: the fragments (most of a software renderer's time)
// only pass the colour on.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aTint;
layout(location = 4) in float aSlot;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uColors[4];
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uUnlit;
uniform int uBackground;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    int slot = int(clamp(aSlot + 0.5, 0.0, 3.0));
    vec4 base = uColors[slot];
    vec3 c = base.rgb * aTint;
    if (uUnlit == 0) {
        vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
        float sun = max(dot(n, -uLightDirection), 0.0);
        float sky = 0.5 + 0.5 * n.y;
        c *= mix(vec3(0.24, 0.23, 0.22), vec3(0.46, 0.50, 0.56), sky) + vec3(1.0, 0.95, 0.86) * sun * 0.8;
        float d = length(world.xyz - uCameraPosition) * uFogDensity;
        c = mix(c, uFogColor, clamp(1.0 - exp(-d * d), 0.0, 1.0));
    }
    vColor = vec4(min(c, vec3(1.0)), base.a);
    vUv = aUv;
    gl_Position = uViewProjection * world;
    // The backdrop sits on the far plane: drawn last, it fills only what nothing else covered.
    if (uBackground == 1) gl_Position.z = gl_Position.w;
}
)";

constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec2 uTextureOffset;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured == 1) c.rgb *= texture(uTexture, vUv + uTextureOffset).rgb;
    fragColor = c;
}
)";

constexpr const char* kParticleVertex = R"(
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

constexpr const char* kParticleFragment = R"(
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

// Default colours of material slots a renderer does not fill: main, glass, dark trim, metal.
constexpr std::array<Color, 4> kSlotDefaults{{
    {0.8f, 0.8f, 0.8f, 1.0f},
    {0.55f, 0.7f, 0.82f, 0.55f},
    {0.1f, 0.1f, 0.11f, 1.0f},
    {0.72f, 0.73f, 0.76f, 1.0f},
}};

const Color kBackdrop{0.09f, 0.11f, 0.15f, 1.0f};
constexpr float kFogDensity = 0.0011f;  // per metre: a third faded at 600 m
// Beyond these distances a chunked mesh (the terrain) is drawn at half, then quarter detail.
constexpr float kFullDetailMetres = 150.0f;
constexpr float kHalfDetailMetres = 400.0f;

struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// A tileable grey pattern around 0.85 for a texture name: the same name always looks the same.
std::vector<std::uint8_t> patternPixels(const std::string& name, int size) {
    const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
    auto lattice = [&](int x, int y) {
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x & 7) * 73856093u) ^
                          (static_cast<std::uint32_t>(y & 7) * 19349663u);
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffff) / 65535.0f;
    };
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) * 8.0f / static_cast<float>(size);
            const float fy = static_cast<float>(y) * 8.0f / static_cast<float>(size);
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const float tx = glm::smoothstep(0.0f, 1.0f, fx - static_cast<float>(ix));
            const float ty = glm::smoothstep(0.0f, 1.0f, fy - static_cast<float>(iy));
            const float v = glm::mix(glm::mix(lattice(ix, iy), lattice(ix + 1, iy), tx),
                                     glm::mix(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), tx), ty);
            const auto grey = static_cast<std::uint8_t>(std::clamp(0.7f + 0.3f * v, 0.0f, 1.0f) * 255.0f);
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
    return pixels;
}

Vec3 lightDirection(const Engine& engine) {
    for (GameObject* o : engine.allObjects())
        if (o->name() == "Sun" && o->activeInHierarchy()) return glm::normalize(o->forward());
    return glm::normalize(Vec3(0.35f, -0.8f, 0.45f));
}

}  // namespace

SceneRenderer::SceneRenderer(GlslTarget target) {
    std::string error;
    if (!m_meshShader.build(target, kMeshVertex, kMeshFragment, error) ||
        !m_particleShader.build(target, kParticleVertex, kParticleFragment, error))
        throw std::runtime_error("window: a shader does not build: " + error);
    const ShaderProgram& m = m_meshShader;
    m_u = MeshUniforms{m.uniform("uModel"),        m.uniform("uNormalMatrix"),   m.uniform("uViewProjection"),
                       m.uniform("uColors"),       m.uniform("uLightDirection"), m.uniform("uCameraPosition"),
                       m.uniform("uFogColor"),     m.uniform("uFogDensity"),     m.uniform("uUnlit"),
                       m.uniform("uBackground"),   m.uniform("uTextured"),       m.uniform("uTexture"),
                       m.uniform("uTextureOffset")};
    m_particleViewProjection = m_particleShader.uniform("uViewProjection");
    gl::GenVertexArrays(1, &m_particleVao);
    gl::BindVertexArray(m_particleVao);
    gl::GenBuffers(1, &m_particleBuffer);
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
}

SceneRenderer::~SceneRenderer() {
    m_meshes.clear();
    for (auto& [name, id] : m_textures) gl::DeleteTextures(1, &id);
    gl::DeleteBuffers(1, &m_particleBuffer);
    gl::DeleteVertexArrays(1, &m_particleVao);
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

GLuint SceneRenderer::texture(const std::string& name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    constexpr int size = 64;
    const std::vector<std::uint8_t> pixels = patternPixels(name, size);
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_textures.emplace(name, id);
    return id;
}

void SceneRenderer::prepare(const Engine& engine) {
    for (Component* c : engine.componentsOf(Renderer::classInfo())) {
        const auto* r = static_cast<const Renderer*>(c);
        if (!r->mesh.empty()) mesh(r->mesh);
    }
}

void SceneRenderer::drawRenderer(const Renderer& renderer, const GpuMesh& gpu, const glm::mat4& model,
                                 const Frustum& frustum) {
    std::array<Color, 4> colors = kSlotDefaults;
    for (std::size_t i = 0; i < colors.size() && i < renderer.materials.size(); ++i)
        colors[i] = renderer.materials[i].color;
    const glm::mat4 normalMatrix = glm::transpose(glm::inverse(model));
    gl::UniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(model));
    gl::UniformMatrix4fv(m_u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    gl::Uniform4fv(m_u.colors, 4, glm::value_ptr(colors[0]));
    gl::Uniform1i(m_u.unlit, gpu.unlit() ? 1 : 0);
    gl::Uniform1i(m_u.background, gpu.background() ? 1 : 0);
    const Material* main = renderer.materials.empty() ? nullptr : &renderer.materials.front();
    const bool textured = main && !main->texture.empty();
    gl::Uniform1i(m_u.textured, textured ? 1 : 0);
    if (textured) {
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, texture(main->texture));
        gl::Uniform2f(m_u.textureOffset, main->textureOffset.x, main->textureOffset.y);
    }
    ++m_stats.objectsDrawn;
    gpu.bind();
    const auto& parts = gpu.parts();
    if (parts.size() <= 1 || gpu.background()) {
        gpu.drawAll();
        m_stats.triangles += gpu.triangleCount();
        ++m_stats.partsDrawn;
        return;
    }
    // Near parts first, so the depth test spares the far ones' hidden pixels.
    m_partOrder.clear();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Bounds world = Frustum::transformed(parts[i].bounds, model);
        if (!frustum.intersects(world)) {
            ++m_stats.partsCulled;
            continue;
        }
        // Distance to the nearest point of the part's box: 0 from inside it.
        const Vec3 outside =
            glm::max(glm::max(world.min - m_view.position, m_view.position - world.max), Vec3(0.0f));
        m_partOrder.emplace_back(glm::length(outside), i);
    }
    std::sort(m_partOrder.begin(), m_partOrder.end());
    for (const auto& [distance, i] : m_partOrder) {
        const std::size_t detail = distance < kFullDetailMetres ? 0 : distance < kHalfDetailMetres ? 1 : 2;
        gpu.drawPart(i, detail);
        ++m_stats.partsDrawn;
        m_stats.triangles += gpu.partTriangles(i, detail);
    }
}

void SceneRenderer::draw(const Engine& engine, const Viewport& viewport, double particleSeconds) {
    m_stats = RenderStats{};
    gl::Viewport(viewport.x, viewport.y, viewport.width, viewport.height);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(viewport.x, viewport.y, viewport.width, viewport.height);

    const Camera* camera = pickCamera(engine);
    if (camera && viewport.width > 0 && viewport.height > 0)
        m_view =
            cameraView(*camera, static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    const Frustum frustum(m_view.viewProjection);
    // The sky's colour is the colour of the haze; without a sky the backdrop is.
    Color fog = kBackdrop;
    struct Item {
        const Renderer* renderer;
        const GpuMesh* mesh;
        glm::mat4 model;
        float distance;
    };
    std::vector<Item> opaque, clear, backgrounds;
    for (Component* c : engine.componentsOf(Renderer::classInfo())) {
        const auto* r = static_cast<const Renderer*>(c);
        if (!r->enabled() || r->mesh.empty() || !r->gameObject().activeInHierarchy()) continue;
        const GpuMesh& m = mesh(r->mesh);
        if (m.background()) {
            if (!r->materials.empty()) fog = r->materials.front().color;
            // Around the eye, whatever the object's own place: the sky never comes nearer.
            backgrounds.push_back(Item{r, &m, glm::translate(glm::mat4(1.0f), m_view.position), 0.0f});
            continue;
        }
        const glm::mat4 model = r->gameObject().worldMatrix();
        const Bounds world = Frustum::transformed(m.bounds(), model);
        if (!frustum.intersects(world)) {
            ++m_stats.objectsCulled;
            continue;
        }
        const float distance = glm::length(world.centre() - m_view.position);
        const bool seeThrough = std::any_of(r->materials.begin(), r->materials.end(),
                                            [](const Material& mat) { return mat.color.a < 0.999f; });
        (seeThrough ? clear : opaque).push_back(Item{r, &m, model, distance});
    }
    gl::ClearColor(fog.r, fog.g, fog.b, 1.0f);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_particles.update(engine, particleSeconds);
    m_skidMarks.update(engine, particleSeconds);
    if (!camera || viewport.width <= 0 || viewport.height <= 0) {
        gl::Disable(GL_SCISSOR_TEST);
        return;
    }

    m_meshShader.use();
    gl::UniformMatrix4fv(m_u.viewProjection, 1, GL_FALSE, glm::value_ptr(m_view.viewProjection));
    const Vec3 light = lightDirection(engine);
    gl::Uniform3f(m_u.lightDirection, light.x, light.y, light.z);
    gl::Uniform3f(m_u.cameraPosition, m_view.position.x, m_view.position.y, m_view.position.z);
    gl::Uniform3f(m_u.fogColor, fog.r, fog.g, fog.b);
    gl::Uniform1f(m_u.fogDensity, kFogDensity);
    gl::Uniform1i(m_u.texture, 0);

    // Solid things near to far, with no blending: the depth test skips what is hidden.
    std::sort(opaque.begin(), opaque.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CCW);
    gl::Disable(GL_BLEND);
    for (const Item& i : opaque) drawRenderer(*i.renderer, *i.mesh, i.model, frustum);

    // The sky behind all of it, where nothing was drawn.
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    for (const Item& i : backgrounds) drawRenderer(*i.renderer, *i.mesh, i.model, frustum);

    // Glass and other see-through things last, far to near, over what is behind them.
    std::sort(clear.begin(), clear.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    for (const Item& i : clear) drawRenderer(*i.renderer, *i.mesh, i.model, frustum);
    gl::Disable(GL_CULL_FACE);

    drawParticles(m_view);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_SCISSOR_TEST);
}

void SceneRenderer::drawParticles(const CameraView& view) {
    const auto& all = m_particles.particles();
    m_stats.particles = all.size();
    if (all.empty() && m_skidMarks.size() == 0) return;
    std::vector<ParticleVertex> vertices;
    vertices.reserve((all.size() + m_skidMarks.size()) * 6);
    // Skid marks first, flat on the ground, in the blended batch (a centred uv: no round fade).
    m_skidMarks.forEach([&](const SkidMarks::Strip& s) {
        const Color c(0.04f, 0.04f, 0.045f, s.alpha());
        const Vec2 uv(0.5f);
        const ParticleVertex a{s.corners[0], uv, c}, b{s.corners[1], uv, c}, d{s.corners[2], uv, c},
            e{s.corners[3], uv, c};
        vertices.insert(vertices.end(), {a, b, d, a, d, e});
    });
    std::size_t blended = 0;
    // Smoke first (blended), then the glowing ones (added light).
    for (int pass = 0; pass < 2; ++pass) {
        for (const Particle& p : all) {
            if (p.glow != (pass == 1)) continue;
            const float half = p.size() * 0.5f;
            const Vec3 r = view.right * half, u = view.up * half;
            const Color c(p.color.r, p.color.g, p.color.b, p.alpha());
            const ParticleVertex a{p.position - r - u, {0, 0}, c}, b{p.position + r - u, {1, 0}, c},
                d{p.position + r + u, {1, 1}, c}, e{p.position - r + u, {0, 1}, c};
            vertices.insert(vertices.end(), {a, b, d, a, d, e});
        }
        if (pass == 0) blended = vertices.size();
    }
    m_particleShader.use();
    gl::UniformMatrix4fv(m_particleViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    gl::BindVertexArray(m_particleVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (blended) gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blended));
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (vertices.size() > blended)
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(blended),
                       static_cast<GLsizei>(vertices.size() - blended));
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace rl::app
