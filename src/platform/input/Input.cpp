#include "platform/input/Input.h"

#include <set>
#include <utility>
#include <vector>

namespace sf {
namespace {
struct State {
    std::set<std::string> held, down, up;
    std::vector<std::pair<std::string, bool>> queue;
};
State g;
}  // namespace

bool Input::GetKey(const std::string& key) { return g.held.count(key) || g.down.count(key); }
bool Input::GetKeyDown(const std::string& key) { return g.down.count(key) > 0; }
bool Input::GetKeyUp(const std::string& key) { return g.up.count(key) > 0; }

void Input::QueueKey(const std::string& key, bool down) { g.queue.emplace_back(key, down); }

void Input::BeginFrame() {
    g.down.clear();
    g.up.clear();
    for (auto& [key, isDown] : g.queue) {
        if (isDown) {
            if (!g.held.count(key)) g.down.insert(key);
            g.held.insert(key);
        } else {
            if (g.held.erase(key) || g.down.count(key)) g.up.insert(key);
        }
    }
    g.queue.clear();
}

void Input::Reset() { g = State{}; }

}  // namespace sf
