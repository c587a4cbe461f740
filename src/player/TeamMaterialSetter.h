#pragma once
// TeamMaterialSetter: colours a stickman or its ragdoll for its team by giving each listed
// renderer the team's material.

#include "platform/content/AssetRef.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

#include <vector>

class TeamMaterialSetter : public sf::Component {
    SF_COMPONENT(TeamMaterialSetter)
public:
    void Reflect(sf::Reflector& r) override;

    /// teamIndex: 0 zombie, 1 blue, 2 red. A team without a material is a warning line and
    /// leaves the colours as they are.
    void SetTeam(int teamIndex);

    /// Indexed by team number.
    std::vector<sf::AssetRef<sf::Material>> _materials;
    std::vector<sf::Ref<sf::MeshRenderer>> _renderers;
};
