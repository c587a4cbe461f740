#pragma once
// MissionObjectivesUI: the arena's mission panel - the mission's number and one line per
// objective with its progress ("Kill 1/4 T-Rexs"). It can be folded away to a small button and
// opened again, and rewrites its lines whenever a deed that can count for a mission happens.

#include "core/MissionObjective.h"
#include "platform/gui/Text.h"
#include "platform/scene/Component.h"

#include <string>

class MissionObjectivesUI : public sf::Component {
    SF_COMPONENT(MissionObjectivesUI)
public:
    /// Seconds after the start before the first texts, so the match has started the model.
    static constexpr float FIRST_UPDATE_DELAY = 0.1f;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SetMissionObjectivesOn();
    void SetMissionObjectivesOff();
    void UpdateObjectives();
    /// The line of objective number objectiveNumber (0 or 1), with its counter from the model.
    static std::string GetObjectivesText(const MissionObjective& missionObjective, int objectiveNumber);

    sf::Ref<sf::GameObject> _missionUIFull;
    sf::Ref<sf::GameObject> _missionUIButton;
    sf::Ref<sf::Text> _textMissionNumber;
    sf::Ref<sf::Text> _missionText1;
    sf::Ref<sf::Text> _missionText2;
};
