#pragma once
// Heartbeat: writes a log line on a repeating delayed call and, every few beats, creates an
// object from a template that removes itself later. The sandbox scene uses it to exercise
// delayed calls, templates, randomness and destruction in one place.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"

namespace sf {

class Heartbeat : public Component {
    SF_COMPONENT(Heartbeat)
public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Beat();

    float _period = 1.f;           ///< seconds between beats, > 0
    int _spawnEvery = 5;           ///< beats between spawns, 0 for none
    TemplateRef _spawnTemplate;
    float _spawnLifetime = 3.f;    ///< seconds a spawned object lives
    float _spawnRadius = 5.f;      ///< metres around this object

private:
    int _beats = 0;
};

}  // namespace sf
