#pragma once
// SelectTeamController: the team-selection screen. Its buttons set the player's team and load
// the arena behind a black cover; the backdrop camera changes every 4 seconds; Escape quits.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

class SelectTeamController : public sf::Component {
    SF_COMPONENT(SelectTeamController)
public:
    static inline sf::Ref<SelectTeamController> Instance;

    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

    void OnButtonRed();
    void OnButtonBlue();
    void OnButtonZombie();
    void CycleCamera();

    int ActiveCamera() const { return _activeCamera; }

private:
    void JoinTeam(int team);

    std::vector<sf::Ref<sf::GameObject>> _cameras;
    int _activeCamera = 0;
    sf::Ref<sf::GameObject> _blackLoadingUI;
};
