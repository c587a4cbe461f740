#include "platform/anim/AnimationSystem.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace sf {

SF_REGISTER_SYSTEM(AnimationSystem);

AnimationSystem* AnimationSystem::Current() {
    Engine* e = Engine::Instance();
    return e ? e->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animated* a) {
    if (std::find(_live.begin(), _live.end(), a) == _live.end()) _live.push_back(a);
}

void AnimationSystem::Remove(Animated* a) { std::erase(_live, a); }

void AnimationSystem::Advance(float dt) {
    // A sampled "active" key may disable an animated object and so remove it from the list
    // mid-walk: walk a copy and skip whatever went quiet meanwhile. Nothing is freed before
    // the end of the frame, so the pointers stay valid for the walk.
    _walk = _live;
    for (Animated* a : _walk)
        if (a->AnimationLive()) a->AdvanceAnimation(dt);
}

}  // namespace sf
