/*
 * Checks how a UI event binding written in JSON is resolved when content loads and what it does
 * when the element is used. A small component registers one reference and one method, so a binding
 * can name the method as "Type.Method" on an object found by "ref". One test loads canvases with a
 * broken binding and matches the text of the error; the other places a working toggle, clicks it
 * through queued pointer input and reads back what the bound method saw.
 */
#include "GuiFixture.h"

#include "platform/gui/Toggle.h"
#include "platform/reflect/Reflector.h"

namespace {

using sf::json;

// A bound target that records the toggle state it sees when called.
class ConsentScreen : public sf::Component {
    SF_COMPONENT(ConsentScreen)
public:
    std::vector<bool> seen;
    sf::Ref<sf::Toggle> toggle;
    // These two names are what the JSON below uses: "_toggle" takes a reference to an object, and
    // "OnToggle" is the second half of "ConsentScreen.OnToggle".
    void Reflect(sf::Reflector& r) override {
        r.Field("_toggle", toggle);
        r.Method("OnToggle", &ConsentScreen::OnToggle);
    }
    // Reads the toggle at call time, so each recorded value tells whether the state had already
    // flipped when the binding ran. The content must have set _toggle before this is called.
    void OnToggle() { seen.push_back(toggle->IsOn()); }
};
SF_REGISTER_COMPONENT(ConsentScreen);

class UiBindingLoad : public sftest::GuiTest {
protected:
    sf::GameObject* _ui = nullptr;
};

// A canvas with a screen object and a button bound to `binding`.
json WithBinding(const json& binding) {
    json ui = json::parse(R"({
      "name": "UI", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Screen", "components": [{"type": "ConsentScreen"}]},
        {"name": "Accept", "components": [{"type": "Image"}, {"type": "Button"}]}]})");
    // The binding goes to child 1 (Accept), component 1 (Button), which is why the errors are
    // expected at /children/1/components/1/_onClick.
    ui["children"][1]["components"][1]["_onClick"] = json::array({binding});
    return ui;
}

TEST_F(UiBindingLoad, BadBindingsAreContentErrorsNamingTheProblem) {
    struct Case {
        const char* binding;
        const char* message;
    } cases[] = {
        {R"({"target": {"ref": "Screen"}, "method": "ConsentScreen.OnAccept"})", "ConsentScreen has no method \"OnAccept\""},
        {R"({"target": {"ref": "Screen"}, "method": "PrivacyScreen.OnToggle"})", "no component type \"PrivacyScreen\""},
        {R"({"target": {"ref": "Accept"}, "method": "ConsentScreen.OnToggle"})", "\"Accept\" has none"},
        {R"({"target": {"ref": "Nowhere"}, "method": "ConsentScreen.OnToggle"})", "dangling reference \"Nowhere\""},
        {R"({"target": {"ref": "Screen"}, "method": "OnToggle"})", "\"Type.Method\", not \"OnToggle\""},
        {R"({"target": null, "method": "ConsentScreen.OnToggle"})", "a target object"},
        {R"({"target": {"ref": "Screen"}})", "a binding {"},
    };
    for (auto& c : cases) {
        try {
            // The load has to throw; the failure on the next line is reached only if the binding
            // was accepted.
            sf::ContentLoader::BuildNode(WithBinding(json::parse(c.binding)), "ui.json");
            ADD_FAILURE() << "loaded " << c.binding;
        } catch (const sf::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("ui.json at /children/1/components/1/_onClick"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(UiBindingLoad, ToggleClickFlipsTheStateAndRunsItsBindings) {
    _ui = Place(json::parse(R"({
      "name": "UI", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Screen", "components": [{"type": "ConsentScreen", "_toggle": {"ref": "Consent"}}]},
        {"name": "Consent",
         "components": [
           {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0], "_sizeDelta": [100, 100]},
           {"type": "Image"},
           {"type": "Toggle", "_graphic": {"ref": "Consent/Tick"},
            "_onValueChanged": [{"target": {"ref": "Screen"}, "method": "ConsentScreen.OnToggle"}]}],
         "children": [{"name": "Tick", "components": [{"type": "Text", "_text": "x"}]}]}]})"));
    auto* tick = _ui->transform().Find("Consent/Tick")->gameObject();
    auto* screen = _ui->transform().Find("Screen")->gameObject()->GetComponent<ConsentScreen>();
    EXPECT_FALSE(tick->ActiveSelf()) << "the tick starts hidden for a toggle that is off";
    for (int i = 0; i < 2; ++i) {
        // The move comes first so that the press has a place: (50, 50) falls inside the 100 by 100
        // Consent box. Press and release reach the same frame and still make one click.
        sf::Input::QueuePointerMove({50, 50});
        sf::Input::QueueMouseButton(0, true);
        sf::Input::QueueMouseButton(0, false);
        Frames(1);
    }
    // The toggle starts off, so two clicks record on, then off. The order {false, true} would mean
    // that the binding ran before the state changed.
    EXPECT_EQ(screen->seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(tick->ActiveSelf());
    // The silent setter still has to show the tick, but must not run the bindings, so seen stays
    // at its two entries.
    _ui->transform().Find("Consent")->gameObject()->GetComponent<sf::Toggle>()->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(tick->ActiveSelf());
    EXPECT_EQ(screen->seen.size(), 2u);
}

}  // namespace
