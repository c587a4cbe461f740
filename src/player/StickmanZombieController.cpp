#include "player/StickmanZombieController.h"

#include "core/GameModel.h"
#include "player/HitTarget.h"
#include "player/PlayerInput.h"
#include "player/StickmanController.h"
#include "player/StickmanSounds.h"
#include "player/TeamMaterialSetter.h"
#include "ui/GameUIView.h"
#include "platform/anim/Animation.h"
#include "platform/device/Device.h"
#include "platform/gui/Joystick.h"
#include "platform/gui/PointerHandlers.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "world/GameFactory.h"

SF_REGISTER_COMPONENT(StickmanControllerZombie);

namespace {

}  // namespace

void StickmanControllerZombie::Reflect(sf::Reflector& r) {
    r.Field("cc", cc);
    r.Field("_characterAnimationTop", _characterAnimationTop);
    r.Field("_characterAnimationLegs", _characterAnimationLegs);
    r.Field("SHOOT", SHOOT);
    r.Field("RUN", RUN);
    r.Field("IDLE", IDLE);
    r.Field("_lastImpactTime", _lastImpactTime);
    r.Field("_sounds", _sounds);
    r.Field("_camera", _camera);
    r.Field("_walkSpeed", _walkSpeed);
    r.Method("ShootShart", &StickmanControllerZombie::ShootShart);
    r.Method("ShootStop", &StickmanControllerZombie::ShootStop);
    r.Method("OnRotate180", &StickmanControllerZombie::OnRotate180);
    r.Method("ShootCapture", &StickmanControllerZombie::ShootCapture);
}

void StickmanControllerZombie::OnEnable() { GameModel::OnGetDamage.Add(this, &StickmanControllerZombie::OnGetDamage); }

void StickmanControllerZombie::OnDisable() { GameModel::OnGetDamage.Remove(this, &StickmanControllerZombie::OnGetDamage); }

void StickmanControllerZombie::Start() {
    AttachToHud();
    // Kept for the shape the other stickmen share; the zombie shows the same three clips whatever
    // the weapon.
    const WeaponAnimationsInfo zombie(SHOOT, RUN, IDLE);
    for (int w = 0; w <= int(WeaponTypes::M16); ++w) WeaponsAnimationDictionary[WeaponTypes(w)] = zombie;

    // Content normally links these; a bare zombie finds them on its own object.
    if (!_characterAnimationTop) _characterAnimationTop = GetComponent<sf::Animation>();
    if (!_characterAnimationLegs && _characterAnimationTop) {
        // Content holds one player per object; the legs get theirs on the same bones, empty until
        // they borrow the upper body's clips.
        auto* legs = _characterAnimationTop->gameObject()->AddComponent<sf::Animation>();
        legs->_playAutomatically = false;
        _characterAnimationLegs = legs;
        // Both players pose the whole body; the upper body re-joins the animation walk after
        // the legs so that it poses last and a bite always shows, running or not.
        _characterAnimationTop->SetEnabled(false);
        _characterAnimationTop->SetEnabled(true);
    }
    if (!_sounds) _sounds = GetComponent<StickmanSounds>();
    if (!cc) cc = GetComponentInChildren<sf::CharacterMover>();
    // Always the zombie's colours, whatever team the match was set up with.
    if (auto* setter = GetComponent<TeamMaterialSetter>()) setter->SetTeam(0);
    GameModel::PlayerZombie = this;
}

void StickmanControllerZombie::AttachToHud() {
    GameUIView* hud = GameUIView::Instance.Get();
    if (!hud) return;
    // No turn strip: the zombie has no swipe turning.
    AttachControls(hud->ButtonShootGO.Get(), hud->ButtonTurnGO.Get(), hud->Joytstick.Get());
}

void StickmanControllerZombie::AttachControls(sf::GameObject* shootButton, sf::GameObject* turnButton,
                                              sf::Joystick* joystick) {
    _controlsAttached = true;
    _joystick = joystick;
    // Handlers are owned by this component, so they die with the zombie.
    if (shootButton) {
        auto& h = sf::PointerHandlers::Of(*shootButton);
        h.AddPointerDown(this, [this](const sf::PointerEvent&) { ShootShart(); });
        h.AddPointerUp(this, [this](const sf::PointerEvent&) { _shooting = false; });
    }
    if (turnButton) sf::PointerHandlers::Of(*turnButton).AddPointerDown(this, [this](const sf::PointerEvent&) { OnRotate180(); });
}

float StickmanControllerZombie::JoystickHorizontal() const {
    return _joystick ? _joystick->Horizontal() : sf::Input::GetAxis("Horizontal");
}

void StickmanControllerZombie::LateUpdate() {
    if (IsDestroyRequested() || gameObject()->IsDestroyRequested()) return;  // died this frame
    if (!_controlsAttached && GameUIView::Instance) AttachToHud();
    const float dt = sf::Time::DeltaTime();

    KeepOnGround();
    if (sf::Device::IsDevelopmentRun() && sf::Input::GetKeyDown("A")) sf::Time::SetTimeScale(1.f);
    transform().Rotate({0.f, JoystickHorizontal() * 120.f * dt + PlayerInput::LookDegrees(), 0.f});

    // Keys, mouse buttons and pads bite and turn about as the fire and turn buttons do.
    if (PlayerInput::FirePressed()) ShootShart();
    if (PlayerInput::FireReleased()) _shooting = false;
    if (PlayerInput::TurnAboutPressed()) OnRotate180();
    PlayerInput::KeepPointerWhilePlaying();

    if (_shooting) {
        if (_characterAnimationTop && !_running)
            if (const sf::AnimationState* shoot = _characterAnimationTop->GetState(SHOOT); shoot && shoot->Time() == 0.f)
                PlayAnimationTop(SHOOT);
        if (_lastImpactTime < float(sf::Time::SceneTime()) - BITE_INTERVAL) Bite();
    }
    UpdateLocomotion();
}

void StickmanControllerZombie::KeepOnGround() {
    // Walking and ground contact in one sweep, as for the armed player: a grounded zombie is
    // pressed down a little, an airborne one falls at the gravity's magnitude per second.
    if (!cc) return;
    const float dt = sf::Time::DeltaTime();
    glm::vec3 forward = transform().Forward();
    forward.y = 0.f;
    glm::vec3 walk(0.f);
    if (glm::length(forward) > 1e-4f)
        walk = glm::normalize(forward) * (sf::Input::GetAxis("Vertical") * _walkSpeed * dt);
    const glm::vec3 fall = cc->IsGrounded() ? glm::vec3(0.f, -0.3f * dt, 0.f) : sf::Physics::Gravity() * dt;
    cc->Move(walk + fall);
}

void StickmanControllerZombie::Bite() {
    const float dt = sf::Time::DeltaTime();
    HitTarget* target = EnemyInFront();
    auto* targetComponent = dynamic_cast<sf::Component*>(target);
    if (target && targetComponent &&
        glm::distance(transform().Position(), targetComponent->transform().Position()) < BITE_RANGE) {
        const glm::vec3 at = target->HitBloodPoint();
        const glm::quat rotation = transform().Rotation();
        switch (target->HitBloodType()) {
            case BloodType::ZombieBlood: GameFactory::CreateZombieBloodImpact(at, rotation); break;
            case BloodType::RedBlood: GameFactory::CreateBloodImpact(at, rotation); break;
            case BloodType::None: break;
        }
        target->GetDamage((target->HitTeam() <= 0 ? BITE_DAMAGE_ZOMBIE : BITE_DAMAGE) * dt, true);
        GameModel::AddHealth(BITE_HEAL * dt);
    }
    // A miss leaves no mark: teeth do not chip walls.
    _lastImpactTime = float(sf::Time::SceneTime());
}

HitTarget* StickmanControllerZombie::EnemyInFront() const {
    return HitTarget::InLineOfFire(transform().Position(), transform().Forward(), StickmanController::LINE_OF_FIRE_LOW,
                                   StickmanController::LINE_OF_FIRE_HIGH, StickmanController::SHOT_RANGE);
}

void StickmanControllerZombie::UpdateLocomotion() {
    const float v = sf::Input::GetAxis("Vertical");
    const float h = sf::Input::GetAxis("Horizontal");
    if (v != 0.f) {
        // The legs go first, while _running still says whether a bite was shown standing.
        PlayAnimationLegs(RUN);
        _running = true;
        if (!_shooting) PlayAnimationTop(RUN);
        GameModel::SetFood(GameModel::Food() - 0.001f * sf::Time::DeltaTime());
    } else if (h == 0.f) {
        _running = false;
        if (!_shooting) {
            PlayAnimationTop(IDLE);
            PlayAnimationLegs(IDLE);
        }
    }
}

bool StickmanControllerZombie::ShowsPlayingClip(sf::Animation* player, const std::string& current, const std::string& name) {
    if (!player || current != name) return false;
    const sf::AnimationState* state = player->GetState(current);
    return state && state->IsPlaying();
}

void StickmanControllerZombie::PlayAnimationTop(const std::string& animationName) {
    // A bite is never cut short by running or standing.
    if (ShowsPlayingClip(_characterAnimationTop.Get(), _topClip, SHOOT)) return;
    if (!_characterAnimationTop || !_characterAnimationTop->GetState(animationName)) return;
    _topClip = animationName;
    _characterAnimationTop->Play(animationName);
}

void StickmanControllerZombie::PlayAnimationLegs(const std::string& animationName) {
    if (ShowsPlayingClip(_characterAnimationLegs.Get(), _legsClip, SHOOT) && !_running) return;
    sf::Animation* legs = _characterAnimationLegs.Get();
    if (!legs || !_characterAnimationTop) return;
    if (!legs->GetState(animationName)) {
        // The legs borrow the upper body's clip of that name.
        const sf::AnimationState* top = _characterAnimationTop->GetState(animationName);
        if (!top) return;
        if (auto clip = sf::AnimationClip::Find(top->Clip().Path())) legs->AddClip(clip);
        if (!legs->GetState(animationName)) return;
    }
    _legsClip = animationName;
    legs->Play(animationName);
}

void StickmanControllerZombie::ShootShart() {
    if (IsDestroyRequested()) return;
    _shooting = true;
    PlayAnimationTop(SHOOT);
    if (!_running) PlayAnimationLegs(SHOOT);
    Invoke("ShootStop", BITE_DURATION);
}

void StickmanControllerZombie::ShootStop() { _shooting = false; }

void StickmanControllerZombie::OnRotate180() { transform().Rotate({0.f, 180.f, 0.f}); }

void StickmanControllerZombie::OnGetDamage(bool attack) {
    if (attack && _sounds) _sounds->PlayGetDamage();
    if (sf::Device::IsDevelopmentRun() && GameModel::GodMode) return;
    if (GameModel::Health() < 0.f) Die();
}

void StickmanControllerZombie::Die() {
    // Several damage events can arrive in the frame of death; only the first ends the life.
    if (IsDestroyRequested() || _dead) return;
    _dead = true;
    GameFactory::CreateRagdollZombie(transform().Position(), transform().Rotation());
    GameModel::LogFlurryEvent("Died");
    if (_camera) _camera->gameObject()->SetParentObject(gameObject()->Parent());
    GameModel::OnGameOverInvoke();
    sf::SceneManager::Destroy(gameObject());
    // Absent from now on, not only from the end of the frame.
    GameModel::PlayerZombie.Reset();
}

void StickmanControllerZombie::ShootCapture() {
    if (sf::Device::IsDevelopmentRun()) sf::Time::SetTimeScale(0.f);
}
