/*
 * Plays named clip states in layers and moves between them on triggers and elapsed time. Loading a
 * controller resolves state names to indexes and checks them, so the running component works with
 * plain indexes. The controller is shared and constant; each Animator keeps its own state, time
 * and clip bindings per layer, and one set of raised triggers for all layers. Everything hangs on
 * Ready, which sets this up on first success. After that the animation system calls
 * AdvanceAnimation, which moves time on, takes at most one transition per layer and applies the
 * pose.
 */
#include "platform/anim/Animator.h"

#include "platform/content/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace sf {

SF_REGISTER_COMPONENT(Animator);

namespace {

// Fits FromJson to the builder form the cache calls. The asset path is dropped because a
// controller does not store it.
std::shared_ptr<const AnimatorController> Build(const json& j, const std::string&, const std::string& file) {
    return AnimatorController::FromJson(j, file);
}

AssetCache<AnimatorController>& Cache() {
    static AssetCache<AnimatorController> c("anim/controllers", "animator controller", &Build);
    return c;
}

std::string Ptr(const std::string& base, const std::string& key) { return base + "/" + key; }
std::string Ptr(const std::string& base, size_t i) { return base + "/" + std::to_string(i); }

void OnlyKeys(const json& j, const std::string& ptr, const std::string& file, std::initializer_list<const char*> keys) {
    CheckKeys(j, file, ptr, keys);
}

// Returns a reference into j, so the JSON value must outlive its use; don't pass a temporary.
const std::string& String(const json& j, const std::string& ptr, const std::string& file) {
    if (!j.is_string()) JsonFile::Fail(file, ptr, "expected a string, not " + detail::Describe(j));
    return j.get_ref<const std::string&>();
}

}  // namespace

// Gives -1 when there is no such state. FromJson refuses duplicate names in a layer, so the first
// match is the only one.
int AnimatorController::Layer::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

// Each layer's states are read in full before its default and transitions, because those name
// states and are turned into indexes at once. Transitions may therefore refer to states in any
// order.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& j, const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    if (!j.is_object()) JsonFile::Fail(file, "", "a controller is an object {\"layers\": [...]}");
    OnlyKeys(j, "", file, {"layers"});
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        JsonFile::Fail(file, "/layers", "expected a non-empty array of layers");
    for (size_t li = 0; li < j["layers"].size(); ++li) {
        const json& lj = j["layers"][li];
        const std::string lp = Ptr("/layers", li);
        if (!lj.is_object()) JsonFile::Fail(file, lp, "expected a layer {\"states\", \"transitions\"}");
        OnlyKeys(lj, lp, file, {"name", "default", "states", "transitions"});
        Layer layer;
        layer.name = lj.contains("name") ? String(lj["name"], Ptr(lp, "name"), file) : "Layer " + std::to_string(li);
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
            JsonFile::Fail(file, Ptr(lp, "states"), "expected a non-empty array of states");
        for (size_t si = 0; si < lj["states"].size(); ++si) {
            const json& sj = lj["states"][si];
            const std::string sp = Ptr(Ptr(lp, "states"), si);
            if (!sj.is_object() || !sj.contains("clip")) JsonFile::Fail(file, sp, "expected a state {\"clip\": name}");
            OnlyKeys(sj, sp, file, {"name", "clip", "speed"});
            State s;
            // A clip that fails to load is reported again under the controller's file and this
            // state's pointer, with the clip's own message inside, so the error shows who asked
            // for it.
            try {
                s.clip = AnimationClip::Load(String(sj["clip"], Ptr(sp, "clip"), file));
            } catch (const ContentError& e) {
                JsonFile::Fail(file, Ptr(sp, "clip"), e.what());
            }
            // Two unnamed states playing "Stickman/Run" would both be called "Run", and the second
            // is refused below; one of them needs a name.
            s.name = sj.contains("name") ? String(sj["name"], Ptr(sp, "name"), file) : s.clip->Name();
            if (sj.contains("speed")) {
                if (!sj["speed"].is_number()) JsonFile::Fail(file, Ptr(sp, "speed"), "expected a number");
                s.speed = sj["speed"].get<float>();
            }
            // Checked before the push, or the state would find itself.
            if (layer.FindState(s.name) >= 0) JsonFile::Fail(file, sp, "a second state named \"" + s.name + "\"");
            layer.states.push_back(std::move(s));
        }
        if (lj.contains("default")) {
            layer.defaultState = layer.FindState(String(lj["default"], Ptr(lp, "default"), file));
            if (layer.defaultState < 0) JsonFile::Fail(file, Ptr(lp, "default"), "no state of that name in the layer");
        }
        if (lj.contains("transitions")) {
            if (!lj["transitions"].is_array()) JsonFile::Fail(file, Ptr(lp, "transitions"), "expected an array");
            for (size_t ti = 0; ti < lj["transitions"].size(); ++ti) {
                const json& tj = lj["transitions"][ti];
                const std::string tp = Ptr(Ptr(lp, "transitions"), ti);
                if (!tj.is_object() || !tj.contains("from"))
                    JsonFile::Fail(file, tp, "expected a transition {\"from\", \"to\", \"trigger\" and/or \"exitTime\"}");
                OnlyKeys(tj, tp, file, {"from", "to", "trigger", "exitTime"});
                Transition t;
                const std::string& from = String(tj["from"], Ptr(tp, "from"), file);
                // For "*" the index keeps its initial negative value, which AdvanceAnimation reads
                // as "from any state". A state that is itself named "*" can't be singled out here.
                if (from != "*") {
                    t.from = layer.FindState(from);
                    if (t.from < 0) JsonFile::Fail(file, Ptr(tp, "from"), "no state \"" + from + "\" in the layer");
                }
                // Without "to" the transition leads to the layer's default state, which is why the
                // default is settled earlier.
                t.to = tj.contains("to") ? layer.FindState(String(tj["to"], Ptr(tp, "to"), file)) : layer.defaultState;
                if (t.to < 0) JsonFile::Fail(file, Ptr(tp, "to"), "no state of that name in the layer");
                if (tj.contains("trigger")) t.trigger = String(tj["trigger"], Ptr(tp, "trigger"), file);
                if (tj.contains("exitTime")) {
                    if (!tj["exitTime"].is_number() || tj["exitTime"].get<float>() < 0)
                        JsonFile::Fail(file, Ptr(tp, "exitTime"), "expected a normalised time of 0 or more");
                    // Measured in clip lengths and free to exceed 1: on a loop, 2.5 means after
                    // two and a half rounds. A negative value means no exit time, so the file may
                    // not give one.
                    t.exitTime = tj["exitTime"].get<float>();
                }
                if (t.trigger.empty() && t.exitTime < 0)
                    JsonFile::Fail(file, tp, "a transition needs a trigger, an exitTime or both");
                // Without a trigger an any-state transition would fire every frame.
                if (t.from < 0 && t.trigger.empty()) JsonFile::Fail(file, tp, "a transition from \"*\" needs a trigger");
                // Gathers the names from all layers, so that SetTrigger can report a name no
                // transition uses.
                if (!t.trigger.empty()) c->_triggers.insert(t.trigger);
                layer.transitions.push_back(std::move(t));
            }
        }
        c->_layers.push_back(std::move(layer));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) { return Cache().Load(path); }
bool AnimatorController::Check(const std::string& path, std::string& why) { return Cache().Check(path, why); }
void AnimatorController::ClearCache() { Cache().Clear(); }

void Animator::Reflect(Reflector& r) {
    r.Field("_controller", _controller);
    r.Field("_speed", _speed);
}

// Does its work once; later calls only test _def. A failed load leaves _def null, so the next call
// tries again. After success _controller is not looked at again here.
bool Animator::Ready() {
    if (_def) return true;
    if (_controller.Empty()) return false;
    _def = Cache().Find(_controller.name);
    if (!_def) return false;
    _layers.resize(_def->Layers().size());
    for (size_t i = 0; i < _layers.size(); ++i) {
        // One binding per state, empty until that state first plays.
        _layers[i].bindings.resize(_def->Layers()[i].states.size());
        Enter(int(i), _def->Layers()[i].defaultState, 0);
    }
    return true;
}

void Animator::Awake() {
    if (!Ready()) Log::Errorf("{}: Animator has no controller", Name());
}

// Joins the list even without a controller, and AdvanceAnimation then returns at once. Disabling
// leaves states and times as they are, so enabling again resumes where it stopped.
void Animator::OnEnable() {
    if (auto* sys = AnimationSystem::Current()) sys->Add(this);
}

void Animator::OnDisable() {
    if (auto* sys = AnimationSystem::Current()) sys->Remove(this);
}

// A hard cut with no blending. The indexes must be valid, and the pose is not touched until the
// next AdvanceAnimation applies it.
void Animator::Enter(int layer, int state, float time) {
    LayerState& l = _layers[size_t(layer)];
    l.state = state;
    l.time = time;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (Ready()) {
        const auto& layers = _def->Layers();
        for (int i = 0; i < int(layers.size()); ++i) {
            // A negative layer searches all of them in order and stops at the first with such a
            // state. A layer number that is too high matches none and ends in the error below.
            if (layer >= 0 && i != layer) continue;
            int s = layers[size_t(i)].FindState(state);
            if (s < 0) continue;
            // Turns clip lengths into seconds: 0.5 of a 2-second clip starts at 1.
            Enter(i, s, normalizedTime * layers[size_t(i)].states[size_t(s)].clip->Length());
            return true;
        }
    }
    Log::Errorf("{}: Animator has no state \"{}\"{}", Name(), state,
                layer >= 0 ? " on layer " + std::to_string(layer) : std::string());
    return false;
}

// The trigger stays raised until a transition uses it up or ResetTrigger drops it, however many
// frames pass. Raising it twice counts once.
void Animator::SetTrigger(const std::string& name) {
    if (!Ready() || !_def->HasTrigger(name)) {
        Log::Errorf("{}: Animator has no trigger \"{}\"", Name(), name);
        return;
    }
    _setTriggers.insert(name);
}

void Animator::ResetTrigger(const std::string& name) { _setTriggers.erase(name); }

// Being const, it can't call Ready: before the controller is set up it gives an empty name.
std::string Animator::CurrentState(int layer) const {
    if (!_def || layer < 0 || layer >= LayerCount()) return {};
    return _def->Layers()[size_t(layer)].states[size_t(_layers[size_t(layer)].state)].name;
}

// Not wrapped: 3 seconds into a 2-second loop gives 1.5. The division holds because loading
// refuses clips without a length above 0.
float Animator::NormalizedTime(int layer) const {
    if (!_def || layer < 0 || layer >= LayerCount()) return 0;
    const LayerState& l = _layers[size_t(layer)];
    return l.time / _def->Layers()[size_t(layer)].states[size_t(l.state)].clip->Length();
}

void Animator::AdvanceAnimation(float dt) {
    if (!_def) return;
    for (size_t li = 0; li < _layers.size(); ++li) {
        const AnimatorController::Layer& def = _def->Layers()[li];
        LayerState& l = _layers[li];
        // The time is kept unwrapped, which is what lets an exitTime above 1 be reached on a
        // looping clip. A negative speed runs it backwards.
        l.time += dt * _speed * def.states[size_t(l.state)].speed;
        // One transition per layer and frame: any-state ones first, then the current state's, in
        // file order.
        for (int pass = 0; pass < 2; ++pass) {
            const AnimatorController::Transition* fired = nullptr;
            for (const auto& t : def.transitions) {
                // The first pass lets through only any-state transitions, the second only those
                // leaving the current state.
                if ((pass == 0) != (t.from < 0) || (pass == 1 && t.from != l.state)) continue;
                if (!t.trigger.empty() && !_setTriggers.count(t.trigger)) continue;
                // With exitTime 0.9 on a 2-second clip, the transition waits until 1.8 seconds. If
                // a trigger is given too, both conditions must hold.
                if (t.exitTime >= 0 && l.time / def.states[size_t(l.state)].clip->Length() < t.exitTime) continue;
                fired = &t;
                break;
            }
            if (fired) {
                // The triggers are shared by all layers, so one used here is gone for the layers
                // after this one in the same frame.
                if (!fired->trigger.empty()) _setTriggers.erase(fired->trigger);
                Enter(int(li), fired->to, 0);
                // Without this break the second pass would go on to test the transitions of the
                // state just entered.
                break;
            }
        }
        // Looked up only now because a transition may have changed the state; the new one is posed
        // at its time 0 in this same frame.
        const AnimatorController::State& s = def.states[size_t(l.state)];
        ClipBinding& b = l.bindings[size_t(l.state)];
        // Resolved when the state first plays and kept from then on, so objects added to the tree
        // later are not picked up by this binding.
        if (!b.Bound()) b.Bind(s.clip, *gameObject());
        // A state does not end by itself: a Once clip rests on its last pose until a transition or
        // Play leaves it.
        WrapMode wrap = s.clip->Wrap() == WrapMode::Once ? WrapMode::Hold : s.clip->Wrap();
        // Only the time handed to the clip is wrapped, not l.time. Layers apply in order, so where
        // two animate the same property the later one wins.
        b.Apply(s.clip->WrapTime(l.time, wrap));
    }
}

}  // namespace sf
