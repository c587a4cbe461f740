// Key and gamepad bindings: the data folder's input.json, which a player may edit by hand. The
// input is written there and the bindings loaded as at start, then read back.

#include "FuzzSetup.h"

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sffuzz::Prepare();
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sf_fuzz_bindings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    {
        std::ofstream out(dir + "/input.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    sf::Input::Reset();
    sf::InputBindings::Load(dir);
    sf::InputBindings::GamepadButton("a");
    sf::InputBindings::GamepadAxis("leftx");
    sf::Input::BeginFrame();
    sf::Input::GetAxis("Horizontal");
    sf::Input::GetButton("Fire1");
    return 0;
}
