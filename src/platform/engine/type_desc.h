/*
 * Turns C++ members, methods and static data into run-time tables that work through the generic
 * Value type. typeDescOf picks the kind of description at compile time: lists describe their
 * element, handles resolve to an object, records point to their class table, and the rest go to
 * makeScalar. ClassBuilder wraps typed members in functions taking a void pointer, which selfAs
 * turns back into the class. Operations pass through argAs and toValue, which convert arguments
 * and result.
 */
#pragma once
// typeDescOf<T>(): the reflected description of a field type, made once per type.
// ClassBuilder<C>: the fluent table a class fills in its classInfo().

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflect.h"
#include "platform/engine/task.h"

#include <array>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace rl {

template <class T>
const TypeDesc& typeDescOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Element = T;
};
template <class T>
struct ElementOf {
    using type = void;
};
template <class T, class A>
struct ElementOf<std::vector<T, A>> {
    using type = T;
};
template <class T, std::size_t N>
struct ElementOf<std::array<T, N>> {
    using type = T;
};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

// True when T::classInfo() is a valid call. T must be complete when this is first asked: for a
// type only declared so far the answer is false, and it stays fixed.
template <class T, class = void>
struct HasClassInfo : std::false_type {};
template <class T>
struct HasClassInfo<T, std::void_t<decltype(T::classInfo())>> : std::true_type {};

inline VectorValue vec(std::initializer_list<double> c) { return VectorValue{std::vector<double>(c)}; }

// N comes from the output array, and the component count must match exactly: a value with four
// components does not fit a float[3]. On a mismatch the output is left untouched.
template <std::size_t N>
bool readVector(const Value& v, float (&out)[N]) {
    if (!v.isVector() || v.asVector().components.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<float>(v.asVector().components[i]);
    return true;
}

// Each set checks the kind of the Value first and returns false, leaving the field as it was, if
// it does not fit. Branch order matters: bool is itself an integral type, so it is tested before
// the integers.
template <class T>
TypeDesc makeScalar() {
    TypeDesc d;
    d.kind = TypeDesc::Kind::Scalar;
    if constexpr (std::is_same_v<T, bool>) {
        d.name = "bool";
        d.get = [](const void* p) { return Value(*static_cast<const bool*>(p)); };
        d.set = [](void* p, const Value& v) {
            if (!v.isBool()) return false;
            *static_cast<bool*>(p) = v.asBool();
            return true;
        };
    } else if constexpr (std::is_enum_v<T>) {
        d.name = "enum";
        d.get = [](const void* p) { return Value(static_cast<std::int64_t>(*static_cast<const T*>(p))); };
        d.set = [](void* p, const Value& v) {
            if (!v.isInt()) return false;
            *static_cast<T*>(p) = static_cast<T>(v.asInt());
            return true;
        };
    } else if constexpr (std::is_integral_v<T>) {
        d.name = "int";
        d.get = [](const void* p) { return Value(static_cast<std::int64_t>(*static_cast<const T*>(p))); };
        d.set = [](void* p, const Value& v) {
            if (!v.isInt()) return false;
            *static_cast<T*>(p) = static_cast<T>(v.asInt());
            return true;
        };
    } else if constexpr (std::is_same_v<T, float>) {
        d.name = "float";
        d.get = [](const void* p) { return Value(*static_cast<const float*>(p)); };
        d.set = [](void* p, const Value& v) {
            if (!v.isNumber()) return false;
            *static_cast<float*>(p) = static_cast<float>(v.asNumber());
            return true;
        };
    } else if constexpr (std::is_same_v<T, double>) {
        d.name = "double";
        d.get = [](const void* p) { return Value(*static_cast<const double*>(p)); };
        d.set = [](void* p, const Value& v) {
            if (!v.isNumber()) return false;
            *static_cast<double*>(p) = v.asNumber();
            return true;
        };
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.name = "string";
        d.get = [](const void* p) { return Value(*static_cast<const std::string*>(p)); };
        d.set = [](void* p, const Value& v) {
            if (!v.isString()) return false;
            *static_cast<std::string*>(p) = v.asString();
            return true;
        };
    } else if constexpr (std::is_same_v<T, Vec3>) {
        d.name = "vector3";
        d.get = [](const void* p) {
            auto& x = *static_cast<const Vec3*>(p);
            return Value(vec({x.x, x.y, x.z}));
        };
        d.set = [](void* p, const Value& v) {
            float f[3];
            if (!readVector(v, f)) return false;
            *static_cast<Vec3*>(p) = Vec3(f[0], f[1], f[2]);
            return true;
        };
    } else if constexpr (std::is_same_v<T, Vec4>) {
        d.name = "color";
        d.get = [](const void* p) {
            auto& x = *static_cast<const Vec4*>(p);
            return Value(vec({x.x, x.y, x.z, x.w}));
        };
        d.set = [](void* p, const Value& v) {
            float f[4];
            if (!readVector(v, f)) return false;
            *static_cast<Vec4*>(p) = Vec4(f[0], f[1], f[2], f[3]);
            return true;
        };
    } else if constexpr (std::is_same_v<T, Quat>) {
        // Components are listed as x, y, z, w, while the constructor takes w first: the list 0, 0,
        // 0, 1 becomes Quat(1, 0, 0, 0), no rotation. The get and set below must keep the same
        // order.
        d.name = "quaternion";
        d.get = [](const void* p) {
            auto& q = *static_cast<const Quat*>(p);
            return Value(vec({q.x, q.y, q.z, q.w}));
        };
        d.set = [](void* p, const Value& v) {
            float f[4];
            if (!readVector(v, f)) return false;
            *static_cast<Quat*>(p) = Quat(f[3], f[0], f[1], f[2]);
            return true;
        };
    } else if constexpr (std::is_same_v<T, Sprite> || std::is_same_v<T, Material> ||
                         std::is_same_v<T, Prefab> || std::is_same_v<T, AnimatorController>) {
        // Assets read as their name, and no set is given, so they cannot be assigned through the
        // description.
        d.name = "asset";
        d.get = [](const void* p) { return Value(static_cast<const T*>(p)->name); };
    } else {
        static_assert(sizeof(T) == 0, "no reflected description for this field type");
    }
    return d;
}

}  // namespace detail

// The description of a component class reached through a handle or as itself.
const TypeDesc& instanceDesc(const ClassInfo* cls);

template <class T>
const TypeDesc& typeDescOf() {
    // One description per type, built on first use and kept for the process, so field tables can
    // store its address. Element types are finished first: a vector of vectors of int builds int,
    // then the inner vector, then the outer one.
    static const TypeDesc desc = [] {
        TypeDesc d;
        if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
            using E = typename detail::ElementOf<T>::type;
            d.name = "list";
            d.kind = TypeDesc::Kind::List;
            d.element = &typeDescOf<E>();
            d.count = [](const void* p) { return static_cast<const T*>(p)->size(); };
            d.at = [](void* p, std::size_t i) -> Ref {
                auto& list = *static_cast<T*>(p);
                // An index past the end gives a null address with the element type still set, so a
                // caller must check the address before using it.
                if (i >= list.size()) return Ref{nullptr, &typeDescOf<E>()};
                return Ref{&list[i], &typeDescOf<E>()};
            };
        } else if constexpr (detail::IsHandle<T>::value) {
            using Target = typename detail::IsHandle<T>::Target;
            d.name = "reference";
            d.kind = TypeDesc::Kind::Handle;
            d.handlesGameObject = std::is_same_v<Target, GameObject>;
            d.deref = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
            // Looked up on use: a class may hold a handle to itself (`instance`), so its table
            // cannot be asked for while it is being built.
            if constexpr (detail::HasClassInfo<Target>::value)
                d.targetClass = [] { return &Target::classInfo(); };
        } else if constexpr (detail::HasClassInfo<T>::value && !std::is_base_of_v<Component, T>) {
            // Component classes are kept out of this branch and do not compile in makeScalar, so a
            // field refers to a component through a handle. The class table is requested at once,
            // so a record must not list a field holding its own type, such as a vector of itself:
            // the table would be needed while still being built.
            d.name = "record";
            d.kind = TypeDesc::Kind::Record;
            d.cls = &T::classInfo();
        } else {
            d = detail::makeScalar<T>();
        }
        return d;
    }();
    return desc;
}

namespace detail {

// The parameter type is decayed, so a const std::string& counts as a string. A Value of the wrong
// kind falls through its branch to the throw at the end and is not replaced by a default.
template <class A>
A argAs(const Value& v) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.isBool()) return v.asBool();
        // A bool parameter also takes an integer: 0 gives false, 2 gives true.
        if (v.isInt()) return v.asInt() != 0;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        if (v.isInt()) return static_cast<T>(v.asInt());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.isNumber()) return static_cast<T>(v.asNumber());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.isString()) return v.asString();
    } else {
        static_assert(sizeof(T) == 0, "operations callable by name take bool, numbers, enums or strings");
    }
    throw std::invalid_argument("argument " + v.toString() + " does not fit the parameter");
}

// Integers and enums are widened to 64 bits. Other result types, such as pointers, give a default
// Value: the call has been made, but its result is dropped.
template <class R>
Value toValue(R&& r) {
    using T = std::decay_t<R>;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>)
        return Value(r);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return Value(static_cast<std::int64_t>(r));
    else
        return Value();
}

// For a component the pointer must be the address of its Component part, as Scheduler::runDue
// passes it. With several bases that part may not lie at the start of C, so a direct cast from
// void* could give a wrong address. Other classes pass the address of the object itself.
template <class C>
C* selfAs(void* self) {
    if constexpr (std::is_base_of_v<Component, C>)
        return static_cast<C*>(static_cast<Component*>(self));
    else
        return static_cast<C*>(self);
}

}  // namespace detail

template <class C>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo* base = nullptr) {
        m_info.name = std::move(name);
        m_info.base = base;
    }

    // F is deduced from the member pointer, so the stored description matches the field's type.
    // The accessor turns an object pointer into the address of the field, which the description's
    // get and set work on.
    template <class F>
    ClassBuilder& field(std::string name, F C::*member) {
        m_info.fields.push_back(FieldInfo{std::move(name), &typeDescOf<F>(), [member](void* self) -> void* {
                                              return &(detail::selfAs<C>(self)->*member);
                                          }});
        return *this;
    }

    // A computed property: get (and optionally set) through the object.
    ClassBuilder& property(std::string name, std::function<Value(C&)> get,
                           std::function<bool(C&, const Value&)> set = {}) {
        auto desc = std::make_shared<TypeDesc>();  // owned by the class table, which lives for the process
        desc->name = name;
        desc->kind = TypeDesc::Kind::Scalar;
        // Here p is the object itself, not a field address, because the accessor below returns
        // self unchanged. The const_cast is needed as the getter takes a non-const C&.
        desc->get = [get](const void* p) { return get(*detail::selfAs<C>(const_cast<void*>(p))); };
        if (set) desc->set = [set](void* p, const Value& v) { return set(*detail::selfAs<C>(p), v); };
        // The raw pointer stays good after the shared_ptr moves into ownedTypes, since the
        // description keeps its place on the heap.
        m_info.fields.push_back(FieldInfo{std::move(name), desc.get(), [](void* self) { return self; }});
        m_info.ownedTypes.push_back(std::move(desc));
        return *this;
    }

    // Only the address is kept, so the variable must live as long as the table, as static data
    // does.
    template <class F>
    ClassBuilder& staticField(std::string name, F* address) {
        m_info.statics.push_back(StaticInfo{std::move(name), &typeDescOf<F>(), address});
        return *this;
    }

    // Takes non-const methods; an overloaded name needs a cast to pick one. The arity is recorded
    // so that a caller can check it before the call, as Scheduler::invoke does.
    template <class R, class... A>
    ClassBuilder& op(std::string name, R (C::*method)(A...)) {
        OperationInfo info;
        info.name = std::move(name);
        info.arity = sizeof...(A);
        info.call = [method](void* self, const std::vector<Value>& args) -> Value {
            return invokeWith(detail::selfAs<C>(self), method, args, std::index_sequence_for<A...>{});
        };
        m_info.operations.push_back(std::move(info));
        return *this;
    }

    template <class R, class... A>
    ClassBuilder& staticOp(std::string name, R (*fn)(A...)) {
        OperationInfo info;
        info.name = std::move(name);
        info.arity = sizeof...(A);
        info.isStatic = true;
        info.call = [fn](void*, const std::vector<Value>& args) -> Value {
            return invokeStatic(fn, args, std::index_sequence_for<A...>{});
        };
        m_info.operations.push_back(std::move(info));
        return *this;
    }

    // Calling the stored function only creates the Task, suspended at its start: the method's body
    // does not run until the task is resumed. The caller owns the returned Task.
    ClassBuilder& coroutine(std::string name, Task (C::*method)()) {
        m_info.coroutines.push_back(CoroutineInfo{
            std::move(name), [method](void* self) { return (detail::selfAs<C>(self)->*method)(); }});
        return *this;
    }

    ClassBuilder& enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
        m_info.enums.push_back(EnumInfo{std::move(name), std::move(values)});
        return *this;
    }

    ClassBuilder& resetStatics(std::function<void()> reset) {
        m_info.resetStatics = std::move(reset);
        return *this;
    }

    // Moves the table out, so this must be the last call on a builder.
    ClassInfo build() { return std::move(m_info); }

private:
    // Matches arguments to parameters by position through the index sequence: for a method taking
    // an int and a std::string, args[0] is converted to int and args[1] to std::string.
    template <class R, class... A, std::size_t... I>
    static Value invokeWith(C* self, R (C::*method)(A...), const std::vector<Value>& args,
                            std::index_sequence<I...>) {
        // Must come before the expansion below, which indexes args without a bounds check.
        if (args.size() != sizeof...(A)) throw std::invalid_argument("wrong number of arguments");
        if constexpr (std::is_void_v<R>) {
            (self->*method)(detail::argAs<A>(args[I])...);
            return Value();
        } else {
            return detail::toValue((self->*method)(detail::argAs<A>(args[I])...));
        }
    }
    template <class R, class... A, std::size_t... I>
    static Value invokeStatic(R (*fn)(A...), const std::vector<Value>& args, std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) throw std::invalid_argument("wrong number of arguments");
        // A void call has no result to hand to toValue, so it needs its own branch.
        if constexpr (std::is_void_v<R>) {
            fn(detail::argAs<A>(args[I])...);
            return Value();
        } else {
            return detail::toValue(fn(detail::argAs<A>(args[I])...));
        }
    }

    ClassInfo m_info;
};

}  // namespace rl
