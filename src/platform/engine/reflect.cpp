/*
 * Answers lookups by name in the class tables and keeps the process-wide list of registered
 * classes. The ClassInfo searches walk from the class up its base chain, so a derived entry hides
 * a base one of the same name, and they return a pointer into the table or null. The registry
 * stores addresses, so a registered ClassInfo must outlive it.
 */
#include "platform/engine/reflect.h"

namespace rl {

const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const StaticInfo* ClassInfo::findStatic(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& s : c->statics)
            if (s.name == n) return &s;
    return nullptr;
}

const OperationInfo* ClassInfo::findOperation(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& o : c->operations)
            if (o.name == n) return &o;
    return nullptr;
}

const CoroutineInfo* ClassInfo::findCoroutine(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& o : c->coroutines)
            if (o.name == n) return &o;
    return nullptr;
}

// Returns a pointer because 0 can be a real enum value; null means the name is unknown.
const int* ClassInfo::findEnumValue(std::string_view valueName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& e : c->enums)
            if (const int* v = e.find(valueName)) return v;
    return nullptr;
}

namespace {
std::vector<const ClassInfo*>& registry() {
    // Created on first use, so add works even during static initialisation.
    static std::vector<const ClassInfo*> classes;
    return classes;
}
}  // namespace

void ClassRegistry::add(const ClassInfo& info) {
    // Duplicates are judged by address; of two classes with one name, find returns the earlier.
    for (const auto* c : registry())
        if (c == &info) return;
    registry().push_back(&info);
}

const ClassInfo* ClassRegistry::find(std::string_view name) {
    for (const auto* c : registry())
        if (c->name == name) return c;
    return nullptr;
}

const std::vector<const ClassInfo*>& ClassRegistry::all() { return registry(); }

void ClassRegistry::resetAllStatics() {
    for (const auto* c : registry())
        if (c->resetStatics) c->resetStatics();
}

}  // namespace rl
