#include "platform/reflect/FieldKey.h"

#include <deque>
#include <unordered_map>

namespace sf {
namespace {
struct Names {
    std::deque<std::string> texts;  // a deque keeps every name where it is as more are added
    std::unordered_map<std::string_view, uint32_t> ids;
};
Names& Table() {
    static Names n;
    return n;
}
}  // namespace

FieldKey::FieldKey(std::string_view name) {
    Names& t = Table();
    auto it = t.ids.find(name);
    if (it == t.ids.end()) {
        const std::string& kept = t.texts.emplace_back(name);
        it = t.ids.emplace(kept, uint32_t(t.texts.size() - 1)).first;
    }
    _id = it->second;
    _name = &t.texts[_id];
}

uint32_t FieldKey::Count() { return uint32_t(Table().texts.size()); }

}  // namespace sf
