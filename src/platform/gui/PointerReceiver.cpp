/*
 * Combines a component's own active state with the interaction setting of its canvas groups.
 */
#include "platform/gui/PointerReceiver.h"

#include "platform/gui/CanvasGroup.h"
#include "platform/scene/GameObject.h"

namespace sf {

bool PointerReceiver::Usable(const Component& c) {
    return c.IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*c.gameObject());
}

}  // namespace sf
