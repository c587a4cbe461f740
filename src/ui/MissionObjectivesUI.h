#pragma once
// MissionObjectivesUI: the arena's mission panel - the mission's number and one line per
// objective with its progress ("Kill 1/4 T-Rexs"), a kill objective's line led by a disc in the
// kind's colour, the colour its NPCs wear. It can be folded away to a small button and opened
// again, and rewrites its lines whenever a deed that can count for a mission happens.

#include "core/MissionObjective.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/scene/Component.h"

#include <cmath>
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
    /// The discs before lines 1 and 2: shown, in the kind's colour, beside kill objectives only.
    sf::Ref<sf::Image> _missionKind1;
    sf::Ref<sf::Image> _missionKind2;

    /// Room (reference pixels) a shown disc takes before its line's text.
    static constexpr float KIND_DISC_ROOM = 52.f;

private:
    /// Shows the disc in the colour of the objective's kind and moves the line's text past it,
    /// or hides it and gives the text its place back (no objective, another type of objective,
    /// a kind without a colour).
    void ShowKind(sf::Image* disc, sf::Text* line, float& lineX, const MissionObjective* objective);

    /// Where the content placed each line's text (NaN until first laid out).
    float _lineX1 = NAN, _lineX2 = NAN;
};
