#pragma once
// AssetRef<Asset>: a field that names an entry of an asset table (a clip in assets/anim/, a sound
// in assets/sounds/). Content writes the name as a string; the name is checked when the content
// loads, so a missing or broken asset is an error of the file that names it, not a silent no-op
// later. Asset provides:
//   static const char* AssetLabel();                                  "an animation clip"
//   static bool Check(const std::string& name, std::string& why);     loads it (cached)

#include "platform/content/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldCodec.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace sf {

template <class Asset> struct AssetRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

template <class Asset> class Codec<AssetRef<Asset>> final : public FieldCodec {
public:
    const char* TypeLabel() const override { return Asset::AssetLabel(); }
    bool Read(const json& j, void* p, ReadContext*, std::string& err) const override {
        auto& f = *static_cast<AssetRef<Asset>*>(p);
        if (j.is_null()) { f.name.clear(); return true; }
        if (!j.is_string()) {
            err = std::string(Asset::AssetLabel()) + " name, not " + detail::Describe(j);
            return false;
        }
        std::string why;
        if (!j.get<std::string>().empty() && !Asset::Check(j.get<std::string>(), why)) {
            err = std::string(Asset::AssetLabel()) + " that loads (\"" + j.get<std::string>() + "\": " + why + ")";
            return false;
        }
        f.name = j.get<std::string>();
        return true;
    }
    json Write(const void* p) const override { return static_cast<const AssetRef<Asset>*>(p)->name; }
    // A name read once was checked then; the asset stays in its cache.
    std::shared_ptr<const void> Keep(const void* p) const override {
        return std::make_shared<const AssetRef<Asset>>(*static_cast<const AssetRef<Asset>*>(p));
    }
    void Assign(const void* kept, void* p) const override {
        *static_cast<AssetRef<Asset>*>(p) = *static_cast<const AssetRef<Asset>*>(kept);
    }
};

/// The file of an asset name inside assets/<folder>/ ("Stickman/Run" -> .../anim/Stickman/Run.json),
/// or empty with the reason when the name is malformed or leads outside the folder.
std::string AssetFileOf(const std::string& folder, const std::string& name, std::string& why);
bool AssetFileExists(const std::string& file);
/// Fails (file at ptr/key) on any key of object j that is not listed; "comment" is always allowed.
void CheckKeys(const json& j, const std::string& file, const std::string& ptr, std::initializer_list<const char*> keys);

/// An asset table: each file of assets/<folder>/ is read and built once per run, kept by file (so
/// a test that points the assets elsewhere gets its own), and shared by every user.
template <class T> class AssetCache {
public:
    using Build = std::shared_ptr<const T> (*)(const json& j, const std::string& name, const std::string& file);
    AssetCache(const char* folder, const char* label, Build build) : _folder(folder), _label(label), _build(build) {}

    /// Throws ContentError naming the file (and the JSON pointer) when it is refused, missing or wrong.
    std::shared_ptr<const T> Load(const std::string& name) {
        std::string why;
        std::string file = AssetFileOf(_folder, name, why);
        if (file.empty()) throw ContentError(_label + " \"" + name + "\" refused: " + why);
        if (auto it = _items.find(file); it != _items.end()) return it->second;
        if (!AssetFileExists(file)) throw ContentError(_label + " \"" + name + "\" not found (" + file + ")");
        auto item = _build(JsonFile::Load(file), name, file);
        _items.emplace(file, item);
        return item;
    }
    /// Load, or null with an error line.
    std::shared_ptr<const T> Find(const std::string& name) {
        try {
            return Load(name);
        } catch (const ContentError& e) {
            Log::Error(e.what());
            return nullptr;
        }
    }
    bool Check(const std::string& name, std::string& why) {
        try {
            Load(name);
            return true;
        } catch (const ContentError& e) {
            why = e.what();
            return false;
        }
    }
    void Clear() { _items.clear(); }

private:
    std::string _folder, _label;
    Build _build;
    std::map<std::string, std::shared_ptr<const T>> _items;
};

}  // namespace sf
