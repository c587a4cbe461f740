#pragma once
// Animation: plays named clips on its object and the bones below it. Playing a clip stops and
// rewinds the others; playing the clip that already plays keeps its time, so calling Play every
// frame is harmless. A "once" clip that reaches its end stops and reads time 0 again, which is how
// callers tell that a shot or a jump has finished.

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace sf {

/// One clip's playback on an Animation: time, speed and wrap mode can be read and set at any time.
class AnimationState {
public:
    const std::string& Name() const { return _clip->Name(); }
    const AnimationClip& Clip() const { return *_clip; }
    float Length() const { return _clip->Length(); }

    /// Seconds since the clip started (0 while it is not playing or after it ended).
    float Time() const { return _time; }
    void SetTime(float t) { _time = t; }
    float NormalizedTime() const { return _time / Length(); }
    void SetNormalizedTime(float n) { _time = n * Length(); }
    /// Playback rate; 1 is the clip's own pace, negative plays backwards.
    float Speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode w) { _wrap = w; }
    bool IsPlaying() const { return _playing; }

private:
    friend class Animation;
    void Rewind() {
        _playing = false;
        _time = 0;
    }
    std::shared_ptr<const AnimationClip> _clip;
    ClipBinding _binding;
    float _time = 0, _speed = 1;
    WrapMode _wrap = WrapMode::Once;
    bool _playing = false;
};

class Animation : public Component, public Animated {
    SF_COMPONENT(Animation)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays the default clip (_clip).
    bool Play();
    /// Plays the clip of that name; false with an error line when the object has no such clip.
    bool Play(const std::string& name);
    /// Stops every clip and rewinds it.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    /// The state of a clip by name, or null.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return _states; }
    /// Adds a clip by asset path at run time; false with an error line when it does not load.
    bool AddClip(const std::string& path);
    /// Adds a clip built elsewhere (tools, benchmarks).
    void AddClip(std::shared_ptr<const AnimationClip> clip);

    void AdvanceAnimation(float dt) override;
    bool AnimationLive() const override { return IsActiveAndEnabled() && !IsDestroyRequested(); }

    std::vector<AnimationClipRef> _clips;
    AnimationClipRef _clip;  // the default clip; joins the list if it is not in it
    bool _playAutomatically = true;

private:
    AnimationState* AddState(std::shared_ptr<const AnimationClip> clip);
    void BuildStates();
    std::vector<std::unique_ptr<AnimationState>> _states;
    bool _built = false;
};

}  // namespace sf
