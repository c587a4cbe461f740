#pragma once
// ControlsPanel: how the controls feel and which keys do what, opened from the options panel.
// Mouse sensitivity and direction, the gamepad's turn rate and whether the touch controls stay
// shown are stored and applied at once. Below them, one row per action of the input bindings
// with its keys and gamepad parts: clicking an action's keys (or pressing A on them) listens for
// the next key or mouse button (right or middle), which becomes that action's key and is kept
// in the data directory's input.json; clicking them again stops listening. Defaults puts every
// key back. Self-contained: any screen can place the template and call Open.

#include "platform/gui/Text.h"
#include "platform/gui/Toggle.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

class KeyBindingRow;

class ControlsPanel : public sf::Component {
    SF_COMPONENT(ControlsPanel)
public:
    static constexpr float SENSITIVITY_STEP = 0.1f;
    static constexpr float STICK_RATE_STEP = 30.f;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Open();
    void Close();
    void SensitivityUp();
    void SensitivityDown();
    void StickRateUp();
    void StickRateDown();
    void OnInvertChanged();
    void OnTouchControlsChanged();
    void ResetBindings();
    /// Listens for a new key for the action of that row; the same row again stops listening.
    void Rebind(int actionIndex);
    /// The action whose new key is awaited, or -1.
    int Listening() const { return _listening; }

    /// How a key or a gamepad part reads on screen ("Return" is "Enter", "righttrigger" "RT").
    static std::string KeyLabel(const std::string& key);
    static std::string PadLabel(const std::string& part);

    sf::Ref<sf::GameObject> _panel;  ///< shown by Open, hidden by Close
    sf::Ref<sf::GameObject> _rows;   ///< the rows are built under it, top down
    sf::TemplateRef _rowTemplate;
    float _rowHeight = 62.f;  ///< canvas units
    sf::Ref<sf::Text> _sensitivityText;
    sf::Ref<sf::Toggle> _invertToggle;
    sf::Ref<sf::Text> _stickRateText;
    sf::Ref<sf::Toggle> _touchToggle;
    sf::Ref<sf::Text> _statusText;

private:
    void BuildRows();
    void Show();
    void Finish(const std::string& key);
    void Status(const std::string& text);
    void StepSensitivity(float steps);
    void StepStickRate(float steps);

    std::vector<sf::Ref<KeyBindingRow>> _built;
    int _listening = -1;
    std::string _status;
};
