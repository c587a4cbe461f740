#include "player/TeamMaterialSetter.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(TeamMaterialSetter);

void TeamMaterialSetter::Reflect(sf::Reflector& r) {
    r.Field("_materials", _materials);
    r.Field("_renderers", _renderers);
}

void TeamMaterialSetter::SetTeam(int teamIndex) {
    // A bad team number comes from a caller's mistake; colouring nothing beats reading past the table.
    if (teamIndex < 0 || teamIndex >= int(_materials.size())) {
        sf::Log::Warningf("TeamMaterialSetter on {}: no material for team {}", Name(), teamIndex);
        return;
    }
    const auto& material = _materials[size_t(teamIndex)];
    if (material.Empty()) return;
    for (auto& renderer : _renderers)
        if (renderer) renderer->SetMaterial(material.name);
}
