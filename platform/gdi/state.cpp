/*
 * Creates the single GDI state on first use and rebuilds its screen-dependent parts together
 * whenever a screen is made.
 */
#include "gdi/state.h"

namespace platform::gdi {

State& state() {
    static auto& instance = *new State;
    return instance;
}

void createScreen(int width, int height, DisplayKind kind) {
    State& s = state();
    // Assigning destroys any earlier screen, so references obtained from screen() end here.
    s.screen = std::make_unique<Screen>(width, height, kind);
    s.systemPalette = startingSystemPaletteBook();
    s.translations = TranslationCache{};
    s.caps = capsFor(*s.screen);
}

void reset(int width, int height, DisplayKind kind) {
    State& s = state();
    s.contexts.clear();
    s.objects = stockObjects();
    createScreen(width, height, kind);
}

Screen& screen() {
    State& s = state();
    if (!s.screen) createScreen(640, 480, DisplayKind::Palette);
    return *s.screen;
}

}  // namespace platform::gdi
