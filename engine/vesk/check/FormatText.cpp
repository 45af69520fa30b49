/*
 * Reads format strings and string replacements for the definition checker, with no shared state
 * between the functions. scanFormat turns escaped format text into a flat list of literal
 * characters and backquoted replacement calls. normaliseFormat frames a top-level format with
 * spaces and a line feed. stringQuoteMode sums up which quote kinds the string replacements use,
 * and isStringQuote takes that mode and tests one character against it.
 */
#include "vesk/check/FormatText.h"

#include "vesk/front/Ast.h"

namespace valtoris {

std::vector<FormatElement> scanFormat(const std::string& text) {
    std::vector<FormatElement> elements;
    auto character = [&](char c) {
        FormatElement element;
        element.character = c;
        elements.push_back(element);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash that is the last character has no pair, so it falls through and is kept as a
        // literal backslash.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '"' || next == '\\' || next == '`') {
                character(next);
                ++i;
                continue;
            }
            if (next == '_' || next == 'n') {
                ++i;
                continue;
            }
            // Any other escape keeps the backslash and leaves the next character for the next
            // pass; for example, \x yields '\' and then 'x'.
            character(c);
            continue;
        }
        if (c != '`') {
            character(c);
            continue;
        }
        // A call runs to the next raw backquote, and scanning resumes after it; for example,
        // `=reg` gives a strict Call named reg. Without a closing backquote, an UnclosedCall ends
        // the list and the rest of the text is dropped.
        const std::size_t close = text.find('`', i + 1);
        FormatElement call;
        if (close == std::string::npos) {
            call.kind = FormatElement::Kind::UnclosedCall;
            elements.push_back(call);
            break;
        }
        call.kind = FormatElement::Kind::Call;
        call.name = text.substr(i + 1, close - i - 1);
        // The empty call `` gives a Call with an empty name that is not strict.
        if (!call.name.empty() && call.name[0] == '=') {
            call.strict = true;
            call.name.erase(0, 1);
        }
        elements.push_back(call);
        i = close;
    }
    return elements;
}

std::string normaliseFormat(const std::string& text) {
    // A format string cannot hold a line feed of its own, so one at the end means the text is
    // already framed.
    if (!text.empty() && text.back() == '\n') {
        return text;
    }
    // Worked cases: "ab" becomes " ab \n", " ab " becomes " ab \n", and "" becomes " \n", because
    // the inserted space already ends the text.
    std::string result = text;
    if (result.empty() || result[0] != ' ') {
        result.insert(0, 1, ' ');
    }
    if (result.back() != ' ') {
        result += ' ';
    }
    result += '\n';
    return result;
}

int stringQuoteMode(const Program& program) {
    const StringsBlock* strings = program.strings();
    if (strings == nullptr) {
        return 0;
    }
    bool single = false;
    bool doubled = false;
    bool free = false;
    for (const auto& replacement : strings->replacements()) {
        const auto* string = dynamic_cast<const StringReplacement*>(replacement.get());
        if (string == nullptr) {
            continue;
        }
        single = single || string->isSingleQuoted();
        doubled = doubled || string->isDoubleQuoted();
        free = free || string->isFreeQuoted();
    }
    // A free-quoted replacement forces mode 3 at once; otherwise single and double quotes add up.
    // For example, one single-quoted and one double-quoted replacement give 3, and a strings block
    // with no StringReplacement entries gives 0.
    if (free || (single && doubled)) {
        return 3;
    }
    if (single) {
        return 1;
    }
    return doubled ? 2 : 0;
}

bool isStringQuote(char c, int quoteMode) {
    if (c == '\'') {
        return quoteMode == 1 || quoteMode == 3;
    }
    if (c == '"') {
        return quoteMode == 2 || quoteMode == 3;
    }
    return false;
}

}  // namespace valtoris
