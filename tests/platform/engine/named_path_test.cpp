// Paths that find scene objects by name (`Shelf.panel["Buy"]`, `Shelf.items["b"]`,
// `Shelf.panel.child["Buy"]`) reach the same places as the positions they stand for, whatever the
// order the builder made them in; and a name that is not there reaches nothing, like child[K].

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/path.h"
#include "platform/engine/type_desc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rl::test {
namespace {

class Shelf : public Behaviour {
public:
    static const ClassInfo& classInfo() {
        static const ClassInfo info = ClassBuilder<Shelf>("Shelf", &Behaviour::classInfo())
                                          .field("panel", &Shelf::panel)
                                          .field("items", &Shelf::items)
                                          .field("numbers", &Shelf::numbers)
                                          .build();
        return info;
    }
    const ClassInfo& type() const override { return classInfo(); }
    Handle<GameObject> panel;
    std::vector<Handle<GameObject>> items;
    std::vector<int> numbers{1, 2};
};

// panel
//   Title
//   Row          (holds a deeper "Buy" and "Deep")
//     Buy
//     Deep
//   Buy          (the panel's own: a direct child wins over a deeper one)
class NamedPathTest : public ::testing::Test {
protected:
    NamedPathTest() {
        ClassRegistry::add(Shelf::classInfo());
        engine.addScene("A", [](Engine&) {});
        engine.loadScene(0);
        GameObject& panel = engine.createObject("panel");
        engine.createObject("Title", &panel);
        GameObject& row = engine.createObject("Row", &panel);
        rowBuy = &engine.createObject("Buy", &row);
        deep = &engine.createObject("Deep", &row);
        ownBuy = &engine.createObject("Buy", &panel);
        shelf = &engine.createObject("shelf").addComponent<Shelf>();
        shelf->panel = &panel;
        for (const char* name : {"a", "b", "c"}) shelf->items.emplace_back(&engine.createObject(name));
    }
    // The scene object a path reaches: through a handle (a list element) or directly (a child).
    GameObject* reached(const std::string& path) {
        PathResult r = resolvePath(engine, path);
        EXPECT_TRUE(r.error.empty()) << path << ": " << r.error;
        if (!r.ref.reachesSomething()) return nullptr;
        if (r.ref.type->kind == TypeDesc::Kind::Handle)
            return static_cast<GameObject*>(r.ref.type->deref(r.ref.ptr));
        return static_cast<GameObject*>(r.ref.ptr);
    }
    Engine engine;
    Shelf* shelf = nullptr;
    GameObject* rowBuy = nullptr;
    GameObject* ownBuy = nullptr;
    GameObject* deep = nullptr;
};

TEST_F(NamedPathTest, NamesReachTheObjectsTheirPositionsReach) {
    struct Case {
        const char* path;
        GameObject* expected;
    };
    const Case cases[] = {
        {"Shelf.panel[\"Buy\"]", ownBuy},
        {"Shelf.panel.child[\"Buy\"]", ownBuy},
        {"Shelf.panel[\"Row\"][\"Buy\"]", rowBuy},
        {"Shelf.panel.child[1][\"Buy\"]", rowBuy},
        {"Shelf.panel.child[\"Row\"].child[0]", rowBuy},
        // Not a direct child: found one level further down.
        {"Shelf.panel[\"Deep\"]", deep},
        {"Shelf.items[\"b\"]", shelf->items[1].get()},
        {"Shelf.child[\"nothing\"]", nullptr},
        {"Shelf.panel[\"Missing\"]", nullptr},
        {"Shelf.items[\"z\"]", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(reached(c.path), c.expected) << c.path;
    EXPECT_EQ(readRef(resolvePath(engine, "Shelf.panel[\"Row\"][\"Buy\"].name").ref).asString(), "Buy");
    EXPECT_EQ(readRef(resolvePath(engine, "Shelf.items[\"c\"].active").ref).asBool(), true);
}

TEST_F(NamedPathTest, ReorderingTheBuilderKeepsANamedPathOnItsObject) {
    GameObject* before = reached("Shelf.items[\"b\"]");
    std::swap(shelf->items[0], shelf->items[1]);
    EXPECT_EQ(reached("Shelf.items[\"b\"]"), before);
    EXPECT_NE(reached("Shelf.items[1]"), before) << "the position moved on";
}

TEST_F(NamedPathTest, BadNamesAreErrorsThatSayWhy) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Shelf.numbers[\"x\"]", "a list of values"},    {"Shelf.panel[\"\"]", "a name in brackets is"},
        {"Shelf.panel[\"Buy]", "a name in brackets is"}, {"Shelf.panel[\"Buy\"", "a name in brackets is"},
        {"Shelf.panel.name[\"x\"]", "is not a list"},
    };
    for (const Case& c : cases) {
        const PathResult r = resolvePath(engine, c.path);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.path << " gave: " << r.error;
    }
}

}  // namespace
}  // namespace rl::test
