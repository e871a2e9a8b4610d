// The look's pieces that need no display: the frame-statistics summary and file, the quality
// levels' names and their choice from a measured frame, the shared noise texture (it tiles), and
// the five level looks across the twenty levels.

#include "app/window/anti_aliasing.h"
#include "app/window/frame_stats_log.h"
#include "app/window/level_look.h"
#include "app/window/noise_texture.h"
#include "app/window/render_quality.h"
#include "app/window/scaled_target.h"
#include "app/window/shadow_map.h"
#include "app/window/sky_clip.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

namespace rl::app {
namespace {

TEST(FrameSummary, TakesNearestRankPercentilesOfTheFrames) {
    struct Case {
        std::vector<double> frames;
        FrameSummary expected;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // out of order on purpose
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0}},
        {{7.0}, {1, 7, 7, 7, 7}},
        {{1, 2, 3, 4}, {4, 2, 4, 4, 4}},
        {hundred, {100, 50, 95, 99, 100}},
    };
    for (const Case& c : cases) {
        const FrameSummary s = summarizeFrames(c.frames);
        EXPECT_EQ(s.frames, c.expected.frames);
        EXPECT_DOUBLE_EQ(s.medianMs, c.expected.medianMs);
        EXPECT_DOUBLE_EQ(s.p95Ms, c.expected.p95Ms);
        EXPECT_DOUBLE_EQ(s.p99Ms, c.expected.p99Ms);
        EXPECT_DOUBLE_EQ(s.worstMs, c.expected.worstMs);
    }
}

TEST(FrameStatsLog, WritesALinePerFrameAndTheSummaryLastOrSaysWhyNot) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("frame_stats_" + std::to_string(::getpid()) + ".jsonl");
    {
        FrameStatsLog log(file.string());
        ASSERT_TRUE(log.open());
        for (double ms : {10.0, 30.0, 20.0}) {
            FrameTimes t;
            t.frameMs = ms;
            t.shadowMs = 1.5;
            log.add(t);
        }
    }  // the summary at the end
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find("\"frame_ms\":30.000"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"shadow_ms\":1.500"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find("\"frames\":3,\"median_ms\":20.000"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("\"worst_ms\":30.000"), std::string::npos) << lines[3];

    FrameStatsLog nowhere("/nonexistent-folder/stats.jsonl");
    EXPECT_FALSE(nowhere.open());
    EXPECT_NE(nowhere.error().find("/nonexistent-folder/stats.jsonl"), std::string::npos);
}

// The driver's counts, where it has them, go into the frame's line by stage, and the summary
// takes their median; a frame without them says nothing of fragments.
TEST(FrameStatsLog, WritesTheStagesTrianglesAndTheDriversFragmentRunsPerPixel) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("frame_counts_" + std::to_string(::getpid()) + ".jsonl");
    {
        FrameStatsLog log(file.string());
        ASSERT_TRUE(log.open());
        FrameTimes t;
        t.triangles = 1200;
        t.stageTriangles[static_cast<std::size_t>(DrawStage::Terrain)] = 1000;
        t.stageTriangles[static_cast<std::size_t>(DrawStage::Objects)] = 200;
        log.add(t);  // no driver counts yet
        PipelineCounts counts;
        counts.pixels = 100;
        counts.stages[static_cast<std::size_t>(DrawStage::Terrain)] = {1000, 150};
        counts.stages[static_cast<std::size_t>(DrawStage::Sky)] = {1, 50};
        for (std::uint64_t sky : {50u, 250u, 150u}) {
            counts.stages[static_cast<std::size_t>(DrawStage::Sky)].fragments = sky;
            t.driver = counts;
            log.add(t);
        }
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("\"stage_triangles\":{\"shadow\":0,\"objects\":200,\"terrain\":1000,"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].find("fragments"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"driver_primitives\":1001,\"fragments_per_pixel\":2.000"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[1].find("\"terrain\":1.500"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"fragments_per_pixel\":4.000"), std::string::npos) << lines[2];
    EXPECT_NE(lines[4].find("\"median_triangles\":1200,\"median_fragments_per_pixel\":3.000"),
              std::string::npos)
        << lines[4];
}

// The sky is drawn over the screen's part that looks above a plane dipping below the horizon:
// all of it looking up, the top looking level, a sliver looking down, all of it looking straight
// down (no horizon to cut by).
TEST(SkyPolygon, KeepsTheScreenAboveTheDipBelowTheHorizon) {
    struct Case {
        float pitch;            // degrees, up positive
        float lowest, highest;  // expected range of the polygon's corners' heights on screen
        std::size_t minCorners;
    };
    const Case cases[] = {
        {40.0f, -1.0f, 1.0f, 4},   // the whole screen shows sky
        {0.0f, -0.4f, 1.0f, 4},    // the upper part and a little below the middle
        {-32.0f, 0.7f, 1.0f, 3},   // only the top edge
        {-90.0f, -1.0f, 1.0f, 4},  // straight down: no cut
    };
    const Vec3 eye(10.0f, 50.0f, -20.0f);
    for (const Case& c : cases) {
        const float pitch = glm::radians(c.pitch);
        const Vec3 forward(0.0f, std::sin(pitch), std::cos(pitch));
        const Vec3 up = std::fabs(c.pitch) > 89.0f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
        const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.25f, 2000.0f) *
                                         glm::lookAt(eye, eye + forward, up);
        const std::vector<Vec2> corners = skyPolygon(glm::inverse(viewProjection), eye, forward, 0.1f);
        ASSERT_GE(corners.size(), c.minCorners) << c.pitch;
        float lowest = 2.0f, highest = -2.0f;
        for (const Vec2& p : corners) {
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            EXPECT_LE(std::fabs(p.x), 1.0001f);
        }
        EXPECT_NEAR(highest, c.highest, 1e-4f) << c.pitch;
        if (c.lowest <= -1.0f)
            EXPECT_NEAR(lowest, -1.0f, 1e-4f) << c.pitch;
        else
            EXPECT_GT(lowest, c.lowest) << c.pitch;
        EXPECT_LT(lowest, c.pitch == 0.0f ? 0.0f : 1.0f) << c.pitch;
    }
}

// Raised to the ranges' tops where they stand above the horizon all round the view, the sky still
// covers every pixel looking over them: no gap between the ranges and the sky, whichever way the
// eye looks; ranges under the horizon, or a view straight down, leave the deepest edge.
TEST(SkyPolygon, RaisedOverTheRangesItLeavesNoGapAboveThem) {
    auto ring = [](float base, float wave) {
        std::vector<RangeCover> cover;
        for (int k = 0; k <= 120; ++k) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(k) / 120.0f;
            cover.push_back(RangeCover{Vec2(std::cos(a), std::sin(a)), base + wave * std::sin(3.0f * a)});
        }
        return cover;
    };
    // The cover seen along a direction: the lower of the two columns around it.
    auto coverAlong = [](const std::vector<RangeCover>& cover, Vec2 d) {
        float a = std::atan2(d.y, d.x);
        if (a < 0.0f) a += 2.0f * 3.14159265f;
        const auto k = static_cast<std::size_t>(a / (2.0f * 3.14159265f) * 120.0f);
        return std::min(cover[k % 120].rise, cover[(k + 1) % 120].rise);
    };
    auto inside = [](const std::vector<Vec2>& polygon, Vec2 p) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-5f) return false;
        }
        return true;
    };
    const Vec3 eye(10.0f, 50.0f, -20.0f);
    const std::vector<RangeCover> above = ring(0.05f, 0.03f), below = ring(-0.2f, 0.03f);
    int raised = 0;
    for (const float yaw : {0.0f, 50.0f, 130.0f, 250.0f}) {
        for (const float pitchDegrees : {10.0f, 0.0f, -12.0f, -90.0f}) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << " pitch " << pitchDegrees);
            const float pitch = glm::radians(pitchDegrees), turn = glm::radians(yaw);
            const Vec3 forward(std::cos(pitch) * std::sin(turn), std::sin(pitch),
                               std::cos(pitch) * std::cos(turn));
            const Vec3 up =
                pitchDegrees < -89.0f ? Vec3(std::sin(turn), 0.0f, std::cos(turn)) : Vec3(0.0f, 1.0f, 0.0f);
            const glm::mat4 viewProjection =
                glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.25f, 4000.0f) *
                glm::lookAt(eye, eye + forward, up);
            const glm::mat4 inverse = glm::inverse(viewProjection);
            EXPECT_FLOAT_EQ(skyDipOver(below, inverse, eye, forward, 0.1f), 0.1f);
            const float dip = skyDipOver(above, inverse, eye, forward, 0.1f);
            EXPECT_LE(dip, 0.1f);
            if (dip < 0.0f) ++raised;
            const std::vector<Vec2> sky = skyPolygon(inverse, eye, forward, dip);
            for (float x = -1.0f; x <= 1.0f; x += 0.05f)
                for (float y = -1.0f; y <= 1.0f; y += 0.05f) {
                    const glm::vec4 far = inverse * glm::vec4(x, y, 1.0f, 1.0f);
                    const Vec3 ray = Vec3(far) / far.w - eye;
                    const float flat = glm::length(Vec2(ray.x, ray.z));
                    if (flat < 1e-3f || ray.y / flat <= coverAlong(above, Vec2(ray.x, ray.z) / flat))
                        continue;
                    EXPECT_TRUE(inside(sky, Vec2(x, y))) << x << ", " << y;  // over the ranges: sky
                }
        }
    }
    EXPECT_GE(raised, 6);  // looking level or up the edge rises above the horizon
}

// The world's picture keeps the view's shape and at most the quality's pixels; a view that fits
// (or no limit) is drawn at its own size. Low draws a 1920x1080 window with 1280x720's pixels.
TEST(ScaledSize, KeepsTheShapeWithinThePixelsAndNeverGrows) {
    struct Case {
        int width, height;
        long long maxPixels;
        ScaledSize expected;
    };
    const Case cases[] = {
        {1280, 720, 1280 * 720, {1280, 720}},  {1920, 1080, 1280 * 720, {1280, 720}},
        {3840, 2160, 1280 * 720, {1280, 720}}, {1920, 1080, 0, {1920, 1080}},
        {844, 390, 1280 * 720, {844, 390}},    {0, 0, 1280 * 720, {0, 0}},
    };
    for (const Case& c : cases) {
        const ScaledSize s = scaledSize(c.width, c.height, c.maxPixels);
        EXPECT_EQ(s.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(s.height, c.expected.height) << c.width << "x" << c.height;
    }
    const ScaledSize odd = scaledSize(2560, 1080, 1280 * 720);
    EXPECT_LE(static_cast<long long>(odd.width) * odd.height, 1280 * 720);
    EXPECT_NEAR(static_cast<double>(odd.width) / odd.height, 2560.0 / 1080.0, 0.01);
    EXPECT_EQ(qualitySettings(Quality::Low).renderPixels, 1280 * 720);
    EXPECT_EQ(qualitySettings(Quality::High).renderPixels, 0);
}

TEST(Quality, NamesRoundTripAndASlowerFrameGetsLess) {
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
        EXPECT_EQ(parseQuality(qualityName(q)), q);
    EXPECT_FALSE(parseQuality("ultra"));
    EXPECT_FALSE(parseQuality(""));
    EXPECT_EQ(qualityForFrame(4.0), Quality::High);
    EXPECT_EQ(qualityForFrame(10.0), Quality::Medium);
    EXPECT_EQ(qualityForFrame(25.0), Quality::Low);
    // Each level up costs more of everything it sets.
    const QualitySettings low = qualitySettings(Quality::Low), high = qualitySettings(Quality::High);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_GT(high.shadowMapSize, qualitySettings(Quality::Medium).shadowMapSize);
    EXPECT_LT(low.sceneryDensity, high.sceneryDensity);
    EXPECT_LT(low.landDistance, high.landDistance);
    EXPECT_GT(high.multisamples, low.multisamples);
}

// Multisampling where the driver draws the samples in hardware and has enough of them; a software
// rasteriser, or a context with too few samples, smooths with the post pass; no samples asked, none.
TEST(AntiAliasingChoice, MultisamplesOnHardwareElseThePostPass) {
    struct Case {
        int samples;
        DriverTraits driver;
        AntiAliasing expected;
    };
    const Case cases[] = {
        {4, {false, 8}, AntiAliasing::Multisample}, {4, {false, 4}, AntiAliasing::Multisample},
        {4, {false, 2}, AntiAliasing::Fxaa},        {4, {false, 0}, AntiAliasing::Fxaa},
        {4, {true, 8}, AntiAliasing::Fxaa},         {0, {false, 8}, AntiAliasing::None},
        {0, {true, 8}, AntiAliasing::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseAntiAliasing(c.samples, c.driver), c.expected)
            << c.samples << " samples, software " << c.driver.software << ", max " << c.driver.maxSamples;
    struct Name {
        const char* renderer;
        bool software;
    };
    const Name names[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6", true},
        {"softpipe", true},
        {"Mesa X11 SWRast", true},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49), 4.6 (Core Profile) Mesa 22.3.6", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const Name& n : names) EXPECT_EQ(softwareRenderer(n.renderer), n.software) << n.renderer;
}

// A software renderer draws the world with at most medium's pixels; a hardware one as asked.
TEST(AntiAliasingChoice, ASoftwareRendererDrawsTheWorldWithAtMostMediumsPixels) {
    const DriverTraits software{true, 8}, hardware{false, 8};
    const long long medium = qualitySettings(Quality::Medium).renderPixels;
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
        const QualitySettings asked = qualitySettings(q);
        const QualitySettings soft = fittedToDriver(asked, software);
        EXPECT_GT(soft.renderPixels, 0) << qualityName(q);
        EXPECT_LE(soft.renderPixels, medium) << qualityName(q);
        EXPECT_EQ(soft.renderPixels, asked.renderPixels > 0 ? asked.renderPixels : medium) << qualityName(q);
        EXPECT_EQ(fittedToDriver(asked, hardware).renderPixels, asked.renderPixels) << qualityName(q);
        EXPECT_EQ(soft.shadowMapSize, asked.shadowMapSize) << qualityName(q);
    }
}

// The shadow map's changed parts: the vehicle and a row of coins far from it stay two passes;
// what overlaps or nearly touches is one; many scattered parts become a single one.
TEST(ShadowParts, NearPartsJoinFarOnesStayApartAndManyBecomeOne) {
    TexelParts parts;
    parts.add({100, 100, 140, 130});  // the vehicle
    parts.add({120, 110, 160, 150});  // where it moved to: overlaps
    parts.add({170, 100, 180, 110});  // a wheel a few texels away
    parts.add({900, 900, 920, 920});  // a coin far off
    parts.add({});                    // nothing
    ASSERT_EQ(parts.rects().size(), 2u);
    EXPECT_EQ(parts.rects()[0].x0, 100);
    EXPECT_EQ(parts.rects()[0].x1, 180);
    EXPECT_EQ(parts.rects()[0].y1, 150);
    EXPECT_EQ(parts.area(), 80 * 50 + 20 * 20);
    for (int i = 0; i < 4; ++i) parts.add({i * 200, 1500, i * 200 + 10, 1510});
    ASSERT_EQ(parts.rects().size(), 1u);
    EXPECT_EQ(parts.rects()[0].x0, 0);
    EXPECT_EQ(parts.rects()[0].y0, 100);
    EXPECT_EQ(parts.rects()[0].x1, 920);
    EXPECT_EQ(parts.rects()[0].y1, 1510);
}

TEST(NoiseTexture, TilesAndIsTheSameEachTime) {
    constexpr int size = 64;
    const auto pixels = noiseTexturePixels(size);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size * 4));
    EXPECT_EQ(pixels, noiseTexturePixels(size));
    // Across the wrap (last column to first) the noise steps no more than between neighbours inside.
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(pixels[static_cast<std::size_t>((y * size + x) * 4 + c)]);
    };
    for (int c = 0; c < 4; ++c) {
        long wrap = 0, inside = 0;
        for (int y = 0; y < size; ++y) {
            wrap += std::abs(at(size - 1, y, c) - at(0, y, c));
            inside += std::abs(at(size / 2 - 1, y, c) - at(size / 2, y, c));
        }
        EXPECT_LT(wrap, 2 * inside + 4 * size) << "channel " << c;
    }
    std::set<int> values(pixels.begin(), pixels.end());
    EXPECT_GT(values.size(), 100u);  // noise, not a flat colour
}

TEST(LevelLook, TheTwentyLevelsComeInFiveLooksTheDarkOnesWithTheLampsLit) {
    std::map<std::string, int> levels;
    for (int level = 0; level < 20; ++level) ++levels[lookForLevel(level).name];
    EXPECT_EQ(levels.size(), 5u);
    for (const auto& [name, count] : levels) EXPECT_GE(count, 3) << name;
    EXPECT_STREQ(lookForLevel(0).name, lookForLevel(20).name);  // wraps
    EXPECT_STREQ(lookForLevel(-1).name, lookForLevel(19).name);
    for (int level = 0; level < 20; ++level) {
        const LevelLook l = lookForLevel(level);
        const std::string name = l.name;
        const bool dark = name == "night" || name == "evening";
        EXPECT_EQ(l.lampsLit(), dark) << name;
        // Lamps that light the road ahead only where they are lit; stars only by night.
        EXPECT_EQ(l.headlampColor.r > 0.0f, dark) << name;
        EXPECT_EQ(l.stars > 0.0f, name == "night") << name;
    }
    // The night is the darkest sky and the dimmest light of them all.
    const LevelLook night = lookForLevel(4), noon = lookForLevel(0), evening = lookForLevel(15);
    ASSERT_STREQ(night.name, "night");
    for (const LevelLook& other : {noon, evening}) {
        EXPECT_LT(glm::length(night.zenith), glm::length(other.zenith)) << other.name;
        EXPECT_LT(glm::length(night.sunColor + night.skyLight), glm::length(other.sunColor + other.skyLight))
            << other.name;
        EXPECT_GT(night.lampGlow, other.lampGlow) << other.name;
    }
    // A sky's own colour rules a scene without a level.
    const LevelLook green = lookForSky(Vec3(0.2f, 0.6f, 0.2f));
    EXPECT_GT(green.horizon.g, green.horizon.r);
}

}  // namespace
}  // namespace rl::app
