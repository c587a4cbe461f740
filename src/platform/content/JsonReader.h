#pragma once
// JsonReader: checked access to a JSON value read from a file a user can change (a scene, a
// template, an input script, a config file). A reader carries the file's name and the JSON
// pointer of its value; every typed read checks the type and the range, and a mismatch throws
// ContentError "file at /pointer: expected ..., not ...". Nothing read through it can end in an
// uncaught JSON exception or an out-of-range conversion.
//
// Typed reads go through the same field codecs the content loader uses for component fields,
// so "a whole number", "a colour" or "an enum name" mean the same everywhere.

#include "platform/content/JsonFile.h"
#include "platform/reflect/FieldCodec.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace sf {

class JsonReader {
public:
    JsonReader(const json& j, std::string file, std::string pointer = "")
        : _j(&j), _file(std::move(file)), _ptr(std::move(pointer)) {}

    const json& Json() const { return *_j; }
    const std::string& File() const { return _file; }
    /// The JSON pointer of this value ("" for the whole file).
    const std::string& Pointer() const { return _ptr; }

    bool IsObject() const { return _j->is_object(); }
    bool IsArray() const { return _j->is_array(); }
    bool IsString() const { return _j->is_string(); }
    bool IsNumber() const { return _j->is_number(); }
    bool IsNull() const { return _j->is_null(); }
    /// True for an object that has the key.
    bool Has(const std::string& key) const { return _j->is_object() && _j->contains(key); }

    /// Fails unless this is an object (what: how the value is described in the message).
    const JsonReader& ExpectObject(const std::string& what) const;
    const JsonReader& ExpectArray(const std::string& what) const;
    /// Fails on any key not listed ("comment" and keys starting "//" are always allowed).
    const JsonReader& OnlyKeys(std::initializer_list<const char*> keys) const;

    /// The member (fails when this is not an object or the key is missing).
    JsonReader operator[](const std::string& key) const;
    /// The element (fails when this is not an array or i is past its end).
    JsonReader operator[](size_t i) const;
    size_t Size() const { return _j->is_array() || _j->is_object() ? _j->size() : 0; }
    /// The elements of an array, or the members of an object, in order.
    std::vector<JsonReader> Elements() const;
    std::vector<std::pair<std::string, JsonReader>> Members() const;

    /// The value as T, read by T's field codec.
    template <class T> T Get() const {
        T v{};
        std::string err;
        if (!CodecFor<T>().Read(*_j, &v, nullptr, err))
            Fail("expected " + (err.empty() ? std::string(CodecFor<T>().TypeLabel()) : err));
        return v;
    }
    /// A number from min to max (both included).
    template <class T> T Get(T min, T max) const {
        static_assert(std::is_arithmetic_v<T>, "ranges are for numbers");
        T v = Get<T>();
        if (!(v >= min && v <= max)) Fail(fmt::format("expected a number from {} to {}, not {}", min, max, Describe()));
        return v;
    }
    /// An optional member: fallback when absent, checked when present.
    template <class T> T Get(const std::string& key, T fallback) const {
        return Has(key) ? (*this)[key].template Get<T>() : fallback;
    }
    template <class T> T Get(const std::string& key, T fallback, T min, T max) const {
        return Has(key) ? (*this)[key].template Get<T>(min, max) : fallback;
    }

    /// What the value is, for messages ("the string \"far\"").
    std::string Describe() const { return detail::Describe(*_j); }
    [[noreturn]] void Fail(const std::string& message) const { JsonFile::Fail(_file, _ptr, message); }

private:
    const json* _j;
    std::string _file;
    std::string _ptr;
};

}  // namespace sf
