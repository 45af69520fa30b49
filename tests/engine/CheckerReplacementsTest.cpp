/*
 * Tests the semantic checks on replacements, keyword groups, format strings and the machine code
 * that calls them, and also tests the format scanner and framer. Most tests pass text definitions
 * through checkDefinition via expectLogs and compare the exact log of semanticError entries. A few
 * tests build tree nodes by hand and call runChecker on a parsed tree, so shapes the text syntax
 * does not spell out can still be checked. The last tests read the checked tree and the FormatText
 * helpers directly. Expected entries name definition lines, and the body passed to withSoundInit
 * starts on its third line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DefinitionCheck.h"
#include "vesk/check/FormatText.h"

using namespace valtoris;

namespace {

// One text case holds a label for failure output, the definition body, and the whole semantic log
// it must produce, in order. An empty string means no error.
struct Case {
    const char* name;
    std::string text;      // from line 3, after the sound init block
    std::string expected;  // the exact semantic-error log
};

// Each case runs through the full check and must first leave an empty syntax log, so a semantic
// expectation never passes because the text failed to parse. The case name is streamed into both
// assertions to tell failures apart.
void expectLogs(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const CheckOutcome outcome = checkDefinition(withSoundInit("", c.text));
        EXPECT_EQ(outcome.syntaxLog, "") << c.name;
        EXPECT_EQ(outcome.log, c.expected) << c.name;
    }
}

// This minimal instructions block is appended to bodies that otherwise have none, so that only the
// replacement or keyword part under test can give an error.
const std::string kNop = "instructions { \"nop\" = 0 }\n";

// Builds one expected log entry with the same formatter the checker uses, so spacing and text
// match the real log.
std::string e(int line, const std::string& message) {
    return semanticError(line, message);
}

TEST(CheckerReplacementsTest, SignReplacements) {
    expectLogs({
        {"a format with too few machine codes",
         "replacements {\n    reg [2] {\n        \"A\" = 0 = 1\n        \"B\" = 1\n    }\n}\n" +
             kNop,
         e(6, "formats don't have expected number of translations!")},
        {"lengths that do not match the translations",
         "replacements {\n    reg [2] (4) { \"A\" = 0000 = 0001 }\n}\n" + kNop,
         e(4,
           "number of machine code lengths (duljine strojnog koda) and number of "
           "translations(broj nacina izvodenja) are not the same!")},
        {"a sign replacement named like a function",
         "functions { void reg() { } }\nreplacements {\n    reg { \"A\" = 0 }\n}\n" + kNop,
         e(5, "redeclaration of name!(used by variable or funcition)")},
        {"a translation mode named like a function",
         "functions { void fast() { } }\nreplacements {\n    m [fast, slow] { \"A\" = 0 = 1 "
         "}\n}\n" +
             kNop,
         e(5, "translation mode name is already used by another variable/function!")},
        {"a translation mode named like a replacement",
         "integers { slow(4); }\nreplacements {\n    m [fast, slow] { \"A\" = 0 = 1 }\n}\n" + kNop,
         e(5, "translation mode name is already used by another replacement!")},
        {"a sign replacement that calls itself",
         "replacements {\n    expr {\n        \"(`expr`)\" = 0\n        \"x\" = 1\n    }\n}\n" +
             kNop,
         e(4, "cannot determine replacement references!")},
        {"a circle of two and one that calls into it",
         "replacements {\n    a { \"a`b`\" = 0 }\n    ok { \"k\" = 1 }\n    b { \"b`a`\" = 1 }\n"
         "    c { \"c`a`\" = a }\n}\n" +
             kNop,
         e(4, "cannot determine replacement references!") +
             e(6, "cannot determine replacement references!") +
             e(7, "cannot determine replacement references!")},
        {"a call of a sign replacement written further down",
         "replacements {\n    a { \"[`b`]\" = 1, b }\n    b { \"R0\" = 0 \"R1\" = 1 }\n}\n" + kNop,
         ""},
        {"calls that name no replacement",
         "replacements {\n    a { \"`nothing`\" = 0 }\n    b { \"``\" = 0 }\n    c { \"x\" = 1 "
         "}\n}\n" +
             kNop,
         e(4, "inline replacement not declared!") +
             e(5, "expected replacement call, but received no replacement name!")},
        {"a keyword group is not yet declared for sign replacements",
         "replacements {\n    a { \"`registers`\" = 0 }\n}\n"
         "reserved_words { registers { \"R0\" } }\n" +
             kNop,
         e(4, "inline replacement not declared!")},
        {"strict calls",
         "integers { imm(8); }\nreplacements {\n    b { \"x\" = 1 }\n"
         "    a { \"`=imm`\" = imm \"`=b`\" = b }\n}\n" +
             kNop,
         e(6, "only string and number replacements can have strict call!")},
        {"a replacement called twice",
         "indexes { i(3); }\nreplacements {\n    a { \"`i`,`i`\" = i, i }\n}\n" + kNop,
         e(5, "multiple reference to the same replacement in format string!")},
        {"the names of one entry are called apart",
         "indexes { i(3); }\nreplacements {\n    src, dst { \"R`i`\" = i }\n}\n"
         "instructions { \"mov `dst`,`src`\" = 0001, dst, src }\n",
         ""},
    });
}

// Builds a sign replacement by hand with two formats, the first with empty text and the second
// with "x", each with a one-bit constant code. It then appends the replacement to the parsed,
// empty replacements block and checks that tree.
TEST(CheckerReplacementsTest, AnEmptyFormatMustBeLast) {
    CheckOutcome outcome;
    outcome.tree =
        parseDefinition(withSoundInit("", "replacements { }\n" + kNop), outcome.syntaxLog);
    // ASSERT stops the test here on a syntax error, before outcome.tree is dereferenced below.
    ASSERT_EQ(outcome.syntaxLog, "");
    auto sign = std::make_unique<SignReplacement>(9);
    sign->appendName("opt");
    for (const char* text : {"", "x"}) {
        auto format = std::make_unique<FormatWithTranslation>(10);
        format->setFormatText(text);
        auto code = std::make_unique<MachineCode>(10);
        auto bits = std::make_unique<BitStream>(10);
        bits->setConstant("1");
        code->appendPiece(std::move(bits));
        format->appendMachineCode(std::move(code));
        sign->appendFormat(std::move(format));
    }
    outcome.tree->replacements()->appendReplacement(std::move(sign));
    // runChecker fills outcome.log in place, in the same outcome that holds the hand-extended
    // tree.
    runChecker(outcome);
    EXPECT_EQ(outcome.log, e(10, "warning - empty format string is not listed last"));
}

TEST(CheckerReplacementsTest, KeywordGroups) {
    expectLogs({
        {"a predefined group alone", "reserved_words { base { \"H\" } }\n" + kNop, ""},
        {"no predefined group", "reserved_words {\n    mine { \"a\" }\n}\n" + kNop,
         e(3, "at least one keywords group with predefined name must be declared!")},
        {"two groups of one name",
         "reserved_words {\n    registers { \"A\" }\n    registers { \"B\" }\n}\n" + kNop,
         e(5, "redeclaration of the group of keywords!")},
        {"calls in the macro and base groups",
         "indexes { i(2); }\nreserved_words {\n    macro { \"M`i`\" }\n    base { \"`i`H\" }\n}\n" +
             kNop,
         e(5, "no calls can be made in format string of 'macro' keywords group!") +
             e(6, "no calls can be made in format string of 'base' keywords group!")},
        {"calls of numbers and strings",
         "integers { imm(8); }\nreals { ieee_32 r; }\nstrings { singleQuoted s; }\n"
         "reserved_words {\n    other { \"A`imm`\" }\n    directives { \"B`r`\", \"C`s`\" }\n}\n" +
             kNop,
         e(7, "integer, real and string replacement calls not allowed in keyword format string!") +
             e(8,
               "integer, real and string replacement calls not allowed in keyword format "
               "string!")},
        {"a call of a predefined group",
         "reserved_words {\n    registers { \"R\" }\n    other { \"X`registers`\" }\n}\n" + kNop,
         e(5, "predefined keywords group cannot be called in format string!")},
        {"calls of an index, a sign replacement and a later group",
         "indexes { i(2); }\nreplacements {\n    r { \"A\" = 0 }\n}\n"
         "reserved_words {\n    other { \"X`i``r``mine`\" }\n    mine { \"Y\" }\n}\n" +
             kNop,
         ""},
        {"groups that call each other",
         "reserved_words {\n    other { \"O\" }\n    g1 { \"A`g2`\" }\n    g2 { \"B`g1`\" }\n}\n" +
             kNop,
         e(5, "cannot determine replacement references!") +
             e(6, "cannot determine replacement references!")},
        {"a group calling one replacement twice",
         "indexes { i(2); }\nreserved_words {\n    other { \"X`i``i`\" }\n}\n" + kNop,
         e(5, "multiple reference to the same replacement in format string!")},
        {"the walk goes on after the keywords block",
         "reserved_words {\n    mine { \"a\" }\n}\ninstructions { \"\" = 0 }\n",
         e(3, "at least one keywords group with predefined name must be declared!") +
             e(6, "format string in instructions/directives cannot be empty!")},
    });
}

TEST(CheckerReplacementsTest, FormatStrings) {
    const std::string ints = "integers { imm(8); }\n";  // line 3
    expectLogs({
        {"an empty format", "instructions { \"\" = 0 }\n",
         e(3, "format string in instructions/directives cannot be empty!")},
        {"a keyword group called",
         "reserved_words { registers { \"A\" } }\n"
         "instructions { \"x `registers`\" = 0 }\n",
         e(4, "cannot call keywords groups from format string!")},
        {"a replacement called twice", ints + "instructions { \"x `imm`,`imm`\" = imm }\n",
         e(4, "multiple reference to the same replacement in format string!")},
        {"empty backquotes", "instructions { \"x ``\" = 0 }\n",
         e(3, "expected replacement call, but received no replacement name!")},
        {"a name that is no replacement", "instructions { \"x `nothing`\" = 0 }\n",
         e(3, "inline replacement not declared!")},
        {"a strict call of a sign replacement",
         "replacements {\n    r { \"A\" = 0 }\n}\ninstructions { \"x `=r`\" = r }\n",
         e(6, "only string and number replacements can have strict call!")},
        {"an unclosed call", ints + "instructions { \"x `imm\" = 0 }\n",
         e(4, "replacement call hasn't been ended with ` mark!")},
        {"an escaped backquote is text", "instructions { \"x \\`\" = 0 }\n", ""},
        {"the comment sign", "instructions { \"x;y\" = 0 }\n",
         e(3, "comment sign in format string!")},
        {"an apostrophe with single-quoted strings",
         "strings { singleQuoted s; }\ninstructions { \"mov 'x'\" = 0 }\n",
         e(4, "' is used as quote mark in mnemonic strings!")},
        {"an apostrophe with double-quoted strings",
         "strings { doubleQuoted s; }\ninstructions { \"mov 'x'\" = 0 }\n", ""},
        {"a double quote with free-quoted strings",
         "strings { freeQuoted s; }\ninstructions { \"say \\\"x\\\"\" = 0 }\n",
         e(4, "\" is used as quote mark in mnemonic strings!")},
        {"the text checks cover sign replacement and keyword formats",
         "replacements {\n    r { \"a;\" = 0 }\n}\nreserved_words { other { \";\" } }\n" + kNop,
         e(4, "comment sign in format string!") + e(6, "comment sign in format string!")},
    });
}

TEST(CheckerReplacementsTest, TheMacroParameterPrefixStaysOutOfFormats) {
    const CheckOutcome outcome = checkDefinition(
        "init {\n"
        "    setProcessorName(\"T\"); setAddressWidth(16); setMemoryWordWidth(8); "
        "setCodeAlign(1);\n"
        "    setMacroBegin(\"MAC\"); setMacroEnd(\"ENDM\"); setMacroParameterPrefix(\"@\");\n"
        "}\n"
        "instructions { \"x @1\" = 0 }\n");
    EXPECT_EQ(outcome.log, e(5, "macro prefix sign in format string!"));
}

// Two hand-built entries with no machine code are appended to the directives block: "org" on 7 is
// flagged as a directive and "halt" on 8 is not. Only 8 is reported, so each entry's directive
// flag, not the block holding it, decides whether empty machine code is allowed.
TEST(CheckerReplacementsTest, MachineCodeOfDirectivesAndInstructions) {
    CheckOutcome outcome;
    outcome.tree = parseDefinition(withSoundInit("", "directives { }\n" + kNop), outcome.syntaxLog);
    ASSERT_EQ(outcome.syntaxLog, "");
    for (bool directive : {true, false}) {
        auto entry = std::make_unique<Instruction>(directive ? 7 : 8);
        entry->setFormatText(directive ? "org" : "halt");
        entry->setDirective(directive);
        outcome.tree->directives()->appendInstruction(std::move(entry));
    }
    runChecker(outcome);
    EXPECT_EQ(outcome.log, e(8, "in the instructions block machine code cannot be empty!"));
}

TEST(CheckerReplacementsTest, ReplacementCallsInMachineCode) {
    const std::string head =
        "integers { imm(8); }\n"                  // 3
        "strings { singleQuoted s; }\n"           // 4
        "replacements {\n"                        // 5
        "    r3 [3] { \"A\" = 00 = 01 = 10 }\n"   // 6
        "    m [fast, slow] { \"A\" = 0 = 1 }\n"  // 7
        "    one { \"B\" = 1 }\n"                 // 8
        "}\n";                                    // 9
    // In the sound case, r3[2] picks the third of r3's ways, m[slow] picks by name, and imm(0, 7)
    // takes all eight bits, 0 through 7, of the 8-wide integer. So r3[3] is past the last index 2,
    // and imm(0, 8) and imm(8) reach bit 8, which an 8-bit width lacks. imm(7, 0) fails for its
    // order, not its range. one[0] is refused because a single way may not be selected, and m(0)
    // is refused because bits without a selection need a single machine code.
    expectLogs({
        {"sound calls",
         head +
             "instructions { \"x `r3`,`m`,`one`,`imm`\" = r3[2], m[slow], one, imm, imm(0, 7) }\n",
         ""},
        {"bits that are no bits", "instructions { \"x\" = 0102 }\n",
         e(3, "binary stream doesn't contain only 0's and 1's!")},
        {"a call the format does not make", head + "instructions { \"x\" = imm }\n",
         e(10, "replacement call 'imm' not defined in the format string on the left side!")},
        {"a string replacement", head + "instructions { \"x `s`\" = s }\n",
         e(10, "string replacement in the machine code!")},
        {"a number replacement with a translation",
         head + "instructions { \"x `imm`\" = imm[1] }\n",
         e(10, "number replacements cannot have selection of translation!")},
        {"three ways and no selection", head + "instructions { \"x `r3`\" = r3 }\n",
         e(10,
           "if there is more than one way of translation for a sign replacement, then one "
           "must be selected!")},
        {"three ways and index 3", head + "instructions { \"x `r3`\" = r3[3] }\n",
         e(10, "Index of selected way of translation is bigger then the number of ways!")},
        {"a mode name that is not one", head + "instructions { \"x `m`\" = m[medium] }\n",
         e(10, "unrecognized translation mode name!")},
        {"a selection of the only way", head + "instructions { \"x `one`\" = one[0] }\n",
         e(10,
           "way of translation cannot be selected if the sign replacement has only one way of "
           "translation!")},
        {"bits of a sign replacement with ways and no selection",
         head + "instructions { \"x `m`\" = m(0) }\n",
         e(10,
           "if bits are selected, but there is no selection of translation, then replacement "
           "must have only one machine code!")},
        {"bits 0 to 8 of 8", head + "instructions { \"x `imm`\" = imm(0, 8) }\n",
         e(10, "higher bit is out of range!")},
        {"bits 7 to 0", head + "instructions { \"x `imm`\" = imm(7, 0) }\n",
         e(10, "higher bit is smaller than lower bit!")},
        {"bit 8 of 8", head + "instructions { \"x `imm`\" = imm(8) }\n",
         e(10, "lower bit is out of range!")},
    });
}

// Bits taken from sign replacements, through the machine codes they call.
TEST(CheckerReplacementsTest, BitsOfSignReplacements) {
    // r4 (4) gives bits 0 to 3, so r4(0, 3) passes and r4(1, 4) fails. Without a declared length
    // every format must hold the bit: u's formats have 4 and 5 bits, so u(4) fails. A VESK block
    // counts once it declares a length, so vl's 01 plus (2) gives 4 bits for vl(0, 3). Lengths are
    // measured through calls: inner is 1 plus i's 3 bits, so outer's first format is 00 plus
    // inner(1, 3), 5 bits, matching "Y" = 11111, and outer(4) passes.
    expectLogs({
        {"within the declared length",
         "replacements {\n    r4 (4) { \"A\" = 0001 \"B\" = 0010 }\n}\n"
         "instructions { \"x `r4`\" = r4(0, 3), r4(2) }\n",
         ""},
        {"beyond the declared length",
         "replacements {\n    r4 (4) { \"A\" = 0001 }\n}\ninstructions { \"x `r4`\" = r4(1, 4) }\n",
         e(6, "higher bit is out of range!")},
        {"a declared length with a word boundary",
         "replacements {\n    w (4#4) { \"A\" = 0001 # 0010 }\n}\n"
         "instructions { \"x `w`\" = w(0) }\n",
         e(6,
           "replacement must have a single stream of 0's and 1's for bit selection (# not "
           "allowed)!")},
        {"a format shorter than declared",
         "replacements {\n    d (4) { \"A\" = 0001 \"B\" = 001 }\n}\n"
         "instructions { \"x `d`\" = d(0, 1) }\n",
         e(6,
           "calculated lenght of machine code differs from expected lenght, for the sign "
           "replacement and its selected translation mode!")},
        {"the selected translation's length",
         "replacements {\n    t [2] (2)(3) { \"A\" = 01 = 011 }\n}\n"
         "instructions { \"x `t`\" = t[1](2), t[0](2) }\n",
         e(6, "lower bit is out of range!")},
        {"beyond the formats' own lengths",
         "replacements {\n    u { \"A\" = 0001 \"B\" = 00100 }\n}\n"
         "instructions { \"x `u`\" = u(0, 3) \"y `u`\" = u(4) }\n",
         e(6, "upper bit is out of range in the selection of the bits!")},
        {"a word boundary in the called machine code",
         "replacements {\n    h { \"A\" = 01 # 10 }\n}\ninstructions { \"x `h`\" = h(0) }\n",
         e(6,
           "in the called sign replacement, there is more then one stream of 0's and 1's in "
           "the machine code, that is the stream has hash tag(s) #!")},
        {"a VESK block of unknown length in the called machine code",
         "replacements {\n    v { \"A\" = 01, { emitNumber(1, 2); } }\n    vl { \"B\" = 01, (2) { "
         "emitNumber(1, 2); } }\n}\n"
         "instructions { \"x `v`\" = v(0) \"y `vl`\" = vl(0, 3) }\n",
         e(7,
           "in the called sign replacement 'v', machine code length of VESK block cannot be "
           "determined!(therefore, bits cannot be extracted)")},
        {"a word boundary in a called VESK block's length",
         "replacements {\n    v { \"A\" = 01, (2#2) { emitNumber(1, 2); } }\n}\n"
         "instructions { \"x `v`\" = v(0) }\n",
         e(6, "in the called sign replacement, the machine code has hash tag(s) #!")},
        {"a further sign replacement of no single length",
         "replacements {\n    inner { \"A\" = 01 \"B\" = 011 }\n    outer { \"X`inner`\" = 1, "
         "inner }\n}\n"
         "instructions { \"x `outer`\" = outer(0) }\n",
         e(7,
           "machine code length of sign replacement 'inner' cannot be determined!(therefore, "
           "bits cannot be extracted)")},
        {"a further sign replacement measured through its calls",
         "indexes { i(3); }\nreplacements {\n    inner { \"R`i`\" = 1, i }\n"
         "    outer { \"X`inner`\" = 00, inner(1, 3) \"Y\" = 11111 }\n}\n"
         "instructions { \"x `outer`\" = outer(0, 4), outer(4) }\n",
         ""},
        {"bits beyond a further sign replacement",
         "replacements {\n    inner (2) { \"A\" = 01 }\n    outer { \"X`inner`\" = inner(0, 2) "
         "}\n}\n"
         "instructions { \"x `outer`\" = outer(0) }\n",
         e(5, "higher bit is out of range!") +
             e(7, "in the inner sign replacement 'outer', higher bit is out of range!")},
        {"a selection on a further sign replacement of one way",
         "replacements {\n    one { \"A\" = 01 }\n    outer { \"Y`one`\" = one[0] }\n}\n"
         "instructions { \"x `outer`\" = outer(0) }\n",
         e(5,
           "way of translation cannot be selected if the sign replacement has only one way of "
           "translation!") +
             e(7,
               "there has to be at least two or more machine codes defined for the selection of "
               "the way of translation!")},
    });
}

TEST(CheckerReplacementsTest, SignReplacementsInVeskBlocks) {
    expectLogs({
        {"one plain declared length",
         "replacements {\n    ok (2) { \"A\" = 01 }\n    ways [2] (2)(3) { \"B\" = 01 = 011 }\n}\n"
         "instructions { \"x `ok`,`ways`\" = { emitNumber(ok + ways[1], 3); } }\n",
         ""},
        {"no declared length",
         "replacements {\n    nolen { \"A\" = 01 }\n}\n"
         "instructions { \"x `nolen`\" = { emitNumber(nolen, 2); } }\n",
         e(6,
           "it is forbidden to use Replacement 'nolen' in VESK-block, if it doesn't have "
           "defined length of the machine code!")},
        {"a length with a word boundary",
         "replacements {\n    two (2#2) { \"A\" = 01#10 }\n}\n"
         "instructions { \"x `two`\" = { emitNumber(two, 4); } }\n",
         e(6,
           "Replacement 'two' should have exactly one length of the machine code defined "
           "(without '#'), to be used in VESK-block!")},
    });
}

// A definition whose sign replacements call each other in a long chain is measured without
// following the chain call by call, and a circle at its end is refused, not followed.
TEST(CheckerReplacementsTest, LongChainsOfCallsEndWithAnAnswer) {
    const int count = 20000;
    std::string chain = "replacements {\n";  // line 3
    for (int i = 0; i < count; ++i) {
        // Each ri calls the next one both in its format and in its machine code. The last one has
        // format "x" and the one-bit code 1, so the whole chain resolves to a single bit.
        chain += "    r" + std::to_string(i) + " { \"" +
                 (i + 1 < count ? "`r" + std::to_string(i + 1) + "`" : "x") +
                 "\" = " + (i + 1 < count ? "r" + std::to_string(i + 1) : "1") + " }\n";
    }
    chain += "}\n";
    const CheckOutcome sound =
        checkDefinition(withSoundInit("", chain + "instructions { \"x `r0`\" = r0(0) }\n"));
    EXPECT_EQ(sound.syntaxLog, "");
    EXPECT_EQ(sound.log, "");

    // r0 has only bit 0, so r0(1) fails on the instruction line after the chain.
    const CheckOutcome beyond =
        checkDefinition(withSoundInit("", chain + "instructions { \"x `r0`\" = r0(1) }\n"));
    EXPECT_EQ(beyond.log, e(5 + count, "upper bit is out of range in the selection of the bits!"));

    // The last one calls the first: every one of them lies on the circle.
    std::string circle = chain;
    const std::string last = "\"x\" = 1";
    // Replacing the last entry's text and code with a call to r0 closes the circle, so every entry
    // lies on it.
    circle.replace(circle.rfind(last), last.size(), "\"`r0`\" = r0");
    const CheckOutcome refused =
        checkDefinition(withSoundInit("", circle + "instructions { \"x `r0`\" = r0(0) }\n"));
    std::string expected;
    for (int line = 4; line < 14; ++line) {
        expected += e(line, "cannot determine replacement references!");
    }
    EXPECT_TRUE(refused.escaped);
    EXPECT_EQ(refused.log, expected);
}

// What format matching needs: top-level formats framed, calls resolved by name in order.
TEST(CheckerReplacementsTest, FormatsCarryTheirCalls) {
    // The definition puts a leading space and a strict call in the directive, and a trailing space
    // in the mov format, to show how top-level formats are framed.
    const CheckOutcome outcome = checkDefinition(withSoundInit(
        "",
        "integers { imm(8); }\n"
        "replacements {\n    src, dst { \"R`imm`\" = imm }\n}\n"
        "reserved_words { other { \"K`src`\" } }\n"
        "directives { \" org `=imm`\" = imm }\n"
        "instructions {\n    \"nop\" = 0\n    \"mov `dst`,`src` \" = 0001, dst, src\n}\n"));
    ASSERT_EQ(outcome.syntaxLog, "");
    ASSERT_EQ(outcome.log, "");
    const Program& tree = *outcome.tree;
    // imm is the single integers entry, and sign is the single replacements entry, which carries
    // both names src and dst.
    const Replacement* imm = tree.integers()->replacements().at(0).get();
    const Replacement* sign = tree.replacements()->replacements().at(0).get();

    const Instruction& org = *tree.directives()->instructions().at(0);
    // The directive text " org `=imm`" keeps its leading space and gains one trailing space and a
    // newline. The strict call is stored under the bare name imm.
    EXPECT_EQ(org.format(), " org `=imm` \n");
    EXPECT_EQ(org.calledNames(), std::vector<std::string>{"imm"});
    EXPECT_EQ(org.calledReplacements(), std::vector<Replacement*>{const_cast<Replacement*>(imm)});

    const auto& instructions = tree.instructions()->instructions();
    EXPECT_EQ(instructions.at(0)->format(), " nop \n");
    EXPECT_TRUE(instructions.at(0)->calledNames().empty());
    EXPECT_EQ(instructions.at(1)->format(), " mov `dst`,`src` \n");
    // Names keep their order in the text, dst before src. Both resolve to the same sign entry
    // because they are two names of one replacement.
    EXPECT_EQ(instructions.at(1)->calledNames(), (std::vector<std::string>{"dst", "src"}));
    EXPECT_EQ(instructions.at(1)->findCalledReplacement("src"), sign);
    EXPECT_EQ(instructions.at(1)->findCalledReplacement("dst"), sign);

    // Alternatives of a sign replacement and keyword strings keep their text.
    const auto& alternative = *static_cast<const SignReplacement*>(sign)->formats().at(0);
    EXPECT_EQ(alternative.format(), "R`imm`");
    EXPECT_EQ(alternative.findCalledReplacement("imm"), imm);
    const auto* group =
        static_cast<const KeywordsGroup*>(tree.keywords()->replacements().at(0).get());
    EXPECT_EQ(group->keywords().at(0)->format(), "K`src`");
    EXPECT_EQ(group->keywords().at(0)->findCalledReplacement("src"), sign);
}

TEST(FormatTextTest, ScanAndFrame) {
    // With C++ escapes removed, the text is a\"\_`=x`\`\n. The escaped double quote and the
    // escaped backquote become plain characters, and `=x` becomes one strict call named x. \_ and
    // \n add no element, which is why exactly four elements come out.
    const std::vector<FormatElement> elements = scanFormat("a\\\"\\_`=x`\\`\\n");
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].character, 'a');
    EXPECT_EQ(elements[1].character, '"');
    EXPECT_EQ(elements[2].kind, FormatElement::Kind::Call);
    EXPECT_EQ(elements[2].name, "x");
    EXPECT_TRUE(elements[2].strict);
    EXPECT_EQ(elements[3].character, '`');
    // A call with no closing backquote leaves an UnclosedCall element last, instead of a call.
    EXPECT_EQ(scanFormat("x `y").back().kind, FormatElement::Kind::UnclosedCall);

    // normaliseFormat frames text with one leading space and a trailing " \n". Spaces already
    // there are not doubled, and an already framed string comes back unchanged. In the third call,
    // \\n is a backslash followed by n, not a newline, so it is framed like any other text.
    EXPECT_EQ(normaliseFormat("add"), " add \n");
    EXPECT_EQ(normaliseFormat(" add "), " add \n");
    EXPECT_EQ(normaliseFormat("add `r`\\n"), " add `r`\\n \n");
    EXPECT_EQ(normaliseFormat(" add \n"), " add \n");
}

TEST(FormatTextTest, StringQuoteModeOfADefinition) {
    struct Case {
        const char* strings;
        int mode;
    };
    // The expected mode is 0 with no strings block and 1 for single-quoted strings only, including
    // terminated ones. It is 2 for double-quoted only, and 3 both for a mix of the two kinds and
    // for freeQuoted.
    for (const Case& c :
         std::vector<Case>{{"", 0},
                           {"strings { singleQuoted a; terminated singleQuoted b; }\n", 1},
                           {"strings { doubleQuoted a; }\n", 2},
                           {"strings { singleQuoted a; doubleQuoted b; }\n", 3},
                           {"strings { freeQuoted a; }\n", 3}}) {
        std::string syntaxLog;
        const auto tree =
            parseDefinition(withSoundInit("", std::string(c.strings) + kNop), syntaxLog);
        // ASSERT_TRUE stops before a null tree is dereferenced, and prints the syntax log.
        ASSERT_TRUE(tree) << syntaxLog;
        EXPECT_EQ(stringQuoteMode(*tree), c.mode) << c.strings;
    }
}

}  // namespace
