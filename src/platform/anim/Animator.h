#pragma once
// Animator: plays named states, one clip each, on one or more layers, and moves between them by
// triggers and exit times described in a controller file, assets/anim/controllers/<path>.json:
//
//   { "layers": [ { "name": "Base", "default": "Idle",
//       "states": [ {"name": "Idle", "clip": "Bubble/Idle"}, {"clip": "Bubble/Pop", "speed": 2} ],
//       "transitions": [ {"from": "Idle", "to": "Pop", "trigger": "Pop"},
//                        {"from": "Pop", "exitTime": 1.0},
//                        {"from": "*", "to": "Idle", "trigger": "Reset"} ] } ] }
//
// A state is named after its clip unless it has a "name". A transition fires when its trigger is
// set (the trigger is then used up) and, with an "exitTime", once the state's normalised time has
// reached it; "*" is any state and needs a trigger; without a "to" it returns to the layer's
// default state. Layers are sampled in order, so a later layer wins where two animate the same
// property. States never end: a "once" clip holds its last pose.
// Disabling the component freezes it where it is; enabling it again carries on.

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/content/AssetRef.h"
#include "platform/scene/Component.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sf {

class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::string trigger;
        float exitTime = -1;  // below 0: none
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<Transition> transitions;
        int FindState(const std::string& name) const;
    };

    const std::vector<Layer>& Layers() const { return _layers; }
    /// True when some transition uses the trigger.
    bool HasTrigger(const std::string& name) const { return _triggers.count(name) > 0; }

    /// Loads (cached) assets/anim/controllers/<path>.json; throws ContentError naming the file and
    /// the JSON pointer.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    static std::shared_ptr<const AnimatorController> FromJson(const json& j, const std::string& displayName);
    static void ClearCache();
    static const char* AssetLabel() { return "an animator controller"; }
    static bool Check(const std::string& path, std::string& why);

private:
    std::vector<Layer> _layers;
    std::set<std::string> _triggers;
};

class Animator : public Component, public Animated {
    SF_COMPONENT(Animator)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Enters a state at a normalised time (0 the start, 1 one cycle). Layer -1: the first layer
    /// that has the state. False with an error line when there is no such state.
    bool Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    /// Sets a trigger until a transition uses it; an unknown trigger is an error line.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return _setTriggers.count(name) > 0; }

    int LayerCount() const { return int(_layers.size()); }
    /// The current state's name on a layer ("" for a layer that does not exist).
    std::string CurrentState(int layer = 0) const;
    bool IsInState(const std::string& state, int layer = 0) const { return CurrentState(layer) == state; }
    /// Time in the current state over its clip's length: 0.5 halfway through the first cycle,
    /// 2.25 a quarter into the third.
    float NormalizedTime(int layer = 0) const;
    /// A rate applied to every layer.
    float Speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }

    void AdvanceAnimation(float dt) override;
    bool AnimationLive() const override { return IsActiveAndEnabled() && !IsDestroyRequested(); }

    AssetRef<AnimatorController> _controller;
    float _speed = 1;

private:
    struct LayerState {
        int state = 0;
        float time = 0;
        std::vector<ClipBinding> bindings;  // one per state, bound when first sampled
    };
    void Enter(int layer, int state, float time);
    bool Ready();
    std::shared_ptr<const AnimatorController> _def;
    std::vector<LayerState> _layers;
    std::set<std::string> _setTriggers;
};

}  // namespace sf
