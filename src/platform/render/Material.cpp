/*
 * Reads a material from its JSON object and serves it through one cache that both Load and Check
 * use. Content errors are reported with the file and the path of the offending key; the colour is
 * required, while a missing "unlit" leaves the material shaded.
 */
#include "platform/render/Material.h"

#include "platform/content/AssetRef.h"

namespace sf {
namespace {
std::shared_ptr<const Material> Build(const json& j, const std::string& name, const std::string& file) {
    if (!j.is_object()) JsonFile::Fail(file, "", "a material is an object {\"color\": ..., \"unlit\": false}");
    CheckKeys(j, file, "", {"color", "unlit"});
    auto m = std::make_shared<Material>();
    m->name = name;
    std::string err;
    // A missing key stops before ReadColor runs, so err is empty and the general message is used;
    // otherwise ReadColor's own text completes it.
    if (!j.contains("color") || !detail::ReadColor(j["color"], m->color, err))
        JsonFile::Fail(file, "/color", err.empty() ? "expected a colour" : "expected " + err);
    if (j.contains("unlit")) {
        if (!j["unlit"].is_boolean()) JsonFile::Fail(file, "/unlit", "expected true or false");
        m->unlit = j["unlit"].get<bool>();
    }
    return m;
}
AssetCache<Material>& Cache() {
    static AssetCache<Material> c("materials", "material", &Build);
    return c;
}
}  // namespace

std::shared_ptr<const Material> Material::Load(const std::string& name) { return Cache().Load(name); }
bool Material::Check(const std::string& name, std::string& why) { return Cache().Check(name, why); }

}  // namespace sf
