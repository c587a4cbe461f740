/*
 * Start applies the weapon and team once, then Update polls each frame and replays the clip
 * whenever it is no longer playing.
 */
#include "player/StickmanPoseDemo.h"

#include "platform/anim/Animation.h"
#include "platform/reflect/Reflector.h"
#include "player/StickmanWeaponsView.h"
#include "player/TeamMaterialSetter.h"

SF_REGISTER_COMPONENT(StickmanPoseDemo);

void StickmanPoseDemo::Reflect(sf::Reflector& r) {
    r.Field("_weapon", _weapon);
    r.Field("_team", _team, 0, 2);
    r.Field("_clip", _clip);
    r.Field("_firing", _firing);
}

void StickmanPoseDemo::Start() {
    if (auto* view = GetComponent<StickmanWeaponsView>()) view->SetWeapon(_weapon);
    if (auto* setter = GetComponent<TeamMaterialSetter>()) setter->SetTeam(_team);
    // Called directly so the clip starts now, after SetWeapon has put the right weapon model up
    // for the firing effect switched on there.
    Update();
}

void StickmanPoseDemo::Update() {
    auto* animation = GetComponent<sf::Animation>();
    if (!animation || _clip.empty() || animation->IsPlaying(_clip)) return;
    animation->Play(_clip);
    // Each play of a firing clip is a new shot, as armed stickmen fire.
    if (auto* view = GetComponent<StickmanWeaponsView>(); view && _firing) view->SetWeaponFiring(true, true, _weapon);
}
