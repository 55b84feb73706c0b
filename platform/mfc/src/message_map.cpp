/*
 * Finds the handler for a message by walking the object's message map, then each base class's map
 * in turn, and runs the first entry that matches.
 */
#include "mfc/message_map.h"

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    bool keyed = false;
    UINT code = 0;
    UINT id = 0;
    if (message == WM_COMMAND) {
        keyed = true;
        id = LOWORD(wParam);
        code = lParam ? HIWORD(wParam) : 0;  // menus and accelerators are plain commands
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header) return false;
        keyed = true;
        id = static_cast<UINT>(header->idFrom);
        code = header->code;
    }
    // Each map links to its base through a function, and a map with no base ends the walk.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        // A table ends at the first entry with no dispatch function, like the single empty entry
        // of CCmdTarget's own table.
        for (const MessageMapEntry* entry = map->entries; entry->dispatch; ++entry) {
            if (entry->message != message) continue;
            // Commands and notifications must match on message, control id and code; all other
            // messages match on the message alone.
            if (keyed && (entry->code != code || entry->id != id)) continue;
            return entry->dispatch(this, wParam, lParam, result);
        }
    }
    return false;
}
