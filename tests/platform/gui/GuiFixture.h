#pragma once
// Builds user-interface trees from JSON for gui tests and drives pointers through the engine.

#include "TestEngine.h"

#include "platform/content/ContentLoader.h"
#include "platform/gui/Rect.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <string>

namespace sftest {

class GuiTest : public EngineTest {
protected:
    /// Places a tree built from a content node in the scene.
    sf::GameObject* Place(const sf::json& node) {
        return sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "gui test"));
    }
    /// A named child with a RectTransform pinned by its top left corner and an Image.
    static sf::json Box(const std::string& name, glm::vec2 topLeft, glm::vec2 size, sf::json extra = sf::json::array(),
                        sf::json children = sf::json::array()) {
        sf::json rt = sf::json::object();
        rt["type"] = "RectTransform";
        rt["_anchorMin"] = {0, 0};
        rt["_anchorMax"] = {0, 0};
        rt["_pivot"] = {0, 0};
        rt["_sizeDelta"] = {size.x, size.y};
        rt["_anchoredPosition"] = {topLeft.x, topLeft.y};
        sf::json image = sf::json::object();
        image["type"] = "Image";
        sf::json node = sf::json::object();
        node["name"] = name;
        node["components"] = sf::json::array({rt, image});
        for (auto& c : extra) node["components"].push_back(c);
        node["children"] = children;
        return node;
    }
    static sf::json CanvasNode(sf::json children) {
        sf::json node = sf::json::parse(R"({"name": "UI", "components": [{"type": "Canvas"}]})");
        node["children"] = children;
        return node;
    }
    void Touch(int finger, glm::vec2 at, sf::TouchPhase phase) {
        sf::Input::QueueTouch(finger, at, phase);
        Frames(1);
    }
    static void ExpectRect(const sf::Rect& r, sf::Rect want, const std::string& what) {
        EXPECT_NEAR(r.min.x, want.min.x, 0.01f) << what;
        EXPECT_NEAR(r.min.y, want.min.y, 0.01f) << what;
        EXPECT_NEAR(r.size.x, want.size.x, 0.01f) << what;
        EXPECT_NEAR(r.size.y, want.size.y, 0.01f) << what;
    }
};

}  // namespace sftest
