/*
 * Tests the checks on the settings commands of a definition's init block at two levels.
 * SettingsLoadChecks is driven directly: each Command becomes ConstantArguments through
 * argumentsOf and goes to checkAndApply with a line number counting up from 1. An empty message
 * means the command was accepted, and the ProcessorSyntax record shows what it wrote.
 * checkDefinition runs the whole check on definition text; its log is compared with semanticError
 * lines for repeated, wrongly typed, misplaced or inconsistent settings. Every table case gets a
 * fresh record, so no state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DefinitionCheck.h"
#include "base/ProcessorSyntax.h"
#include "vesk/front/AstCommands.h"
#include "vesk/interp/SettingsCommands.h"

using namespace valtoris;

namespace {

// One settings command as the checker sees it: arguments still holding their escape pairs.
struct Command {
    SettingsCommand command;
    // argumentsOf appends all numbers before all strings, so a command's numbers always reach the
    // checker first.
    std::vector<long long> numbers;
    std::vector<std::string> strings;
    bool empty = false;
};

std::unique_ptr<ConstantArguments> argumentsOf(const Command& c) {
    auto arguments = std::make_unique<ConstantArguments>(1);
    for (long long n : c.numbers) {
        // BinaryNumber::fromInt carries the full long long, so the 2^40 case reaches the checker
        // as a value wider than 32 bits.
        arguments->appendNumber(BinaryNumber::fromInt(n));
    }
    for (const std::string& s : c.strings) {
        arguments->appendString(s);
    }
    return arguments;
}

Command ints(SettingsCommand command, std::vector<long long> numbers) {
    return {command, std::move(numbers), {}};
}

Command strings(SettingsCommand command, std::vector<std::string> values) {
    return {command, {}, std::move(values)};
}

// No numbers and no strings, the form used for setIgnoreCase and for the cases that give a command
// nothing.
Command none(SettingsCommand command) {
    return {command, {}, {}, true};
}

// Applies the commands in order on a fresh record; the message of the last one.
std::string lastMessage(const std::vector<Command>& commands, ProcessorSyntax& settings,
                        std::vector<std::string> baseKeywords = {}) {
    // A new checker per call: which commands were already given is held by the checker, not by
    // settings, so two calls never see each other's commands.
    SettingsLoadChecks checks(settings, std::move(baseKeywords));
    std::string message;
    int line = 1;
    for (const Command& c : commands) {
        // Each message overwrites the one before, so only the last command's outcome is returned;
        // earlier outcomes show only in the record.
        message = checks.checkAndApply(c.command, *argumentsOf(c), line++);
    }
    return message;
}

using S = SettingsCommand;

TEST(SettingsLoadChecksTest, EveryCommandsOwnRules) {
    struct Case {
        const char* name;
        std::vector<Command> commands;
        std::string expected;
    };
    // Strings hold their escape pairs as written in the definition, so the C++ literal "\\n" is
    // the two characters backslash and n. A case expects the message of its last command, and ""
    // means that command was accepted.
    const std::vector<Case> cases = {
        // Argument kind and count come first.
        {"int command given a string",
         {strings(S::AddressWidth, {"16"})},
         "expected different type of arguments(string, int or void)!"},
        {"setIgnoreCase given a number",
         {ints(S::IgnoreCase, {1})},
         "expected different type of arguments(string, int or void)!"},
        {"marker command given nothing",
         {none(S::BinaryPrefix)},
         "expected different type of arguments(string, int or void)!"},
        {"two widths", {ints(S::AddressWidth, {8, 16})}, "invalid number of arguments!"},
        {"two names", {strings(S::ProcessorName, {"a", "b"})}, "invalid number of arguments!"},

        // Ranges; a value too big for 32 bits fails them too.
        {"max label length 3",
         {ints(S::MaxLabelLength, {3})},
         "max lable length must be between 4 and 32!"},
        {"max label length 4", {ints(S::MaxLabelLength, {4})}, ""},
        {"max label length 32", {ints(S::MaxLabelLength, {32})}, ""},
        {"max label length 33",
         {ints(S::MaxLabelLength, {33})},
         "max lable length must be between 4 and 32!"},
        {"words per line 0",
         {ints(S::WordsPerLine, {0})},
         "words per line are out of format (should be between 1 and 32)!"},
        {"words per line 1", {ints(S::WordsPerLine, {1})}, ""},
        {"words per line 32", {ints(S::WordsPerLine, {32})}, ""},
        {"words per line 33",
         {ints(S::WordsPerLine, {33})},
         "words per line are out of format (should be between 1 and 32)!"},
        {"address width 0",
         {ints(S::AddressWidth, {0})},
         "address width cannot be lesser or equal to 0!"},
        {"address width 2^40",
         {ints(S::AddressWidth, {1LL << 40})},
         "address width cannot be lesser or equal to 0!"},
        {"memory word width -8",
         {ints(S::MemoryWordWidth, {-8})},
         "memory word width cannot be lesser or equal to 0!"},
        {"code align 0",
         {ints(S::CodeAlign, {0})},
         "code alignment cannot be lesser or equal to 0!"},

        // Given once only.
        {"processor name twice",
         {strings(S::ProcessorName, {"a"}), strings(S::ProcessorName, {"b"})},
         "processor name is already set!"},
        {"address width twice",
         {ints(S::AddressWidth, {8}), ints(S::AddressWidth, {16})},
         "addres width is already set!"},
        {"memory word width twice",
         {ints(S::MemoryWordWidth, {8}), ints(S::MemoryWordWidth, {8})},
         "memory word width is already set!"},
        {"code align twice",
         {ints(S::CodeAlign, {1}), ints(S::CodeAlign, {1})},
         "code align is already set!"},
        {"comment sign twice",
         {strings(S::CommentSign, {"#"}), strings(S::CommentSign, {"#"})},
         "comment sign is already set!"},
        {"separators twice",
         {strings(S::Separators, {","}), strings(S::Separators, {":"})},
         "separators are already set!"},
        {"ignore case twice",
         {none(S::IgnoreCase), none(S::IgnoreCase)},
         "ignore case already set!"},
        {"max label length twice",
         {ints(S::MaxLabelLength, {8}), ints(S::MaxLabelLength, {9})},
         "max label length already set!"},
        {"macro begin twice",
         {strings(S::MacroBegin, {"m"}), strings(S::MacroBegin, {"m"})},
         "macro begin has already been set!"},
        {"macro end twice",
         {strings(S::MacroEnd, {"e"}), strings(S::MacroEnd, {"e"})},
         "macro end has already been set!"},
        {"macro parameter prefix twice",
         {strings(S::MacroParameterPrefix, {"@"}), strings(S::MacroParameterPrefix, {"@"})},
         "macro parameter prefix has already been set!"},
        {"words per line twice",
         {ints(S::WordsPerLine, {2}), ints(S::WordsPerLine, {2})},
         "words per line already set!"},
        {"binary prefixes twice",
         {strings(S::BinaryPrefix, {"0b"}), strings(S::BinaryPrefix, {"0y"})},
         "binary prefixes already set!"},
        {"decimal sufixes twice",
         {strings(S::DecimalSufix, {"'d"}), strings(S::DecimalSufix, {"'e"})},
         "decimal sufixes already set!"},
        {"hexadecimal prefixes twice",
         {strings(S::HexadecimalPrefix, {"0x"}), strings(S::HexadecimalPrefix, {"$"})},
         "hexadecimal prefixes already set!"},

        // Character arguments: one character, or a backslash and one character.
        {"comment sign #", {strings(S::CommentSign, {"#"})}, ""},
        {"comment sign backslash-quote", {strings(S::CommentSign, {"\\\""})}, ""},
        {"comment sign of two characters",
         {strings(S::CommentSign, {"//"})},
         "\"setCommentSign\" must receive only one char!"},
        {"comment sign letter",
         {strings(S::CommentSign, {"c"})},
         "'\\c' cannot be set as comment sign!"},
        {"comment sign digit",
         {strings(S::CommentSign, {"7"})},
         "'\\7' cannot be set as comment sign!"},
        {"comment sign space",
         {strings(S::CommentSign, {" "})},
         "'\\ ' cannot be set as comment sign!"},
        {"comment sign minus",
         {strings(S::CommentSign, {"-"})},
         "'\\-' cannot be set as comment sign!"},
        {"comment sign backslash-n names the letter",
         {strings(S::CommentSign, {"\\n"})},
         "'\\n' cannot be set as comment sign!"},
        {"macro parameter prefix @", {strings(S::MacroParameterPrefix, {"@"})}, ""},
        {"macro parameter prefix of two",
         {strings(S::MacroParameterPrefix, {"@@"})},
         "expected only one char as argument in \"setMacroParameterPrefix\""},
        {"macro parameter prefix comma",
         {strings(S::MacroParameterPrefix, {","})},
         "'\\,' cannot be set as macro parameter prefix!"},
        {"macro parameter prefix underscore",
         {strings(S::MacroParameterPrefix, {"_"})},
         "'\\_' cannot be set as macro parameter prefix!"},

        // Separators.
        {"separators comma and colon", {strings(S::Separators, {",:"})}, ""},
        {"separators comma and space",
         {strings(S::Separators, {", "})},
         "'\\ ' cannot be set as separator"},
        {"separators backslash-t is not a tab",
         {strings(S::Separators, {",\\t"})},
         "'\\t' cannot be set as separator"},
        {"separators with backslash-n",
         {strings(S::Separators, {",\\n"})},
         "combination '\\n' is forbidden in separators!"},
        {"separators repeated",
         {strings(S::Separators, {",:,"})},
         "same char is set as separator twice or more!"},
        {"separators refused character wins over repetition",
         {strings(S::Separators, {",,x"})},
         "'\\x' cannot be set as separator"},

        // Processor name.
        {"processor name with backslash-n",
         {strings(S::ProcessorName, {"a\\nb"})},
         "forbidden combination '\\n' in processor name!"},
        {"processor name with a backslash pair before n",
         {strings(S::ProcessorName, {"a\\\\nb"})},
         ""},

        // The pairs that only format strings may hold.
        {"backslash-underscore",
         {strings(S::MacroBegin, {"m\\_"})},
         "combination '\\_' is only allowed in format string!"},
        {"backslash-backquote",
         {strings(S::ProcessorName, {"a\\`"})},
         "combination '\\`' is only allowed in format string!"},

        // Prefix form rules.
        {"prefix 0x", {strings(S::HexadecimalPrefix, {"0x"})}, ""},
        {"prefix with trailing space", {strings(S::HexadecimalPrefix, {"0x "})}, ""},
        {"prefix empty", {strings(S::HexadecimalPrefix, {""})}, "prefix sign cannot be empty!"},
        {"prefix of spaces",
         {strings(S::HexadecimalPrefix, {"  "})},
         "prefix sign cannot contain only space!"},
        {"prefix with inner space",
         {strings(S::HexadecimalPrefix, {"0 x"})},
         "space can only appear on the end of the prefix sign!"},
        {"prefix with plus",
         {strings(S::HexadecimalPrefix, {"+x"})},
         "'+' is not allowed as prefix sign!"},
        {"prefix with full stop",
         {strings(S::BinaryPrefix, {"b."})},
         "'.' is not allowed as prefix sign!"},
        {"prefix with backslash-underscore",
         {strings(S::BinaryPrefix, {"b\\_"})},
         "prefix contains forbidden combination '\\_'!"},
        {"prefix with backslash-n",
         {strings(S::BinaryPrefix, {"b\\n"})},
         "prefix contains forbidden combination '\\n'!"},
        {"prefix that is a label name",
         {strings(S::HexadecimalPrefix, {"H"})},
         "prefix cannot be legal name of the label!"},
        {"prefix list checks every string",
         {strings(S::BinaryPrefix, {"0b", "B"})},
         "prefix cannot be legal name of the label!"},

        // Suffix form rules.
        {"sufix with an apostrophe", {strings(S::HexadecimalSufix, {"h'"})}, ""},
        {"sufix with leading space", {strings(S::HexadecimalSufix, {" h'"})}, ""},
        {"sufix that is a label name",
         {strings(S::HexadecimalSufix, {"H"})},
         "sufix cannot be legal name of the label!"},
        {"sufix starting with a hex digit",
         {strings(S::BinarySufix, {"B'"})},
         "'B' cannot be at the beginning of the sufix!"},
        {"sufix with trailing space",
         {strings(S::BinarySufix, {"q' "})},
         "space can only appear at the beginning of the sufix sign!"},
        {"sufix with comma",
         {strings(S::BinarySufix, {"q,"})},
         "',' is not allowed as sufix sign!"},
        {"sufix empty", {strings(S::BinarySufix, {""})}, "sufix sign cannot be empty!"},

        // Prefix and suffix mode exclude each other.
        {"prefix then sufix",
         {strings(S::BinaryPrefix, {"0b"}), strings(S::DecimalSufix, {"'d"})},
         "cannot set both sufix and prefix extensions!"},
        {"sufix then prefix",
         {strings(S::BinarySufix, {"'b"}), strings(S::DecimalPrefix, {"0d"})},
         "cannot set both sufix and prefix extensions!"},
        {"sufix then prefix of the same base",
         {strings(S::BinarySufix, {"'b"}), strings(S::BinaryPrefix, {"0b"})},
         "cannot set both sufix and prefix extensions!"},
        {"two prefix bases",
         {strings(S::BinaryPrefix, {"0b"}), strings(S::DecimalPrefix, {"0d"})},
         ""},
    };
    for (const Case& c : cases) {
        // A fresh record per case, so a value set in one case never trips an "already set" rule in
        // the next.
        ProcessorSyntax settings;
        EXPECT_EQ(lastMessage(c.commands, settings), c.expected) << c.name;
    }
}

TEST(SettingsLoadChecksTest, APrefixThatIsALabelPassesWhenItIsABaseKeyword) {
    ProcessorSyntax settings;
    // A prefix that is a legal label name passes when it is one of the base keywords, and it is
    // then stored as the only hexadecimal marker.
    EXPECT_EQ(lastMessage({strings(S::HexadecimalPrefix, {"H"})}, settings, {"H"}), "");
    EXPECT_EQ(settings.hexadecimalMarkers, std::vector<std::string>{"H"});
    ProcessorSyntax suffixes;
    // The same keyword list does not exempt a suffix: "H" is still refused as a label name.
    EXPECT_EQ(lastMessage({strings(S::HexadecimalSufix, {"H"})}, suffixes, {"H"}),
              "sufix cannot be legal name of the label!");
}

TEST(SettingsLoadChecksTest, AFailedCommandLeavesTheRecordAlone) {
    ProcessorSyntax settings;
    // Traced: the first width (16) is accepted; the second is refused as already set; 40 is above
    // the label-length range of 4 to 32; the space separator is refused and gives the returned
    // message.
    EXPECT_EQ(lastMessage({ints(S::AddressWidth, {16}), ints(S::AddressWidth, {8}),
                           ints(S::MaxLabelLength, {40}), strings(S::Separators, {", "})},
                          settings),
              "'\\ ' cannot be set as separator");
    // The refused commands wrote nothing: width and its line come from the first command, the
    // label length keeps its default 8, and separators keep the default space and tab.
    EXPECT_EQ(settings.addressWidth, 16);
    EXPECT_EQ(settings.addressWidthLine, 1);
    EXPECT_EQ(settings.maxLabelLength, 8);
    EXPECT_EQ(settings.separators, " \t");
}

TEST(SettingsLoadChecksTest, AcceptedCommandsWriteTheirValuesAndLines) {
    ProcessorSyntax settings;
    ASSERT_EQ(
        lastMessage(
            {strings(S::ProcessorName, {"My \\\"CPU\\\" \\\\ 1"}), ints(S::AddressWidth, {24}),
             ints(S::MemoryWordWidth, {12}), ints(S::CodeAlign, {2}),
             strings(S::CommentSign, {"\\\\"}), strings(S::Separators, {",:"}), none(S::IgnoreCase),
             ints(S::MaxLabelLength, {12}), strings(S::HexadecimalPrefix, {"0x", "$"}),
             strings(S::MacroBegin, {"MACRO"}), strings(S::MacroEnd, {"ENDM"}),
             strings(S::MacroParameterPrefix, {"@"}), ints(S::WordsPerLine, {4})},
            settings),
        "");
    EXPECT_EQ(settings.processorName, "My \"CPU\" \\ 1");
    EXPECT_EQ(settings.processorNameLine, 1);
    EXPECT_EQ(settings.addressWidth, 24);
    EXPECT_EQ(settings.memoryWordWidth, 12);
    EXPECT_EQ(settings.codeAlign, 2);
    EXPECT_EQ(settings.commentSign, '\\');
    EXPECT_EQ(settings.commentSignLine, 5);
    // Separators are added to the default space and tab, so ",:" gives " \t,:".
    EXPECT_EQ(settings.separators, " \t,:");
    EXPECT_TRUE(settings.ignoreCase);
    EXPECT_EQ(settings.maxLabelLength, 12);
    EXPECT_EQ(settings.hexadecimalMarkers, (std::vector<std::string>{"0x", "$"}));
    // The prefixes came from the ninth command of the list, so their line is 9.
    EXPECT_EQ(settings.hexadecimalMarkersLine, 9);
    // Only hexadecimal markers were set, so the binary ones keep their default list, while
    // defaultMarkers turns false and prefix mode is chosen.
    EXPECT_EQ(settings.binaryMarkers, (std::vector<std::string>{"%B ", "%b ", "%B", "%b"}));
    EXPECT_FALSE(settings.defaultMarkers);
    EXPECT_TRUE(settings.markersArePrefixes);
    EXPECT_FALSE(settings.markersAreSuffixes);
    EXPECT_EQ(settings.macroBegin, "MACRO");
    EXPECT_EQ(settings.macroEnd, "ENDM");
    EXPECT_EQ(settings.macroParameterPrefix, '@');
    EXPECT_EQ(settings.wordsPerLine, 4);
    EXPECT_EQ(settings.wordsPerLineLine, 13);
}

TEST(SettingsLoadChecksTest, TheAlreadySetStateBelongsToOneLoad) {
    ProcessorSyntax settings;
    EXPECT_EQ(lastMessage({ints(S::AddressWidth, {16})}, settings), "");
    // A new load starts with every command unset, whatever the record holds.
    EXPECT_EQ(lastMessage({ints(S::AddressWidth, {8})}, settings), "");
    EXPECT_EQ(settings.addressWidth, 8);
}

// The checker runs the common checks, then the command's; a failed command is one error and
// the walk goes on with the next.
TEST(SettingsCheckTest, CommonChecksAndContinuation) {
    // Traced by definition line: 4 repeats the width; 5 calls setBit, which is no settings
    // command; 6 passes a string where a number is needed; 7 is then accepted, since the refused
    // call on 6 did not count as set; 11 is a settings call outside the init block.
    const CheckOutcome outcome = checkDefinition(
        "init {\n"
        "    setProcessorName(\"T\");\n"
        "    setAddressWidth(16);\n"
        "    setAddressWidth(8);\n"
        "    setBit(1, 2);\n"
        "    setMemoryWordWidth(\"8\");\n"
        "    setMemoryWordWidth(8);\n"
        "    setCodeAlign(1);\n"
        "}\n"
        "init_1st_pass {\n"
        "    setIgnoreCase();\n"
        "}\n"
        "instructions { \"nop\" = 0 }\n");
    // An empty syntax log shows that the text parsed, so every message compared below is semantic.
    ASSERT_EQ(outcome.syntaxLog, "");
    EXPECT_EQ(outcome.log,
              semanticError(4, "addres width is already set!") +
                  semanticError(5, "is not original settings function!") +
                  semanticError(6,
                                "expected different type of arguments(string, "
                                "int or void)!") +
                  semanticError(11, "settings can only be initialized in init-block!"));
    EXPECT_FALSE(outcome.escaped);
    EXPECT_EQ(outcome.settings->addressWidth, 16);
    EXPECT_EQ(outcome.settings->memoryWordWidth, 8);
    EXPECT_FALSE(outcome.settings->ignoreCase);
}

TEST(SettingsCheckTest, AnEmptyInitBlockLeavesTheDefaultsAndMissesFourSettings) {
    const CheckOutcome outcome = checkDefinition(
        "init {\n"
        "}\n"
        "instructions { \"nop\" = 0 }\n");
    EXPECT_EQ(outcome.log, semanticError(1, "address width is not set!") +
                               semanticError(1, "code align is not set!") +
                               semanticError(1, "memory word width is not set!") +
                               semanticError(1, "processor name is not set!"));
    const ProcessorSyntax& s = *outcome.settings;
    // With nothing set, the record holds its defaults: ';' as comment sign, space and tab as
    // separators, label length 8, one word per line, default markers, and 0 for both widths.
    EXPECT_EQ(s.commentSign, ';');
    EXPECT_EQ(s.separators, " \t");
    EXPECT_EQ(s.maxLabelLength, 8);
    EXPECT_EQ(s.wordsPerLine, 1);
    EXPECT_TRUE(s.defaultMarkers);
    EXPECT_EQ(s.decimalMarkers, (std::vector<std::string>{"%D ", "%d ", "%D", "%d"}));
    EXPECT_EQ(s.addressWidth, 0);
    EXPECT_EQ(s.memoryWordWidth, 0);
}

// The settings given after the four that every definition needs, and the errors expected.
TEST(SettingsCheckTest, ConsistencyRulesAfterTheInitBlock) {
    struct Case {
        const char* name;
        std::string settings;  // starts on line 6
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"comment sign among the separators",
         "    setCommentSign(\"#\");\n    setSeparators(\",#\");\n",
         semanticError(6, "comment sign is equal to one of the separator signs!")},
        {"separators holding the default comment sign", "    setSeparators(\";\");\n",
         semanticError(6, "comment sign is equal to one of the separator signs!")},
        {"comma comment sign without macros", "    setCommentSign(\",\");\n", ""},
        {"comma comment sign with macros",
         "    setCommentSign(\",\");\n    setMacroBegin(\"MAC\");\n    setMacroEnd(\"ENDM\");\n",
         semanticError(6, "comment sign cannot be \",\" when macro replacements are in use!")},
        {"macro signs differing in case",
         "    setMacroBegin(\"MACRO\");\n    setMacroEnd(\"macro\");\n", ""},
        {"macro signs differing in case with ignore case",
         "    setIgnoreCase();\n    setMacroBegin(\"MACRO\");\n    setMacroEnd(\"macro\");\n",
         semanticError(8,
                       "macro begin sign is equal to the macro end sign! (ignore case is "
                       "enabled)")},
        {"equal macro signs", "    setMacroBegin(\"M\");\n    setMacroEnd(\"M\");\n",
         semanticError(7, "macro begin sign is equal to the macro end sign!")},
        {"macro begin that is no label",
         "    setMacroBegin(\"1MAC\");\n    setMacroEnd(\"ENDMACRO1\");\n",
         semanticError(6,
                       "string doesn't start with a letter or underscore '_'! It is against "
                       "label rules") +
             semanticError(7, "string is longer than max label length! It is against label rules")},
        {"macro begin alone", "    setMacroBegin(\"MAC\");\n",
         semanticError(6, "only macro begin or macro end has been set!")},
        {"macro parameter prefix without macros", "    setMacroParameterPrefix(\"@\");\n",
         semanticError(6,
                       "macro parameter prefix sign has been set without macro-begin and "
                       "macro-end signs being set!")},
        {"macro parameter prefix among the separators",
         "    setSeparators(\",@\");\n    setMacroParameterPrefix(\"@\");\n"
         "    setMacroBegin(\"MAC\");\n    setMacroEnd(\"ENDM\");\n",
         semanticError(7, "macro prefix sign is equal to one of separator signs!")},
        {"backslash macro parameter prefix",
         "    setMacroParameterPrefix(\"\\\\\");\n"
         "    setMacroBegin(\"MAC\");\n    setMacroEnd(\"ENDM\");\n",
         ""},
        {"macro parameter prefix equal to the comment sign",
         "    setCommentSign(\"@\");\n    setMacroParameterPrefix(\"@\");\n"
         "    setMacroBegin(\"MAC\");\n    setMacroEnd(\"ENDM\");\n",
         semanticError(7, "comment sign and macro parameter prefix sign are equal!")},
        {"repeating prefixes",
         "    setBinaryPrefix(\"0b\");\n    setDecimalPrefix(\"0d\", \"0b\");\n",
         semanticError(7, "sufixes or prefixes are repeating!")},
        {"prefix holding the macro parameter prefix",
         "    setHexadecimalPrefix(\"0x\", \"&\");\n    setMacroParameterPrefix(\"&\");\n"
         "    setMacroBegin(\"MAC\");\n    setMacroEnd(\"ENDM\");\n",
         semanticError(7, "one of sufixes or prefixes contains macro parameter prefix sign!")},
        {"prefix holding the comment sign", "    setHexadecimalPrefix(\"$;\");\n",
         semanticError(6, "one of sufixes or prefixes contains comment sign!")},
    };
    for (const Case& c : cases) {
        // Wraps each case in a definition that sets the four required settings first and ends with
        // a one-instruction block, so that only the case's own settings can cause errors.
        const std::string text =
            "init {\n"
            "    setProcessorName(\"T\");\n"
            "    setAddressWidth(16);\n"
            "    setMemoryWordWidth(8);\n"
            "    setCodeAlign(1);\n" +
            c.settings + "}\ninstructions { \"nop\" = 0 }\n";
        // Each case checks the whole definition from scratch, so the errors of one case never mix
        // with those of another.
        const CheckOutcome outcome = checkDefinition(text);
        EXPECT_EQ(outcome.syntaxLog, "") << c.name;
        // The whole log is compared, so a case expecting "" also proves that no other error was
        // raised.
        EXPECT_EQ(outcome.log, c.expected) << c.name;
    }
}

// The rules that relate the settings to the replacements and keyword groups, after the
// instructions block.
TEST(SettingsCheckTest, FinalRules) {
    struct Case {
        const char* name;
        std::string settings;  // starts on line 6
        std::string blocks;    // after the init block
        std::string expected;
    };
    // These rules tie settings to the reals, strings and reserved_words blocks, so a setting that
    // passes alone fails only when such a block uses the clashing sign. For example, the full stop
    // is refused only with reals, and an apostrophe separator passes with double-quoted strings
    // only.
    const std::vector<Case> cases = {
        {"full stop comment sign with reals", "    setCommentSign(\".\");\n",
         "reals { ieee_32 r; }\n",
         semanticError(6,
                       "comment sign cannot be \".\" when reals "
                       "replacements are used!")},
        {"full stop comment sign without reals", "    setCommentSign(\".\");\n", "", ""},
        {"full stop macro parameter prefix with reals",
         "    setMacroParameterPrefix(\".\");\n    setMacroBegin(\"MAC\");\n"
         "    setMacroEnd(\"ENDM\");\n",
         "reals { ieee_64 r; }\n",
         semanticError(6,
                       "macro parameter prefix cannot be \".\" when reals replacements are "
                       "used!")},
        {"apostrophe separator with single-quoted strings", "    setSeparators(\",'\");\n",
         "strings { singleQuoted s; }\n",
         semanticError(6,
                       "separator sign cannot be equal to sign used as quotation mark in "
                       "strings in mnemonic file(`)!")},
        {"double quote separator with double-quoted strings", "    setSeparators(\"\\\"\");\n",
         "strings { doubleQuoted s; }\n",
         semanticError(6,
                       "separator sign cannot be equal to sign used as quotation mark in "
                       "strings in mnemonic file(\")!")},
        {"apostrophe separator with free-quoted strings", "    setSeparators(\"'\");\n",
         "strings { terminated freeQuoted s; }\n",
         semanticError(6,
                       "separator sign cannot be equal to sign used as quotation mark in "
                       "strings in mnemonic file(` or \")!")},
        {"apostrophe separator with double-quoted strings", "    setSeparators(\"'\");\n",
         "strings { doubleQuoted s; }\n", ""},
        {"quote comment sign", "    setCommentSign(\"'\");\n", "strings { singleQuoted s; }\n",
         semanticError(6,
                       "comment sign cannot be equal to sign used as quotation mark in "
                       "strings in mnemonic file(' or \")!")},
        {"quote macro parameter prefix",
         "    setMacroParameterPrefix(\"\\\"\");\n    setMacroBegin(\"MAC\");\n"
         "    setMacroEnd(\"ENDM\");\n",
         "strings { doubleQuoted s; }\n",
         semanticError(6,
                       "macro parameter prefix cannot be equal to sign used as quotation mark "
                       "in strings in mnemonic file(` or \")!")},
        {"apostrophe in a sufix", "    setHexadecimalSufix(\"h'\");\n",
         "strings { singleQuoted s; }\n",
         semanticError(6,
                       "quotation mark ' is reserved for string in mnemonic file and used in "
                       "suffixes or prefixes!")},
        {"quote in a prefix", "    setHexadecimalPrefix(\"\\\"x\");\n",
         "strings { singleQuoted s; doubleQuoted t; }\n",
         semanticError(6,
                       "quotation mark which is reserved for string in mnemonic file are used "
                       "in suffixes or prefixes (set in init block)!")},
        {"macro sign equal to a keyword",
         "    setMacroBegin(\"MAC\");\n    setMacroEnd(\"ENDM\");\n",
         "reserved_words { directives { \"ORG\", \"ENDM\" } }\n",
         semanticError(7, "MacroEnd and MacroBegin sings cannot be equal to any of keywords!")},
    };
    for (const Case& c : cases) {
        // The case's blocks go between the init block and the instructions block, so the final
        // rules see them together with the settings.
        const std::string text =
            "init {\n"
            "    setProcessorName(\"T\");\n"
            "    setAddressWidth(16);\n"
            "    setMemoryWordWidth(8);\n"
            "    setCodeAlign(1);\n" +
            c.settings + "}\n" + c.blocks + "instructions { \"nop\" = 0 }\n";
        const CheckOutcome outcome = checkDefinition(text);
        EXPECT_EQ(outcome.syntaxLog, "") << c.name;
        // The whole log is compared, so a passing case such as a full stop without reals proves
        // that nothing at all was reported.
        EXPECT_EQ(outcome.log, c.expected) << c.name;
    }
}

}  // namespace
