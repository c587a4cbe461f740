#pragma once
// Input: this frame's keys. Events (from the window, or from an input script headless) are
// queued as they arrive and become the frame's state in the frame's input step, so a key
// pressed and released within one frame still reads as down in that frame.
// Key names are SDL's ("Escape", "W", "Space", "Left", "F1").

#include <string>

namespace sf {

class Input {
public:
    /// Held this frame.
    static bool GetKey(const std::string& key);
    /// Went down this frame.
    static bool GetKeyDown(const std::string& key);
    /// Went up this frame.
    static bool GetKeyUp(const std::string& key);

    /// Queues a key event for the next input step.
    static void QueueKey(const std::string& key, bool down);
    /// The frame's input step: applies queued events.
    static void BeginFrame();
    static void Reset();
};

}  // namespace sf
