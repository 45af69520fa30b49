/*
 * Tests the symbol table that the assembler's first pass fills. They cover entering labels with
 * their type, expansion number and the location counter, and refusing duplicates, reserved words
 * and broken keyword formats with exact diagnostic texts. They also cover the reserved-word cache,
 * macro replacement registration, keyword lookup by a name's first character, and the table's name
 * index across growth, move and clear. AssemblingFixture supplies `definition`, `diagnostics`,
 * `console` and the error `counter`. Most tests parse a keyword definition first, call
 * `Symbol::enterLabelIfValid` through `insert`, and compare `console.all` with strings built by
 * `errorAt`.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AssemblingFixture.h"
#include "base/Exceptions.h"
#include "translation/KeywordComparison.h"
#include "translation/ProgramLine.h"
#include "translation/SymbolTable.h"

using namespace valtoris;

namespace {

using Line = ProgramLine;

// Keyword definition shared by several tests. `R`idx`` matches R with a 4-bit index, so R7 and R15
// are reserved while R16 and R07 are not. Group `mine` calls group `pairs` and then needs a C, so
// it reserves AC and ABC but not ABBC.
const char* const kKeywords = R"(init {}
integers { imm(8); }
indexes { idx(4); }
reserved_words {
    registers { "R`idx`", "SP" }
    instructions { "ADD", "NOP" }
    other { "FOO" }
    pairs { "A", "AB" }
    base { "H" }
    mine { "`pairs`C" }
}
instructions { "NOP" = 00000000 }
)";

// Fixture keeping one table per test; every label entered through `insert` is checked against it
// and against the parsed definition.
class SymbolTableTest : public AssemblingFixture {
protected:
    // The base setup must run first so that `definition` exists before its built-ins are changed.
    void SetUp() override {
        AssemblingFixture::SetUp();
        // Every label entered afterwards takes 0x40 as its value, which the tests compare with
        // `value()`.
        definition->makeBuiltIns().asmLC = BinaryNumber::fromInt(0x40);
    }

    // Inserts `name` as the label of line `row` (a file row unless `macroRow` is set).
    bool insert(const std::string& name, int row, int typeMark = Line::NormalLabel,
                int originMark = 0, int macroRow = 0) {
        // `macroRow` comes before `row` in the call; a nonzero `macroRow` makes diagnostics name
        // the macro line and the call line.
        return Symbol::enterLabelIfValid(name, macroRow, row, table, typeMark, originMark,
                                         *definition, diagnostics);
    }

    // Expected text of an error reported for a plain file line; errors inside an expansion use a
    // longer form, shown in the collision test.
    static std::string errorAt(int row, const std::string& message) {
        return "Error in line " + std::to_string(row) + ": " + message + "\n";
    }

    // Created anew for each test, so every test starts with an empty table.
    SymbolTable table;
};

// The automatic label takes its expansion number from the origin mark, 3 here; the ordinary label
// keeps 0.
TEST_F(SymbolTableTest, EntriesTakeTypeExpansionAndLocationCounter) {
    EXPECT_TRUE(insert("LOOP", 1));
    EXPECT_TRUE(insert("__L_003", 2, Line::AutomaticLabel, 3));
    EXPECT_TRUE(insert("ARG", 3, Line::ParameterLabel, 4));
    // An empty label is not entered and prints nothing, as the empty console below confirms.
    EXPECT_FALSE(insert("", 4, Line::EmptyLabel));
    EXPECT_EQ(table.size(), 3u);

    const Symbol* loop = table.find("LOOP");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->type(), Symbol::OrdinaryLabel);
    EXPECT_EQ(loop->expansionNumber(), 0);
    // The value is the location counter at insertion, the 0x40 set in SetUp.
    EXPECT_EQ(loop->value().toInt32(), 0x40);
    EXPECT_EQ(table.find("__L_003")->type(), Symbol::AutomaticLabel);
    EXPECT_EQ(table.find("__L_003")->expansionNumber(), 3);
    EXPECT_EQ(table.find("ARG")->type(), Symbol::ParameterLabel);
    EXPECT_EQ(table.find("loop"), nullptr);  // names compare byte for byte
    EXPECT_EQ(console.all, "");
}

// The counter is moved to 0x99 before the second insert, so a stored 0x40 proves the refused entry
// did not overwrite the first.
TEST_F(SymbolTableTest, SecondDefinitionIsRefusedAndTheFirstKeepsItsValue) {
    EXPECT_TRUE(insert("LOOP", 1));
    definition->builtIns()->asmLC = BinaryNumber::fromInt(0x99);
    EXPECT_FALSE(insert("LOOP", 5));
    EXPECT_EQ(console.all,
              errorAt(5,
                      "The name of label cannot be equal to the name of another label.\n(Label "
                      "name: 'LOOP')"));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.find("LOOP")->value().toInt32(), 0x40);
    // The error counter rises once for the one refused duplicate.
    EXPECT_EQ(counter.toInt32(), 1);
}

// Each case pairs the kind of the new label with the type of an entry already in the table. Fatal
// cases throw AsmFatalError but still print their message, and non-fatal ones return false.
TEST_F(SymbolTableTest, CollisionsByNewLabelKindAndExistingEntryType) {
    const std::string method =
        "Fatal error: Look at the method \"LabelTable::insertLabelInLabelTableListIfValid\".";
    const struct {
        int newMark;
        int existingType;
        bool fatal;
        std::string message;
    } cases[] = {
        {Line::NormalLabel, Symbol::MacroReplacementName, false,
         "The name of label cannot be equal to the name of macro replacement.\n(Label name: 'X')"},
        {Line::NormalLabel, Symbol::ParameterLabel, false,
         "The name of label cannot be equal to the final name of label defined by macro "
         "argument.\n(Label name: 'X')"},
        {Line::NormalLabel, Symbol::AutomaticLabel, true,
         method + "The name of ordinary label that is inserting in label table is equal to the "
                  "final name of automatic label. (1st assembly pass)"},
        {Line::ParameterLabel, Symbol::OrdinaryLabel, false,
         "Label 'X' (defined by macro parameter) cannot be equal to another label."},
        {Line::ParameterLabel, Symbol::ParameterLabel, false,
         "Label 'X' (defined by macro parameter) cannot be equal to another label defined by "
         "macro parameter."},
        {Line::ParameterLabel, Symbol::MacroReplacementName, true,
         method + "The final name of macro parameter (argument) given label is equal to the name "
                  "of macro replacement. (1st assembly pass)"},
        {Line::ParameterLabel, Symbol::AutomaticLabel, true,
         method + "The final name of macro parameter given label that is inserting in label "
                  "table is equal to the finalname of automatic label. (1st assembly pass)"},
        {Line::AutomaticLabel, Symbol::OrdinaryLabel, true,
         method + "The name of automatic label that is inserting in label table is equal to the "
                  "name of some other label or macro replacement. (1st assembly pass)"},
        {Line::AutomaticLabel, Symbol::MacroReplacementName, true,
         method + "The name of automatic label that is inserting in label table is equal to the "
                  "name of some other label or macro replacement. (1st assembly pass)"},
    };
    for (const auto& c : cases) {
        table.clear();
        console.clear();
        // The existing entry is appended directly, bypassing every check, with expansion 0 and
        // value 7.
        table.append(Symbol("X", c.existingType, 0, BinaryNumber::fromInt(7)));
        if (c.fatal) {
            EXPECT_THROW(insert("X", 2, c.newMark, 1, 9), AsmFatalError) << c.message;
        } else {
            EXPECT_FALSE(insert("X", 2, c.newMark, 1, 9)) << c.message;
        }
        // Lines of an expansion show the macro line and the call line.
        EXPECT_EQ(console.all,
                  "Error in line 9 in macro:\n    Expanded from macro-call in line 2: " +
                      c.message + "\n");
        // Neither a refusal nor a throw adds the new label.
        EXPECT_EQ(table.size(), 1u);
    }
}

// The message names the kind of reserved word that matched, and its prefix depends on the label
// kind.
TEST_F(SymbolTableTest, ReservedWordsAreRefusedWithTheirKind) {
    parseDefinition(kKeywords);
    const struct {
        std::string name;
        int typeMark;
        std::string message;  // empty: the label is entered
    } cases[] = {
        {"R7", Line::NormalLabel, "The name of label cannot be equal to register name 'R7'."},
        {"R15", Line::NormalLabel, "The name of label cannot be equal to register name 'R15'."},
        {"R16", Line::NormalLabel, ""},  // beyond the 4-bit index
        {"R07", Line::NormalLabel, ""},  // leading zero
        {"R", Line::NormalLabel, ""},
        {"SP", Line::NormalLabel, "The name of label cannot be equal to register name 'SP'."},
        {"SPX", Line::NormalLabel, ""},
        {"NOP", Line::NormalLabel, "The name of label cannot be equal to instruction name 'NOP'."},
        {"FOO", Line::NormalLabel, "The name of label cannot be equal to  keyword 'FOO'."},
        {"H", Line::NormalLabel, "The name of label cannot be equal to base prefix/sufix 'H'."},
        {"AB", Line::NormalLabel, "The name of label cannot be equal to  keyword 'AB'."},
        // A group call tries the group's next keyword when the rest fails after the first.
        {"ABC", Line::NormalLabel, "The name of label cannot be equal to  keyword 'ABC'."},
        {"AC", Line::NormalLabel, "The name of label cannot be equal to  keyword 'AC'."},
        {"ABBC", Line::NormalLabel, ""},
        {"ADD", Line::AutomaticLabel,
         "The name of automatic label (obtained by macro expansion) cannot be equal to "
         "instruction name 'ADD'."},
        {"SP", Line::ParameterLabel,
         "The name of label defined by macro-parameter (obtained by macro expansion) cannot be "
         "equal to register name 'SP'."},
    };
    // The row advances with each case, so every expected message carries its own line number.
    int row = 0;
    for (const auto& c : cases) {
        console.clear();
        counter = BinaryNumber();  // the cases are more than the error limit
        ++row;
        // Insertion succeeds exactly when no message is expected. Groups outside the named kinds
        // get " keyword '", so the text reads "equal to  keyword" with two spaces.
        EXPECT_EQ(insert(c.name, row, c.typeMark), c.message.empty()) << c.name;
        EXPECT_EQ(console.all, c.message.empty() ? "" : errorAt(row, c.message)) << c.name;
        // A refused name must also be absent from the table.
        EXPECT_EQ(table.find(c.name) != nullptr, c.message.empty()) << c.name;
    }
}

// Names looked up before their definition are cached with their reserved-word answer. By the end
// the cache is empty, including the refused SP, and names first asked about at definition time are
// not added.
TEST_F(SymbolTableTest, DefinedNamesLeaveTheReservedWordCache) {
    parseDefinition(kKeywords);
    ReservedWordCache cache;
    auto enter = [&](const std::string& name, int row) {
        return Symbol::enterLabelIfValid(name, 0, row, table, Line::NormalLabel, 0, *definition,
                                         diagnostics, &cache);
    };
    // Operands of earlier lines used these names before any definition.
    ASSERT_EQ(Symbol::findReservedWordGroup("LOOP", 0, 1, *definition, diagnostics, &cache),
              nullptr);
    // SP is a register keyword, so its cached group is non-null, while LOOP's is null.
    ASSERT_NE(Symbol::findReservedWordGroup("SP", 0, 1, *definition, diagnostics, &cache), nullptr);
    ASSERT_EQ(cache.size(), 2u);

    EXPECT_TRUE(enter("LOOP", 2));
    EXPECT_FALSE(enter("SP", 3));   // the cached answer still refuses it
    EXPECT_TRUE(enter("NEXT", 4));  // never asked before, and not remembered now
    EXPECT_FALSE(enter("NOP", 5));
    EXPECT_EQ(console.all,
              errorAt(3, "The name of label cannot be equal to register name 'SP'.") +
                  errorAt(5, "The name of label cannot be equal to instruction name 'NOP'."));
    // Both cached names, LOOP and SP, have left the cache.
    EXPECT_TRUE(cache.empty());
    EXPECT_NE(table.find("LOOP"), nullptr);
    EXPECT_NE(table.find("NEXT"), nullptr);
    EXPECT_EQ(table.find("SP"), nullptr);
}

// The keyword is written in lower case. Without ignoreCase, "ADD" does not match it; with it, the
// comparison is done in upper case and "ADD" is refused.
TEST_F(SymbolTableTest, IgnoreCaseComparesKeywordsInUpperCase) {
    parseDefinition(
        "init {}\nreserved_words { instructions { \"add\" } }\n"
        "instructions { \"NOP\" = 0 }");
    EXPECT_TRUE(insert("ADD", 1));
    // Cleared so that the second insert is not refused as a duplicate of the first ADD.
    table.clear();
    settings().ignoreCase = true;
    EXPECT_FALSE(insert("ADD", 2));
    EXPECT_EQ(console.all,
              errorAt(2, "The name of label cannot be equal to instruction name 'ADD'."));
}

// `operandKindText` gives the bare kind. `reservedWordKindText` ends with " '" so the quoted name
// can follow, and groups outside the named kinds fall back to a generic keyword text.
TEST_F(SymbolTableTest, OperandKindTexts) {
    EXPECT_EQ(Symbol::operandKindText("registers"), "register name");
    EXPECT_EQ(Symbol::operandKindText("macro"), "macro-begin/macro-end keyword");
    EXPECT_EQ(Symbol::operandKindText("mine"), "keyword");
    EXPECT_EQ(Symbol::reservedWordKindText("macro"), "macro-begin/macro-end keyword '");
    EXPECT_EQ(Symbol::reservedWordKindText("other"), " keyword '");
}

// A malformed keyword format is only found when a name is compared against it. This happens during
// insert, at the label's row, and ends the assembly with a fatal error.
TEST_F(SymbolTableTest, BrokenKeywordFormatsAreFatal) {
    const std::string wrong = "Fatal error: The VESK keywords block is wrong! ";
    const struct {
        std::string groups;
        std::string name;
        std::string message;
    } cases[] = {
        {"registers { \"R`imm`\" }", "R1",
         "It is not allowed to call string, real or integer replacements from a keyword format "
         "string (directly or indirectly)!\n(Invalid format string: \"R`imm`\")"},
        {"mine { \"`imm`\" } registers { \"R`mine`\" }", "R1",
         "It is not allowed to call string, real or integer replacements from a keyword format "
         "string (directly or indirectly)!\n(Invalid format string: \"`imm`\")"},
        {"registers { \"R`=idx`\" }", "R1",
         "It is not allowed to call a strict comparison from keywords block (directly or "
         "indirectly)!\n(Invalid format string: \"R`=idx`\")"},
        {"other { \"Q\" } registers { \"R`other`\" }", "R1",
         "It is not allowed to call a predefined keyword group from the format string of some "
         "other predefined keyword group!\n(Invalid format string: \"R`other`\")"},
        {"registers { \"R.1\" }", "R1",
         "In a keyword format string can be only numbers, letters, underscores and possibly "
         "reverse apostrophes for some other replacement call.\n(Invalid format string: "
         "\"R.1\")"},
    };
    for (const auto& c : cases) {
        // Each case parses a fresh definition holding only its own groups.
        parseDefinition("init {}\nintegers { imm(8); }\nindexes { idx(4); }\nreserved_words { " +
                        c.groups + " }\ninstructions { \"NOP\" = 0 }");
        console.clear();
        EXPECT_THROW(insert(c.name, 4), AsmFatalError) << c.groups;
        EXPECT_EQ(console.all, errorAt(4, wrong + c.message)) << c.groups;
    }
    // Fatal errors do not raise the error counter.
    EXPECT_EQ(counter.toInt32(), 0);
}

// With '%' as the macro parameter prefix, a replacement name starting with '%' is refused. A
// redefinition and a name equal to an instruction are also refused, and only PUSH is entered.
TEST_F(SymbolTableTest, MacroReplacementRegistration) {
    parseDefinition(kKeywords);
    settings().macroParameterPrefix = '%';
    const int zero = 0;
    EXPECT_TRUE(table.registerMacroReplacement("PUSH", zero, 1, *definition, diagnostics));
    EXPECT_FALSE(table.registerMacroReplacement("%M", zero, 2, *definition, diagnostics));
    EXPECT_FALSE(table.registerMacroReplacement("PUSH", zero, 3, *definition, diagnostics));
    EXPECT_FALSE(table.registerMacroReplacement("NOP", zero, 4, *definition, diagnostics));
    EXPECT_EQ(console.all,
              errorAt(2,
                      "Name of macro cannot start with the macro-prefix character %.\n(Macro "
                      "replacement name: '%M')") +
                  errorAt(3, "Redefinition of previously defined macro replacement 'PUSH'.") +
                  errorAt(4,
                          "The name of macro replacement cannot be equal to instruction name "
                          "'NOP'."));
    ASSERT_EQ(table.size(), 1u);
    const Symbol* push = table.find("PUSH");
    EXPECT_EQ(push->type(), Symbol::MacroReplacementName);
    EXPECT_EQ(push->expansionNumber(), 0);
    // A macro replacement entry holds zero, not the location counter of 0x40.
    EXPECT_TRUE(push->value().isZero());

    // A label of the same name is refused by the macro entry.
    EXPECT_FALSE(insert("PUSH", 7));
    EXPECT_NE(console.all.find("the name of macro replacement.\n(Label name: 'PUSH')"),
              std::string::npos);
}

// The keywords tried by a name's first character give the answer of trying them all, for
// names of every group, names no keyword equals, the empty name and groups called from
// another group's keyword (which every first character must try); with one index reused.
TEST_F(SymbolTableTest, KeywordsByFirstCharacterFindTheGroupsOfTryingAll) {
    // The definition is parsed again for each case mode so that the settings change applies to a
    // fresh index.
    for (const bool ignoreCase : {false, true}) {
        parseDefinition(kKeywords);
        settings().ignoreCase = ignoreCase;
        // One index is built per definition and reused for every name below.
        KeywordIndex index(*definition);
        const BinaryNumber row = BinaryNumber::fromInt(1);
        for (const std::string name : {"R7", "R16", "SP", "SPX", "ADD", "NOP", "FOO", "H", "A",
                                       "AB", "ABC", "AC", "ABBC", "C", "Z", "_", "", "R"}) {
            // Fresh comparisons for each name, so no state from an earlier name affects the
            // answer.
            KeywordComparison all(*definition, diagnostics, row, BinaryNumber());
            KeywordComparison indexed(*definition, diagnostics, row, BinaryNumber());
            const KeywordsGroup* expected = all.findGroupOf(name);
            EXPECT_EQ(indexed.findGroupOf(name, index), expected) << name;
            // AC starts with 'A' but is reserved only through `mine`, whose format opens with a
            // call to `pairs`. The index must therefore offer `mine` for a first character its own
            // text does not show.
            if (name == "AC") {
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(expected->name(), "mine");
            }
        }
    }
    EXPECT_EQ(console.all, "");
}

// The index grows many times over a big table: every name still finds its own entry, whose
// address never changed; a name entered again later (also after growth) leaves the first
// entry in charge; names that are not entered, also prefixes and near misses, are not found.
// A moved table and a cleared, refilled one answer the same way.
TEST(SymbolTableIndexTest, FirstEntriesStayFoundAcrossGrowthMoveAndClear) {
    // Every third name is long and shares a stem, which tests hashing and comparison beyond short
    // strings.
    const auto nameOf = [](int i) {
        // Short names and long ones (past the string's inline buffer) with a common stem.
        return i % 3 == 0 ? "a_rather_long_label_name_sharing_a_stem_" + std::to_string(i)
                          : "L" + std::to_string(i);
    };
    constexpr int kCount = 3000;
    // Every seventh step appends a second entry of an earlier name, nameOf(i / 2), so duplicates
    // arrive while the index is at many sizes. At i = 0 the duplicate is nameOf(0) itself, right
    // after the first entry.
    const auto fill = [&](SymbolTable& table, std::vector<const Symbol*>& firsts) {
        firsts.clear();
        for (int i = 0; i < kCount; ++i) {
            firsts.push_back(&table.append(
                Symbol(nameOf(i), Symbol::OrdinaryLabel, 0, BinaryNumber::fromInt(i))));
            if (i % 7 == 0) {
                // A later entry of an earlier name, at every size the index passes through.
                table.append(
                    Symbol(nameOf(i / 2), Symbol::ParameterLabel, 1, BinaryNumber::fromInt(-1)));
            }
        }
    };
    const auto check = [&](const SymbolTable& table, const std::vector<const Symbol*>& firsts) {
        // Steps 0, 7, ..., 2996 each add one duplicate, 429 in all, which (3000 + 6) / 7 gives, so
        // the size is 3429.
        ASSERT_EQ(table.size(), static_cast<std::size_t>(kCount + (kCount + 6) / 7));
        for (int i = 0; i < kCount; ++i) {
            const Symbol* found = table.find(nameOf(i));
            // Pointer equality shows that the first entry wins over later duplicates and that no
            // entry moved while the table grew.
            ASSERT_EQ(found, firsts[i]) << nameOf(i);
            EXPECT_EQ(found->name(), nameOf(i));
            EXPECT_EQ(found->type(), Symbol::OrdinaryLabel) << nameOf(i);
            EXPECT_EQ(found->value().toInt32(), i) << nameOf(i);
        }
        // The near misses are a bare prefix, the empty name, one past the last number, a leading
        // zero, a case change, a truncated long name and a long name with one extra character.
        for (const std::string& missing :
             {std::string("L"), std::string(), std::string("L3000"), std::string("L01"),
              std::string("l1"), nameOf(3).substr(0, 20), nameOf(3) + "x"}) {
            EXPECT_EQ(table.find(missing), nullptr) << missing;
        }
        // Iteration keeps the order of appending.
        auto entry = table.begin();
        EXPECT_EQ(&*entry, firsts[0]);
        // The duplicate of nameOf(0) was appended right after the first entry, so it comes second
        // in iteration.
        EXPECT_EQ((++entry)->type(), Symbol::ParameterLabel);  // nameOf(0) again
        EXPECT_EQ(&*++entry, firsts[1]);
    };

    SymbolTable table;
    std::vector<const Symbol*> firsts;
    fill(table, firsts);
    check(table, firsts);

    // `check` still expects the same addresses, so moving the table must keep its entries in place
    // and its index usable.
    SymbolTable moved = std::move(table);
    check(moved, firsts);

    // After clear, the index must forget the old names too, not only the entries.
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.find(nameOf(1)), nullptr);
    // Refilling the cleared table records new first addresses, which the check then compares.
    fill(moved, firsts);
    check(moved, firsts);
}

}  // namespace
