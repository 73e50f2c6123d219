/*
 * Looks up the status-bar text of a command in a fixed table, scanned in order until the id
 * matches.
 */
#include "framework/CommandPrompts.h"

#include "framework/Ids.h"

#include <utility>

const char* CommandPrompt(int nID) {
    // The pointers refer to string literals, so callers must not free them. Keep the texts within
    // Latin-1, because CCmdUIUpdater::Action decodes them that way.
    static const std::pair<int, const char*> kPrompts[] = {
        {ID_FORMAT_TABIFY, "Replaces spaces with tabs where available"},
        {ID_FORMAT_UNTABIFY, "Replaces tabs with spaces"},
        {ID_FORMAT_UPPER, "Makes the selection Uppercase"},
        {ID_FORMAT_LOWER, "Makes the selection lowercase"},
        {ID_FORMAT_TRIMLEFT, "Removes all the tabs and spaces from the beginning of the line(s)"},
        {ID_FORMAT_TRIMRIGHT, "Removes all the tabs and spaces from the end of the line(s)"},
        {ID_FORMAT_SORT, "Sorts text"},
        {ID_EDIT_INSERTFILE, "Inserts the content of a file at the current cursor location"},
    };
    for (const auto& [id, prompt] : kPrompts)
        if (id == nID)
            return prompt;
    return nullptr;
}
