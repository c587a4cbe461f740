/*
 * Follows sound from JSON recipe to samples, through the mixer, to the output that receives each
 * frame's share. The recipe tests need only an asset root and an empty clip cache, while the
 * playback tests run the engine and use the mixer of its current audio system. Both Frames(n) and
 * a direct Mix(n) move playing sources forward, so what a check expects depends on the mixing done
 * before it in the same test.
 */
#include "TestEngine.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Pointwise;
using ::testing::FloatNear;

// Largest distance from zero on either side; an empty or fully silent buffer gives exactly 0.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

class AudioRecipe : public ::testing::Test {
protected:
    void SetUp() override {
        sf::Assets::SetRoot(STICKFRONT_TEST_DATA "/assets");
        // The cache is static and would otherwise carry clips from one test into the next, so Load
        // could skip the synthesis under test.
        sf::AudioClip::ClearCache();
    }
    void TearDown() override { sf::Assets::SetRoot(""); }
};

TEST_F(AudioRecipe, SynthesisesTheLengthItDescribesAndMakesSound) {
    struct Case {
        const char* name;
        float length;
    } cases[] = {{"Test/Beep", 0.5f}, {"Test/Burst", 0.3f}, {"Test/Tune", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = sf::AudioClip::Load(c.name);
        // The length is known from the recipe before a sample is made, and the samples fill it.
        EXPECT_NEAR(clip->Length(), c.length, 1.f / sf::AudioClip::SampleRate);
        // Read before Samples() is called, so the count comes from the recipe and is then compared
        // with what was really made.
        const int count = clip->SampleCount();
        EXPECT_EQ(clip->Samples().size(), size_t(count));
        EXPECT_GT(Peak(clip->Samples()), 0.1f);
        EXPECT_LE(Peak(clip->Samples()), 1.f);
    }
    // The tone is the pitch it names: 440 Hz crosses zero twice a cycle.
    auto beep = sf::AudioClip::Load("Test/Beep");
    // The 0.5 s clip holds 220 cycles, hence 440 sign changes, with a margin of 2 for the ends. A
    // sample of exactly 0 counts as positive, so passing through it is one crossing, not two.
    int crossings = 0;
    for (size_t i = 1; i < beep->Samples().size(); ++i)
        crossings += (beep->Samples()[i - 1] < 0) != (beep->Samples()[i] < 0);
    EXPECT_NEAR(crossings, 440, 2);
}

TEST_F(AudioRecipe, TheSameRecipeAlwaysGivesTheSameSamples) {
    auto first = sf::AudioClip::Load("Test/Burst");
    sf::AudioClip::ClearCache();
    auto again = sf::AudioClip::Load("Test/Burst");
    // Different addresses prove the second clip was made anew and not taken from the cache. The
    // comparison is sound because first still holds its clip, so that address can't be reused.
    EXPECT_NE(first.get(), again.get());
    EXPECT_EQ(first->Samples(), again->Samples());

    // Only the seed differs between the two noise recipes, so a difference in the samples must
    // come from it.
    auto recipe = sf::json::parse(R"({"seed": 5, "layers": [{"type": "noise", "duration": 0.05}]})");
    auto a = sf::AudioClip::FromRecipe(recipe, "A", "a.json");
    recipe["seed"] = 6;
    auto b = sf::AudioClip::FromRecipe(recipe, "B", "b.json");
    EXPECT_NE(a->Samples(), b->Samples());
}

TEST_F(AudioRecipe, BadRecipesNameTheFileAndPointer) {
    // Load finds the file by clip name and the error carries that path; the cases below pass their
    // own file name to FromRecipe instead.
    try {
        sf::AudioClip::Load("Test/Broken");
        ADD_FAILURE() << "expected a content error";
    } catch (const sf::ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Test/Broken.json at /layers/0/duration: expected a number from"));
    }
    // Each recipe is valid JSON, so the error comes from checking its content. The length limit
    // applies to where a layer ends: 50 s starting at 20 s ends at 70 s, over the limit of 60,
    // though the duration alone is under it. "C#" is refused because it has no octave.
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"layers": []})", "at /layers: expected an array of 1 to"},
        {R"({"layers": [{"duration": 1}]})", "at /layers/0: a layer needs a \"type\""},
        {R"({"layers": [{"type": "tone", "duration": 1}]})", "at /layers/0: a tone needs a \"frequency\""},
        {R"({"layers": [{"type": "tone", "frequency": 440, "duration": 1, "wave": "pulse"}]})", "at /layers/0/wave: expected one of sine"},
        {R"({"layers": [{"type": "noise", "duration": 1, "frequency": 3}]})", "at /layers/0/frequency: unknown key"},
        {R"({"layers": [{"type": "noise", "duration": 50, "start": 20}]})", "at /layers: the sound would last more than 60 seconds"},
        {R"({"layers": [{"type": "noise", "duration": 1, "filter": {"type": "lowpass"}}]})", "at /layers/0/filter: a filter needs a \"cutoff\""},
        {R"({"layers": [{"type": "notes", "notes": ["C4", "H2"]}]})", "at /layers/0/notes/1: expected a note name"},
        {R"({"layers": [{"type": "notes", "notes": ["C4", "C#"]}]})", "at /layers/0/notes/1: expected a note name"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "duration": 1, "envelope": {"sustain": 2}}]})", "at /layers/0/envelope/sustain:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            sf::AudioClip::FromRecipe(sf::json::parse(c.json), "X", "X.json");
            ADD_FAILURE() << "expected a content error";
        } catch (const sf::ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("X.json ") + c.says));
        }
    }
}

// Keeps what the audio system hands over each frame.
class CaptureOutput : public sf::AudioOutput {
public:
    // The vector is borrowed: the audio system takes ownership of the output, so the test keeps
    // the samples outside it, and they must outlive the last Submit.
    explicit CaptureOutput(std::vector<float>* into) : _into(into) {}
    bool WantsSamples() const override { return true; }
    // Appends a copy, so the buffers of successive frames join into one continuous run that can be
    // indexed by sample.
    void Submit(const float* s, int n) override { _into->insert(_into->end(), s, s + n); }

private:
    std::vector<float>* _into;
};

class AudioTest : public sftest::EngineTest {
protected:
    // The base class sets up first, because the mixer is taken from the current audio system.
    void SetUp() override {
        EngineTest::SetUp();
        sf::AudioClip::ClearCache();
        mixer = &sf::AudioSystem::Current()->Mixer();
    }
    // The source stays silent until the test calls Play, so several can be prepared before any of
    // them is heard.
    sf::AudioSource* Source(std::shared_ptr<const sf::AudioClip> clip, float volume = 1.f, bool loop = false) {
        auto* go = sf::SceneManager::CreateGameObject("Speaker");
        auto* s = go->AddComponent<sf::AudioSource>();
        s->SetClip(std::move(clip));
        s->SetVolume(volume);
        s->SetLoop(loop);
        return s;
    }
    // With every sample equal, the expected mix is plain arithmetic on volumes, whatever position
    // a source has reached.
    static std::shared_ptr<const sf::AudioClip> Flat(float v, int n) {
        return sf::AudioClip::FromSamples("Flat", std::vector<float>(size_t(n), v));
    }
    std::vector<float> Mix(int n) {
        // The 99 is far outside the range of a mix, so a sample that Mix left unwritten, or added
        // to instead of replacing, would fail the check.
        std::vector<float> out(size_t(n), 99.f);
        mixer->Mix(out.data(), n);
        return out;
    }
    sf::AudioMixer* mixer = nullptr;
};

TEST_F(AudioTest, ASourceEndsAtItsClipsLengthOnTheHeadlessClock) {
    auto* s = Source(sf::AudioClip::Load("Test/Beep"));  // 0.5 s: 30 frames of 1/60 s
    s->Play();
    Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 29 / 60.f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.f);
}

TEST_F(AudioTest, ALoopingSourceWrapsAndKeepsPlaying) {
    auto* s = Source(sf::AudioClip::Load("Test/Beep"), 1.f, true);
    s->Play();
    // 45 frames are 0.75 s, which wraps on the 0.5 s clip to 0.25.
    Frames(45);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.25f, 1e-4f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, PauseHoldsGameSoundsButNotThoseThatIgnoreIt) {
    auto* shot = Source(sf::AudioClip::Load("Test/Beep"));
    auto* music = Source(sf::AudioClip::Load("Test/Tune"), 1.f, true);
    music->_ignorePause = true;
    shot->Play();
    music->Play();
    Frames(6);
    sf::Time::SetTimeScale(0.f);
    // At time scale 0 the shot stays at the 0.1 s reached in 6 frames, while the music plays on
    // for a full second. A held source still counts as playing.
    Frames(60);
    EXPECT_NEAR(shot->Time(), 0.1f, 1e-4f);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_NEAR(music->Time(), 0.1f, 1e-4f);  // 1.1 s wrapped on a 1 s loop
    sf::Time::SetTimeScale(1.f);
    // 24 frames are the 0.4 s the shot still had left, so it ends exactly here.
    Frames(24);
    EXPECT_FALSE(shot->IsPlaying());
}

TEST_F(AudioTest, MixSumsSourcesWithTheirVolumesAndOneShots) {
    auto clip = Flat(0.5f, 100);
    Source(clip, 1.f)->Play();
    auto* quiet = Source(clip, 0.5f);
    quiet->Play();
    Source(clip)->Stop();  // a stopped source adds nothing
    // 0.5 x 1 from the first source plus 0.5 x 0.5 from the quiet one gives 0.75.
    EXPECT_THAT(Mix(4), Pointwise(FloatNear(1e-6f), std::vector<float>(4, 0.75f)));

    quiet->PlayOneShot(Flat(0.2f, 2), 0.5f);  // 0.2 x 0.5 x the source's 0.5 = 0.05
    quiet->PlayOneShot(Flat(0.2f, 3), 1.f);   // overlaps the first: 0.1
    // One-shots add to the clip their source is already playing. Both sound for two samples (0.75
    // + 0.05 + 0.1 = 0.9), the longer one alone for the third (0.85), and then only the sources
    // are left.
    EXPECT_THAT(Mix(4), Pointwise(FloatNear(1e-6f), std::vector<float>{0.9f, 0.9f, 0.85f, 0.75f}));

    sf::AudioListener::SetVolume(0.5f);
    // The listener's volume scales the whole mix: 0.75 x 0.5 = 0.375.
    EXPECT_THAT(Mix(1), Pointwise(FloatNear(1e-6f), std::vector<float>{0.375f}));
    sf::AudioListener::SetVolume(3.f);  // clamped to 1
    EXPECT_EQ(sf::AudioListener::Volume(), 1.f);
}

TEST_F(AudioTest, MixClampsTheSumAndWrapsLoops) {
    auto loud = Flat(0.6f, 100);
    Source(loud)->Play();
    Source(loud)->Play();
    auto neg = Source(sf::AudioClip::FromSamples("Neg", std::vector<float>(100, -0.9f)));
    // 0.6 + 0.6 = 1.2 is cut to 1; neg has not been started and adds nothing yet.
    EXPECT_THAT(Mix(2), Pointwise(FloatNear(1e-6f), std::vector<float>(2, 1.f)));
    neg->Play();
    neg->Play();  // restarts; it does not double up
    // The clamp comes after the whole sum: 1.2 - 0.9 = 0.3, where clamping along the way could
    // give 0.1. Had the second Play doubled the source, the sum would be 1.2 - 1.8 = -0.6.
    EXPECT_THAT(Mix(1), Pointwise(FloatNear(1e-6f), std::vector<float>{0.3f}));
}

TEST_F(AudioTest, LoopsWrapInsideOneBufferAndOnceClipsFallSilent) {
    auto ramp = sf::AudioClip::FromSamples("Ramp", {0.1f, 0.2f, 0.3f});
    auto* looping = Source(ramp, 1.f, true);
    looping->Play();
    EXPECT_THAT(Mix(7), Pointwise(FloatNear(1e-6f), std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    // Clearing the loop flag takes effect in mid-play. The last mix stopped after the first sample
    // of a pass, so 0.2 and 0.3 remain and the rest of the buffer must be filled with zeros.
    looping->SetLoop(false);
    EXPECT_THAT(Mix(4), Pointwise(FloatNear(1e-6f), std::vector<float>{0.2f, 0.3f, 0.f, 0.f}));
    EXPECT_FALSE(looping->IsPlaying());

    looping->PlayOneShot(ramp);
    EXPECT_TRUE(looping->IsPlaying());  // a one-shot counts as playing until it ends
    // Exactly the one-shot's three samples, after which nothing keeps the source playing.
    Mix(3);
    EXPECT_FALSE(looping->IsPlaying());
}

TEST_F(AudioTest, EachFrameHandsTheOutputItsShareOfSamples) {
    std::vector<float> heard;
    sf::AudioSystem::Current()->SetOutput(std::make_unique<CaptureOutput>(&heard));
    auto node = sf::json::parse(R"({"name": "Radio", "components": [
        {"type": "AudioSource", "_clip": "Test/Beep", "_volume": 0.5}]})");
    auto* radio = sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "radio.json"));
    auto* src = radio->GetComponent<sf::AudioSource>();
    EXPECT_TRUE(src->IsPlaying());  // plays on awake
    Frames(60);
    // 60 frames make one second, 735 samples each. This must be an ASSERT, since the checks below
    // index into the buffer.
    ASSERT_EQ(heard.size(), 44100u);
    auto beep = sf::AudioClip::Load("Test/Beep");
    // The clip's first sample, one from a later frame and its last, each scaled by the source's
    // volume of 0.5.
    for (size_t i : {size_t(0), size_t(1000), size_t(22049)}) EXPECT_FLOAT_EQ(heard[i], beep->Samples()[i] * 0.5f);
    // The clip fills 22050 samples, so the second half must be pure silence.
    EXPECT_EQ(Peak({heard.begin() + 22050, heard.end()}), 0.f);

    src->SetEnabled(false);  // disabling stops it
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioTest, ContentNamingAMissingSoundDoesNotLoad) {
    auto node = sf::json::parse(R"({"name": "Radio", "components": [{"type": "AudioSource", "_clip": "Test/Silence"}]})");
    try {
        sf::ContentLoader::BuildNode(node, "radio.json");
        FAIL() << "expected a content error";
    } catch (const sf::ContentError& e) {
        // The error joins two levels: the place in the scene file that names the sound, and the
        // reason the sound failed to load.
        EXPECT_THAT(e.what(), HasSubstr("radio.json at /components/0/_clip: expected a sound that loads"));
        EXPECT_THAT(e.what(), HasSubstr("not found"));
    }
    sf::LogCapture log;
    // A missing clip set from code is milder than one named in content: Play logs a message and
    // the source stays stopped.
    auto* s = Source(nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains("no clip to play"));
}

}  // namespace
