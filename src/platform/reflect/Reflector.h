#pragma once
// Reflector: what a component's Reflect is given. Field("name", _field) lists a field that
// content may set (and tools may read); Method("Name", &Class::Name) lists a method that may be
// called by name. One table serves the content loader, delayed calls, UI bindings and the console.

#include "platform/reflect/FieldCodec.h"

#include <functional>
#include <string_view>

namespace sf {

class Component;
class FieldKey;

struct FieldRef {
    const char* name;
    void* ptr;
    const FieldCodec* codec;
    /// A number field may have a range content must keep to (a team from 0 to 2).
    bool ranged = false;
    double min = 0, max = 0;
};

class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void OnField(const FieldRef& field) = 0;
};

class MethodSink {
public:
    virtual ~MethodSink() = default;
    virtual void OnMethod(const char* name, std::function<void(Component*)> fn) = 0;
};

class Reflector {
public:
    Reflector(FieldSink* fields, MethodSink* methods) : _fields(fields), _methods(methods) {}

    template <class T> void Field(const char* name, T& field) {
        if (_fields) _fields->OnField(FieldRef{name, &field, &CodecFor<T>()});
    }
    /// A number field that content must set within [min, max].
    template <class T> void Field(const char* name, T& field, T min, T max) {
        static_assert(std::is_arithmetic_v<T>, "ranges are for numbers");
        if (_fields) _fields->OnField(FieldRef{name, &field, &CodecFor<T>(), true, double(min), double(max)});
    }
    template <class C> void Method(const char* name, void (C::*method)()) {
        if (_methods)
            _methods->OnMethod(name, [method](Component* c) { (static_cast<C*>(c)->*method)(); });
    }

private:
    FieldSink* _fields;
    MethodSink* _methods;
};

/// All fields of a component, in Reflect order.
std::vector<FieldRef> ListFields(Component& c);
/// The field at that place in ListFields' order (index below its size).
FieldRef FieldAt(Component& c, size_t index);
/// The field of that name, or {nullptr...} when there is none.
FieldRef FindField(Component& c, std::string_view name);
/// The same for a kept name (FieldKey), for callers that ask many objects every frame.
FieldRef FindField(Component& c, const FieldKey& key);

}  // namespace sf
