#include "platform/content/ContentLoader.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonReader.h"
#include "platform/content/Resources.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <map>
#include <optional>
#include <set>
#include <span>

namespace sf {
namespace {

std::function<int(const std::string&)> g_layerResolver;

const std::set<std::string> kNodeKeys = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                         "scale", "components", "children", "template", "overrides", "comment"};

// A template made ready for instancing: what its first build did, step by step, with every key
// checked and every value validated once. Later instances replay the steps, reading only the
// field values, so that creating an impact, a coin or a corpse is not a walk of its JSON.
struct PreparedTemplate;

struct PreparedComponent {
    const ComponentTypeInfo* info = nullptr;
    struct Step {
        int field = -1;               // index among the component's fields; -1: set "enabled"
        bool enabled = true;
        // Where the field lies in a component of this type and how it reads, as the reflected
        // layout gave them when preparing: every instance of a type has its fields at the same
        // places, so replaying needs no look-up of the type's fields.
        ptrdiff_t offset = 0;
        const FieldCodec* codec = nullptr;
        const json* value = nullptr;  // inside the parsed template, kept by Resources
        std::string pointer;
        std::shared_ptr<const void> kept;  // the value as read, for types that read the same anywhere
    };
    std::vector<Step> steps;
};

struct PreparedNode {
    const PreparedTemplate* base = nullptr;  // an instance of this template
    std::optional<std::string> name, tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position, rotation, scale;
    std::vector<PreparedComponent> components;
    std::vector<PreparedNode> children;
    std::vector<std::pair<std::string, PreparedNode>> overrides;
};

struct PreparedTemplate {
    std::string file;
    std::optional<std::string> defaultName;  // the path's last part, when the file names nothing
    int depth = 1;                           // the longest chain of templates in it, itself included
    size_t references = 0;                   // references its build resolves (nested templates resolve their own)
    PreparedNode root;
};

int NestedDepth(const PreparedNode& n) {
    int depth = n.base ? n.base->depth : 0;
    for (auto& c : n.children) depth = std::max(depth, NestedDepth(c));
    for (auto& [path, o] : n.overrides) depth = std::max(depth, NestedDepth(o));
    return depth;
}

// By template path, for the parsed templates Resources holds now.
struct PreparedCache {
    std::map<std::string, std::unique_ptr<PreparedTemplate>> templates;
    uint64_t generation = 0;
};

PreparedCache& Prepared() {
    static PreparedCache cache;
    if (cache.generation != Resources::CacheGeneration()) {
        cache.templates.clear();
        cache.generation = Resources::CacheGeneration();
    }
    return cache;
}

class Builder : public ReadContext {
public:
    // file names what is built in messages; it outlives the builder (a prepared template's
    // file, or the caller's).
    Builder(const std::string& file, std::vector<std::string>* templateStack) : _file(file), _stack(templateStack) {}

    // roots: the objects that reference paths start from. With one root (a template) paths are
    // relative to it; with many (a scene) the first name picks the root.
    void Resolve(std::span<GameObject* const> roots, bool single) {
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
            if (!target) JsonFile::Fail(_file, p.Pointer(), "dangling reference \"" + p.path + "\": no such object in this file");
            std::string err;
            if (!p.assign(target, err)) JsonFile::Fail(_file, p.Pointer(), "expected " + err);
        }
        _pending.clear();
    }

    /// Builds a node; with rec, also writes down the steps for replaying them (Replay).
    std::unique_ptr<GameObject> Build(const json& node, const std::string& ptr, PreparedNode* rec = nullptr) {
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
            go = Instance(t.Get<std::string>(), t.Pointer(), rec ? &rec->base : nullptr);
        } else {
            if (n.Has("overrides")) n["overrides"].Fail("overrides need a template");
            go = GameObject::CreateDetached("GameObject");
        }
        Apply(*go, n, rec);
        if (n.Has("overrides")) {
            JsonReader o = n["overrides"];
            o.ExpectObject("an object of \"Child/Path\": {...}");
            for (auto& [path, patch] : o.Members()) {
                Transform* t = go->transform().Find(path);
                if (!t) patch.Fail("the template has no object \"" + path + "\"");
                if (!patch.IsObject() || patch.Has("template") || patch.Has("overrides"))
                    patch.Fail("expected an object of node keys without template or overrides");
                PreparedNode* patchRec = rec ? &rec->overrides.emplace_back(path, PreparedNode{}).second : nullptr;
                Apply(*t->gameObject(), patch, patchRec);
            }
        }
        return go;
    }

    /// Builds a node from its prepared steps, as Build built it the first time.
    std::unique_ptr<GameObject> Replay(const PreparedNode& n) {
        std::unique_ptr<GameObject> go = n.base ? InstanceOf(*n.base) : GameObject::CreateDetached("GameObject");
        ApplyPrepared(*go, n);
        for (auto& [path, patch] : n.overrides) ApplyPrepared(*go->transform().Find(path)->gameObject(), patch);
        return go;
    }

    // ReadContext
    void DeferObjectRef(std::string path, std::function<bool(GameObject*, std::string&)> assign) override {
        Pending& p = _pending.emplace_back();
        p.path = std::move(path);
        // A prepared step's pointer lives as long as its template; a pointer read from the JSON
        // being walked is gone once its field is read.
        if (_pointerKept) p.keptPointer = _currentPtr;
        else p.ownPointer = *_currentPtr;
        p.assign = std::move(assign);
    }
    bool TemplateExists(const std::string& path) override { return Resources::Exists(path); }

private:
    struct Pending {
        std::string path;
        const std::string* keptPointer = nullptr;
        std::string ownPointer;
        std::function<bool(GameObject*, std::string&)> assign;
        const std::string& Pointer() const { return keptPointer ? *keptPointer : ownPointer; }
    };

    std::unique_ptr<GameObject> Instance(const std::string& path, const std::string& ptr, const PreparedTemplate** used) {
        if (_stack->size() >= 16) JsonFile::Fail(_file, ptr, "templates nested more than 16 deep");
        for (auto& p : *_stack)
            if (p == path) JsonFile::Fail(_file, ptr, "template \"" + path + "\" includes itself");
        try {
            Resources::Load(path);
        } catch (const ContentError& e) {
            JsonFile::Fail(_file, ptr, e.what());
        }
        std::unique_ptr<GameObject> first;
        const PreparedTemplate* prepared = &Prepare(path, *_stack, &first);
        // One prepared before stood alone; here its nesting counts from this depth.
        if (_stack->size() + size_t(prepared->depth) > 16) JsonFile::Fail(_file, ptr, "templates nested more than 16 deep");
        if (used) *used = prepared;
        return first ? std::move(first) : InstanceOf(*prepared);
    }

public:
    /// A template instance from its prepared steps; its references resolve within it.
    static std::unique_ptr<GameObject> InstanceOf(const PreparedTemplate& t) {
        std::vector<std::string> stack;
        Builder inner(t.file, &stack);
        inner._pending.reserve(t.references);
        auto go = inner.Replay(t.root);
        GameObject* root = go.get();
        inner.Resolve({&root, 1}, true);
        if (t.defaultName) go->SetName(*t.defaultName);
        return go;
    }

    /// The prepared form of a template, made (and so checked) by building it once when it is
    /// asked for the first time; throws ContentError as that build does. stack: the templates
    /// being built around it, for the nesting checks. first: when this call prepared it, receives
    /// that build, an instance as InstanceOf makes it (the same objects in the same order), so
    /// that the first instance is not built twice.
    static const PreparedTemplate& Prepare(const std::string& path, std::vector<std::string>& stack,
                                           std::unique_ptr<GameObject>* first = nullptr) {
        PreparedCache& cache = Prepared();
        if (auto it = cache.templates.find(path); it != cache.templates.end()) return *it->second;
        const json& tj = Resources::Load(path);
        auto prepared = std::make_unique<PreparedTemplate>();
        prepared->file = Resources::FileOf(path);
        if (!tj.contains("name")) prepared->defaultName = path.substr(path.rfind('/') + 1);
        stack.push_back(path);
        struct Pop {
            std::vector<std::string>& s;
            ~Pop() { s.pop_back(); }
        } pop{stack};
        Builder inner(prepared->file, &stack);
        auto go = inner.Build(tj, "", &prepared->root);
        prepared->references = inner._pending.size();
        GameObject* root = go.get();
        inner.Resolve({&root, 1}, true);
        prepared->depth = 1 + NestedDepth(prepared->root);
        if (first) {
            if (prepared->defaultName) go->SetName(*prepared->defaultName);
            *first = std::move(go);
        }
        return *cache.templates.emplace(path, std::move(prepared)).first->second;
    }

private:

    void Apply(GameObject& go, const JsonReader& n, PreparedNode* rec) {
        // Each value is read once, set, and (when preparing) kept as set.
        auto keep = [rec](auto member, auto value) {
            if (rec) rec->*member = value;
            return value;
        };
        if (n.Has("name")) go.SetName(keep(&PreparedNode::name, n["name"].Get<std::string>()));
        if (n.Has("tag")) go.SetTag(keep(&PreparedNode::tag, n["tag"].Get<std::string>()));
        if (n.Has("layer")) {
            JsonReader l = n["layer"];
            long long layer = -1;
            if (l.IsString() && g_layerResolver) layer = g_layerResolver(l.Get<std::string>());
            else if (l.IsNumber()) detail::WholeNumber(l.Json(), layer, 0, 31);
            if (layer < 0 || layer > 31)
                l.Fail("expected a layer number 0..31 or a layer name, not " + l.Json().dump());
            go.SetLayer(keep(&PreparedNode::layer, int(layer)));
        }
        if (n.Has("active")) go.SetActive(keep(&PreparedNode::active, n["active"].Get<bool>()));
        if (n.Has("position")) go.transform().SetLocalPosition(keep(&PreparedNode::position, n["position"].Get<glm::vec3>()));
        if (n.Has("rotation")) go.transform().SetLocalEulerAngles(keep(&PreparedNode::rotation, n["rotation"].Get<glm::vec3>()));
        if (n.Has("scale")) {
            JsonReader s = n["scale"];
            go.transform().SetLocalScale(
                keep(&PreparedNode::scale, s.IsNumber() ? glm::vec3(s.Get<float>()) : s.Get<glm::vec3>()));
        }
        if (n.Has("components")) {
            JsonReader comps = n["components"];
            comps.ExpectArray("an array of components");
            for (auto& c : comps.Elements()) ApplyComponent(go, c, rec ? &rec->components.emplace_back() : nullptr);
        }
        if (n.Has("children")) {
            JsonReader ch = n["children"];
            ch.ExpectArray("an array of object nodes");
            for (auto& c : ch.Elements())
                go.AdoptChild(Build(c.Json(), c.Pointer(), rec ? &rec->children.emplace_back() : nullptr));
        }
    }

    // Apply's steps again, in the same order, from what preparing kept.
    void ApplyPrepared(GameObject& go, const PreparedNode& n) {
        go.Reserve(go.Components().size() + n.components.size(), go.Children().size() + n.children.size());
        if (n.name) go.SetName(*n.name);
        if (n.tag) go.SetTag(*n.tag);
        if (n.layer) go.SetLayer(*n.layer);
        if (n.active) go.SetActive(*n.active);
        if (n.position) go.transform().SetLocalPosition(*n.position);
        if (n.rotation) go.transform().SetLocalEulerAngles(*n.rotation);
        if (n.scale) go.transform().SetLocalScale(*n.scale);
        for (const PreparedComponent& c : n.components) {
            Component* target = Target(go, c.info);
            for (const PreparedComponent::Step& step : c.steps) {
                if (step.field < 0) {
                    target->SetEnabled(step.enabled);
                    continue;
                }
                void* field = reinterpret_cast<char*>(target) + step.offset;
                if (step.kept) {
                    step.codec->Assign(step.kept.get(), field);
                    continue;
                }
                std::string err;
                _currentPtr = &step.pointer;
                _pointerKept = true;
                if (!step.codec->Read(*step.value, field, this, err))
                    JsonFile::Fail(_file, step.pointer, "expected " + (err.empty() ? std::string(step.codec->TypeLabel()) : err));
            }
        }
        for (const PreparedNode& child : n.children) go.AdoptChild(Replay(child));
    }

    // On a template instance, a component of a type the template already has is patched.
    static Component* Target(GameObject& go, const ComponentTypeInfo* info) {
        for (auto& existing : go.Components())
            if (existing->TypeInfo() == info) return existing.get();
        auto made = info->create();
        Component* target = made.get();
        go.Attach(std::move(made), info);
        return target;
    }

    void ApplyComponent(GameObject& go, const JsonReader& c, PreparedComponent* rec) {
        if (!c.IsObject() || !c.Has("type") || !c["type"].IsString())
            c.Fail("expected a component {\"type\": \"ClassName\", field: value, ...}");
        std::string type = c["type"].Get<std::string>();
        const ComponentTypeInfo* info = ComponentRegistry::Find(type);
        if (!info) c["type"].Fail("unknown component type \"" + type + "\"");
        bool patch = false;
        for (auto& existing : go.Components()) patch = patch || existing->TypeInfo() == info;
        if (!patch && !info->create) c["type"].Fail("\"" + type + "\" is abstract");
        Component* target = Target(go, info);
        if (rec) rec->info = info;
        auto fields = ListFields(*target);
        for (auto& [key, value] : c.Members()) {
            if (key == "type" || key == "comment" || key.rfind("//", 0) == 0) continue;
            const FieldRef* field = nullptr;
            for (auto& f : fields)
                if (key == f.name) { field = &f; break; }
            if (key == "enabled" && !field) {
                const bool enabled = value.Get<bool>();
                target->SetEnabled(enabled);
                if (rec) rec->steps.push_back({-1, enabled, 0, nullptr, nullptr, {}, nullptr});
                continue;
            }
            if (!field) value.Fail("unknown field \"" + key + "\" of " + type);
            if (field->ranged && value.IsNumber() &&
                !(value.Json().get<double>() >= field->min && value.Json().get<double>() <= field->max))
                value.Fail(fmt::format("expected a number from {} to {}, not {}", field->min, field->max, value.Describe()));
            std::string err;
            _currentPtr = &value.Pointer();
            _pointerKept = false;
            if (!field->codec->Read(value.Json(), field->ptr, this, err))
                value.Fail("expected " + (err.empty() ? std::string(field->codec->TypeLabel()) : err));
            if (rec)
                rec->steps.push_back({int(field - fields.data()), true,
                                      static_cast<char*>(field->ptr) - reinterpret_cast<char*>(target), field->codec,
                                      &value.Json(), value.Pointer(), field->codec->Keep(field->ptr)});
        }
    }

    const std::string& _file;
    std::vector<std::string>* _stack;
    std::vector<Pending> _pending;
    // The JSON pointer of the field being read, for the references it defers.
    const std::string* _currentPtr = nullptr;
    bool _pointerKept = false;
};

}  // namespace

void ContentLoader::SetLayerResolver(std::function<int(const std::string&)> resolver) {
    g_layerResolver = std::move(resolver);
}

std::unique_ptr<GameObject> ContentLoader::BuildTemplate(const std::string& path) {
    std::vector<std::string> stack;
    std::unique_ptr<GameObject> first;
    const PreparedTemplate& prepared = Builder::Prepare(path, stack, &first);
    return first ? std::move(first) : Builder::InstanceOf(prepared);
}

std::unique_ptr<GameObject> ContentLoader::BuildNode(const json& node, const std::string& displayName) {
    std::vector<std::string> stack;
    Builder b(displayName, &stack);
    auto go = b.Build(node, "");
    GameObject* root = go.get();
    b.Resolve({&root, 1}, true);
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
