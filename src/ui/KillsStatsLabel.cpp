/*
 * Writes a kill count and picks the font size by its length.
 */
#include "ui/KillsStatsLabel.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(KillsStatsLabel);

void KillsStatsLabel::Reflect(sf::Reflector& r) { r.Field("_text", _text); }

void KillsStatsLabel::SetNumber(int killCount) {
    if (!_text) return;
    _text->SetText("x" + std::to_string(killCount));
    // 999 still gets size 80; 1000 drops to 45.
    _text->SetFontSize(killCount < 1000 ? FONT_SIZE_NORMAL : FONT_SIZE_SMALL);
}
