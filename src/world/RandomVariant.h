#pragma once
// RandomVariant: a stand-in that becomes one of several templates when it starts. It lets one
// spawn template hold a mix of characters (so a spawner that knows a single path per kind can
// still bring out different kinds): the chosen template is created at the stand-in's pose and
// under its name, and the stand-in removes itself. List a path more than once to weight it.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"

#include <vector>

class RandomVariant : public sf::Component {
    SF_COMPONENT(RandomVariant)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;

    /// The object made from the drawn template (null before Start, or when nothing was made).
    sf::GameObject* Created() const { return _created; }

private:
    std::vector<sf::TemplateRef> _templates;
    sf::GameObject* _created = nullptr;
};
