/*
 * Adds up the damage it is dealt, with the player's share kept apart, and answers what a shooter
 * asks of a target.
 */
#include "player/PracticeDummy.h"

#include "player/TeamMaterialSetter.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

#include <cmath>

SF_REGISTER_COMPONENT(PracticeDummy);

void PracticeDummy::Reflect(sf::Reflector& r) {
    r.Field("Team", Team, 0, 2);
    r.Field("_bloodType", _bloodType);
    r.Field("_bloodPoint", _bloodPoint);
    r.Field("DamageTaken", DamageTaken);
    r.Field("Hits", Hits);
    r.Field("DamageByPlayer", DamageByPlayer);
}

void PracticeDummy::Start() {
    if (auto* setter = GetComponent<TeamMaterialSetter>()) setter->SetTeam(Team);
}

void PracticeDummy::GetDamage(float amount, bool byPlayer) {
    // The earlier total shows when a whole bar is crossed: 0.9 plus 0.2 moves the floor from 0 to
    // 1 and logs, while 1.1 plus 0.2 stays at 1 and does not.
    const float before = DamageTaken;
    DamageTaken += amount;
    if (byPlayer) DamageByPlayer += amount;
    ++Hits;
    // One line per full bar keeps the log readable under a stream of hits.
    if (std::floor(DamageTaken) > std::floor(before))
        sf::Log::Infof("PracticeDummy {}: {:.2f} damage in {} hits", Name(), DamageTaken, Hits);
}

glm::vec3 PracticeDummy::HitBloodPoint() const {
    return _bloodPoint ? _bloodPoint->transform().Position() : transform().Position();
}
