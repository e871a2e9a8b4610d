#pragma once
// A scene: the objects one scene builder made, in creation order. Loading another scene discards
// them all, except objects marked to survive loads (they move to the engine's persistent set).

#include "platform/engine/game_object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rl {

class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

private:
    friend class Engine;
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<GameObject>> m_objects;
};

using SceneBuilder = std::function<void(Engine&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

}  // namespace rl
