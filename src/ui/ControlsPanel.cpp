/*
 * Shows the controls settings and lets the player rebind one action at a time. Rebind marks an
 * action in _listening, Update waits for a key, and Finish hands it to InputBindings and reports
 * the outcome. These steps change the state first and then reach Show, which redraws rows, values,
 * toggles and hint from InputBindings, UserOptions and the panel's own fields, and also claims or
 * releases the keyboard. _listening is the index of the waiting action, or -1 for none.
 */
#include "ui/ControlsPanel.h"

#include "platform/device/UserOptions.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "ui/KeyBindingRow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

SF_REGISTER_COMPONENT(ControlsPanel);

namespace {

constexpr const char* IDLE_HINT = "Click an action's keys, then press the key you want for it.";
// A keys field holds about this many characters on a line.
constexpr size_t KEYS_LINE = 24;

std::string Decimal(float v, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// A value moved by whole steps, landing on a step (the store may hold one in between).
float Stepped(float value, float step, float steps) { return (std::round(value / step) + steps) * step; }

// The labels joined by commas, over two lines when one would not hold them.
std::string Joined(const std::vector<std::string>& labels) {
    // An action without keys reads "none"; for pad parts Show avoids this by passing empty text
    // instead.
    if (labels.empty()) return "none";
    std::string all, line;
    for (auto& l : labels) {
        std::string piece = (line.empty() ? "" : ", ") + l;
        // The piece includes its ", ", so that counts towards the limit. "Left click" (10) plus ",
        // Right click" (13) makes 23 and stays on the line; ", Middle click" (14) would make 37,
        // so the line is closed with a comma and "Middle click" starts the next. A single label
        // longer than the limit is kept whole.
        if (!line.empty() && line.size() + piece.size() > KEYS_LINE) {
            all += line + ",\n";
            line = l;
        } else {
            line += piece;
        }
    }
    return all + line;
}

}  // namespace

void ControlsPanel::Reflect(sf::Reflector& r) {
    r.Field("_panel", _panel);
    r.Field("_rows", _rows);
    r.Field("_rowTemplate", _rowTemplate);
    r.Field("_rowHeight", _rowHeight);
    r.Field("_sensitivityText", _sensitivityText);
    r.Field("_invertToggle", _invertToggle);
    r.Field("_stickRateText", _stickRateText);
    r.Field("_touchToggle", _touchToggle);
    r.Field("_statusText", _statusText);
    r.Method("Open", &ControlsPanel::Open);
    r.Method("Close", &ControlsPanel::Close);
    r.Method("SensitivityUp", &ControlsPanel::SensitivityUp);
    r.Method("SensitivityDown", &ControlsPanel::SensitivityDown);
    r.Method("StickRateUp", &ControlsPanel::StickRateUp);
    r.Method("StickRateDown", &ControlsPanel::StickRateDown);
    r.Method("OnInvertChanged", &ControlsPanel::OnInvertChanged);
    r.Method("OnTouchControlsChanged", &ControlsPanel::OnTouchControlsChanged);
    r.Method("ResetBindings", &ControlsPanel::ResetBindings);
}

std::string ControlsPanel::KeyLabel(const std::string& key) {
    static const std::map<std::string, std::string> labels = {
        {sf::Input::MOUSE_LEFT, "Left click"}, {sf::Input::MOUSE_RIGHT, "Right click"},
        {sf::Input::MOUSE_MIDDLE, "Middle click"}, {"Return", "Enter"}, {"Keypad Enter", "Keypad Enter"}};
    auto it = labels.find(key);
    return it == labels.end() ? key : it->second;
}

namespace {
// A pad's parts as the panel names them, in the order it lists them: what fires first.
const std::vector<std::pair<std::string, std::string>>& PadParts() {
    // The order of this table is also the sort order in Show, and both axes of a stick share one
    // label, which Show relies on to list the stick once.
    static const std::vector<std::pair<std::string, std::string>> parts = {
        {"righttrigger", "RT"}, {"lefttrigger", "LT"}, {"rightshoulder", "RB"}, {"leftshoulder", "LB"},
        {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"leftx", "left stick"}, {"lefty", "left stick"},
        {"rightx", "right stick"}, {"righty", "right stick"}, {"leftstick", "L3"}, {"rightstick", "R3"},
        {"dpup", "D-pad up"}, {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"},
        {"back", "Back"}, {"start", "Start"}, {"guide", "Guide"}};
    return parts;
}
size_t PadOrder(const std::string& part) {
    const auto& parts = PadParts();
    auto it = std::find_if(parts.begin(), parts.end(), [&](auto& p) { return p.first == part; });
    // A part not in the table gets the table's size, 21, and so sorts after the known ones.
    return size_t(it - parts.begin());
}
}  // namespace

std::string ControlsPanel::PadLabel(const std::string& part) {
    const auto& parts = PadParts();
    auto it = std::find_if(parts.begin(), parts.end(), [&](auto& p) { return p.first == part; });
    return it == parts.end() ? part : it->second;
}

void ControlsPanel::OnEnable() {
    // A wait cut off by disabling must not go on when the panel returns: OnDisable releases the
    // keyboard but leaves _listening as it was.
    _listening = -1;
    Show();
}

void ControlsPanel::Open() {
    if (_panel) _panel->SetActive(true);
    _listening = -1;
    _status.clear();
    Show();
}

void ControlsPanel::Close() {
    // Cleared here so that Update stops taking keys even if the component itself stays enabled.
    _listening = -1;
    if (_panel) _panel->SetActive(false);
    if (auto* gui = sf::GuiSystem::Get()) gui->StopListeningForKeys(this);
}

void ControlsPanel::OnDisable() {
    if (auto* gui = sf::GuiSystem::Get()) gui->StopListeningForKeys(this);
}

void ControlsPanel::BuildRows() {
    sf::GameObject* parent = _rows.Get();
    // Rows are built once and then only refreshed, so Show can call this each time; without a
    // parent or a template the rest of the panel is still drawn.
    if (!parent || !_built.empty() || _rowTemplate.Empty()) return;
    const auto& actions = sf::InputBindings::Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        sf::GameObject* go = sf::SceneManager::Instantiate(_rowTemplate, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &parent->transform());
        auto* row = go ? go->GetComponent<KeyBindingRow>() : nullptr;
        if (!row) {
            sf::Log::Errorf("ControlsPanel: the row template {} has no KeyBindingRow", _rowTemplate.path);
            return;
        }
        if (auto* rect = go->GetComponent<sf::RectTransform>())
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, float(i) * _rowHeight});
        go->SetName("Row" + std::to_string(i));
        row->Panel = this;
        // Show and Rebind find the action through this index, so the order of Actions() must not
        // change while the rows exist.
        row->ActionIndex = int(i);
        _built.emplace_back(row);
    }
}

void ControlsPanel::Show() {
    BuildRows();
    // While it waits for a key, every key is the panel's: Escape neither closes a panel nor
    // pauses or quits, and is refused as a binding.
    if (auto* gui = sf::GuiSystem::Get()) {
        if (_listening >= 0) gui->ListenForKeys(this);
        else gui->StopListeningForKeys(this);
    }
    if (_sensitivityText) _sensitivityText->SetText(Decimal(sf::UserOptions::MouseSensitivity(), "%.1f"));
    if (_stickRateText) _stickRateText->SetText(Decimal(sf::UserOptions::StickTurnRate(), "%.0f\xC2\xB0/s"));
    // Without notifying: showing the state must not store it again.
    if (_invertToggle) _invertToggle->SetIsOnWithoutNotify(sf::UserOptions::InvertMouse());
    if (_touchToggle) _touchToggle->SetIsOnWithoutNotify(sf::UserOptions::ShowTouchControls());
    const auto& actions = sf::InputBindings::Actions();
    for (auto& ref : _built) {
        KeyBindingRow* row = ref.Get();
        // Skips rows that are gone or whose index does not fit the action list.
        if (!row || row->ActionIndex < 0 || size_t(row->ActionIndex) >= actions.size()) continue;
        const auto& a = actions[size_t(row->ActionIndex)];
        std::vector<std::string> keys, pads;
        for (auto& k : sf::InputBindings::KeysOf(a)) keys.push_back(KeyLabel(k));
        std::vector<std::string> parts = sf::InputBindings::PadPartsOf(a);
        // Sorting comes before the labels are merged: "lefty", "a", "leftx" becomes a, leftx,
        // lefty and is shown as "A, left stick". The stable sort keeps unlisted parts in their
        // given order.
        std::stable_sort(parts.begin(), parts.end(), [](auto& x, auto& y) { return PadOrder(x) < PadOrder(y); });
        for (auto& p : parts)
            if (std::string label = PadLabel(p); std::find(pads.begin(), pads.end(), label) == pads.end()) pads.push_back(label);
        row->Show(a.label, Joined(keys), pads.empty() ? "" : Joined(pads), a.Rebindable(), row->ActionIndex == _listening);
    }
    if (_statusText) {
        if (_listening >= 0 && size_t(_listening) < actions.size())
            _statusText->SetText("Press a key, or the right or middle mouse button, for " + actions[size_t(_listening)].label +
                                 ". Choose its keys again to keep them.");
        else
            _statusText->SetText(_status.empty() ? IDLE_HINT : _status);
    }
}

void ControlsPanel::Status(const std::string& text) {
    // Kept in a field, so later redraws, such as after a sensitivity step, still show the message
    // until Open or Rebind clears it.
    _status = text;
    Show();
}

void ControlsPanel::Rebind(int actionIndex) {
    const auto& actions = sf::InputBindings::Actions();
    if (actionIndex < 0 || size_t(actionIndex) >= actions.size() || !actions[size_t(actionIndex)].Rebindable()) return;
    // A second click on the waiting action gives -1 and cancels; a click on another action moves
    // the wait there.
    _listening = _listening == actionIndex ? -1 : actionIndex;
    _status.clear();
    Show();
}

void ControlsPanel::Update() {
    if (_listening < 0) return;
    // The left button clicks the panel's own controls; the other two can be bound.
    std::string key;
    // One key is taken per frame: the first in the list when several went down, and the keyboard
    // before the mouse.
    if (!sf::Input::KeyboardKeysDown().empty()) key = sf::Input::KeyboardKeysDown().front();
    else if (sf::Input::GetMouseButtonDown(1)) key = sf::Input::MOUSE_RIGHT;
    else if (sf::Input::GetMouseButtonDown(2)) key = sf::Input::MOUSE_MIDDLE;
    if (!key.empty()) Finish(key);
}

void ControlsPanel::Finish(const std::string& key) {
    const auto& actions = sf::InputBindings::Actions();
    if (_listening < 0 || size_t(_listening) >= actions.size()) return;
    const auto& action = actions[size_t(_listening)];
    std::string error;
    const auto outcome = sf::InputBindings::Rebind(action, key, error);
    // Must be cleared before Status, whose Show would otherwise keep the keyboard claimed and the
    // waiting hint on screen in place of the message.
    _listening = -1;
    // Saved is kept; Applied holds only until the game ends, so its reason is logged as well as
    // shown; Refused shows just the reason.
    switch (outcome) {
        case sf::InputBindings::Outcome::Saved: return Status(action.label + " is now " + KeyLabel(key) + ".");
        case sf::InputBindings::Outcome::Applied:
            sf::Log::Warningf("Controls: {} for {} is not kept: {}", key, action.label, error);
            return Status(action.label + " is now " + KeyLabel(key) + " until the game ends: " + error + ".");
        case sf::InputBindings::Outcome::Refused: return Status(error + ".");
    }
}

void ControlsPanel::ResetBindings() {
    // Ends a running wait, so the next key is not bound over the restored ones.
    _listening = -1;
    std::string error;
    if (sf::InputBindings::ResetToDefaults(error) == sf::InputBindings::Outcome::Saved)
        return Status("Every action has its first keys back.");
    sf::Log::Warningf("Controls: the first keys are not kept: {}", error);
    Status("Every action has its first keys back until the game ends: " + error + ".");
}

void ControlsPanel::SensitivityUp() { StepSensitivity(1.f); }
void ControlsPanel::SensitivityDown() { StepSensitivity(-1.f); }
void ControlsPanel::StickRateUp() { StepStickRate(1.f); }
void ControlsPanel::StickRateDown() { StepStickRate(-1.f); }

void ControlsPanel::StepSensitivity(float steps) {
    // Stepped rounds to the nearest step before moving: with a step of 0.1, a stored 1.34 and one
    // step up give 13, then 14, so 1.4. Show reads the value back from UserOptions, so the text
    // shows what is in effect there.
    sf::UserOptions::SetMouseSensitivity(Stepped(sf::UserOptions::MouseSensitivity(), SENSITIVITY_STEP, steps));
    Show();
}

void ControlsPanel::StepStickRate(float steps) {
    sf::UserOptions::SetStickTurnRate(Stepped(sf::UserOptions::StickTurnRate(), STICK_RATE_STEP, steps));
    Show();
}

void ControlsPanel::OnInvertChanged() {
    // Needs no Show, since the toggle already displays the state being stored.
    if (_invertToggle) sf::UserOptions::SetInvertMouse(_invertToggle->IsOn());
}

void ControlsPanel::OnTouchControlsChanged() {
    if (_touchToggle) sf::UserOptions::SetShowTouchControls(_touchToggle->IsOn());
}
