/*
 * Rewrites the mission panel from GameModel's objectives and counters. While enabled it listens to
 * the four deed events, and each of them runs UpdateObjectives, which redraws everything rather
 * than tracking what changed. ShowKind places the disc and shifts the line; GetObjectivesText
 * builds the words. Folding only swaps which of the two objects is active, so the texts stay
 * current while the panel is folded.
 */
#include "ui/MissionObjectivesUI.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "platform/log/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(MissionObjectivesUI);

void MissionObjectivesUI::Reflect(sf::Reflector& r) {
    r.Field("_missionUIFull", _missionUIFull);
    r.Field("_missionUIButton", _missionUIButton);
    r.Field("_textMissionNumber", _textMissionNumber);
    r.Field("_missionText1", _missionText1);
    r.Field("_missionText2", _missionText2);
    r.Field("_missionKind1", _missionKind1);
    r.Field("_missionKind2", _missionKind2);
    r.Method("SetMissionObjectivesOn", &MissionObjectivesUI::SetMissionObjectivesOn);
    r.Method("SetMissionObjectivesOff", &MissionObjectivesUI::SetMissionObjectivesOff);
    r.Method("UpdateObjectives", &MissionObjectivesUI::UpdateObjectives);
}

void MissionObjectivesUI::OnEnable() {
    // The events are static and outlive this component, so each Add here needs its matching Remove
    // in OnDisable.
    GameModel::OnCollectCoins.Add(this, &MissionObjectivesUI::UpdateObjectives);
    GameModel::OnCollectFood.Add(this, &MissionObjectivesUI::UpdateObjectives);
    GameModel::OnKillEnemy.Add(this, &MissionObjectivesUI::UpdateObjectives);
    GameModel::OnKillStickman.Add(this, &MissionObjectivesUI::UpdateObjectives);
}

void MissionObjectivesUI::OnDisable() {
    GameModel::OnCollectCoins.Remove(this, &MissionObjectivesUI::UpdateObjectives);
    GameModel::OnCollectFood.Remove(this, &MissionObjectivesUI::UpdateObjectives);
    GameModel::OnKillEnemy.Remove(this, &MissionObjectivesUI::UpdateObjectives);
    GameModel::OnKillStickman.Remove(this, &MissionObjectivesUI::UpdateObjectives);
}

void MissionObjectivesUI::Start() {
    SetMissionObjectivesOn();
    // Called by name, so the string has to match the one registered in Reflect.
    Invoke("UpdateObjectives", FIRST_UPDATE_DELAY);
}

void MissionObjectivesUI::SetMissionObjectivesOn() {
    if (_missionUIFull) _missionUIFull->SetActive(true);
    if (_missionUIButton) _missionUIButton->SetActive(false);
}

void MissionObjectivesUI::SetMissionObjectivesOff() {
    if (_missionUIFull) _missionUIFull->SetActive(false);
    if (_missionUIButton) _missionUIButton->SetActive(true);
}

void MissionObjectivesUI::UpdateObjectives() {
    // Mission numbers count from 0, so 0 reads "Mission 1". The LL makes the sum a long long,
    // which keeps the largest int from overflowing.
    if (_textMissionNumber) _textMissionNumber->SetText("Mission " + std::to_string(GameModel::MissionNumber() + 1LL));
    // Both lines are blanked first, so going from two objectives to one leaves no old text in the
    // second.
    if (_missionText1) _missionText1->SetText("");
    if (_missionText2) _missionText2->SetText("");
    const auto& objectives = GameModel::MissionObjectives;
    // A null objective makes ShowKind hide the disc and put the line back in its place.
    ShowKind(_missionKind1.Get(), _missionText1.Get(), _lineX1, objectives.empty() ? nullptr : &objectives[0]);
    ShowKind(_missionKind2.Get(), _missionText2.Get(), _lineX2, objectives.size() == 2 ? &objectives[1] : nullptr);
    // Before the first match start there is no mission to describe.
    if (objectives.empty()) return;
    if (_missionText1) _missionText1->SetText(GetObjectivesText(objectives[0], 0));
    if (objectives.size() == 2 && _missionText2) _missionText2->SetText(GetObjectivesText(objectives[1], 1));
}

void MissionObjectivesUI::ShowKind(sf::Image* disc, sf::Text* line, float& lineX, const MissionObjective* objective) {
    // Without a disc there is nothing to make room for, so the line is not moved either.
    if (!disc) return;
    std::shared_ptr<const sf::Material> colour;
    // Other objective types leave colour null, which hides the disc below.
    if (objective && objective->ObjectiveType == ObjectiveTypes::KillDinosaurs) {
        try {
            // A failed load throws; catching it here lets the panel finish its update with the
            // disc hidden.
            colour = sf::Material::Load(MissionObjectivesRegistry::KindMaterial(objective->DinosaurType));
        } catch (const std::exception& e) {
            // The line still says which kind; only its colour is missing.
            sf::Log::Warningf("Mission panel: {}", e.what());
        }
    }
    if (colour) disc->SetColor(colour->color);
    disc->gameObject()->SetActive(colour != nullptr);
    auto* rect = line ? line->GetComponent<sf::RectTransform>() : nullptr;
    if (!rect) return;
    glm::vec2 at = rect->AnchoredPosition();
    // The original x is remembered the first time only. Adding the room to the current x instead
    // would push the text further at every update: 100, 152, 204.
    if (std::isnan(lineX)) lineX = at.x;
    // Always counted from the remembered x: a line placed at 100 sits at 152 with a disc and at
    // 100 without.
    at.x = lineX + (colour ? KIND_DISC_ROOM : 0.f);
    rect->SetAnchoredPosition(at);
}

std::string MissionObjectivesUI::GetObjectivesText(const MissionObjective& missionObjective, int objectiveNumber) {
    const auto& counters = GameModel::ObjectivesCounters;
    // A counter the match has not set up yet counts as nothing done.
    const int done = objectiveNumber >= 0 && objectiveNumber < static_cast<int>(counters.size()) ? counters[objectiveNumber] : 0;
    const std::string progress = std::to_string(done) + "/" + std::to_string(missionObjective.Count);
    switch (missionObjective.ObjectiveType) {
        case ObjectiveTypes::KillDinosaurs: {
            auto it = MissionObjectivesRegistry::DinoNames.find(missionObjective.DinosaurType);
            // A kind missing from DinoNames falls back to its enum name, so the line still names
            // something.
            const std::string name = it != MissionObjectivesRegistry::DinoNames.end() ? it->second : sf::EnumToString(missionObjective.DinosaurType);
            // The plural is a plain "s" on any name: 1 of 4 with "T-Rex" gives "Kill 1/4 T-Rexs".
            return "Kill " + progress + " " + name + "s";
        }
        case ObjectiveTypes::KillStickmen: return "Kill " + progress + " Stickmen";
        case ObjectiveTypes::CollectCoins: return "Collect " + progress + " Coins";
        case ObjectiveTypes::CollectFood: return "Eat " + progress + " Food";
    }
    // Reached only by a type that none of the cases handles; the line then stays empty.
    return "";
}
