#pragma once
// What the in-game scene explorer shows, read through the class tables: the scene tree, a component's
// fields, the waiting delayed calls and sequences, the time and the preference store. Plain rows,
// so the drawing stays thin and the reading is tested headless.

#include <string>
#include <vector>

namespace rl {

class Component;
class Engine;
class GameObject;
class PreferenceStore;

struct ObjectRow {
    GameObject* object = nullptr;
    int depth = 0;  // 0 for a root
    std::string name;
    std::string tag;
    bool active = false;                  // active in the hierarchy
    std::vector<std::string> components;  // class names, in order
};

struct FieldRow {
    std::string owner;  // the class whose table declares it (a base class for inherited fields)
    std::string name;
    std::string value;  // as the scenario runner prints it: 3, 0.5, true, "text", none
};

struct StoreRow {
    std::string key;
    std::string value;
};

// Every object, each root followed by its children, depth first, in creation order.
std::vector<ObjectRow> sceneRows(const Engine& engine);
// Every field of the component's class table and its bases, most derived first.
std::vector<FieldRow> fieldRows(Component& component);
// Every key of the store with its value (integers as numbers, strings quoted).
std::vector<StoreRow> storeRows(const PreferenceStore& store);

}  // namespace rl
