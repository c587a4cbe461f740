// The shipped armed stickman: every weapon has a model in the pose that holds it, an effect that
// fires, the colours reach every body part, and every clip the stickmen ask for is there.

#include "PlayerFixture.h"

#include "platform/anim/Animation.h"
#include "player/TeamMaterialSetter.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using ::testing::ElementsAre;

// Each test gets a fresh stickman and drives its weapons view, material setter or animation
// directly, without a controller or a match around it. SetUp fills the stickman and view pointers
// that the tests and helpers share. A weapon is set on the view before it is fired, and the
// results are read from the object tree, where ForEach and EffectOf do the searching.
class StickmanArmed : public sftest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseShippedAssets();
        stickman = sf::SceneManager::Instantiate("Models/StickmanArmed");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(stickman, nullptr);
        view = stickman->GetComponent<StickmanWeaponsView>();
        ASSERT_NE(view, nullptr);
        Frames(1);
    }
    // The walk visits a parent before its children and includes inactive objects, so callers that
    // care about visibility must check it themselves.
    void ForEach(sf::Transform& t, const std::function<void(sf::GameObject&)>& fn) {
        fn(*t.gameObject());
        for (int i = 0; i < t.ChildCount(); ++i) ForEach(*t.GetChild(i), fn);
    }
    // The search goes on after a match so that a second effect for the same weapon is noticed.
    // Empty slots are skipped, and the result is null when no effect fits.
    WeaponFiring* EffectOf(WeaponTypes w) {
        WeaponFiring* found = nullptr;
        for (auto& f : view->_weaponsFiringEffects)
            if (f && f->WeaponType == w) {
                EXPECT_EQ(found, nullptr) << "one effect per weapon";
                found = f.Get();
            }
        return found;
    }
    sf::GameObject* stickman = nullptr;
};

TEST_F(StickmanArmed, EveryWeaponIsHeldInItsPoseWithItsOwnEffect) {
    // The weapons are walked by integer value from 0 up to and including M16, so a new one is
    // covered only if its value lies in that range.
    for (int i = 0; i <= int(WeaponTypes::M16); ++i) {
        auto w = WeaponTypes(i);
        const std::string name = sf::EnumToString(w);
        SCOPED_TRACE(name);
        view->SetWeapon(w);
        const std::string arms = "Arms" + sf::EnumToString(WeaponsModel::WeaponArmsDict.at(w));
        // The group's object name must be "Arms" followed by the pose's enum name. The same view
        // is used for every weapon, so an earlier pose left enabled would fail here too.
        EXPECT_THAT(EnabledGroups(view->_armsGroup.Get()), ElementsAre(arms));

        // Exactly this weapon's model shows, and it sits in the right hand of a shown arm.
        std::vector<std::string> shownModels;
        // A model counts as shown only if its parents are active as well, since its own flag can
        // stay on under a hidden arm.
        ForEach(stickman->transform(), [&](sf::GameObject& go) {
            if (go.GetComponent<WeaponFiring>() && go.ActiveInHierarchy()) shownModels.push_back(go.Name());
        });
        // With no weapon there is no model or effect to examine, so only the bare arms are checked
        // before moving on.
        if (w == WeaponTypes::None) {
            EXPECT_TRUE(shownModels.empty());
            EXPECT_TRUE(stickman->transform().Find("Hips/Spine/UpperArmR")->gameObject()->ActiveInHierarchy());
            continue;
        }
        EXPECT_THAT(shownModels, ElementsAre(name));
        WeaponFiring* effect = EffectOf(w);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->gameObject()->transform().Parent()->gameObject()->Name(), "HandR");
        EXPECT_FALSE(stickman->transform().Find("Hips/Spine/UpperArmR")->gameObject()->ActiveInHierarchy())
            << "the bare arms hide while a weapon is held";

        // Automatic weapons carry their shot loop; single shots come from the sound templates.
        auto* audio = effect->GetComponent<sf::AudioSource>();
        bool automatic = WeaponsModel::GetWeaponsCategory(w) == WeaponCategory::MachineGun;
        // The check works both ways: an automatic weapon without a source fails, and so does a
        // single-shot weapon with one.
        EXPECT_EQ(audio != nullptr, automatic);
        if (audio) { EXPECT_TRUE(audio->Loop()); }

        view->SetWeaponFiring(true, true, w);
        Frames(1);
        EXPECT_TRUE(effect->_firingEffect->ActiveInHierarchy());
        EXPECT_FALSE(effect->_shells->Particles().empty()) << "shells fly";
        // Half a second passes with the firing never stopped, so a flash that has gone out by then
        // ended by itself.
        Frames(30);
        // Automatic fire flashes as long as it lasts; a single shot's flash is a blink.
        EXPECT_EQ(effect->_firingEffect->ActiveInHierarchy(), automatic);
        if (audio) {
            EXPECT_TRUE(audio->IsPlaying());
            EXPECT_FLOAT_EQ(audio->Volume(), effect->_audioVolume);
        }
        view->SetWeaponFiring(false, true, w);
        // No frame runs after the stop, so the flash has to go out within the call itself.
        EXPECT_FALSE(effect->_firingEffect->ActiveInHierarchy());
    }
}

TEST_F(StickmanArmed, TeamColourReachesEveryBodyPartButTheEyesAndWeapons) {
    auto* setter = stickman->GetComponent<TeamMaterialSetter>();
    ASSERT_NE(setter, nullptr);
    setter->SetTeam(2);
    ForEach(stickman->transform(), [&](sf::GameObject& go) {
        auto* r = go.GetComponent<sf::MeshRenderer>();
        // This leaves only the lambda for the current object; its children are still visited.
        if (!r) return;
        bool onWeapon = false;
        // The climb starts at the object itself and goes up to the root, so a mesh at any depth
        // below a weapon counts as part of it.
        for (sf::Transform* t = &go.transform(); t; t = t->Parent())
            if (t->gameObject()->GetComponent<WeaponFiring>()) onWeapon = true;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix "Eye".
        bool isEye = go.Name().rfind("Eye", 0) == 0;
        // Comparing two booleans also catches the reverse mistake, an eye or weapon that has
        // turned red.
        EXPECT_EQ(r->MaterialName() == "Team/Red", !onWeapon && !isEye) << go.Name();
    });
}

TEST_F(StickmanArmed, CarriesEveryClipThePlayerAndNpcsPlay) {
    auto* animation = stickman->GetComponent<sf::Animation>();
    ASSERT_NE(animation, nullptr);
    // Shots play once and must end, while running, idling and aiming repeat until something else
    // is played.
    struct Case {
        const char* clip;
        sf::WrapMode wrap;
    } cases[] = {
        {"Fire 1Pistol", sf::WrapMode::Once},         {"Run Pistol", sf::WrapMode::Loop},
        {"Aiming 1Pistol", sf::WrapMode::Loop},       {"Fire SniperRifle", sf::WrapMode::Once},
        {"Run Rifle", sf::WrapMode::Loop},            {"Idle Rifle", sf::WrapMode::Loop},
        {"handgun_combat_shoot", sf::WrapMode::Once}, {"handgun_combat_run", sf::WrapMode::Loop},
        {"handgun_combat_idle", sf::WrapMode::Loop},  {"infantry_combat_shoot", sf::WrapMode::Once},
        {"infantry_combat_run", sf::WrapMode::Loop},  {"infantry_combat_idle", sf::WrapMode::Loop},
    };
    sf::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_TRUE(animation->Play(c.clip));
        EXPECT_EQ(animation->GetState(c.clip)->Clip().Wrap(), c.wrap);
        // Three frames are a twentieth of a second, short enough that even a clip that plays once
        // must still be running.
        Frames(3);
        EXPECT_TRUE(animation->IsPlaying(c.clip));
    }
    // A shot clip ends and reads time 0, which is how callers tell the shot is over.
    animation->Play("Fire 1Pistol");
    Frames(60);
    EXPECT_FALSE(animation->IsPlaying("Fire 1Pistol"));
    EXPECT_EQ(animation->GetState("Fire 1Pistol")->Time(), 0.f);
    // The message is built only when the check fails, so the first line is read only when there is
    // one.
    EXPECT_TRUE(log.Lines().empty()) << "every bone the clips key is there: " << log.Lines()[0];
}

}  // namespace
