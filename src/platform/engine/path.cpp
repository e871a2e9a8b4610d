/*
 * Turns text such as Class.field[2].name into a typed Ref, then reads or writes through it.
 * splitPath cuts the text into segments; resolvePath looks up the class and its first member, and
 * resolveFrom walks the rest, using step for a name and applyIndexes for its brackets. A Ref
 * carries its type even when its pointer is null, so the walk goes on checking names past an
 * object that is missing now. The descriptions made here are cached for the life of the process,
 * because Refs point at them.
 */
#include "platform/engine/path.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/type_desc.h"

#include <charconv>

namespace rl {

std::optional<std::vector<PathSegment>> splitPath(std::string_view path, std::string& error) {
    std::vector<PathSegment> out;
    std::size_t i = 0;
    // The test is <= so that an empty path still enters once and fails on its empty name, rather
    // than returning no segments.
    while (i <= path.size()) {
        PathSegment seg;
        while (i < path.size() && path[i] != '.' && path[i] != '[') seg.name += path[i++];
        if (seg.name.empty()) {
            error = "empty name in path '" + std::string(path) + "'";
            return std::nullopt;
        }
        while (i < path.size() && path[i] == '[') {
            if (i + 1 < path.size() && path[i + 1] == '"') {
                const std::size_t endQuote = path.find('"', i + 2);
                // The closing quote must be followed by a bracket, and an empty name is refused
                // because PathIndex takes an empty name to mean an index by number.
                if (endQuote == std::string_view::npos || endQuote + 1 >= path.size() ||
                    path[endQuote + 1] != ']' || endQuote == i + 2) {
                    error = "a name in brackets is [\"Name\"], in path '" + std::string(path) + "'";
                    return std::nullopt;
                }
                // For b["X"] the bracket is at 1 and the closing quote at 4, so the name is
                // substr(3, 1) and the scan resumes at 6, past the closing bracket.
                seg.indexes.push_back({0, std::string(path.substr(i + 2, endQuote - i - 2))});
                i = endQuote + 2;
                continue;
            }
            std::size_t close = path.find(']', i);
            if (close == std::string_view::npos) {
                error = "missing ']' in path '" + std::string(path) + "'";
                return std::nullopt;
            }
            std::size_t index = 0;
            auto digits = path.substr(i + 1, close - i - 1);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // from_chars stops at the first non-digit without failing, so `3x` is caught only by
            // comparing p with the end. A number too large for the index shows up in ec.
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size()) {
                error = "bad index '" + std::string(digits) + "' in path '" + std::string(path) + "'";
                return std::nullopt;
            }
            seg.indexes.push_back({index, {}});
            i = close + 1;
        }
        out.push_back(std::move(seg));
        if (i == path.size()) break;
        // After the brackets only a dot or the end may follow: `a[1]b` stops here on 'b'.
        if (path[i] != '.') {
            error = "unexpected '" + std::string(1, path[i]) + "' in path '" + std::string(path) + "'";
            return std::nullopt;
        }
        ++i;
        // Gives a trailing dot its own message; the next pass would report an empty name instead.
        if (i == path.size()) {
            error = "path ends with '.'";
            return std::nullopt;
        }
    }
    return out;
}

// ---- the members of a scene object ----

const ClassInfo& gameObjectClassInfo() {
    // Built once. Its address also marks a scene object: step, objectAt and readRef compare cls
    // against it. `child` is absent because it needs an index, so objectMember handles it.
    static const ClassInfo info =
        ClassBuilder<GameObject>("GameObject")
            .property(
                "active", [](GameObject& o) { return Value(o.activeSelf()); },
                [](GameObject& o, const Value& v) {
                    // Refuses a value that is not a bool and leaves the object unchanged.
                    if (!v.isBool()) return false;
                    o.setActive(v.asBool());
                    return true;
                })
            .property("activeInHierarchy", [](GameObject& o) { return Value(o.activeInHierarchy()); })
            .property("name", [](GameObject& o) { return Value(o.name()); })
            .property("tag", [](GameObject& o) { return Value(o.tag()); })
            .property("position",
                      [](GameObject& o) {
                          auto p = o.position();
                          return Value(VectorValue{{p.x, p.y, p.z}});
                      })
            .property("localPosition",
                      [](GameObject& o) {
                          auto p = o.localPosition();
                          return Value(VectorValue{{p.x, p.y, p.z}});
                      })
            .property("rotation",
                      [](GameObject& o) {
                          auto q = o.rotation();
                          return Value(VectorValue{{q.x, q.y, q.z, q.w}});
                      })
            .property("childCount",
                      [](GameObject& o) { return Value(static_cast<std::int64_t>(o.children().size())); })
            .property("material",
                      [](GameObject& o) {
                          auto* r = o.getComponent<Renderer>();
                          // Reads the list directly because Renderer::material() would add an
                          // entry to an empty one. With no renderer or no material the value is
                          // empty.
                          return r && !r->materials.empty() ? Value(r->materials[0].name) : Value();
                      })
            .property("startColor",
                      [](GameObject& o) {
                          auto* p = o.getComponent<ParticleEffect>();
                          if (!p) return Value();
                          auto c = p->startColor;
                          return Value(VectorValue{{c.r, c.g, c.b, c.a}});
                      })
            .build();
    return info;
}

const TypeDesc& gameObjectDesc() {
    static const TypeDesc desc = [] {
        TypeDesc d;
        d.name = "GameObject";
        d.kind = TypeDesc::Kind::Instance;
        d.cls = &gameObjectClassInfo();
        return d;
    }();
    return desc;
}

// The unique_ptr keeps a returned description at a fixed address while the vector grows, so Refs
// can hold on to it. A null class gives the description of a place whose class is not known, from
// which step can still check further names.
const TypeDesc& instanceDesc(const ClassInfo* cls) {
    // One description per class, made on first use.
    static std::vector<std::pair<const ClassInfo*, std::unique_ptr<TypeDesc>>> made;
    for (auto& [c, d] : made)
        if (c == cls) return *d;
    auto d = std::make_unique<TypeDesc>();
    d->name = cls ? cls->name : "component";
    d->kind = TypeDesc::Kind::Instance;
    d->cls = cls;
    made.emplace_back(cls, std::move(d));
    return *made.back().second;
}

namespace {

// Separates a misspelt name from one that exists on some class but is not present on this object
// now; objectMember reports an error only for the first.
bool isKnownMemberAnywhere(std::string_view name) {
    if (gameObjectClassInfo().findField(name)) return true;
    for (const ClassInfo* c : ClassRegistry::all())
        if (c->name == name || c->findField(name)) return true;
    return false;
}

const ClassInfo* componentClassNamed(std::string_view name) {
    const ClassInfo* c = ClassRegistry::find(name);
    return c;
}

// The object called `name` under `object`: its direct children first, then theirs (breadth-first),
// so that a panel's own button wins over a deeper one of the same name.
GameObject* descendantNamed(GameObject* object, const std::string& name) {
    if (!object) return nullptr;
    // A copy, since the loop replaces level with the next generation. The starting object itself
    // is not compared.
    std::vector<GameObject*> level = object->children();
    while (!level.empty()) {
        std::vector<GameObject*> next;
        for (GameObject* o : level) {
            if (o->name() == name) return o;
            next.insert(next.end(), o->children().begin(), o->children().end());
        }
        level = std::move(next);
    }
    return nullptr;
}

// A null object passes through, so the brackets of child[1]["Icon"] can be followed in a row even
// when the first finds nothing.
GameObject* childAt(GameObject* object, const PathIndex& index) {
    if (!object) return nullptr;
    return index.byName() ? descendantNamed(object, index.name) : object->child(index.number);
}

// The member `name` of a scene object (ptr may be null: then only the name is checked).
PathResult objectMember(GameObject* object, const PathSegment& seg) {
    // The order of the tests decides which meaning wins: child, the object's own properties, a
    // component class, then a field of one of its components. So `name` is the object's name even
    // if a component has a field called name.
    const ClassInfo& members = gameObjectClassInfo();
    if (seg.name == "child") {
        if (seg.indexes.empty()) return {{}, "'child' needs an index: child[K] or child[\"Name\"]"};
        GameObject* o = object;
        // Each bracket descends from the result of the one before. They are all used up here, so
        // callers must not apply them again.
        for (const PathIndex& k : seg.indexes) o = childAt(o, k);
        return {Ref{o, &gameObjectDesc()}, {}};
    }
    if (const FieldInfo* f = members.findField(seg.name))
        return {Ref{object ? f->address(object) : nullptr, f->type}, {}};
    if (const ClassInfo* cls = componentClassNamed(seg.name)) {
        // An absent component still yields its class as the type, which lets the next segment be
        // checked.
        Component* c = object ? object->findComponent(*cls) : nullptr;
        return {Ref{c, &instanceDesc(cls)}, {}};
    }
    // Answered by the first component that has the member.
    if (object) {
        // Component order matters: when two components have the same field, the earlier one
        // answers.
        for (const auto& c : object->components())
            if (const FieldInfo* f = c->type().findField(seg.name))
                return {Ref{f->address(static_cast<Component*>(c.get())), f->type}, {}};
    }
    // The name exists on some class but not here, so the place is empty rather than unknown.
    if (isKnownMemberAnywhere(seg.name)) return {Ref{nullptr, &instanceDesc(nullptr)}, {}};
    return {{}, "unknown member '" + seg.name + "'"};
}

// `list.count`: a read-only number made once per list type, read from the list itself.
const TypeDesc& countDescFor(const TypeDesc& list) {
    // Keyed by the address of the list description, which the getter also keeps by reference, so
    // that description must outlive this cache.
    static std::vector<std::pair<const TypeDesc*, std::unique_ptr<TypeDesc>>> made;
    for (auto& [l, d] : made)
        if (l == &list) return *d;
    auto d = std::make_unique<TypeDesc>();
    d->name = "count";
    // Receives the list's own pointer, which step passes on unchanged. With no setter, writeRef
    // refuses a count.
    d->get = [&list](const void* p) { return Value(static_cast<std::int64_t>(list.count(p))); };
    made.emplace_back(&list, std::move(d));
    return *made.back().second;
}

// Resolves one name from a place according to the kind of its type. A null pointer passes through
// with the type of the member, so an empty handle or a missing component does not end the walk.
PathResult step(const Ref& ref, const PathSegment& seg) {
    const TypeDesc& t = *ref.type;
    switch (t.kind) {
        case TypeDesc::Kind::Scalar:
            return {{}, "'" + seg.name + "' is not a member of a " + t.name + " value"};
        case TypeDesc::Kind::List:
            if (seg.name == "count") return {Ref{ref.ptr, &countDescFor(t)}, {}};
            return {{}, "a list has only 'count' and [K], not '" + seg.name + "'"};
        case TypeDesc::Kind::Handle: {
            Object* target = ref.ptr ? t.deref(ref.ptr) : nullptr;
            if (t.handlesGameObject) return objectMember(static_cast<GameObject*>(target), seg);
            Ref inst{target, &instanceDesc(t.targetClass ? t.targetClass() : nullptr)};
            // Recurses once: inst is of kind Instance, so the component's own fields are tried
            // before the members of its object.
            return step(inst, seg);
        }
        case TypeDesc::Kind::Record: {
            const FieldInfo* f = t.cls->findField(seg.name);
            if (!f) return {{}, "'" + t.cls->name + "' has no field '" + seg.name + "'"};
            return {Ref{ref.ptr ? f->address(ref.ptr) : nullptr, f->type}, {}};
        }
        case TypeDesc::Kind::Instance: {
            if (t.cls == &gameObjectClassInfo()) return objectMember(static_cast<GameObject*>(ref.ptr), seg);
            auto* component = static_cast<Component*>(ref.ptr);
            // cls is null for a place made by instanceDesc(nullptr); the name is then left to
            // objectMember.
            if (t.cls) {
                if (const FieldInfo* f = t.cls->findField(seg.name))
                    return {Ref{component ? f->address(component) : nullptr, f->type}, {}};
            }
            // Not a member of the component: its object answers (active, child, other components).
            return objectMember(component ? &component->gameObject() : nullptr, seg);
        }
    }
    return {{}, "bad path"};
}

// The scene object a place stands for (a handle, an object, a component), or null.
GameObject* objectAt(const Ref& ref) {
    // The deref and casts below need a real pointer, so this test has to come first.
    if (!ref.reachesSomething()) return nullptr;
    const TypeDesc& t = *ref.type;
    if (t.kind == TypeDesc::Kind::Handle) {
        Object* target = t.deref(ref.ptr);
        if (!target) return nullptr;
        return t.handlesGameObject ? static_cast<GameObject*>(target)
                                   : &static_cast<Component*>(target)->gameObject();
    }
    if (t.kind == TypeDesc::Kind::Instance)
        return t.cls == &gameObjectClassInfo() ? static_cast<GameObject*>(ref.ptr)
                                               : &static_cast<Component*>(ref.ptr)->gameObject();
    return nullptr;
}

// Must accept the same kinds that objectAt can turn into an object; the lookups by bracketed name
// rely on the two agreeing.
bool standsForObject(const TypeDesc& t) {
    return t.kind == TypeDesc::Kind::Handle || t.kind == TypeDesc::Kind::Instance;
}

// `list["Name"]`: the element whose object is called Name (a place that reaches nothing if none).
PathResult elementNamed(const Ref& list, const PathSegment& seg, const std::string& name) {
    const TypeDesc& element = *list.type->element;
    // Tested before the pointer, so a name on a list of values is an error even when the list
    // itself is not there.
    if (!standsForObject(element)) return {{}, "'" + seg.name + "' is a list of values: index it by number"};
    if (list.ptr) {
        const std::size_t n = list.type->count(list.ptr);
        for (std::size_t k = 0; k < n; ++k) {
            Ref e = list.type->at(list.ptr, k);
            // An empty handle gives no object and is skipped; among equal names the lowest index
            // wins.
            if (GameObject* o = objectAt(e); o && o->name() == name) return {e, {}};
        }
    }
    return {Ref{nullptr, &element}, {}};
}

// Applies brackets from left to right, each to the result of the one before. For `rows[1]["Buy"]`
// with rows a list of objects, at() gives element 1 and the name then finds its descendant Buy; if
// the elements were lists, the name would pick an element instead.
PathResult applyIndexes(Ref ref, const PathSegment& seg) {
    for (const PathIndex& k : seg.indexes) {
        if (ref.type->kind == TypeDesc::Kind::List) {
            if (k.byName()) {
                PathResult r = elementNamed(ref, seg, k.name);
                if (!r.error.empty()) return r;
                ref = r.ref;
            } else {
                // A missing list still yields its element type, so later names can be checked.
                ref = ref.ptr ? ref.type->at(ref.ptr, k.number) : Ref{nullptr, ref.type->element};
            }
            continue;
        }
        // An object takes a name in brackets: its child of that name.
        if (k.byName() && standsForObject(*ref.type)) {
            // The result is a scene object even when the search began at a component.
            ref = Ref{childAt(objectAt(ref), k), &gameObjectDesc()};
            continue;
        }
        // A number directly on an object ends here: if panel is an object, `panel[2]` is refused
        // and `panel.child[2]` is the accepted form.
        return {{}, "'" + seg.name + "' is not a list"};
    }
    return {ref, {}};
}

}  // namespace

// `first` is the segment to start with: resolvePath passes 2 because it has already used the class
// and its member.
PathResult resolveFrom(Ref start, const std::vector<PathSegment>& rest, std::size_t first) {
    Ref ref = start;
    for (std::size_t i = first; i < rest.size(); ++i) {
        const PathSegment& seg = rest[i];
        PathSegment bare{seg.name, {}};
        // Only child needs its brackets inside step; for other names they wait for applyIndexes.
        PathResult r = step(ref, seg.name == "child" ? seg : bare);
        if (!r.error.empty()) return r;
        if (seg.name == "child") {
            ref = r.ref;
            continue;
        }
        r = applyIndexes(r.ref, seg);
        if (!r.error.empty()) return r;
        ref = r.ref;
    }
    return {ref, {}};
}

PathResult resolvePath(Engine& engine, std::string_view path) {
    std::string error;
    auto segments = splitPath(path, error);
    if (!segments) return {{}, error};
    return resolvePath(engine, *segments);
}

PathResult resolvePath(Engine& engine, const std::vector<PathSegment>& split) {
    if (split.empty()) return {{}, "an empty path"};
    const std::vector<PathSegment>* segments = &split;
    const ClassInfo* cls = ClassRegistry::find((*segments)[0].name);
    if (!cls) return {{}, "unknown class '" + (*segments)[0].name + "'"};
    if (!(*segments)[0].indexes.empty()) return {{}, "a class name takes no index"};
    if (segments->size() == 1) {
        // A class alone stands for its live component. With none alive the pointer is null, but
        // the path is still valid.
        Component* live = engine.findLive(*cls);
        return {Ref{live, &instanceDesc(cls)}, {}};
    }
    const PathSegment& member = (*segments)[1];
    Ref ref;
    // Statics come first because their address needs no live component; a static therefore hides a
    // field of the same name.
    if (const StaticInfo* s = cls->findStatic(member.name)) {
        ref = Ref{s->address, s->type};
    } else if (const FieldInfo* f = cls->findField(member.name)) {
        Component* live = engine.findLive(*cls);
        ref = Ref{live ? f->address(live) : nullptr, f->type};
    } else {
        // A member of the live behaviour's object (`Class.active`, `Class.child[0]`).
        Component* live = engine.findLive(*cls);
        PathResult r = step(Ref{live, &instanceDesc(cls)}, member);
        // Replaces the message from step with one that names the class.
        if (!r.error.empty()) return {{}, "'" + cls->name + "' has no field '" + member.name + "'"};
        // step has already used the brackets of child; applying them again would descend a second
        // time.
        if (member.name == "child") return resolveFrom(r.ref, *segments, 2);
        r = applyIndexes(r.ref, member);
        if (!r.error.empty()) return r;
        return resolveFrom(r.ref, *segments, 2);
    }
    // With `GameManager.gamePlayPanels[5].active`, where gamePlayPanels is a list field, ref is
    // the list at this point, the brackets select element 5, and resolveFrom goes on at segment 2,
    // active.
    PathResult r = applyIndexes(ref, member);
    if (!r.error.empty()) return r;
    return resolveFrom(r.ref, *segments, 2);
}

// Gives places without a single value a summary: a list reads as its length, a record as its class
// name, a handle or object as the object's name. A place that reaches nothing gives an empty
// Value, which is distinct from the 0 of an empty list.
Value readRef(const Ref& ref) {
    if (!ref.reachesSomething()) return Value();
    const TypeDesc& t = *ref.type;
    switch (t.kind) {
        case TypeDesc::Kind::Scalar:
            return t.get ? t.get(ref.ptr) : Value();
        case TypeDesc::Kind::Handle: {
            Object* o = t.deref(ref.ptr);
            // The handle is there but may refer to no object, which also reads as empty.
            if (!o) return Value();
            if (t.handlesGameObject) return Value(static_cast<GameObject*>(o)->name());
            return Value(static_cast<Component*>(o)->gameObject().name());
        }
        case TypeDesc::Kind::Instance:
            if (t.cls == &gameObjectClassInfo()) return Value(static_cast<GameObject*>(ref.ptr)->name());
            return Value(static_cast<Component*>(ref.ptr)->gameObject().name());
        case TypeDesc::Kind::List:
            return Value(static_cast<std::int64_t>(t.count(ref.ptr)));
        case TypeDesc::Kind::Record:
            return Value(t.cls->name);
    }
    return Value();
}

bool writeRef(const Ref& ref, const Value& value) {
    // The null tests run first, so a default Ref is refused before its type is dereferenced.
    // Lists, handles and records are refused even when present.
    if (!ref.reachesSomething() || ref.type->kind != TypeDesc::Kind::Scalar || !ref.type->set) return false;
    return ref.type->set(ref.ptr, value);
}

OperationTarget resolveOperation(Engine& engine, std::string_view path) {
    OperationTarget out;
    auto dot = path.find('.');
    if (dot == std::string_view::npos) {
        out.error = "'" + std::string(path) + "' is not Class.operation";
        return out;
    }
    out.cls = ClassRegistry::find(path.substr(0, dot));
    if (!out.cls) {
        out.error = "unknown class '" + std::string(path.substr(0, dot)) + "'";
        return out;
    }
    // Everything after the first dot is the operation name, so `A.b.c` looks for an operation
    // called `b.c`.
    out.op = out.cls->findOperation(path.substr(dot + 1));
    if (!out.op) {
        out.error = "'" + out.cls->name + "' has no operation '" + std::string(path.substr(dot + 1)) + "'";
        return out;
    }
    // A static operation needs no object, so self stays null without raising the flag. For the
    // others a missing component sets noLiveInstance but leaves error empty, so callers must test
    // both before calling op.
    if (!out.op->isStatic) {
        out.self = engine.findLive(*out.cls);
        out.noLiveInstance = out.self == nullptr;
    }
    return out;
}

}  // namespace rl
