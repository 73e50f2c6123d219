/*
 * Copies the text while looking one character ahead, and steps over the second character of a
 * recognised pair.
 */
#include "framework/Unescape.h"

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Past the end next is 0, so a final backslash is copied unchanged.
        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (c == '\\' && (next == '\\' || next == 'n' || next == 't')) {
            out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
