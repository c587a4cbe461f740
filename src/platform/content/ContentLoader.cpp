#include "platform/content/ContentLoader.h"

#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <set>

namespace sf {
namespace {

std::function<int(const std::string&)> g_layerResolver;

const std::set<std::string> kNodeKeys = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                         "scale", "components", "children", "template", "overrides", "comment"};

std::string Ptr(const std::string& base, const std::string& key) { return base + "/" + key; }
std::string Ptr(const std::string& base, size_t i) { return base + "/" + std::to_string(i); }

class Builder : public ReadContext {
public:
    Builder(std::string file, std::vector<std::string>* templateStack) : _file(std::move(file)), _stack(templateStack) {}

    // roots: the objects that reference paths start from. With one root (a template) paths are
    // relative to it; with many (a scene) the first name picks the root.
    void Resolve(const std::vector<GameObject*>& roots, bool single) {
        for (auto& p : _pending) {
            GameObject* target = nullptr;
            if (single) {
                Transform* t = roots[0]->transform().Find(p.path);
                target = t ? t->gameObject() : nullptr;
            } else {
                size_t slash = p.path.find('/');
                std::string first = p.path.substr(0, slash);
                for (auto* r : roots)
                    if (r->Name() == first) {
                        if (slash == std::string::npos) target = r;
                        else if (Transform* t = r->transform().Find(p.path.substr(slash + 1))) target = t->gameObject();
                        break;
                    }
            }
            if (!target) JsonFile::Fail(_file, p.pointer, "dangling reference \"" + p.path + "\": no such object in this file");
            std::string err;
            if (!p.assign(target, err)) JsonFile::Fail(_file, p.pointer, "expected " + err);
        }
        _pending.clear();
    }

    std::unique_ptr<GameObject> Build(const json& node, const std::string& ptr) {
        if (!node.is_object()) JsonFile::Fail(_file, ptr, "expected an object node, not " + std::string(node.type_name()));
        for (auto& [k, v] : node.items())
            if (!kNodeKeys.count(k) && k.rfind("//", 0) != 0)
                JsonFile::Fail(_file, Ptr(ptr, k), "unknown key \"" + k + "\" (expected one of name, tag, layer, active, "
                                                   "position, rotation, scale, components, children, template, overrides)");
        std::unique_ptr<GameObject> go;
        if (node.contains("template")) {
            auto& t = node["template"];
            if (!t.is_string()) JsonFile::Fail(_file, Ptr(ptr, "template"), "expected a template path");
            go = Instance(t.get<std::string>(), Ptr(ptr, "template"));
        } else {
            if (node.contains("overrides")) JsonFile::Fail(_file, Ptr(ptr, "overrides"), "overrides need a template");
            go = GameObject::CreateDetached("GameObject");
        }
        Apply(*go, node, ptr);
        if (node.contains("overrides")) {
            auto& o = node["overrides"];
            if (!o.is_object()) JsonFile::Fail(_file, Ptr(ptr, "overrides"), "expected an object of \"Child/Path\": {...}");
            for (auto& [path, patch] : o.items()) {
                std::string pp = Ptr(Ptr(ptr, "overrides"), path);
                Transform* t = go->transform().Find(path);
                if (!t) JsonFile::Fail(_file, pp, "the template has no object \"" + path + "\"");
                if (!patch.is_object() || patch.contains("template") || patch.contains("overrides"))
                    JsonFile::Fail(_file, pp, "expected an object of node keys without template or overrides");
                Apply(*t->gameObject(), patch, pp);
            }
        }
        return go;
    }

    // ReadContext
    void DeferObjectRef(const std::string& path, std::function<bool(GameObject*, std::string&)> assign) override {
        _pending.push_back({path, _currentPtr, std::move(assign)});
    }
    bool TemplateExists(const std::string& path) override { return Resources::Exists(path); }

private:
    struct Pending {
        std::string path;
        std::string pointer;
        std::function<bool(GameObject*, std::string&)> assign;
    };

    std::unique_ptr<GameObject> Instance(const std::string& path, const std::string& ptr) {
        if (_stack->size() >= 16) JsonFile::Fail(_file, ptr, "templates nested more than 16 deep");
        for (auto& p : *_stack)
            if (p == path) JsonFile::Fail(_file, ptr, "template \"" + path + "\" includes itself");
        const json* tj = nullptr;
        try {
            tj = &Resources::Load(path);
        } catch (const ContentError& e) {
            JsonFile::Fail(_file, ptr, e.what());
        }
        _stack->push_back(path);
        Builder inner(Resources::FileOf(path), _stack);
        auto go = inner.Build(*tj, "");
        inner.Resolve({go.get()}, true);
        _stack->pop_back();
        if (!tj->contains("name")) go->SetName(path.substr(path.rfind('/') + 1));
        return go;
    }

    void Apply(GameObject& go, const json& node, const std::string& ptr) {
        if (node.contains("name")) {
            if (!node["name"].is_string()) JsonFile::Fail(_file, Ptr(ptr, "name"), "expected a string");
            go.SetName(node["name"].get<std::string>());
        }
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) JsonFile::Fail(_file, Ptr(ptr, "tag"), "expected a string");
            go.SetTag(node["tag"].get<std::string>());
        }
        if (node.contains("layer")) {
            auto& l = node["layer"];
            int layer = -1;
            if (l.is_number_integer()) layer = l.get<int>();
            else if (l.is_string() && g_layerResolver) layer = g_layerResolver(l.get<std::string>());
            if (layer < 0 || layer > 31)
                JsonFile::Fail(_file, Ptr(ptr, "layer"), "expected a layer number 0..31 or a layer name, not " + l.dump());
            go.SetLayer(layer);
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) JsonFile::Fail(_file, Ptr(ptr, "active"), "expected true or false");
            go.SetActive(node["active"].get<bool>());
        }
        if (node.contains("position")) go.transform().SetLocalPosition(Vec3(node["position"], Ptr(ptr, "position")));
        if (node.contains("rotation")) go.transform().SetLocalEulerAngles(Vec3(node["rotation"], Ptr(ptr, "rotation")));
        if (node.contains("scale")) {
            auto& s = node["scale"];
            if (s.is_number()) go.transform().SetLocalScale(glm::vec3(s.get<float>()));
            else go.transform().SetLocalScale(Vec3(s, Ptr(ptr, "scale")));
        }
        if (node.contains("components")) {
            auto& comps = node["components"];
            if (!comps.is_array()) JsonFile::Fail(_file, Ptr(ptr, "components"), "expected an array of components");
            for (size_t i = 0; i < comps.size(); ++i) ApplyComponent(go, comps[i], Ptr(Ptr(ptr, "components"), i));
        }
        if (node.contains("children")) {
            auto& ch = node["children"];
            if (!ch.is_array()) JsonFile::Fail(_file, Ptr(ptr, "children"), "expected an array of object nodes");
            for (size_t i = 0; i < ch.size(); ++i) go.AdoptChild(Build(ch[i], Ptr(Ptr(ptr, "children"), i)));
        }
    }

    void ApplyComponent(GameObject& go, const json& c, const std::string& ptr) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            JsonFile::Fail(_file, ptr, "expected a component {\"type\": \"ClassName\", field: value, ...}");
        std::string type = c["type"].get<std::string>();
        const ComponentTypeInfo* info = ComponentRegistry::Find(type);
        if (!info) JsonFile::Fail(_file, Ptr(ptr, "type"), "unknown component type \"" + type + "\"");
        // On a template instance, a component of a type the template already has is patched.
        Component* target = nullptr;
        for (auto& existing : go.Components())
            if (existing->TypeInfo() == info) { target = existing.get(); break; }
        if (!target) {
            if (!info->create) JsonFile::Fail(_file, Ptr(ptr, "type"), "\"" + type + "\" is abstract");
            auto made = info->create();
            target = made.get();
            go.Attach(std::move(made), info);
        }
        auto fields = ListFields(*target);
        for (auto& [key, value] : c.items()) {
            if (key == "type" || key == "comment" || key.rfind("//", 0) == 0) continue;
            const FieldRef* field = nullptr;
            for (auto& f : fields)
                if (key == f.name) { field = &f; break; }
            if (key == "enabled" && !field) {
                if (!value.is_boolean()) JsonFile::Fail(_file, Ptr(ptr, key), "expected true or false");
                target->SetEnabled(value.get<bool>());
                continue;
            }
            if (!field) JsonFile::Fail(_file, Ptr(ptr, key), "unknown field \"" + key + "\" of " + type);
            std::string err;
            _currentPtr = Ptr(ptr, key);
            if (!field->codec->Read(value, field->ptr, this, err))
                JsonFile::Fail(_file, _currentPtr, "expected " + (err.empty() ? std::string(field->codec->TypeLabel()) : err));
        }
    }

    glm::vec3 Vec3(const json& j, const std::string& ptr) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            JsonFile::Fail(_file, ptr, "expected an array of 3 numbers");
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }

    std::string _file;
    std::vector<std::string>* _stack;
    std::vector<Pending> _pending;
    std::string _currentPtr;
};

}  // namespace

void ContentLoader::SetLayerResolver(std::function<int(const std::string&)> resolver) {
    g_layerResolver = std::move(resolver);
}

std::unique_ptr<GameObject> ContentLoader::BuildTemplate(const std::string& path) {
    std::vector<std::string> stack{path};
    const json& tj = Resources::Load(path);
    Builder b(Resources::FileOf(path), &stack);
    auto go = b.Build(tj, "");
    b.Resolve({go.get()}, true);
    if (!tj.contains("name")) go->SetName(path.substr(path.rfind('/') + 1));
    return go;
}

std::unique_ptr<GameObject> ContentLoader::BuildNode(const json& node, const std::string& displayName) {
    std::vector<std::string> stack;
    Builder b(displayName, &stack);
    auto go = b.Build(node, "");
    b.Resolve({go.get()}, true);
    return go;
}

std::vector<std::unique_ptr<GameObject>> ContentLoader::BuildScene(const std::string& file, json* settings) {
    json j = JsonFile::Load(file);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        JsonFile::Fail(file, "", "a scene is an object with an \"objects\" array");
    for (auto& [k, v] : j.items())
        if (k != "objects" && k != "settings" && k != "comment")
            JsonFile::Fail(file, "/" + k, "unknown key \"" + k + "\" (expected objects, settings)");
    std::vector<std::string> stack;
    Builder b(file, &stack);
    std::vector<std::unique_ptr<GameObject>> roots;
    auto& objs = j["objects"];
    for (size_t i = 0; i < objs.size(); ++i) roots.push_back(b.Build(objs[i], "/objects/" + std::to_string(i)));
    std::vector<GameObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    b.Resolve(raw, false);
    if (settings) *settings = j.contains("settings") ? j["settings"] : json();
    return roots;
}

}  // namespace sf
