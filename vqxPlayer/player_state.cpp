#include "player_state.h"

PlayerState g_player;

HINSTANCE LanguageModule() {
    return g_player.languageModule ? g_player.languageModule : g_player.programInstance;
}

bool LoadLanguageText(UINT id, wchar_t* text, int capacity) {
    if (capacity <= 0) return false;
    text[0] = L'\0';
    if (LoadStringW(LanguageModule(), id, text, capacity) > 0) return true;
    text[0] = L'\0';  // a missing string may leave the buffer as it was
    return false;
}
