// The 3D drawing in a real OpenGL context (Xvfb and Mesa in CI: ctest runs these under xvfb-run;
// without a display they are skipped): what the camera sees is drawn in its material's colour,
// what it cannot see is not, particles show, the sky stays behind, the terrain is culled and
// thinned by distance, and the same shaders build for OpenGL ES 3.0.

#include "app/window/game_window.h"
#include "app/window/scene_renderer.h"
#include "content/scenes/level_tracks.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/vehicle/wheel_visuals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace rl::app {
namespace {

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!haveDisplay()) return;
        window = std::make_unique<GameWindow>(WindowSettings{640, 360, false, false});
    }
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        if (!window) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
        renderer = std::make_unique<SceneRenderer>(window->glsl());
        GameObject& eye = engine.createObject("Camera");
        camera = &eye.addComponent<Camera>();
    }
    Renderer& thing(const char* mesh, Color colour, Vec3 at) {
        GameObject& o = engine.createObject(mesh);
        o.setPosition(at);
        auto& r = o.addComponent<Renderer>();
        r.mesh = mesh;
        Material m;
        m.color = colour;
        r.materials = {m};
        return r;
    }
    // The colour at the middle of the picture (0..255 per channel).
    Vec3 centre(double particleSeconds = 0.0) {
        int w = 0, h = 0;
        window->drawableSize(w, h);
        renderer->draw(engine, Viewport{0, 0, w, h}, particleSeconds);
        const Pixels p = window->readPixels();
        const std::size_t i = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(w / 2)) *
                              4;
        return Vec3(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]);
    }

    static std::unique_ptr<GameWindow> window;
    Engine engine;
    std::unique_ptr<SceneRenderer> renderer;
    Camera* camera = nullptr;
};
std::unique_ptr<GameWindow> RenderTest::window;

TEST_F(RenderTest, DrawsWhatTheCameraSeesInItsMainColour) {
    const Vec3 empty = centre();
    Renderer& box = thing("crate", Color(1, 0, 0, 1), Vec3(0, 0, 5));  // an unknown name: the 1 m box
    const Vec3 red = centre();
    EXPECT_GT(red.r, red.g + 40);
    EXPECT_NE(red, empty);
    box.material().color = Color(0, 0, 1, 1);  // a paint change shows
    const Vec3 blue = centre();
    EXPECT_GT(blue.b, blue.r + 40);
    box.setEnabled(false);
    EXPECT_EQ(centre(), empty);
    box.setEnabled(true);
    box.gameObject().setActive(false);
    EXPECT_EQ(centre(), empty);
    box.gameObject().setActive(true);
    box.gameObject().setPosition(Vec3(0, 0, -5));  // behind the camera
    EXPECT_EQ(centre(), empty);
    EXPECT_EQ(renderer->stats().objectsCulled, 1);
}

TEST_F(RenderTest, ATexturedMaterialScrollsWithItsOffset) {
    Renderer& wall = thing("crate", Color(1, 1, 1, 1), Vec3(0, 0, 1.2f));  // fills the view
    const Vec3 plain = centre();
    wall.material().texture = "water";
    const Vec3 textured = centre();
    EXPECT_NE(textured, plain);
    std::vector<Vec3> seen{textured};
    for (float offset : {0.13f, 0.31f, 0.57f}) {
        wall.material().textureOffset = Vec2(offset, 0.0f);
        seen.push_back(centre());
    }
    std::sort(seen.begin(), seen.end(), [](const Vec3& a, const Vec3& b) { return a.r < b.r; });
    EXPECT_NE(seen.front(), seen.back());  // the pattern moved under the centre
}

TEST_F(RenderTest, TheSkyStaysBehindAndTintsTheHaze) {
    thing("sky", Color(0.2f, 0.6f, 0.2f, 1), Vec3(0, 500, 0));  // its own place does not matter
    const Vec3 sky = centre();
    EXPECT_GT(sky.g, sky.r + 30);
    thing("crate", Color(1, 0, 0, 1), Vec3(0, 0, 5));
    const Vec3 front = centre();
    EXPECT_GT(front.r, front.g);  // the box, not the sky, although the sky was made first
}

TEST_F(RenderTest, ParticlesShowAsBillboards) {
    const Vec3 empty = centre();
    GameObject& o = engine.createObject("Sparkle");
    o.setPosition(Vec3(0, 0, 3));
    auto& fx = o.addComponent<ParticleEffect>();
    fx.effect = "explosion";
    fx.startColor = Color(1, 1, 0, 1);
    centre(1.0 / 60);                 // the burst
    const Vec3 burst = centre(0.05);  // a moment on: faded in
    EXPECT_GT(renderer->stats().particles, 0u);
    EXPECT_GT(glm::length(burst - empty), 30.0f);
}

TEST_F(RenderTest, TheTerrainIsCulledByChunkAndThinnedWithDistance) {
    GameObject& land = engine.createObject("Terrain");
    auto& r = land.addComponent<Renderer>();
    r.mesh = "terrain:0";
    r.materials = {Material{"rock", Color(0.4f, 0.4f, 0.4f, 1), "", Vec2(0)}};
    const content::Heightfield& h = content::levelTrack(0).terrain;
    land.setPosition(Vec3(h.origin.x, 0, h.origin.y));
    const Vec3 middle(h.origin.x + h.sizeX() / 2, 0, h.origin.y + h.sizeZ() / 2);
    // Low over the middle looking along the land: what is behind is culled.
    camera->gameObject().setPosition(middle + Vec3(0, h.heightAt(middle.x, middle.z) + 30, 0));
    centre();
    const RenderStats near = renderer->stats();
    EXPECT_GT(near.partsCulled, 0);
    EXPECT_GT(near.partsDrawn, 0);
    // From high above the whole land is in view, all of it far: fewer triangles than all at full detail.
    camera->gameObject().setPosition(middle + Vec3(0, 1500, 0));
    camera->gameObject().setRotation(angleAxis(90.0f, Vec3(1, 0, 0)));
    centre();
    const RenderStats high = renderer->stats();
    EXPECT_EQ(high.partsCulled, 0);
    EXPECT_LT(high.triangles * 4, static_cast<std::size_t>(2 * (h.countX - 1) * (h.countZ - 1)));
}

TEST_F(RenderTest, TheSunCastsShadowsOnlyWhereTheQualityHasThem) {
    thing("sky", Color(0.5f, 0.7f, 0.9f, 1), Vec3(0));
    Renderer& ground = thing("crate", Color(0.8f, 0.8f, 0.8f, 1), Vec3(0, -0.1f, 0));
    ground.gameObject().setLocalScale(Vec3(40, 0.2f, 40));
    Renderer& block = thing("crate", Color(0.8f, 0.2f, 0.2f, 1), Vec3(0, 2.0f, 0));
    block.gameObject().setLocalScale(Vec3(3));
    camera->gameObject().setPosition(Vec3(0, 14, 0));
    camera->gameObject().setRotation(angleAxis(90.0f, Vec3(1, 0, 0)));
    auto picture = [&](const QualitySettings& q) {
        renderer->setQuality(q);
        int w = 0, h = 0;
        window->drawableSize(w, h);
        renderer->draw(engine, Viewport{0, 0, w, h}, 0.0);
        return window->readPixels();
    };
    // Medium quality with and without its shadow map: all else drawn the same.
    QualitySettings unshadowed = qualitySettings(Quality::Medium);
    unshadowed.shadowMapSize = 0;
    const Pixels lit = picture(unshadowed);
    const Pixels shadowed = picture(qualitySettings(Quality::Medium));
    ASSERT_EQ(lit.rgba.size(), shadowed.rgba.size());
    std::size_t darker = 0, lighter = 0;
    for (std::size_t i = 0; i < lit.rgba.size(); i += 4) {
        const int d = int(lit.rgba[i]) + lit.rgba[i + 1] + lit.rgba[i + 2] -
                      (int(shadowed.rgba[i]) + shadowed.rgba[i + 1] + shadowed.rgba[i + 2]);
        darker += d > 60 ? 1 : 0;
        lighter += d < -60 ? 1 : 0;
    }
    EXPECT_GT(darker, 2000u);  // the block's shadow on the ground
    EXPECT_EQ(lighter, 0u);    // and nothing else changed for the better
    EXPECT_GT(renderer->stats().shadowTriangles, 0u);
}

// The still world's shadows are kept in the map between frames: it is drawn whole at first and
// when the view has stepped on, only around a caster that moved, and not at all while nothing
// moved; what the kept map shows is what a map drawn afresh shows.
TEST_F(RenderTest, TheShadowMapIsDrawnAgainOnlyWhereACasterMovedOrWhenTheViewSteppedOn) {
    Renderer& sky = thing("sky", Color(0.5f, 0.7f, 0.9f, 1), Vec3(0));
    Renderer& ground = thing("crate", Color(0.8f, 0.8f, 0.8f, 1), Vec3(0, -0.1f, 0));
    ground.gameObject().setLocalScale(Vec3(60, 0.2f, 60));
    Renderer& block = thing("crate", Color(0.8f, 0.2f, 0.2f, 1), Vec3(0, 2.0f, 0));
    block.gameObject().setLocalScale(Vec3(3));
    Renderer& post = thing("crate", Color(0.2f, 0.2f, 0.8f, 1), Vec3(8, 2.0f, 5));
    post.gameObject().setLocalScale(Vec3(1, 4, 1));
    camera->gameObject().setPosition(Vec3(0, 14, 0));
    camera->gameObject().setRotation(angleAxis(90.0f, Vec3(1, 0, 0)));
    const QualitySettings quality = qualitySettings(Quality::Medium);
    renderer->setQuality(quality);
    const long long all = static_cast<long long>(quality.shadowMapSize) * quality.shadowMapSize;
    int w = 0, h = 0;
    window->drawableSize(w, h);
    auto picture = [&](SceneRenderer& r) {
        r.draw(engine, Viewport{0, 0, w, h}, 0.0);
        return window->readPixels();
    };
    auto differing = [](const Pixels& a, const Pixels& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) n += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 8;
        return n;
    };
    const Pixels first = picture(*renderer);
    EXPECT_EQ(renderer->stats().shadowTexels, all);
    EXPECT_EQ(differing(picture(*renderer), first), 0u);
    EXPECT_EQ(renderer->stats().shadowTexels, 0);  // nothing moved: the map as it was
    EXPECT_EQ(renderer->stats().shadowTriangles, 0u);
    camera->gameObject().setPosition(Vec3(0.02f, 14, 0.01f));  // less than a step
    picture(*renderer);
    EXPECT_EQ(renderer->stats().shadowTexels, 0);

    block.gameObject().setPosition(Vec3(1.5f, 2.0f, 0.5f));  // the driven vehicle, say
    const Pixels moved = picture(*renderer);
    EXPECT_GT(renderer->stats().shadowTexels, 0);
    EXPECT_LT(renderer->stats().shadowTexels * 8, all);
    {
        SceneRenderer fresh(window->glsl(), quality);
        const Pixels afresh = picture(fresh);
        EXPECT_GT(differing(afresh, first), 500u);  // the block's shadow went with it
        EXPECT_EQ(differing(moved, afresh), 0u);
    }
    post.setEnabled(false);  // a caster gone: its shadow with it
    const Pixels gone = picture(*renderer);
    EXPECT_GT(renderer->stats().shadowTexels, 0);
    {
        SceneRenderer fresh(window->glsl(), quality);
        EXPECT_EQ(differing(gone, picture(fresh)), 0u);
    }
    camera->gameObject().setPosition(Vec3(10, 14, 0));  // stepped on
    picture(*renderer);
    EXPECT_EQ(renderer->stats().shadowTexels, all);
    // A frame without shadows (no sky, no level: a menu's) and back: drawn whole again.
    sky.gameObject().setActive(false);
    picture(*renderer);
    EXPECT_EQ(renderer->stats().shadowTexels, 0);
    sky.gameObject().setActive(true);
    picture(*renderer);
    EXPECT_EQ(renderer->stats().shadowTexels, all);
}

// High smooths the world's edges, with the post pass under a software renderer and with samples
// on a driver that draws them: a dark box turned against the sky gets an outline of pixels
// between the two, and away from its edges the picture keeps its colours.
TEST_F(RenderTest, HighSmoothsTheEdgesWithThePostPassOrWithSamples) {
    thing("sky", Color(0.9f, 0.9f, 0.95f, 1), Vec3(0));
    Renderer& box = thing("crate", Color(0.05f, 0.05f, 0.05f, 1), Vec3(0, 0, 3));
    box.gameObject().setRotation(angleAxis(20.0f, Vec3(0, 0, 1)));
    int w = 0, h = 0;
    window->drawableSize(w, h);
    auto picture = [&]() {
        renderer->draw(engine, Viewport{0, 0, w, h}, 0.0);
        return window->readPixels();
    };
    auto at = [&](const Pixels& p, int x, int y) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return int(p.rgba[i]) + p.rgba[i + 1] + p.rgba[i + 2];
    };
    // Pixels between the box and the sky: along an edge the samples or the post pass blend them.
    auto between = [&](const Pixels& p) {
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) count += at(p, x, y) > 150 && at(p, x, y) < 550;
        return count;
    };
    QualitySettings sharp = qualitySettings(Quality::High);
    sharp.multisamples = 0;
    renderer->setQuality(sharp);
    ASSERT_EQ(renderer->antiAliasing(), AntiAliasing::None);
    const Pixels plain = picture();
    const int plainBetween = between(plain);

    struct Case {
        const char* name;
        DriverTraits driver;
        AntiAliasing expected;
    };
    const int maxSamples = currentDriverTraits().maxSamples;
    for (const Case& c : {Case{"software", {true, maxSamples}, AntiAliasing::Fxaa},
                          Case{"hardware", {false, maxSamples}, AntiAliasing::Multisample}}) {
        SCOPED_TRACE(c.name);
        if (c.expected == AntiAliasing::Multisample &&
            maxSamples < qualitySettings(Quality::High).multisamples)
            continue;  // this driver has too few samples to draw the path
        renderer->setDriver(c.driver);
        renderer->setQuality(qualitySettings(Quality::High));
        EXPECT_EQ(renderer->antiAliasing(), c.expected);
        const Pixels smooth = picture();
        EXPECT_GT(between(smooth), plainBetween * 2 + 200);  // the outline is about 600 pixels long
        for (const auto& [x, y] : {std::pair{w / 2, h / 2}, std::pair{4, 4}, std::pair{w - 5, h - 5}})
            EXPECT_NEAR(at(smooth, x, y), at(plain, x, y), 6) << x << "," << y;
    }
}

TEST_F(RenderTest, ALevelsTerrainBringsItsSceneryAndTheLevelsLook) {
    const content::TrackData& track = content::levelTrack(12);
    GameObject& land = engine.createObject("Terrain");
    auto& r = land.addComponent<Renderer>();
    r.mesh = "terrain:12";
    land.setPosition(Vec3(track.terrain.origin.x, 0, track.terrain.origin.y));
    // Behind the start, looking along the road.
    const content::RoadSample& start = track.road.front();
    camera->gameObject().setPosition(start.position + Vec3(0, 4, 0) - start.tangent * 6.0f);
    camera->gameObject().setRotation(glm::quatLookAtLH(start.tangent, Vec3(0, 1, 0)));
    centre();
    EXPECT_EQ(renderer->levelShown(), 12);
    EXPECT_STREQ(renderer->look().name, lookForLevel(12).name);
    EXPECT_GT(renderer->stats().sceneryShown, 0u);
    land.setActive(false);  // no level: no scenery
    centre();
    EXPECT_EQ(renderer->levelShown(), -1);
    EXPECT_EQ(renderer->stats().sceneryShown, 0u);
}

TEST_F(RenderTest, ByNightTheDrivenVehiclesHeadlampsLightTheRoadAheadOfIt) {
    struct Case {
        int level;
        bool lampsLight;
    };
    for (const Case c : {Case{4, true}, Case{0, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + lookForLevel(c.level).name);
        const content::TrackData& track = content::levelTrack(c.level);
        GameObject& land = engine.createObject("Terrain");
        land.addComponent<Renderer>().mesh = "terrain:" + std::to_string(c.level);
        land.setPosition(Vec3(track.terrain.origin.x, 0, track.terrain.origin.y));
        GameObject& road = engine.createObject("Road");
        road.addComponent<Renderer>().mesh = "road:" + std::to_string(c.level);
        // Looking down at the road 8 m on from a point along it.
        const content::RoadSample& at = track.road[track.road.size() / 3];
        const Vec3 ahead = at.position + at.tangent * 8.0f;
        const Vec3 eye = at.position + Vec3(0, 7, 0) - at.tangent * 3.0f;
        camera->gameObject().setPosition(eye);
        camera->gameObject().setRotation(glm::quatLookAtLH(glm::normalize(ahead - eye), Vec3(0, 1, 0)));
        const Vec3 unlit = centre();
        // A vehicle (no body drawn: only its lamps' light) on the road, facing along it, then back.
        GameObject& vehicle = engine.createObject("Vehicle");
        vehicle.addComponent<vehicle::WheelVisuals>();
        vehicle.setPosition(at.position + Vec3(0, 0.6f, 0));
        vehicle.setRotation(glm::quatLookAtLH(at.tangent, Vec3(0, 1, 0)));
        const Vec3 facing = centre();
        vehicle.setRotation(glm::quatLookAtLH(-at.tangent, Vec3(0, 1, 0)));
        const Vec3 away = centre();
        auto brightness = [](const Vec3& v) { return v.r + v.g + v.b; };
        if (c.lampsLight) {
            EXPECT_GT(brightness(facing), brightness(unlit) + 45.0f)
                << "lit " << facing.r << " unlit " << unlit.r;
        } else {
            EXPECT_NEAR(brightness(facing), brightness(unlit), 3.0f);
        }
        EXPECT_NEAR(brightness(away), brightness(unlit), 3.0f);  // nothing behind the lamps
        for (GameObject* o : {&vehicle, &land, &road}) o->setActive(false);
    }
}

TEST(RenderEs, TheShadersBuildForOpenGlEs3) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    std::unique_ptr<GameWindow> es;
    try {
        es = std::make_unique<GameWindow>(WindowSettings{640, 360, false, true});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context: " << e.what();
    }
    ASSERT_EQ(es->glsl(), GlslTarget::Es300);
    EXPECT_NO_THROW(SceneRenderer renderer(es->glsl()));
    // The world's shaders are built when a surface is first drawn: draw a level at each quality, by
    // day and by night (the lamps' shaders, and the starry sky's).
    for (const int level : {0, 4}) {
        Engine engine;
        engine.createObject("Camera").addComponent<Camera>();
        const std::string n = std::to_string(level);
        for (const std::string& name :
             {std::string("sky"), "terrain:" + n, "road:" + n, std::string("crate")}) {
            auto& r = engine.createObject(name).addComponent<Renderer>();
            r.mesh = name;
        }
        for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
            SCOPED_TRACE(std::string(qualityName(q)) + " level " + n);
            SceneRenderer renderer(es->glsl(), qualitySettings(q));
            EXPECT_NO_THROW(renderer.prepare(engine));  // builds the shader of every surface shown
            EXPECT_NO_THROW(renderer.draw(engine, Viewport{0, 0, 640, 360}, 0.0));
            EXPECT_GT(renderer.stats().objectsDrawn, 0);
        }
    }
}

}  // namespace
}  // namespace rl::app
