#pragma once
// Resolves a dotted path such as `GameManager.gamePlayPanels[5].active` or
// `MainMenu.lvlstars[0].stars[5]` to a typed place, through the class tables. A path that names
// nothing known is an error; a known path that reaches nothing now gives a Ref with a null ptr.

#include "platform/engine/reflect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class Engine;
class GameObject;

// One bracket of a segment: `[3]` by position, `["BuyButton"]` by name.
struct PathIndex {
    std::size_t number = 0;
    std::string name;  // non-empty: the child object (or list element) of that name
    bool byName() const { return !name.empty(); }
};

struct PathSegment {
    std::string name;
    std::vector<PathIndex> indexes;  // `name[1][2]`, `name["Paint6"]["Button"]`
};

// Splits `A.b[3].c` and `A.b["Name"].c` into segments; nullopt (with `error`) on bad syntax.
// `["Name"]` after an object is its child of that name, searched breadth-first (direct children
// first, then theirs); after a list it is the element whose object has that name.
std::optional<std::vector<PathSegment>> splitPath(std::string_view path, std::string& error);

struct PathResult {
    Ref ref;
    std::string error;  // non-empty: the path is unknown
};

PathResult resolvePath(Engine& engine, std::string_view path);
// The same for a path split once (what is asked every frame).
PathResult resolvePath(Engine& engine, const std::vector<PathSegment>& segments);
// Resolves the rest of a path from a place already reached.
PathResult resolveFrom(Ref start, const std::vector<PathSegment>& rest, std::size_t first);

// Reads the value a place holds (none for a place that reaches nothing, or a list/object).
Value readRef(const Ref& ref);
// Writes it; false when the place is read-only or the value does not fit.
bool writeRef(const Ref& ref, const Value& value);

// The table of the members every scene object answers (active, position, child ...).
const ClassInfo& gameObjectClassInfo();
const TypeDesc& gameObjectDesc();

struct OperationTarget {
    const OperationInfo* op = nullptr;
    void* self = nullptr;  // the live behaviour (null for a static operation)
    const ClassInfo* cls = nullptr;
    std::string error;            // unknown class or operation
    bool noLiveInstance = false;  // known, but nothing of that class lives now
};
OperationTarget resolveOperation(Engine& engine, std::string_view path);

}  // namespace rl
