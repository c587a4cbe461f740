/*
 * Drives the player from LateUpdate: it moves the body, turns it, takes fire and turn-about
 * presses, runs the firing step and last picks the body clip. HUD handlers and key bindings end in
 * the same methods, which set the flags that the frame step acts on. Weapon, ammunition, food and
 * health live in GameModel, so firing here and damage from elsewhere meet there. Start fills the
 * clip table and publishes the player, and death withdraws it again.
 */
#include "player/StickmanController.h"

#include "core/GameModel.h"
#include "player/HitTarget.h"
#include "player/PlayerInput.h"
#include "player/StickmanSounds.h"
#include "player/StickmanWeaponsView.h"
#include "player/TeamMaterialSetter.h"
#include "services/InterstitialIntegration.h"
#include "ui/GameUIView.h"
#include "ui/GameUIViewLevels.h"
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
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "world/GameFactory.h"

#include <cmath>

SF_REGISTER_COMPONENT(StickmanController);

namespace {

// The static object registers its hook while the program loads, so a reset of GameModel also drops
// the Instance reference.
struct StickmanControllerStatics {
    StickmanControllerStatics() {
        GameModel::AddResetHook([] { StickmanController::Instance.Reset(); });
    }
} g_statics;

bool IsPistol(WeaponTypes w) { return w == WeaponTypes::Pistol1 || w == WeaponTypes::Pistol2; }

}  // namespace

void StickmanController::Reflect(sf::Reflector& r) {
    r.Field("cc", cc);
    r.Field("_characterAnimationTop", _characterAnimationTop);
    r.Field("_weaponsView", _weaponsView);
    r.Field("_lastImpactTime", _lastImpactTime);
    r.Field("_gameViewLevels", _gameViewLevels);
    r.Field("_sounds", _sounds);
    r.Field("_camera", _camera);
    r.Field("_materialSetter", _materialSetter);
    r.Field("_frontPoint", _frontPoint);
    r.Field("_walkSpeed", _walkSpeed);
    r.Field("_pressLR", _pressLR);
    r.Field("_mouseOldLRPosX", _mouseOldLRPosX);
    r.Field("needMouseUp", needMouseUp);
    r.Method("ShootShart", &StickmanController::ShootShart);
    r.Method("ShootStop", &StickmanController::ShootStop);
    r.Method("OnRotate180", &StickmanController::OnRotate180);
    r.Method("OnBeginPressLR", &StickmanController::OnBeginPressLR);
    r.Method("OnEndPressLR", &StickmanController::OnEndPressLR);
    r.Method("TryAddStartWeapon", &StickmanController::TryAddStartWeapon);
    r.Method("AddStartWeapon", &StickmanController::AddStartWeapon);
    r.Method("ShootCapture", &StickmanController::ShootCapture);
}

// The handler is registered only while the component is enabled; OnDisable has to name the same
// object and method to take it off again.
void StickmanController::OnEnable() { GameModel::OnGetDamage.Add(this, &StickmanController::OnGetDamage); }

void StickmanController::OnDisable() { GameModel::OnGetDamage.Remove(this, &StickmanController::OnGetDamage); }

void StickmanController::Start() {
    Instance = this;
    AttachToHud();
    GameModel::FrontPoint = _frontPoint;
    WeaponsModel::Init();

    // None shares the pistol's clips, so a player without a weapon can still walk and stand,
    // although ShootShart refuses to fire for it.
    const WeaponAnimationsInfo pistol("Fire 1Pistol", "Run Pistol", "Aiming 1Pistol");
    const WeaponAnimationsInfo rifle("Fire SniperRifle", "Run Rifle", "Idle Rifle");
    for (WeaponTypes w : {WeaponTypes::None, WeaponTypes::Pistol1, WeaponTypes::Pistol2})
        WeaponsAnimationDictionary[w] = pistol;
    for (WeaponTypes w : {WeaponTypes::Ak47, WeaponTypes::M16, WeaponTypes::MachineGun, WeaponTypes::Uzi,
                          WeaponTypes::Sniper, WeaponTypes::Shotgun})
        WeaponsAnimationDictionary[w] = rifle;

    // Content normally links these; a bare player finds them on its own object.
    if (!_characterAnimationTop) _characterAnimationTop = GetComponent<sf::Animation>();
    if (!_sounds) _sounds = GetComponent<StickmanSounds>();
    if (!_materialSetter) _materialSetter = GetComponent<TeamMaterialSetter>();
    if (!_weaponsView) _weaponsView = GetComponentInChildren<StickmanWeaponsView>();
    if (!cc) cc = GetComponentInChildren<sf::CharacterMover>();
    // A level's player lives in the level's scene and cannot reference the HUD of "GameLevels".
    if (!_gameViewLevels) _gameViewLevels = sf::FindObjectOfType<GameUIViewLevels>();
    // LookAtStickman removes itself if this reference is still empty when it starts.
    GameModel::Player = this;
    if (_materialSetter) _materialSetter->SetTeam(GameModel::PlayerTeam);
}

void StickmanController::AttachToHud() {
    _gameView = GameUIView::Instance;
    GameUIView* hud = _gameView.Get();
    // Without a HUD the attached flag stays false, and LateUpdate tries again on later frames.
    if (!hud) return;
    AttachControls(hud->ButtonShootGO.Get(), hud->ButtonTurnGO.Get(), hud->SliderLR.Get(), hud->Joytstick.Get());
}

void StickmanController::AttachControls(sf::GameObject* shootButton, sf::GameObject* turnButton,
                                        sf::GameObject* turnStrip, sf::Joystick* joystick) {
    // Set even when some controls are null, so LateUpdate stops looking for a HUD and does not
    // hook the handlers a second time.
    _controlsAttached = true;
    _joystick = joystick;
    // Handlers are owned by this component, so they die with the player.
    if (shootButton) {
        auto& h = sf::PointerHandlers::Of(*shootButton);
        h.AddPointerDown(this, [this](const sf::PointerEvent&) { ShootShart(); });
        h.AddPointerUp(this, [this](const sf::PointerEvent&) { ShootStop(); });
    }
    if (turnButton) sf::PointerHandlers::Of(*turnButton).AddPointerDown(this, [this](const sf::PointerEvent&) { OnRotate180(); });
    if (turnStrip) {
        auto& h = sf::PointerHandlers::Of(*turnStrip);
        h.AddPointerDown(this, [this](const sf::PointerEvent&) { OnBeginPressLR(); });
        h.AddPointerUp(this, [this](const sf::PointerEvent&) { OnEndPressLR(); });
    }
}

const WeaponAnimationsInfo& StickmanController::AnimationsOf(WeaponTypes weapon) const {
    // It is static because the method returns a reference, which must outlive the call; weapons
    // missing from the table get this entry.
    static const WeaponAnimationsInfo none;
    auto it = WeaponsAnimationDictionary.find(weapon);
    return it == WeaponsAnimationDictionary.end() ? none : it->second;
}

const std::string& StickmanController::ShootAnimationName() const { return AnimationsOf(GameModel::ActiveWeapon).Shoot; }

void StickmanController::Play(const std::string& clip) {
    if (_characterAnimationTop && !clip.empty()) _characterAnimationTop->Play(clip);
}

float StickmanController::JoystickHorizontal() const {
    // An attached joystick replaces the "Horizontal" axis instead of adding to it.
    return _joystick ? _joystick->Horizontal() : sf::Input::GetAxis("Horizontal");
}

void StickmanController::LateUpdate() {
    if (IsDestroyRequested() || gameObject()->IsDestroyRequested()) return;  // died this frame
    // A HUD that started after the player still gets its controls hooked.
    if (!_controlsAttached && GameUIView::Instance) AttachToHud();
    const float dt = sf::Time::DeltaTime();

    // Walking and ground contact in one sweep, so the mover's velocity shows both. Nothing
    // accumulates a fall speed: a grounded player is pressed down a little, an airborne one
    // falls at the gravity's magnitude per second.
    glm::vec3 forward = transform().Forward();
    // Dropping the height and normalising again keeps the walking speed the same when the body is
    // pitched. The length test below avoids normalising a zero vector when the player faces
    // straight up or down.
    forward.y = 0.f;
    glm::vec3 walk(0.f);
    if (glm::length(forward) > 1e-4f)
        walk = glm::normalize(forward) * (sf::Input::GetAxis("Vertical") * _walkSpeed * dt);
    if (cc) {
        glm::vec3 fall = cc->IsGrounded() ? glm::vec3(0.f, -0.3f * dt, 0.f) : sf::Physics::Gravity() * dt;
        cc->Move(walk + fall);
    }

    if (sf::Device::IsDevelopmentRun() && sf::Input::GetKeyDown("A")) sf::Time::SetTimeScale(1.f);
    // This runs before Turn, so a release seen here frees joystick turning in the same frame.
    if (sf::Input::PointerReleased()) needMouseUp = false;

    Turn();

    // Keys, mouse buttons and pads, as the fire and turn buttons' presses.
    if (PlayerInput::FirePressed()) ShootShart();
    // The release is handled after the press, so a tap that begins and ends within one frame
    // leaves firing off.
    if (PlayerInput::FireReleased()) ShootStop();
    if (PlayerInput::TurnAboutPressed()) OnRotate180();
    PlayerInput::KeepPointerWhilePlaying();

    // Firing is updated before locomotion, so it sees the running flag as the previous frame left
    // it.
    if (_shooting) UpdateShooting();
    UpdateLocomotion();
}

void StickmanController::Turn() {
    if (_pressLR) {
        // Positions are fractions of the screen width, so a swipe from 0.2 to 0.3 turns 0.1 * 300
        // = 30 degrees whatever the frame rate.
        float x = GetFingerXForLR();
        transform().Rotate({0.f, (x - _mouseOldLRPosX) * 300.f, 0.f});
        // Moving the reference along makes the next frame turn only by the finger's new movement.
        _mouseOldLRPosX = x;
    } else if (!needMouseUp) {
        // A deflected joystick is a rate: full deflection turns 120 degrees per second.
        transform().Rotate({0.f, JoystickHorizontal() * 120.f * sf::Time::DeltaTime(), 0.f});
    }
    // The mouse and the pad's right stick turn the player just as a swipe does, whatever the
    // touch controls are doing.
    if (const float look = PlayerInput::LookDegrees(); look != 0.f) transform().Rotate({0.f, look, 0.f});
}

void StickmanController::UpdateShooting() {
    const float dt = sf::Time::DeltaTime();
    const WeaponAnimationsInfo& anims = AnimationsOf(GameModel::ActiveWeapon);
    if (_characterAnimationTop && !_running) {
        // The firing pose repeats for as long as the control is held.
        const sf::AnimationState* shoot = _characterAnimationTop->GetState(anims.Shoot);
        // Only a state standing at time 0 is started; playing it on every frame would disturb a
        // clip already under way.
        if (shoot && shoot->Time() == 0.f) Play(anims.Shoot);
    }

    // Pistols use neither ammunition nor food here. The other weapons drain 60 units a second
    // while firing, so 120 units last two seconds.
    if (!IsPistol(GameModel::ActiveWeapon)) {
        GameModel::SetFood(GameModel::Food() - 0.002f * dt);
        GameModel::Ammo -= 60.f * dt;
        if (GameModel::Ammo < 0.f) RunOutOfAmmo();
    }

    // If the ammunition has just run out, the active weapon is already the pistol, and this pass
    // deals the pistol's damage.
    if (_lastImpactTime < float(sf::Time::SceneTime()) - IMPACT_INTERVAL) ProcessHits();
}

void StickmanController::RunOutOfAmmo() {
    // The pistol takes over without a collect event; the held control keeps firing it. The
    // last frame's overdraw is dropped: an empty weapon holds no rounds, not minus one.
    GameModel::Ammo = 0.f;
    GameModel::ActiveWeapon = WeaponTypes::Pistol1;
    if (_weaponsView) _weaponsView->SetWeapon(WeaponTypes::Pistol1);
    HideAmmoBar();
}

void StickmanController::ProcessHits() {
    const glm::vec3 position = transform().Position();
    const glm::quat rotation = transform().Rotation();
    if (HitTarget* target = EnemyInFront()) {
        const glm::vec3 at = target->HitBloodPoint();
        switch (target->HitBloodType()) {
            case BloodType::ZombieBlood: GameFactory::CreateZombieBloodImpact(at, rotation); break;
            case BloodType::RedBlood: GameFactory::CreateBloodImpact(at, rotation); break;
            case BloodType::None: GameFactory::CreateBulletImpact(at, rotation); break;
        }
        // A weapon without an entry deals 0 damage but still leaves its impact; find also avoids
        // adding an entry to the shared table.
        auto it = WeaponsModel::WeaponsDamageDict.find(GameModel::ActiveWeapon);
        const float damage = it == WeaponsModel::WeaponsDamageDict.end() ? 0.f : it->second;
        // Zombies (team 0) take the plain damage and the blue and red teams three times as much: a
        // base of 2 becomes 6 before the frame time is applied.
        const float multiplier = target->HitTeam() <= 0 ? 1.f : 3.f;
        target->GetDamage(multiplier * damage * sf::Time::DeltaTime(), true);
    } else {
        // With no target in the fan, a single ray from the player's own height decides where a
        // bullet mark goes, if anywhere.
        sf::RaycastHit hit;
        if (sf::Physics::Raycast(position, transform().Forward(), SHOT_RANGE, hit) && hit.gameObject() &&
            hit.gameObject()->Layer() != NO_IMPACT_LAYER) {
            // Turned round so that the impact faces the shooter.
            GameFactory::CreateBulletImpact(hit.Point, rotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        }
    }
    // Stamped after a miss too, so the interval limits bullet marks as well as damage.
    _lastImpactTime = float(sf::Time::SceneTime());
}

HitTarget* StickmanController::EnemyInFront() const {
    return HitTarget::InLineOfFire(transform().Position(), transform().Forward(), LINE_OF_FIRE_LOW,
                                   LINE_OF_FIRE_HIGH, SHOT_RANGE);
}

void StickmanController::UpdateLocomotion() {
    const float v = sf::Input::GetAxis("Vertical");
    const WeaponAnimationsInfo& anims = AnimationsOf(GameModel::ActiveWeapon);
    // The run clip follows the deflection, so half deflection plays it at half speed. The absolute
    // value keeps the speed positive when walking backwards.
    if (_characterAnimationTop)
        if (sf::AnimationState* run = _characterAnimationTop->GetState(anims.Run)) run->SetSpeed(std::fabs(v));
    if (v != 0.f) {
        _running = true;
        Play(anims.Run);
        // Walking drains 0.001 food per second, half of what firing a weapon other than a pistol
        // costs; doing both adds up to 0.003.
        GameModel::SetFood(GameModel::Food() - 0.001f * sf::Time::DeltaTime());
    } else {
        _running = false;
        // Idle must not replace the firing pose while a shot is going on.
        if (!_shooting) Play(anims.Idle);
    }
}

void StickmanController::ShootShart() {
    const WeaponTypes weapon = GameModel::ActiveWeapon;
    // Leaving here keeps the firing flag as it was, and no sound, view change or timed stop
    // follows.
    if (weapon == WeaponTypes::None || IsDestroyRequested()) return;
    // The end of an earlier single shot, still pending, belongs to that shot: it must not cut
    // short this one, nor the stream of a machine gun taken since.
    CancelInvoke("ShootStop");
    _shooting = true;
    InterstitialIntegration::AllowShowInterstitial = true;
    // A running player keeps the run clip; the view is told below whether the player stands.
    if (!_running) Play(AnimationsOf(weapon).Shoot);
    if (_sounds) _sounds->PlaySound(weapon);
    if (_weaponsView) _weaponsView->SetWeaponFiring(true, !_running, weapon);
    const WeaponCategory category = WeaponsModel::GetWeaponsCategory(weapon);
    // Pistols and rifles end their shot after 0.2 seconds even if the control stays down; other
    // categories go on until ShootStop is called.
    if (category == WeaponCategory::Pistol || category == WeaponCategory::Rifle) Invoke("ShootStop", 0.2f);
}

// Both the control's release and the timed end of a single shot arrive here, in either order, so
// it does not ask whether firing is on.
void StickmanController::ShootStop() {
    _shooting = false;
    if (_weaponsView) _weaponsView->SetWeaponFiring(false, true, GameModel::ActiveWeapon);
}

void StickmanController::OnRotate180() { transform().Rotate({0.f, 180.f, 0.f}); }

void StickmanController::OnBeginPressLR() {
    // A press on the strip is ignored while the joystick is already deflected. Once a swipe has
    // begun, Turn leaves the joystick out instead.
    if (JoystickHorizontal() != 0.f) return;
    // Without a fresh starting position the first step would measure from the last swipe and make
    // the player jump round.
    _mouseOldLRPosX = GetFingerXForLR();
    _pressLR = true;
    needMouseUp = true;
}

void StickmanController::OnEndPressLR() {
    // The end of a press that was never accepted must not set needMouseUp, which would hold back
    // joystick turning.
    if (!_pressLR) return;
    _pressLR = false;
    needMouseUp = true;
}

float StickmanController::GetFingerXForLR() const {
    const float width = float(sf::Input::ScreenWidth());
    // The first touch in the left half counts as the swiping finger: on a screen 1000 wide,
    // touches at 700 and 200 give 0.2. With no touch there, the mouse position is used.
    for (const sf::Touch& t : sf::Input::Touches())
        if (t.position.x / width < 0.5f) return t.position.x / width;
    return sf::Input::MousePosition().x / width;
}

// Damage that is no attack makes no sound but can still kill. God mode, honoured in development
// runs only, returns after the sound and before the health test, and health of exactly 0 is not
// yet death.
void StickmanController::OnGetDamage(bool attack) {
    if (attack && _sounds) _sounds->PlayGetDamage();
    if (sf::Device::IsDevelopmentRun() && GameModel::GodMode) return;
    InterstitialIntegration::AllowShowInterstitial = true;
    if (GameModel::Health() < 0.f) Die();
}

void StickmanController::Die() {
    // Several damage events can arrive in the frame of death (an attack and hunger); the object
    // lives on until the frame ends, so only the first of them may end the life.
    if (IsDestroyRequested() || _dead) return;
    _dead = true;
    const glm::vec3 position = transform().Position();
    const glm::quat rotation = transform().Rotation();
    if (sf::GameObject* ragdoll = GameFactory::CreateRagdoll(position, rotation))
        if (auto* setter = ragdoll->GetComponentInChildren<TeamMaterialSetter>(true)) setter->SetTeam(GameModel::PlayerTeam);
    GameModel::LogFlurryEvent("Died");
    // The camera moves to the player's parent before the player's object is destroyed; a camera
    // still beneath that object would go with it.
    if (_camera) _camera->gameObject()->SetParentObject(gameObject()->Parent());
    // Raised before Instance and Player are cleared below, so listeners called from here can still
    // reach the player.
    GameModel::OnGameOverInvoke();
    sf::SceneManager::Destroy(gameObject());
    // Absent from now on, not only from the end of the frame.
    Instance.Reset();
    GameModel::Player.Reset();
}

void StickmanController::TryAddStartWeapon() {
    // One weapon is given at once; the delayed call draws again independently and sets the active
    // weapon anew.
    AddStartWeapon();
    Invoke("AddStartWeapon", 0.1f);
}

void StickmanController::AddStartWeapon() {
    int drawn = sf::Random::Range(0, int(WeaponTypes::M16));
    WeaponTypes weapon = WeaponTypes(drawn);
    // A draw of None or Sniper becomes the Uzi, so this start is never empty-handed or with the
    // sniper rifle.
    if (weapon == WeaponTypes::None || weapon == WeaponTypes::Sniper) weapon = WeaponTypes::Uzi;
    GameModel::CollectWeaponInvoke(weapon);
    // Assigned after the collect event, so the drawn weapon is the active one whatever the event's
    // listeners set.
    GameModel::ActiveWeapon = weapon;
}

void StickmanController::ShootCapture() {
    // Freezes time in a development run; the "A" key read in LateUpdate sets the scale back to 1.
    if (sf::Device::IsDevelopmentRun()) sf::Time::SetTimeScale(0.f);
}

void StickmanController::HideAmmoBar() {
    // Either HUD may be absent, so each is checked on its own.
    if (_gameView) _gameView->SetAmmoBarEnabled(false);
    if (_gameViewLevels) _gameViewLevels->SetAmmoBarEnabled(false);
}
