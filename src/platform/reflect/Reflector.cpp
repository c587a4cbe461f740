#include "platform/reflect/Reflector.h"

#include "platform/scene/Component.h"

#include <cstring>

namespace sf {
namespace {
class Lister : public FieldSink {
public:
    std::vector<FieldRef> fields;
    void OnField(const FieldRef& f) override { fields.push_back(f); }
};
}  // namespace

std::vector<FieldRef> ListFields(Component& c) {
    Lister l;
    Reflector r(&l, nullptr);
    c.Reflect(r);
    return std::move(l.fields);
}

FieldRef FindField(Component& c, const std::string& name) {
    for (auto& f : ListFields(c))
        if (name == f.name) return f;
    return FieldRef{nullptr, nullptr, nullptr};
}

}  // namespace sf
