#include "platform/content/ContentLoader.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonReader.h"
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
        JsonReader n(node, _file, ptr);
        n.ExpectObject("an object node");
        for (auto& [k, v] : n.Members())
            if (!kNodeKeys.count(k) && k.rfind("//", 0) != 0)
                v.Fail("unknown key \"" + k + "\" (expected one of name, tag, layer, active, "
                       "position, rotation, scale, components, children, template, overrides)");
        std::unique_ptr<GameObject> go;
        if (n.Has("template")) {
            JsonReader t = n["template"];
            if (!t.IsString()) t.Fail("expected a template path, not " + t.Describe());
            go = Instance(t.Get<std::string>(), t.Pointer());
        } else {
            if (n.Has("overrides")) n["overrides"].Fail("overrides need a template");
            go = GameObject::CreateDetached("GameObject");
        }
        Apply(*go, n);
        if (n.Has("overrides")) {
            JsonReader o = n["overrides"];
            o.ExpectObject("an object of \"Child/Path\": {...}");
            for (auto& [path, patch] : o.Members()) {
                Transform* t = go->transform().Find(path);
                if (!t) patch.Fail("the template has no object \"" + path + "\"");
                if (!patch.IsObject() || patch.Has("template") || patch.Has("overrides"))
                    patch.Fail("expected an object of node keys without template or overrides");
                Apply(*t->gameObject(), patch);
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

    void Apply(GameObject& go, const JsonReader& n) {
        if (n.Has("name")) go.SetName(n["name"].Get<std::string>());
        if (n.Has("tag")) go.SetTag(n["tag"].Get<std::string>());
        if (n.Has("layer")) {
            JsonReader l = n["layer"];
            long long layer = -1;
            if (l.IsString() && g_layerResolver) layer = g_layerResolver(l.Get<std::string>());
            else if (l.IsNumber()) detail::WholeNumber(l.Json(), layer, 0, 31);
            if (layer < 0 || layer > 31)
                l.Fail("expected a layer number 0..31 or a layer name, not " + l.Json().dump());
            go.SetLayer(int(layer));
        }
        if (n.Has("active")) go.SetActive(n["active"].Get<bool>());
        if (n.Has("position")) go.transform().SetLocalPosition(n["position"].Get<glm::vec3>());
        if (n.Has("rotation")) go.transform().SetLocalEulerAngles(n["rotation"].Get<glm::vec3>());
        if (n.Has("scale")) {
            JsonReader s = n["scale"];
            go.transform().SetLocalScale(s.IsNumber() ? glm::vec3(s.Get<float>()) : s.Get<glm::vec3>());
        }
        if (n.Has("components")) {
            JsonReader comps = n["components"];
            comps.ExpectArray("an array of components");
            for (auto& c : comps.Elements()) ApplyComponent(go, c);
        }
        if (n.Has("children")) {
            JsonReader ch = n["children"];
            ch.ExpectArray("an array of object nodes");
            for (auto& c : ch.Elements()) go.AdoptChild(Build(c.Json(), c.Pointer()));
        }
    }

    void ApplyComponent(GameObject& go, const JsonReader& c) {
        if (!c.IsObject() || !c.Has("type") || !c["type"].IsString())
            c.Fail("expected a component {\"type\": \"ClassName\", field: value, ...}");
        std::string type = c["type"].Get<std::string>();
        const ComponentTypeInfo* info = ComponentRegistry::Find(type);
        if (!info) c["type"].Fail("unknown component type \"" + type + "\"");
        // On a template instance, a component of a type the template already has is patched.
        Component* target = nullptr;
        for (auto& existing : go.Components())
            if (existing->TypeInfo() == info) { target = existing.get(); break; }
        if (!target) {
            if (!info->create) c["type"].Fail("\"" + type + "\" is abstract");
            auto made = info->create();
            target = made.get();
            go.Attach(std::move(made), info);
        }
        auto fields = ListFields(*target);
        for (auto& [key, value] : c.Members()) {
            if (key == "type" || key == "comment" || key.rfind("//", 0) == 0) continue;
            const FieldRef* field = nullptr;
            for (auto& f : fields)
                if (key == f.name) { field = &f; break; }
            if (key == "enabled" && !field) {
                target->SetEnabled(value.Get<bool>());
                continue;
            }
            if (!field) value.Fail("unknown field \"" + key + "\" of " + type);
            if (field->ranged && value.IsNumber() &&
                !(value.Json().get<double>() >= field->min && value.Json().get<double>() <= field->max))
                value.Fail(fmt::format("expected a number from {} to {}, not {}", field->min, field->max, value.Describe()));
            std::string err;
            _currentPtr = value.Pointer();
            if (!field->codec->Read(value.Json(), field->ptr, this, err))
                value.Fail("expected " + (err.empty() ? std::string(field->codec->TypeLabel()) : err));
        }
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
    return BuildSceneJson(JsonFile::Load(file), file, settings);
}

std::vector<std::unique_ptr<GameObject>> ContentLoader::BuildSceneJson(const json& j, const std::string& file, json* settings) {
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
