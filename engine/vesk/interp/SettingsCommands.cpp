/*
 * Implements the init-block settings commands. A name table gives each command its VESK name and
 * argument kind. applySettingsCommand writes a command's decoded value and its line into the
 * ProcessorSyntax record. The free check functions return an empty string for a pass, or else the
 * message of the first rule broken. SettingsLoadChecks ties these together at load time:
 * checkAndApply tests the argument kind and count, then ownChecks, then the format-string escape
 * pairs, and only then applies the command and marks it given. Because each command is applied
 * before the next is checked, later checks such as the prefix/suffix exclusion and the marker
 * length limit see values set by earlier commands.
 */
#include "vesk/interp/SettingsCommands.h"

#include "base/Diagnostics.h"
#include "base/ProcessorSyntax.h"
#include "vesk/front/AstCommands.h"

namespace valtoris {

namespace {

// One row of the command table: the exact, case-sensitive name that findSettingsCommand matches,
// and the argument kind that checkAndApply demands.
struct CommandInfo {
    const char* name;
    SettingsArgumentKind arguments;
};

// Indexed by the SettingsCommand value, so the rows must stay in the enum's order.
// findSettingsCommand turns a row's position back into the command, and settingsCommandName and
// settingsArgumentKind read the row at the command's position. More rows than
// kSettingsCommandCount do not compile.
const CommandInfo kCommands[kSettingsCommandCount] = {
    {"setProcessorName", SettingsArgumentKind::Strings},
    {"setAddressWidth", SettingsArgumentKind::Integers},
    {"setMemoryWordWidth", SettingsArgumentKind::Integers},
    {"setCodeAlign", SettingsArgumentKind::Integers},
    {"setCommentSign", SettingsArgumentKind::Strings},
    {"setSeparators", SettingsArgumentKind::Strings},
    {"setIgnoreCase", SettingsArgumentKind::None},
    {"setMaxLabelLength", SettingsArgumentKind::Integers},
    {"setBinaryPrefix", SettingsArgumentKind::Strings},
    {"setBinarySufix", SettingsArgumentKind::Strings},
    {"setDecimalPrefix", SettingsArgumentKind::Strings},
    {"setDecimalSufix", SettingsArgumentKind::Strings},
    {"setHexadecimalPrefix", SettingsArgumentKind::Strings},
    {"setHexadecimalSufix", SettingsArgumentKind::Strings},
    {"setMacroBegin", SettingsArgumentKind::Strings},
    {"setMacroEnd", SettingsArgumentKind::Strings},
    {"setMacroParameterPrefix", SettingsArgumentKind::Strings},
    {"setWordsPerLine", SettingsArgumentKind::Integers},
};

// The enum's underlying value, used both as the row of kCommands and as the slot of m_given.
std::size_t indexOf(SettingsCommand command) {
    return static_cast<std::size_t>(command);
}

// Character classes of the "C" locale, whatever the process locale is.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True for a single character or for a backslash followed by one character, the same two shapes
// that settingsCharacter reads. An empty string fails, so an empty setCommentSign argument is
// refused before anything else is looked at.
bool isOneCharacter(const std::string& raw) {
    return raw.size() == 1 || (raw.size() == 2 && raw[0] == '\\');
}

// A refused sign is named with a backslash in front of it, as the messages have always done.
std::string refusedSign(char c, const char* what) {
    return std::string("'\\") + c + "' cannot be set as " + what;
}

// Only the first number counts, narrowed by toInt32. With no number the result is 0, which the
// width checks then refuse as below 1.
int integerArgument(const ConstantArguments& arguments) {
    return arguments.numbers().empty() ? 0 : arguments.numbers().front().toInt32();
}

// Gives "" when there is no string, so ownChecks can compute raw up front even for commands whose
// arguments are numbers.
std::string stringArgument(const ConstantArguments& arguments) {
    return arguments.strings().empty() ? std::string() : arguments.strings().front();
}

bool isPrefixCommand(SettingsCommand command) {
    return command == SettingsCommand::BinaryPrefix || command == SettingsCommand::DecimalPrefix ||
           command == SettingsCommand::HexadecimalPrefix;
}

bool isSuffixCommand(SettingsCommand command) {
    return command == SettingsCommand::BinarySufix || command == SettingsCommand::DecimalSufix ||
           command == SettingsCommand::HexadecimalSufix;
}

// Names the base in the "already set" message of a marker command. The default branch covers both
// hexadecimal commands; marker commands are the only ones passed here.
const char* baseName(SettingsCommand command) {
    switch (command) {
        case SettingsCommand::BinaryPrefix:
        case SettingsCommand::BinarySufix:
            return "binary";
        case SettingsCommand::DecimalPrefix:
        case SettingsCommand::DecimalSufix:
            return "decimal";
        default:
            return "hexadecimal";
    }
}

}  // namespace

// Steps over each escape pair as a whole: at a backslash it tests the next character and then
// skips it. So in backslash, backslash, n, the pair found is the doubled backslash, the n is plain
// text, and the result for 'n' is false. A lone trailing backslash is never tested, because the
// loop stops one short of the end.
bool containsPair(const std::string& raw, char second) {
    for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
        if (raw[i] == '\\') {
            if (raw[i + 1] == second) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// A linear search over the table with exact, case-sensitive comparison.
std::optional<SettingsCommand> findSettingsCommand(const std::string& name) {
    for (std::size_t i = 0; i < kSettingsCommandCount; ++i) {
        if (name == kCommands[i].name) {
            return static_cast<SettingsCommand>(i);
        }
    }
    return std::nullopt;
}

const char* settingsCommandName(SettingsCommand command) {
    return kCommands[indexOf(command)].name;
}

SettingsArgumentKind settingsArgumentKind(SettingsCommand command) {
    return kCommands[indexOf(command)].arguments;
}

bool takesArgumentList(SettingsCommand command) {
    return isPrefixCommand(command) || isSuffixCommand(command);
}

// A backslash pair gives its second character without decoding it, so a backslash followed by n
// yields the letter n, not a line feed. An empty string gives '\0'. Any other string gives its
// first character, and the rest is ignored.
char settingsCharacter(const std::string& raw) {
    if (raw.size() == 2 && raw[0] == '\\') {
        return raw[1];
    }
    return raw.empty() ? '\0' : raw[0];
}

std::string decodeSettingsString(const std::string& raw) {
    // The same three escape pairs as the definition's own messages.
    return Diagnostics::unescape(raw);
}

// Each branch writes the value together with its *Line field, so the record keeps the definition
// line that set each setting. A missing argument leaves both untouched. setIgnoreCase needs no
// argument and always applies.
void applySettingsCommand(ProcessorSyntax& settings, SettingsCommand command,
                          const ConstantArguments& arguments, int line) {
    const bool hasNumber = !arguments.numbers().empty();
    const bool hasString = !arguments.strings().empty();
    // Replaces the base's marker list, rather than extending it, with the decoded strings. It also
    // takes the record out of default markers and sets the prefix or the suffix flag according to
    // the command; it does not clear the other flag. An empty string list changes nothing, not
    // even the mode.
    auto markers = [&](std::vector<std::string>& list, int& listLine) {
        if (!hasString) {
            return;
        }
        list.clear();
        for (const std::string& raw : arguments.strings()) {
            list.push_back(decodeSettingsString(raw));
        }
        listLine = line;
        settings.defaultMarkers = false;
        settings.defaultMarkersLine = line;
        if (isPrefixCommand(command)) {
            settings.markersArePrefixes = true;
            settings.markersArePrefixesLine = line;
        } else {
            settings.markersAreSuffixes = true;
            settings.markersAreSuffixesLine = line;
        }
    };

    switch (command) {
        case SettingsCommand::ProcessorName:
            if (hasString) {
                settings.processorName = decodeSettingsString(stringArgument(arguments));
                settings.processorNameLine = line;
            }
            break;
        case SettingsCommand::AddressWidth:
            if (hasNumber) {
                settings.addressWidth = integerArgument(arguments);
                settings.addressWidthLine = line;
            }
            break;
        case SettingsCommand::MemoryWordWidth:
            if (hasNumber) {
                settings.memoryWordWidth = integerArgument(arguments);
                settings.memoryWordWidthLine = line;
            }
            break;
        case SettingsCommand::CodeAlign:
            if (hasNumber) {
                settings.codeAlign = integerArgument(arguments);
                settings.codeAlignLine = line;
            }
            break;
        case SettingsCommand::CommentSign:
            if (hasString) {
                // Stored as one character through settingsCharacter, so a longer string would
                // count only by its first character; ownChecks refuses such strings at load time.
                settings.commentSign = settingsCharacter(stringArgument(arguments));
                settings.commentSignLine = line;
            }
            break;
        case SettingsCommand::Separators:
            // Space and TAB stay: they always separate.
            if (hasString) {
                // Appended to the separators already in the record rather than replacing them.
                settings.separators += decodeSettingsString(stringArgument(arguments));
                settings.separatorsLine = line;
            }
            break;
        case SettingsCommand::IgnoreCase:
            settings.ignoreCase = true;
            settings.ignoreCaseLine = line;
            break;
        case SettingsCommand::MaxLabelLength:
            if (hasNumber) {
                settings.maxLabelLength = integerArgument(arguments);
                settings.maxLabelLengthLine = line;
            }
            break;
        case SettingsCommand::BinaryPrefix:
        case SettingsCommand::BinarySufix:
            markers(settings.binaryMarkers, settings.binaryMarkersLine);
            break;
        case SettingsCommand::DecimalPrefix:
        case SettingsCommand::DecimalSufix:
            markers(settings.decimalMarkers, settings.decimalMarkersLine);
            break;
        case SettingsCommand::HexadecimalPrefix:
        case SettingsCommand::HexadecimalSufix:
            markers(settings.hexadecimalMarkers, settings.hexadecimalMarkersLine);
            break;
        case SettingsCommand::MacroBegin:
            if (hasString) {
                settings.macroBegin = decodeSettingsString(stringArgument(arguments));
                settings.macroBeginLine = line;
            }
            break;
        case SettingsCommand::MacroEnd:
            if (hasString) {
                settings.macroEnd = decodeSettingsString(stringArgument(arguments));
                settings.macroEndLine = line;
            }
            break;
        case SettingsCommand::MacroParameterPrefix:
            if (hasString) {
                settings.macroParameterPrefix = settingsCharacter(stringArgument(arguments));
                settings.macroParameterPrefixLine = line;
            }
            break;
        case SettingsCommand::WordsPerLine:
            if (hasNumber) {
                settings.wordsPerLine = integerArgument(arguments);
                settings.wordsPerLineLine = line;
            }
            break;
    }
}

// Rules are tested in a fixed order and the first broken one is reported. With a maximum of 8,
// "9ab" gets the start-character message, and "__x" gets the double-underscore message even though
// all its characters are allowed. The size is widened to long long so that a negative
// maxLabelLength compares without unsigned wrap-around.
std::string labelRuleViolation(const std::string& text, int maxLabelLength) {
    if (text.empty()) {
        return "string is empty!";
    }
    if (static_cast<long long>(text.size()) > maxLabelLength) {
        return "string is longer than max label length! It is against label rules";
    }
    if (!isLetter(text[0]) && text[0] != '_') {
        return "string doesn't start with a letter or underscore '_'! It is against label rules";
    }
    if (text.size() >= 2 && text[0] == '_' && text[1] == '_') {
        return "string cannot begin with 2 undescore symbols '_'! It is against label rules";
    }
    for (char c : text) {
        if (!isLetter(c) && !isDigit(c) && c != '_') {
            return "string contains symbols other than letters, numbers or underscore '_'! It is "
                   "against label rules";
        }
    }
    return {};
}

// Works in two stages: first the raw text is checked for escape pairs a marker may not hold, then
// the decoded text is checked for emptiness, space placement, sign characters and label shape. For
// example, the prefix "0x" passes: it has no forbidden pair, no space and no sign character, and
// it starts with a digit, so it is not a label name.
std::string markerFormViolation(const std::string& raw, bool suffix,
                                const std::vector<std::string>& baseKeywords, int maxLabelLength) {
    const std::string kind = suffix ? "sufix" : "prefix";
    if (containsPair(raw, '_')) {
        return kind + " contains forbidden combination '\\_'!";
    }
    if (containsPair(raw, 'n')) {
        return kind + " contains forbidden combination '\\n'!";
    }
    if (containsPair(raw, 't')) {
        return kind + " contains forbidden combination '\\t'!";
    }
    if (containsPair(raw, '0')) {
        return kind + " contains forbidden combination '\\0'!";
    }

    const std::string text = decodeSettingsString(raw);
    if (text.empty()) {
        return kind + " sign cannot be empty!";
    }
    const std::size_t firstNonSpace = text.find_first_not_of(' ');
    if (firstNonSpace == std::string::npos) {
        return kind + " sign cannot contain only space!";
    }
    if (!suffix) {
        // For a prefix, once a space appears only spaces may follow it, so "0x " passes and "0 x"
        // fails.
        const std::size_t firstSpace = text.find(' ');
        if (firstSpace != std::string::npos &&
            text.find_first_not_of(' ', firstSpace) != std::string::npos) {
            return "space can only appear on the end of the prefix sign!";
        }
    } else {
        // For a suffix, every space must come before the first other character, so " h" passes and
        // "h " fails.
        if (text.find(' ', firstNonSpace) != std::string::npos) {
            return "space can only appear at the beginning of the sufix sign!";
        }
        // A suffix that starts with a hex digit is refused here, so "b" fails at this check while
        // "h" goes on to the later checks.
        if (isHexDigit(text[0])) {
            return "'" + std::string(1, text[0]) + "' cannot be at the beginning of the sufix!";
        }
    }
    for (char c : text) {
        if (c == '+' || c == '-' || c == ',' || c == '.') {
            return "'" + std::string(1, c) + "' is not allowed as " + kind + " sign!";
        }
    }
    // A marker that is itself a legal label name is refused when it is a suffix. A prefix like
    // that is refused unless it equals one of the base keywords, and that comparison uses raw, the
    // text before decoding.
    if (labelRuleViolation(text, maxLabelLength).empty()) {
        if (suffix) {
            return "sufix cannot be legal name of the label!";
        }
        bool baseKeyword = false;
        for (const std::string& keyword : baseKeywords) {
            baseKeyword = baseKeyword || keyword == raw;
        }
        if (!baseKeyword) {
            return "prefix cannot be legal name of the label!";
        }
    }
    return {};
}

// Holds a reference to the record, which must outlive this object, and keeps its own copy of the
// keyword list. Every command starts as not given.
SettingsLoadChecks::SettingsLoadChecks(ProcessorSyntax& settings,
                                       std::vector<std::string> baseKeywords)
    : m_settings(settings), m_baseKeywords(std::move(baseKeywords)) {}

// The order of the checks decides which message comes back. For example, setAddressWidth with two
// numbers fails at the count step before its value is looked at. The record is written only after
// every check has passed. Marker commands skip the count check and accept any number of strings.
std::string SettingsLoadChecks::checkAndApply(SettingsCommand command,
                                              const ConstantArguments& arguments, int line) {
    const SettingsArgumentKind expected = settingsArgumentKind(command);
    const bool kindMatches = (expected == SettingsArgumentKind::None &&
                              arguments.kind() == ConstantArguments::Kind::Empty) ||
                             (expected == SettingsArgumentKind::Integers &&
                              arguments.kind() == ConstantArguments::Kind::Numbers) ||
                             (expected == SettingsArgumentKind::Strings &&
                              arguments.kind() == ConstantArguments::Kind::Strings);
    if (!kindMatches) {
        return "expected different type of arguments(string, int or void)!";
    }
    if (expected != SettingsArgumentKind::None && !takesArgumentList(command) &&
        arguments.size() != 1) {
        return "invalid number of arguments!";
    }

    std::string message = ownChecks(command, arguments);
    if (!message.empty()) {
        return message;
    }
    // These pairs are refused in every string argument of every command, after the command's own
    // rules. So a marker holding a backslash-underscore pair gets markerFormViolation's message
    // instead of this one.
    for (const std::string& raw : arguments.strings()) {
        if (containsPair(raw, '_')) {
            return "combination '\\_' is only allowed in format string!";
        }
        if (containsPair(raw, '`')) {
            return "combination '\\`' is only allowed in format string!";
        }
    }

    applySettingsCommand(m_settings, command, arguments, line);
    // Set only on success, so a refused command may be given again, while a repeat of an accepted
    // one is refused as already set.
    m_given[indexOf(command)] = true;
    return {};
}

std::string SettingsLoadChecks::ownChecks(SettingsCommand command,
                                          const ConstantArguments& arguments) const {
    // raw and value are read up front for every command; each case uses only the one that fits its
    // argument kind.
    const bool given = m_given[indexOf(command)];
    const std::string raw = stringArgument(arguments);
    const int value = integerArgument(arguments);

    switch (command) {
        case SettingsCommand::ProcessorName:
            if (given) {
                return "processor name is already set!";
            }
            if (containsPair(raw, 'n')) {
                return "forbidden combination '\\n' in processor name!";
            }
            return {};
        case SettingsCommand::AddressWidth:
            if (given) {
                return "addres width is already set!";
            }
            return value < 1 ? "address width cannot be lesser or equal to 0!" : "";
        case SettingsCommand::MemoryWordWidth:
            if (given) {
                return "memory word width is already set!";
            }
            return value < 1 ? "memory word width cannot be lesser or equal to 0!" : "";
        case SettingsCommand::CodeAlign:
            if (given) {
                return "code align is already set!";
            }
            return value < 1 ? "code alignment cannot be lesser or equal to 0!" : "";
        case SettingsCommand::CommentSign: {
            // The one-character test comes before the already-set test, so a second setCommentSign
            // with a long string reports the length rather than the repeat.
            if (!isOneCharacter(raw)) {
                return "\"setCommentSign\" must receive only one char!";
            }
            if (given) {
                return "comment sign is already set!";
            }
            const char c = settingsCharacter(raw);
            if (isLetter(c) || isDigit(c) || c == '_' || c == ' ' || c == '+' || c == '-') {
                return refusedSign(c, "comment sign!");
            }
            return {};
        }
        case SettingsCommand::Separators: {
            if (given) {
                return "separators are already set!";
            }
            if (containsPair(raw, 'n')) {
                return "combination '\\n' is forbidden in separators!";
            }
            const std::string text = decodeSettingsString(raw);
            for (char c : text) {
                if (c == ' ' || c == '_' || isLetter(c) || isDigit(c)) {
                    return refusedSign(c, "separator");
                }
            }
            // Looks for each character again further along the same string, so any repeat within
            // the argument is refused.
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text.find(text[i], i + 1) != std::string::npos) {
                    return "same char is set as separator twice or more!";
                }
            }
            return {};
        }
        case SettingsCommand::IgnoreCase:
            return given ? "ignore case already set!" : "";
        case SettingsCommand::MaxLabelLength:
            if (given) {
                return "max label length already set!";
            }
            // The range is 4 to 32 inclusive. markerFormViolation reads the current maxLabelLength
            // from the record, so the order of commands in init decides which limit a marker is
            // held to.
            return value < 4 || value > 32 ? "max lable length must be between 4 and 32!" : "";
        case SettingsCommand::BinaryPrefix:
        case SettingsCommand::DecimalPrefix:
        case SettingsCommand::HexadecimalPrefix:
        case SettingsCommand::BinarySufix:
        case SettingsCommand::DecimalSufix:
        case SettingsCommand::HexadecimalSufix: {
            const bool suffix = isSuffixCommand(command);
            if (given) {
                return std::string(baseName(command)) + (suffix ? " sufixes" : " prefixes") +
                       " already set!";
            }
            // A suffix command is refused once a prefix command has taken the record out of
            // default markers. A prefix command is refused whenever the suffix flag is set. This
            // applies only when the command has arguments.
            const bool otherModeOn =
                suffix ? m_settings.markersArePrefixes && !m_settings.defaultMarkers
                       : m_settings.markersAreSuffixes;
            if (otherModeOn && arguments.size() != 0) {
                return "cannot set both sufix and prefix extensions!";
            }
            for (const std::string& marker : arguments.strings()) {
                std::string violation =
                    markerFormViolation(marker, suffix, m_baseKeywords, m_settings.maxLabelLength);
                if (!violation.empty()) {
                    return violation;
                }
            }
            return {};
        }
        case SettingsCommand::MacroBegin:
            return given ? "macro begin has already been set!" : "";
        case SettingsCommand::MacroEnd:
            return given ? "macro end has already been set!" : "";
        case SettingsCommand::MacroParameterPrefix: {
            if (!isOneCharacter(raw)) {
                return "expected only one char as argument in \"setMacroParameterPrefix\"";
            }
            if (given) {
                return "macro parameter prefix has already been set!";
            }
            const char c = settingsCharacter(raw);
            // Unlike the comment sign, a space is accepted here and a comma is refused.
            if (isLetter(c) || isDigit(c) || c == '_' || c == '+' || c == ',' || c == '-') {
                return refusedSign(c, "macro parameter prefix!");
            }
            return {};
        }
        case SettingsCommand::WordsPerLine:
            if (given) {
                return "words per line already set!";
            }
            // The range is 1 to 32 inclusive.
            return value < 1 || value > 32
                       ? "words per line are out of format (should be between 1 and 32)!"
                       : "";
    }
    // Reached only for a value outside the enum, since every case returns.
    return {};
}

}  // namespace valtoris
