/*
 * Flattens live engine state into plain rows: the scene's object trees, a component's reflected
 * fields and the preference store's entries. Each call builds its rows afresh. Object rows keep a
 * raw pointer to their object, so they must not be used after it is destroyed.
 */
#include "platform/engine/explorer_rows.h"

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/path.h"
#include "platform/engine/reflect.h"
#include "platform/store/preference_store.h"

namespace rl {
namespace {

void addTree(GameObject& object, int depth, std::vector<ObjectRow>& out) {
    ObjectRow row;
    row.object = &object;
    row.depth = depth;
    row.name = object.name();
    row.tag = object.tag();
    row.active = object.activeInHierarchy();
    for (const auto& c : object.components()) row.components.push_back(c->type().name);
    out.push_back(std::move(row));
    for (GameObject* child : object.children()) addTree(*child, depth + 1, out);
}

}  // namespace

std::vector<ObjectRow> sceneRows(const Engine& engine) {
    std::vector<ObjectRow> out;
    // Only parentless objects start a walk; the others are reached through their parent, so none
    // is listed twice.
    for (GameObject* object : engine.allObjects())
        if (!object->parent()) addTree(*object, 0, out);
    return out;
}

std::vector<FieldRow> fieldRows(Component& component) {
    std::vector<FieldRow> out;
    // Follows the base links upwards, so a name declared in two classes gives two rows told apart
    // by owner.
    for (const ClassInfo* cls = &component.type(); cls; cls = cls->base)
        for (const FieldInfo& field : cls->fields)
            out.push_back(
                {cls->name, field.name, readRef(Ref{field.address(&component), field.type}).toString()});
    return out;
}

std::vector<StoreRow> storeRows(const PreferenceStore& store) {
    std::vector<StoreRow> out;
    for (const std::string& key : store.keys()) {
        const std::string text = store.getString(key);
        // An empty string read is taken as a sign that the key holds an integer.
        out.push_back({key, text.empty() ? std::to_string(store.getInt(key)) : Value(text).toString()});
    }
    return out;
}

}  // namespace rl
