#include "ui/UILoading.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(UILoading);

void UILoading::Reflect(sf::Reflector& r) { r.Field("_image", _image); }

void UILoading::Start() {
    if (!_image) return;
    sf::Color c = _image->GetColor();
    c.a = 1.f;
    _image->SetColor(c);
}

void UILoading::Update() {
    if (!_image) return;
    // Unscaled: a pause in the first second must not freeze the white wash over the pause panel.
    const float alpha = _image->GetColor().a - sf::Time::UnscaledDeltaTime();
    _image->SetColor(sf::Color{1.f, 1.f, 1.f, alpha});
    if (alpha < 0.f) sf::SceneManager::Destroy(gameObject());
}
