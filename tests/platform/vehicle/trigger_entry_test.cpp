#include "vehicle_test_scene.h"

namespace rl::vehicle::test {
namespace {

// The vehicle drives along +z through volumes across its way.
using TriggerEntryTest = VehicleScene;

TEST_F(TriggerEntryTest, DrivingThroughAVolumeEntersItOnce) {
    volume("Gate", {0.0f, 1.0f, 15.0f});
    volume("Zone", {0.0f, 1.0f, 60.0f}, {3.0f, 2.0f, 20.0f});  // long: it stays inside for a while
    drive(5.0);
    ASSERT_GT(car().position().z, 50.0f) << "it got well into the zone";
    EXPECT_EQ(entered(), (std::vector<std::string>{"Gate", "Zone"}));
}

// Whatever takes the volume out of the game before the vehicle reaches it, it never fires.
TEST_F(TriggerEntryTest, HiddenSwitchedOffOrDestroyedVolumesNeverFire) {
    struct Case {
        const char* name;
        void (*stop)(Engine&, GameObject& volume, GameObject& parent);
    };
    const Case cases[] = {
        {"hidden", [](Engine&, GameObject& v, GameObject&) { v.setActive(false); }},
        {"parent hidden", [](Engine&, GameObject&, GameObject& p) { p.setActive(false); }},
        {"collider off", [](Engine&, GameObject& v,
                            GameObject&) { v.getComponent<physics::ShapeCollider>()->setEnabled(false); }},
        {"destroyed", [](Engine& e, GameObject& v, GameObject&) { e.destroy(v); }},
    };
    float z = 15.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine.createObject("Group");
        GameObject& v = volume(c.name, {0.0f, 1.0f, z}, {3.0f, 2.0f, 0.5f}, &parent);
        frames(1);  // it has its body
        c.stop(engine, v, parent);
        z += 20.0f;
    }
    volume("Control", {0.0f, 1.0f, z});
    drive(8.0);
    ASSERT_GT(car().position().z, z + 2.0f);
    EXPECT_EQ(entered(), std::vector<std::string>{"Control"});
}

// A volume switched off by the handler of an entry in the same step does not fire after it.
TEST_F(TriggerEntryTest, VolumeSwitchedOffByAnEarlierEntryOfTheStepDoesNotFire) {
    class SwitchOff : public Behaviour {
    public:
        static const ClassInfo& classInfo() {
            static const ClassInfo info =
                ClassBuilder<SwitchOff>("SwitchOff", &Behaviour::classInfo()).build();
            return info;
        }
        const ClassInfo& type() const override { return classInfo(); }
        Handle<GameObject> other;

    protected:
        void onTriggerEnter(Collider&) override {
            if (GameObject* o = other.get()) o->getComponent<physics::ShapeCollider>()->setEnabled(false);
        }
    };
    // Two overlapping volumes entered in the same step; the first made is reported first.
    GameObject& first = volume("First", {0.0f, 1.0f, 15.0f});
    GameObject& second = volume("Second", {0.0f, 1.0f, 15.0f});
    car().addComponent<SwitchOff>().other = &second;
    drive(3.0);
    EXPECT_EQ(entered(), std::vector<std::string>{"First"});
    (void)first;
}

TEST_F(TriggerEntryTest, VolumeMovedByCodeFiresAtItsNewPlace) {
    GameObject& coin = volume("Coin", {20.0f, 1.0f, 0.0f}, {0.6f, 0.6f, 0.6f});
    seconds(0.5);
    EXPECT_TRUE(entered().empty());
    // Pulled onto the waiting vehicle, as a magnet pulls coins.
    for (int i = 0; i < 30; ++i) {
        coin.setPosition(moveTowards(coin.position(), car().position(), 1.0f));
        frames(1);
    }
    EXPECT_EQ(entered(), std::vector<std::string>{"Coin"});
}

TEST_F(TriggerEntryTest, HiddenVehicleEntersNothing) {
    volume("Gate", {0.0f, 1.0f, 0.0f}, {3.0f, 3.0f, 3.0f});  // around the parked vehicle
    car().setActive(false);
    seconds(0.5);
    EXPECT_TRUE(entered().empty());
    car().setActive(true);
    seconds(0.5);
    EXPECT_EQ(entered(), std::vector<std::string>{"Gate"}) << "shown inside it, it enters";
}

}  // namespace
}  // namespace rl::vehicle::test
