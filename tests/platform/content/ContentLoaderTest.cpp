/*
 * Builds game objects and scenes from JSON files in a temporary assets folder and checks both what
 * comes out and what is refused. The fixture writes a minimal scene index, one scene and a Leaf
 * template, then points the asset root at that folder; each test adds the files it needs and goes
 * through SceneManager. The Pointer component has fields of several kinds, so that one type can
 * show references, lists, enums, ranges and template names being read. Failures are read back from
 * a LogCapture, which has to be alive before the call that is expected to log.
 */
#include "TestEngine.h"

#include "platform/content/ContentLoader.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Carries the field kinds the content tests need. The values set here are what an instance keeps
// when its JSON leaves a field out, as the templates here do for _team and _shape.
class Pointer : public sf::Component {
    SF_COMPONENT(Pointer)
public:
    sf::Ref<sf::GameObject> _target;
    sf::Ref<Pointer> _peer;
    float _speed = 1.f;
    std::vector<int> _counts;
    sf::TemplateRef _spawn;
    sf::Shape _shape = sf::Shape::Box;
    int _team = 1;
    void Reflect(sf::Reflector& r) override {
        // The strings given to Field are the keys the JSON must use: "_sped" in a later case is
        // refused because no field goes by that name.
        r.Field("_shape", _shape);
        // The two numbers are the inclusive range for content: 99 is refused with "expected a
        // number from 0 to 2". The default of 1 lies inside it.
        r.Field("_team", _team, 0, 2);
        r.Field("_target", _target);
        r.Field("_peer", _peer);
        r.Field("_speed", _speed);
        r.Field("_counts", _counts);
        r.Field("_spawn", _spawn);
    }
};
// Makes the name "Pointer" usable as a "type" in JSON; a name without a registration, such as
// "Teleporter" below, is refused as unknown.
SF_REGISTER_COMPONENT(Pointer);

// Content written to a fresh assets folder for each test.
class ContentTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("sf_content_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left under the same name by an earlier run would otherwise be found as content by
        // this one.
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        fs::create_directories(root / "scenes");
        Write("scenes/index.json", R"({"first": "Main", "scenes": ["Main"]})");
        Write("scenes/Main.json", R"({"objects": []})");
        Write("templates/Leaf.json", R"({"name": "Leaf", "components": [{"type": "Pointer", "_speed": 2}],
                                         "children": [{"name": "Tip"}]})");
        sf::Assets::SetRoot(root.string());
    }
    // The engine is torn down first, so the folder it reads from still exists while it shuts down.
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    // Writes a file at a path relative to root, creating folders as needed and replacing a file
    // that is already there. The stream is a temporary, so the file is closed, and its text on
    // disk for a reader, before Write returns.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

// The first instance is built from the JSON; the next ones are made from its prepared form and
// must come out the same, each with references to its own objects.
TEST_F(ContentTest, TemplatesNestWithOverridesAndReferences) {
    // Tree uses Leaf as a child under the new name Branch and changes it in three ways: a
    // position, a patch to the Pointer that Leaf already has, and an override that reaches the
    // grandchild Tip by name. The two refs are paths from Tree's own root.
    Write("templates/Tree.json", R"({
      "name": "Tree",
      "components": [{"type": "Pointer", "_target": {"ref": "Branch/Tip"}, "_peer": {"ref": "Branch"},
                      "_counts": [1, 2, 3], "_spawn": "Leaf"}],
      "children": [{"template": "Leaf", "name": "Branch", "position": [1, 0, 0],
                    "components": [{"type": "Pointer", "_speed": 5, "enabled": false}],
                    "overrides": {"Tip": {"active": false}}}]
    })");
    Write("templates/Twig.json", R"({"components": [{"type": "Pointer", "_speed": 3}]})");
    // Neither Grove nor Twig gives a name, so the lookups below rely on the names taken from their
    // paths.
    Write("templates/Grove.json", R"({"children": [{"template": "Tree"}, {"template": "Leaf"}, {"template": "Twig"}]})");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "instance " << i);
        // Each round uses another z, 2, 3 and then 4, so a position kept from an earlier instance
        // would show. Branch sits at z 0 within Tree, so its world z must equal the value passed
        // here.
        auto* tree = sf::SceneManager::Instantiate("Tree", {0, 0, 2.f + float(i)});
        ASSERT_NE(tree, nullptr);
        auto* p = tree->GetComponent<Pointer>();
        auto* branch = tree->transform().Find("Branch")->gameObject();
        EXPECT_EQ(p->_target.Get(), tree->transform().Find("Branch/Tip")->gameObject());
        EXPECT_EQ(p->_peer.Get(), branch->GetComponent<Pointer>());
        EXPECT_EQ(p->_counts, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(p->_spawn.path, "Leaf");
        EXPECT_FLOAT_EQ(branch->GetComponent<Pointer>()->_speed, 5.f) << "the instance patches the template's component";
        EXPECT_FALSE(branch->GetComponent<Pointer>()->Enabled());
        // Leaf and the child entry both list a Pointer. They must merge into one component, not
        // end up as two.
        EXPECT_EQ(branch->GetComponents<Pointer>().size(), 1u);
        // The target is Tip, so this also shows that the override reached the object inside the
        // nested template.
        EXPECT_FALSE(p->_target->ActiveSelf());
        EXPECT_NEAR(branch->transform().Position().z, 2.f + float(i), 1e-5f);
        // A template made before stands inside another one just as well; an unnamed one is
        // named after its path.
        auto* grove = sf::SceneManager::Instantiate("Grove");
        ASSERT_NE(grove, nullptr);
        EXPECT_EQ(grove->Name(), "Grove");
        // By now several Trees are in the scene, each with a Tip. The reference has to lead to the
        // Tip of this grove's Tree.
        EXPECT_EQ(grove->transform().Find("Tree/Branch/Tip")->gameObject(),
                  grove->transform().Find("Tree")->gameObject()->GetComponent<Pointer>()->_target.Get());
        // Leaf's own speed is still 2: the 5 that Tree patched in stayed with Tree's Branch.
        EXPECT_FLOAT_EQ(grove->transform().Find("Leaf")->gameObject()->GetComponent<Pointer>()->_speed, 2.f);
        // Also one first made inside another.
        auto* twig = grove->transform().Find("Twig");
        ASSERT_NE(twig, nullptr);
        EXPECT_FLOAT_EQ(twig->gameObject()->GetComponent<Pointer>()->_speed, 3.f);
    }
}

// Templates nest at most 16 deep, counted from the outermost, also through a template that was
// made ready on its own before.
TEST_F(ContentTest, NestingDepthCountsThroughTemplatesMadeBefore) {
    Write("templates/T16.json", R"({"name": "T16"})");
    // Each file holds one child that is the next template: T0 contains T1, and so on down to T16,
    // which has no children.
    for (int i = 15; i >= 0; --i)
        Write("templates/T" + std::to_string(i) + ".json", R"({"children": [{"template": "T)" + std::to_string(i + 1) + "\"}]}");
    // T1 down to T16 makes 16 templates. This success also makes them ready, so that T0 below
    // reaches a chain already made and must still be counted to 17.
    ASSERT_NE(sf::SceneManager::Instantiate("T1"), nullptr) << "16 deep";
    sf::LogCapture log;
    EXPECT_EQ(sf::SceneManager::Instantiate("T0"), nullptr) << "17 deep";
    EXPECT_TRUE(log.Contains("nested more than 16 deep"));
}

// One broken template: the file to write, its text and the part of the log line that tells this
// fault from the others.
struct BadCase {
    const char* name;
    const char* file;     // under templates/
    const char* text;     // empty: generated
    const char* expected; // a part of the message
};

TEST_F(ContentTest, BadContentIsRefusedWithTheFileAndWhatWasExpected) {
    // Seventy arrays inside each other, within the object that holds "children", go past the limit
    // of 64 levels.
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "[";
    for (int i = 0; i < 70; ++i) deep += "]";
    // Several cases sit just past a limit of a number type. 1e400 does not fit a double and fails
    // in parsing, while 1e39 parses but is too large for a float. The layer 4294967297 is 2^32 +
    // 1, which would turn into the valid layer 1 if it were cut to 32 bits before the range check.
    const BadCase cases[] = {
        {"malformed", "Malformed.json", "{\"name\": \"A\",\n \"components\": [}", "Malformed.json:2:"},
        {"unknown component", "UnknownType.json", R"({"components": [{"type": "Teleporter"}]})",
         "unknown component type \"Teleporter\""},
        {"unknown field", "UnknownField.json", R"({"components": [{"type": "Pointer", "_sped": 3}]})",
         "UnknownField.json at /components/0/_sped: unknown field \"_sped\" of Pointer"},
        {"wrong type", "WrongType.json", R"({"components": [{"type": "Pointer", "_speed": "fast"}]})",
         "/components/0/_speed: expected a number, not the string \"fast\""},
        {"dangling reference", "Dangling.json", R"({"components": [{"type": "Pointer", "_target": {"ref": "Nowhere"}}]})",
         "Dangling.json at /components/0/_target: dangling reference \"Nowhere\""},
        {"missing template field", "MissingSpawn.json", R"({"components": [{"type": "Pointer", "_spawn": "Ghost"}]})",
         "no template \"Ghost\""},
        {"self inclusion", "Loop.json", R"({"children": [{"template": "Loop"}]})", "includes itself"},
        {"unknown node key", "Typo.json", R"({"childs": []})", "unknown key \"childs\""},
        {"too deep", "Deep.json", "", "nesting deeper than 64 levels"},
        {"number past a double", "Huge.json", R"({"position": [1e400, 0, 0]})", "Huge.json: malformed JSON: number overflow"},
        {"number past a float", "FloatOverflow.json", R"({"position": [0, 1e39, 0]})",
         "at /position: expected numbers within +-3.4e38, not the number 1e+39 at element 1"},
        {"whole number past an int", "IntOverflow.json", R"({"components": [{"type": "Pointer", "_counts": [1, 1e300]}]})",
         "at /components/0/_counts: expected element 1: a whole number from -2147483648 to 2147483647, not the number 1e+300"},
        {"enum value it does not have", "EnumRange.json", R"({"components": [{"type": "Pointer", "_shape": 99}]})",
         "at /components/0/_shape: expected one of Box, Sphere, Capsule, Cylinder, Cone, Plane, Disc, not the whole number 99"},
        {"number outside its field's range", "TeamRange.json", R"({"components": [{"type": "Pointer", "_team": 99}]})",
         "at /components/0/_team: expected a number from 0 to 2, not the whole number 99"},
        {"layer past 31 in 64 bits", "LayerWrap.json", R"({"layer": 4294967297})", "at /layer: expected a layer number 0..31"},
    };
    for (auto& c : cases) {
        Write(std::string("templates/") + c.file, *c.text ? c.text : "{\"children\": " + deep + "}");
        // Instantiate takes the path without its extension, so the five characters of ".json" are
        // cut: "Loop.json" becomes "Loop".
        std::string path = std::string(c.file).substr(0, std::string(c.file).size() - 5);
        // Refused every time: a broken template is never kept as made.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new capture for each attempt, so that the count below is of this attempt's lines
            // alone.
            sf::LogCapture log;
            EXPECT_EQ(sf::SceneManager::Instantiate(path), nullptr) << c.name;
            // One fault gives exactly one line. The check is an ASSERT because the next two index
            // the first line.
            ASSERT_EQ(log.Lines().size(), 1u) << c.name;
            EXPECT_NE(log.Lines()[0].find(c.file), std::string::npos) << c.name << ": " << log.Lines()[0];
            EXPECT_NE(log.Lines()[0].find(c.expected), std::string::npos) << c.name << ": " << log.Lines()[0];
        }
    }
    // Nothing half-built was left in the scene.
    EXPECT_EQ(sf::SceneManager::FindObjectsOfType<Pointer>().size(), 0u);
}

TEST_F(ContentTest, TemplatePathsStayInsideTheTemplatesFolder) {
    // The file outside the templates folder is a valid template, so a null result for a path that
    // leads to it comes from the path being turned down and not from its content.
    Write("secret.json", R"({"name": "Secret"})");
    fs::create_symlink(root / "secret.json", root / "templates" / "Link.json");
    // Two paths climb out with "..", one is absolute, one goes through the symlink, one has a
    // backslash and one is empty.
    for (const char* path : {"../secret", "/etc/passwd", "a/../../secret", "Link", "a\\b", ""}) {
        sf::LogCapture log;
        EXPECT_EQ(sf::SceneManager::Instantiate(path), nullptr) << path;
        ASSERT_FALSE(log.Lines().empty()) << path;
        EXPECT_TRUE(log.Contains("refused") || log.Contains("not found")) << path << ": " << log.Lines()[0];
    }
}

TEST_F(ContentTest, AMissingTemplateAtRunTimeCreatesNothingAndLogsOneLine) {
    sf::LogCapture log;
    EXPECT_EQ(sf::SceneManager::Instantiate("Game/NoSuchThing"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Game/NoSuchThing"), std::string::npos);
}

TEST_F(ContentTest, ABrokenSceneLeavesTheCurrentOneLoaded) {
    // Replaces the index from SetUp, which knows neither Broken nor the alias Start.
    Write("scenes/index.json", R"({"first": "Main", "scenes": ["Main", "Broken"], "aliases": {"Start": "Main"}})");
    Write("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    Write("scenes/Main.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Pointer"}]}]})");
    // Comes after the files are rewritten and before the first load, which can only find Start in
    // the new index.
    sf::SceneIndex::Clear();
    sf::SceneManager::LoadSceneNow("Start");
    EXPECT_EQ(sf::SceneManager::ActiveSceneName(), "Main") << "an alias loads its scene";
    sf::LogCapture log;
    sf::SceneManager::LoadScene("Broken");
    // LoadScene only asks for the change; the frame carries it out, so the message and the active
    // scene are checked after it.
    Frames(1);
    EXPECT_TRUE(log.Contains("Broken.json at /objects/0/components/0/type: unknown component type \"Nope\""));
    EXPECT_EQ(sf::SceneManager::ActiveSceneName(), "Main");
    EXPECT_NE(sf::GameObject::Find("Keeper"), nullptr);
    // A name that is not in the index is refused by the call itself, without waiting for a frame.
    EXPECT_FALSE(sf::SceneManager::LoadScene("Atlantis"));
}

}  // namespace
