/*
 * Plays clips by name on one object. BuildStates turns the clip references into one AnimationState
 * per name; Play starts one, rewinds the rest and binds it to the object. While enabled, the
 * component is registered with the AnimationSystem, and AdvanceAnimation moves the time on and
 * applies the pose. At most one state plays at a time, and states are added but not removed, so
 * pointers from GetState last as long as the component.
 */
#include "platform/anim/Animation.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace sf {

SF_REGISTER_COMPONENT(Animation);

void Animation::Reflect(Reflector& r) {
    r.Field("_clips", _clips);
    r.Field("_clip", _clip);
    r.Field("_playAutomatically", _playAutomatically);
}

// The name is the key: the first clip under a name stays, and a different clip of that name is
// dropped with a warning. The same clip given twice just returns its state.
AnimationState* Animation::AddState(std::shared_ptr<const AnimationClip> clip) {
    if (auto* existing = GetState(clip->Name())) {
        if (&existing->Clip() != clip.get())
            Log::Warningf("{}: two clips are named \"{}\"; {} is used", Name(), clip->Name(), existing->Clip().Path());
        return existing;
    }
    auto s = std::make_unique<AnimationState>();
    // Must be read before the next line moves the clip away.
    s->_wrap = clip->Wrap();
    s->_clip = std::move(clip);
    _states.push_back(std::move(s));
    return _states.back().get();
}

// Play and AddClip call this too, so both work before Awake. It runs once, so later changes to
// _clips have no effect; AddClip is the way to add more.
void Animation::BuildStates() {
    if (_built) return;
    _built = true;
    for (auto& ref : _clips)
        if (auto clip = AnimationClip::Find(ref.name)) AddState(clip);
    if (!_clip.Empty())
        if (auto clip = AnimationClip::Find(_clip.name)) AddState(clip);
}

bool Animation::AddClip(const std::string& path) {
    BuildStates();
    auto clip = AnimationClip::Find(path);
    if (!clip) return false;
    AddState(clip);
    return true;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    BuildStates();
    if (clip) AddState(std::move(clip));
}

void Animation::Awake() { BuildStates(); }

void Animation::OnEnable() {
    if (auto* sys = AnimationSystem::Current()) sys->Add(this);
    // OnDisable does not rewind, so a clip that was playing then is still marked as playing and
    // goes on from its time instead of being started again.
    if (_playAutomatically && !_clip.Empty() && !IsPlaying()) Play();
}

void Animation::OnDisable() {
    if (auto* sys = AnimationSystem::Current()) sys->Remove(this);
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : _states)
        if (s->Name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

bool Animation::Play() {
    if (_clip.Empty()) {
        Log::Errorf("{}: Animation has no default clip to play", Name());
        return false;
    }
    // Takes the part of the path after the last slash as the clip's name: "anims/Run" gives "Run".
    // Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole string is used.
    return Play(_clip.name.substr(_clip.name.rfind('/') + 1));
}

bool Animation::Play(const std::string& name) {
    BuildStates();
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Errorf("{}: Animation has no clip \"{}\"", Name(), name);
        return false;
    }
    for (auto& other : _states)
        if (other.get() != s) other->Rewind();
    // A clip that already plays keeps its time; a stopped one starts where it was left (0 unless
    // its time was set on purpose).
    s->_playing = true;
    if (!s->_binding.Bound()) s->_binding.Bind(s->_clip, *gameObject());
    return true;
}

void Animation::Stop() {
    for (auto& s : _states) s->Rewind();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->Rewind();
}

bool Animation::IsPlaying() const {
    for (auto& s : _states)
        if (s->_playing) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->_playing;
}

void Animation::AdvanceAnimation(float dt) {
    for (auto& s : _states) {
        if (!s->_playing) continue;
        s->_time += dt * s->_speed;
        const float len = s->Length();
        // With a length of 2 and a time of 1.95, a step of 0.1 gives 2.05 and ends the clip on its
        // pose at 2. Played backwards from time 0, a clip ends at its first step, so its time must
        // be set first.
        if (s->_wrap == WrapMode::Once && (s->_time >= len || s->_time < 0)) {
            // The end pose stays on the object; the clip itself is over and reads time 0.
            s->_binding.Apply(s->_time >= len ? len : 0.f);
            s->Rewind();
        } else {
            // Only the pose uses the wrapped time; _time itself keeps growing, so a looping clip's
            // NormalizedTime can pass 1.
            s->_binding.Apply(s->_clip->WrapTime(s->_time, s->_wrap));
        }
    }
}

}  // namespace sf
