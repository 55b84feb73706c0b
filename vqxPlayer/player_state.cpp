/*
 * Defines the single PlayerState and the choice of resource module.
 */
#include "player_state.h"

PlayerState g_player;

HINSTANCE LanguageModule() {
    return g_player.languageModule ? g_player.languageModule : g_player.programInstance;
}
