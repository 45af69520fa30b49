#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace valtoris {

class ConstantArguments;
class ProcessorSyntax;

// The settings commands of the `init` block: what each takes, what it writes into the
// processor settings record, and the checks made when a definition is loaded. The checker
// runs the checks and the effect at load time; the interpreter reuses the effect alone when
// it executes the init block for an assembling.
enum class SettingsCommand {
    ProcessorName,
    AddressWidth,
    MemoryWordWidth,
    CodeAlign,
    CommentSign,
    Separators,
    IgnoreCase,
    MaxLabelLength,
    BinaryPrefix,
    BinarySufix,
    DecimalPrefix,
    DecimalSufix,
    HexadecimalPrefix,
    HexadecimalSufix,
    MacroBegin,
    MacroEnd,
    MacroParameterPrefix,
    WordsPerLine,
};

constexpr std::size_t kSettingsCommandCount = 18;

// By the command's VESK name (setBinarySufix and so on); empty for any other name.
std::optional<SettingsCommand> findSettingsCommand(const std::string& name);
const char* settingsCommandName(SettingsCommand command);

enum class SettingsArgumentKind { None, Integers, Strings };
SettingsArgumentKind settingsArgumentKind(SettingsCommand command);
// The six base-marker commands take one or more strings; the others with arguments take one.
bool takesArgumentList(SettingsCommand command);

// The sign a one-character argument gives: its character, or the one after a backslash.
char settingsCharacter(const std::string& raw);
// The escape pairs \n, \\ and \" turned into line feed, backslash and double quote; other
// pairs stay as the two characters written.
std::string decodeSettingsString(const std::string& raw);

// Whether the raw text holds the escape pair backslash + `second` (pairs read left to right,
// so the backslash of a \\ pair never starts another).
bool containsPair(const std::string& raw, char second);

// Writes the command's value and line into the record. The arguments are taken as they are:
// the kind and count are the caller's to check (a missing argument changes nothing).
void applySettingsCommand(ProcessorSyntax& settings, SettingsCommand command,
                          const ConstantArguments& arguments, int line);

// The label rules that base markers and macro signs are held to: "" for a legal label name,
// otherwise the message of the first rule it breaks.
std::string labelRuleViolation(const std::string& text, int maxLabelLength);

// The form rules of one base marker string (escape pairs still in it): "" when it may be used,
// otherwise the message. A prefix that is a legal label name passes only when it is one of
// `baseKeywords` (the keyword group `base`); a suffix that is one never passes.
std::string markerFormViolation(const std::string& raw, bool suffix,
                                const std::vector<std::string>& baseKeywords, int maxLabelLength);

// The load-time half: every check of one command in order, with the "already set" state of
// one load, and on success the effect at once, so that later checks see the value.
class SettingsLoadChecks {
public:
    // `baseKeywords`: the keyword strings of the definition's group `base`.
    SettingsLoadChecks(ProcessorSyntax& settings, std::vector<std::string> baseKeywords);

    // Checks the argument kind and count, the command's own rules and the escape pairs that
    // belong to format strings only. Returns "" when the command passed and its value is in
    // the record; otherwise the message of the first failed check, and the record is as it was.
    std::string checkAndApply(SettingsCommand command, const ConstantArguments& arguments,
                              int line);

private:
    std::string ownChecks(SettingsCommand command, const ConstantArguments& arguments) const;

    ProcessorSyntax& m_settings;
    std::vector<std::string> m_baseKeywords;
    std::array<bool, kSettingsCommandCount> m_given{};
};

}  // namespace valtoris
