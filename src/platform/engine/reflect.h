#pragma once
// The one reflection the engine has: each class declares its fields, statics, operations, timed
// sequences and enumerations once in a small table. The scene builders wire fields through it, the
// scenario runner reads and calls through it, and delayed calls find operations by name.

#include "platform/engine/value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class Object;
class Task;
struct ClassInfo;
struct TypeDesc;

// A typed reference to a place: a field, a list entry, a property of an object. A null `ptr`
// with a known type is a known place that reaches nothing now (it reads `none`).
struct Ref {
    void* ptr = nullptr;
    const TypeDesc* type = nullptr;
    bool valid() const { return type != nullptr; }
    bool reachesSomething() const { return ptr != nullptr && type != nullptr; }
};

struct TypeDesc {
    enum class Kind {
        Scalar,    // get/set through a Value
        List,      // count/at, element type
        Handle,    // a scene object or component reference: deref gives the Object
        Record,    // a plain struct with its own class table
        Instance,  // the object itself (a behaviour or component reached through a handle)
    };
    std::string name;
    Kind kind = Kind::Scalar;
    std::function<Value(const void*)> get;
    std::function<bool(void*, const Value&)> set;  // empty: read-only
    std::function<std::size_t(const void*)> count;
    std::function<Ref(void*, std::size_t)> at;
    const TypeDesc* element = nullptr;
    std::function<Object*(const void*)> deref;
    bool handlesGameObject = false;               // Handle kind: a scene object (else a component)
    const ClassInfo* cls = nullptr;               // Record, Instance
    const ClassInfo* (*targetClass)() = nullptr;  // Handle to a component: its class
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* self)> address;  // self: the Component* or the record
};

struct StaticInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    void* address = nullptr;
};

struct OperationInfo {
    std::string name;
    std::size_t arity = 0;
    bool isStatic = false;
    // Calls the operation; an argument of the wrong kind is converted where it can be
    // (an integer for a float, a number for a bool), otherwise the call throws std::invalid_argument.
    std::function<Value(void* self, const std::vector<Value>& args)> call;
};

struct CoroutineInfo {
    std::string name;
    std::function<Task(void* self)> start;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const int* find(std::string_view valueName) const {
        for (const auto& [n, v] : values)
            if (n == valueName) return &v;
        return nullptr;
    }
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<StaticInfo> statics;
    std::vector<OperationInfo> operations;
    std::vector<CoroutineInfo> coroutines;
    std::vector<EnumInfo> enums;
    std::function<void()> resetStatics;                       // sets every static to its process-start value
    std::vector<std::shared_ptr<const TypeDesc>> ownedTypes;  // descriptions of computed properties

    bool isA(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == &other) return true;
        return false;
    }
    const FieldInfo* findField(std::string_view n) const;
    const StaticInfo* findStatic(std::string_view n) const;
    const OperationInfo* findOperation(std::string_view n) const;
    const CoroutineInfo* findCoroutine(std::string_view n) const;
    const int* findEnumValue(std::string_view valueName) const;
};

// Classes the scenario runner can name, registered once at start-up.
class ClassRegistry {
public:
    static void add(const ClassInfo& info);
    static const ClassInfo* find(std::string_view name);
    static const std::vector<const ClassInfo*>& all();
    // Sets the statics of every registered class to their process-start values.
    static void resetAllStatics();
};

}  // namespace rl
