/*
 * Registers a drawer with the ImGui layer and a listener with the log, and lays out four windows
 * whenever the drawer runs while they are visible. Log lines and frame times are gathered even
 * while hidden, so there is something to read as soon as the windows open. A click in the object
 * tree stores only an instance id, which is looked up again on every draw.
 */
#include "platform/gui/DevTools.h"

#include "platform/console/Console.h"
#include "platform/gui/ImGuiLayer.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <imgui.h>

#include <algorithm>

namespace sf {
namespace {
constexpr size_t kLogLines = 500;
constexpr size_t kFrames = 240;
}  // namespace

// The frame ring is created at full size, so the write index is valid and the graph has its whole
// width from the first draw.
DevTools::DevTools(ImGuiLayer& layer) : _layer(layer), _frames(kFrames, 0.f) {
    _drawer = _layer.AddDrawer([this](int w, int h) { Draw(w, h); });
    _logListener = Log::AddListener([this](LogLevel, const std::string& line) {
        _log.push_back(line);
        if (_log.size() > kLogLines) _log.pop_front();
    });
}

// Both callbacks capture this, so they must be removed before the object goes.
DevTools::~DevTools() {
    _layer.RemoveDrawer(_drawer);
    Log::RemoveListener(_logListener);
}

void DevTools::AddFrameTime(float seconds) {
    // Overwrites the oldest sample in milliseconds: 0.016 s is stored as 16, and the head wraps
    // from 239 to 0.
    _frames[_frameHead] = seconds * 1000.f;
    _frameHead = (_frameHead + 1) % kFrames;
}

void DevTools::Draw(int width, int height) {
    if (!_visible) return;
    ImGui::PushFont(ImGuiLayer::Font(18));
    float w = float(width), h = float(height);
    // FirstUseEver applies a position or size only when ImGui has no stored settings for the
    // window, so one the user has moved stays where it was put.
    ImGui::SetNextWindowPos({10, h - 310}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({std::min(720.f, w * 0.5f), 300}, ImGuiCond_FirstUseEver);
    DrawConsole();
    ImGui::SetNextWindowPos({w - 430, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, std::min(520.f, h * 0.6f)}, ImGuiCond_FirstUseEver);
    DrawObjects();
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, 150}, ImGuiCond_FirstUseEver);
    DrawFrameGraph();
    ImGui::SetNextWindowPos({w * 0.5f + 20, h - 310}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({std::min(620.f, w * 0.45f), 300}, ImGuiCond_FirstUseEver);
    DrawLog();
    ImGui::PopFont();
}

void DevTools::DrawConsole() {
    // ImGui needs End even when Begin returns false for a collapsed window.
    if (!ImGui::Begin("Console")) {
        ImGui::End();
        return;
    }
    // A negative height means "all but this much", leaving one row below for the input line.
    ImGui::BeginChild("history", {0, -ImGui::GetFrameHeightWithSpacing()}, true);
    for (auto& line : _history) ImGui::TextUnformatted(line.c_str());
    // Follows new output only when the view is already at the bottom, so scrolling up to read is
    // not disturbed.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.f);
    ImGui::EndChild();
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputText("##cmd", _input, sizeof _input, ImGuiInputTextFlags_EnterReturnsTrue)) {
        std::string cmd = _input;
        _input[0] = 0;
        if (!cmd.empty()) {
            _history.push_back("> " + cmd);
            for (auto& part : {cmd}) {
                ConsoleResult r = Console::Run(part);
                if (!r.text.empty()) _history.push_back(r.text);
            }
            // One command adds at most two entries, so the size here is 501 or 502; dropping 100
            // at once keeps the costly erase from the front of a vector rare.
            if (_history.size() > kLogLines) _history.erase(_history.begin(), _history.begin() + 100);
        }
        // The offset -1 means the previous widget, so the input line keeps the keyboard after
        // Enter.
        ImGui::SetKeyboardFocusHere(-1);
    }
    ImGui::End();
}

void DevTools::DrawLog() {
    if (!ImGui::Begin("Log")) {
        ImGui::End();
        return;
    }
    ImGui::Checkbox("follow", &_scrollLog);
    ImGui::BeginChild("lines", {0, 0}, true, ImGuiWindowFlags_HorizontalScrollbar);
    for (auto& line : _log) ImGui::TextUnformatted(line.c_str());
    if (_scrollLog) ImGui::SetScrollHereY(1.f);
    ImGui::EndChild();
    ImGui::End();
}

void DevTools::DrawTree(GameObject* go) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (go->Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (go->InstanceId() == _selected) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go->ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The instance id serves as the ImGui id, so objects that share a name open and close
    // separately. The name goes through "%s" so that a percent sign in it is not read as a format.
    bool open = ImGui::TreeNodeEx((void*)(uintptr_t)go->InstanceId(), flags, "%s", go->Name().c_str());
    // Must repeat the test that pushed the colour, as ImGui's style stack has to stay balanced.
    if (!go->ActiveInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) _selected = go->InstanceId();
    if (open) {
        for (auto& c : go->Children()) DrawTree(c.get());
        ImGui::TreePop();
    }
}

void DevTools::DrawObjects() {
    if (!ImGui::Begin("Objects")) {
        ImGui::End();
        return;
    }
    GameObject* selected = nullptr;
    ImGui::BeginChild("tree", {0, ImGui::GetContentRegionAvail().y * 0.55f}, true);
    for (auto& s : World::Get().scenes) {
        if (s->Roots().empty()) continue;
        if (ImGui::TreeNodeEx(s->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (auto& r : s->Roots()) DrawTree(r.get());
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();
    // Find the selection by id: it may have been destroyed since it was clicked.
    for (auto& s : World::Get().scenes)
        for (auto& r : s->Roots()) {
            // Walks depth first with its own stack; once the object is found, the loop condition
            // also ends the search under the remaining roots.
            std::vector<GameObject*> stack{r.get()};
            while (!stack.empty() && !selected) {
                GameObject* g = stack.back();
                stack.pop_back();
                if (g->InstanceId() == _selected) selected = g;
                for (auto& c : g->Children()) stack.push_back(c.get());
            }
        }
    ImGui::BeginChild("fields", {0, 0}, true);
    if (selected) {
        glm::vec3 p = selected->transform().Position();
        ImGui::Text("%s  layer %d  tag %s", selected->Name().c_str(), selected->Layer(), selected->Tag().c_str());
        ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
        for (auto& c : selected->Components()) {
            if (ImGui::CollapsingHeader(c->TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
                for (auto& f : ListFields(*c)) {
                    std::string v = f.codec->Write(f.ptr).dump();
                    // Keeps 77 characters plus three dots, 80 in all.
                    if (v.size() > 80) v = v.substr(0, 77) + "...";
                    ImGui::Text("  %s = %s", f.name, v.c_str());
                }
            }
        }
    } else {
        ImGui::TextDisabled("select an object");
    }
    ImGui::EndChild();
    ImGui::End();
}

void DevTools::DrawFrameGraph() {
    if (!ImGui::Begin("Frame time")) {
        ImGui::End();
        return;
    }
    float worst = *std::max_element(_frames.begin(), _frames.end());
    float sum = 0;
    for (float f : _frames) sum += f;
    float mean = sum / float(_frames.size());
    ImGui::Text("mean %.2f ms (%.0f fps), worst %.2f ms", mean, mean > 0 ? 1000.f / mean : 0.f, worst);
    // The head is the oldest sample, so passing it as the offset plots from oldest to newest. The
    // scale tops out at 33 ms or the worst frame, whichever is larger, so small variations are not
    // magnified.
    ImGui::PlotLines("##ft", _frames.data(), int(_frames.size()), int(_frameHead), nullptr, 0.f,
                     std::max(33.f, worst), {-1, 80});
    ImGui::End();
}

}  // namespace sf
