// Fitting the 1280 x 720 canvas into windows of any shape, the camera the window looks through,
// and the frustum test that culls what it cannot see.

#include "app/window/canvas_fit.h"
#include "app/window/frustum.h"
#include "app/window/view_camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {
namespace {

TEST(CanvasFit, KeepsTheAspectAndCentresWithBars) {
    struct Case {
        float w, h;
        float scale;
        Vec2 offset;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, {0, 0}},     // the reference size
        {2560, 1440, 2.0f, {0, 0}},    // twice as big
        {1280, 1024, 1.0f, {0, 152}},  // taller: bars above and below
        {1920, 720, 1.0f, {320, 0}},   // wider: bars left and right
        {640, 720, 0.5f, {0, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const CanvasFit fit = fitCanvas(c.w, c.h);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(fit.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(fit.offset.y, c.offset.y);
        // The canvas's corners land on the fitted rectangle and come back.
        EXPECT_EQ(fit.toWindow(Vec2(1280, 720)), fit.offset + fit.size);
        const Vec2 back = fit.toCanvas(fit.toWindow(Vec2(333, 444)));
        EXPECT_NEAR(back.x, 333, 1e-3);
        EXPECT_NEAR(back.y, 444, 1e-3);
    }
}

// The window's own canvas: as wide as a screen wider than 16:9 and 720 units high, no bars; at
// 16:9 or narrower the reference fit.
TEST(CanvasFit, TheScreensCanvasWidensOnWideScreensOnly) {
    struct Case {
        float w, h;
        float scale, width;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 1280},   // the reference size
        {1920, 1080, 1.5f, 1280},  // 16:9 at any size
        {2340, 1080, 1.5f, 1560},  // a 19.5:9 phone
        {844, 390, 390.0f / 720.0f, 844.0f * 720.0f / 390.0f},
        {1920, 720, 1.0f, 1920},
        {1280, 1024, 1.0f, 1280},  // taller: bars above and below, as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const CanvasFit fit = fitScreen(c.w, c.h);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_NEAR(fit.width, c.width, 1e-3);
        EXPECT_NEAR(fit.widening(), c.width - 1280.0f, 1e-3);
        if (c.width > 1280.0f) {
            EXPECT_EQ(fit.offset, Vec2(0.0f));
            EXPECT_EQ(fit.size, Vec2(c.w, c.h));
            const Vec2 corner = fit.toWindow(Vec2(fit.width, 720.0f));
            EXPECT_NEAR(corner.x, c.w, 1e-2);
            EXPECT_NEAR(corner.y, c.h, 1e-2);
        } else {
            const CanvasFit reference = fitCanvas(c.w, c.h);
            EXPECT_EQ(fit.offset, reference.offset);
            EXPECT_EQ(fit.size, reference.size);
            EXPECT_EQ(fit.scale, reference.scale);
        }
    }
    EXPECT_EQ(fitScreen(0, 0).scale, 0.0f);
}

TEST(CanvasFit, AMinimisedWindowShowsNothingAndTakesNoPointer) {
    const CanvasFit fit = fitCanvas(0, 0);
    EXPECT_EQ(fit.scale, 0.0f);
    const Vec2 p = fit.toCanvas(Vec2(10, 10));
    EXPECT_LT(p.x, 0.0f);  // outside every widget
}

TEST(Frustum, CullsOnlyWhatIsWhollyOutside) {
    const glm::mat4 view = glm::lookAt(Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.25f, 500.0f);
    const Frustum frustum(projection * view);
    auto box = [](Vec3 centre, float half) {
        Bounds b;
        b.add(centre - Vec3(half));
        b.add(centre + Vec3(half));
        return b;
    };
    EXPECT_TRUE(frustum.intersects(box({0, 0, 20}, 1)));     // straight ahead
    EXPECT_FALSE(frustum.intersects(box({0, 0, -20}, 1)));   // behind
    EXPECT_FALSE(frustum.intersects(box({200, 0, 20}, 1)));  // far off to the side
    EXPECT_FALSE(frustum.intersects(box({0, 0, 900}, 1)));   // past the far plane
    EXPECT_TRUE(frustum.intersects(box({0, 0, 0}, 3)));      // around the eye
    EXPECT_TRUE(frustum.intersects(box({15, 0, 20}, 5)));    // straddling the edge
    EXPECT_FALSE(frustum.intersects(Bounds{}));              // nothing to draw
}

TEST(Frustum, TransformedBoundsHoldTheTurnedBox) {
    Bounds b;
    b.add(Vec3(-1, -1, -4));
    b.add(Vec3(1, 1, 4));
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), Vec3(10, 0, 0)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
    const Bounds w = Frustum::transformed(b, model);
    // Turned a quarter about y: the long side now runs along x.
    EXPECT_NEAR(w.min.x, 6.0f, 1e-4);
    EXPECT_NEAR(w.max.x, 14.0f, 1e-4);
    EXPECT_NEAR(w.min.z, -1.0f, 1e-4);
    EXPECT_NEAR(w.max.z, 1.0f, 1e-4);
}

class CameraTest : public ::testing::Test {
protected:
    Camera& camera(const std::string& name, int priority, bool active = true, bool enabled = true) {
        GameObject& o = engine.createObject(name);
        auto& c = o.addComponent<Camera>();
        c.priority = priority;
        c.setEnabled(enabled);
        o.setActive(active);
        return c;
    }
    Engine engine;
};

TEST_F(CameraTest, TheFirstShownEnabledCameraOfTheHighestPriorityWins) {
    EXPECT_EQ(pickCamera(engine), nullptr);
    Camera& main = camera("Main", 0);
    EXPECT_EQ(pickCamera(engine), &main);
    camera("HiddenHigh", 5, false);
    camera("DisabledHigh", 4, true, false);
    EXPECT_EQ(pickCamera(engine), &main);
    Camera& overview = camera("Overview", 1);
    camera("SecondOverview", 1);
    EXPECT_EQ(pickCamera(engine), &overview);  // a tie goes to the first made
    overview.gameObject().setActive(false);
    EXPECT_EQ(pickCamera(engine)->gameObject().name(), "SecondOverview");
}

TEST_F(CameraTest, LooksAlongTheObjectsForwardWithItsUpAndMinusXOnTheRight) {
    Camera& c = camera("Main", 0);
    c.gameObject().setPosition(Vec3(5, 2, 0));
    c.gameObject().setRotation(angleAxis(90.0f, Vec3(0, 1, 0)));  // +z turned to +x
    const CameraView v = cameraView(c, 16.0f / 9.0f);
    EXPECT_NEAR(v.forward.x, 1.0f, 1e-5);
    auto screen = [&](Vec3 p) {
        const Vec4 clip = v.viewProjection * Vec4(p, 1.0f);
        return Vec3(clip) / clip.w;
    };
    const Vec3 ahead = screen(Vec3(25, 2, 0));
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4);
    // The object's own -x (here world +z) shows on the right, its +y up.
    EXPECT_GT(screen(Vec3(25, 2, 8)).x, 0.2f);
    EXPECT_GT(screen(Vec3(25, 5, 0)).y, 0.2f);
}

}  // namespace
}  // namespace rl::app
