/*
 * Tests the two symbol tables used by the semantic check of definitions. The identification table
 * holds built-in names at level 0, globals at level 1 and a single local scope at level 2. The
 * replacements table keeps one flat name space. Each test builds a table on its own Diagnostics
 * and drives openScope, closeScope, insert, append and lookup, then compares any SemanticException
 * text with a line built by error(). thrownBy turns a throw into optional text, so refused calls
 * and clean calls are checked the same way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "vesk/check/SemanticIdentificationTable.h"
#include "vesk/check/SemanticReplacementsTable.h"
#include "vesk/front/Ast.h"

using namespace valtoris;

namespace {

// The text of the semantic exception `call` throws, or nothing.
template <class Call>
std::optional<std::string> thrownBy(Call call) {
    // Stays empty unless a SemanticException is caught; any other exception type passes through
    // and fails the test.
    std::optional<std::string> text;
    try {
        call();
    } catch (const SemanticException& e) {
        // Only the message text is kept, so expectations compare the whole formatted line,
        // trailing newline included.
        text = e.text;
    }
    return text;
}

std::string error(int line, const std::string& message) {
    return "VESK-Semantic error, line " + std::to_string(line) + ": " + message + "\n";
}

TEST(SemanticIdentificationTableTest, ScopesNestTwiceAndTheBaseScopeStaysOpen) {
    Diagnostics diagnostics;
    SemanticIdentificationTable table(diagnostics);
    // With only the base scope open, the close is refused with the caller's line (4), and the
    // level stays 0.
    EXPECT_EQ(thrownBy([&] { table.closeScope(4); }),
              error(4, "environment(base) scope cannot be closed!"));
    EXPECT_EQ(table.level(), 0);

    // Two opens reach level 2, global then local; the third open is refused without raising the
    // level.
    table.openScope(1);
    table.openScope(2);
    EXPECT_EQ(thrownBy([&] { table.openScope(3); }),
              error(3, "nesting new local scope is not permitted!"));
    EXPECT_EQ(table.level(), 2);  // a refused call changes nothing

    table.closeScope(5);
    table.closeScope(6);
    EXPECT_EQ(table.level(), 0);
}

TEST(SemanticIdentificationTableTest, ClosingTheLocalScopeDropsOnlyItsNames) {
    Diagnostics diagnostics;
    SemanticIdentificationTable table(diagnostics);
    BuiltInVariables builtIn;
    Variable global(3, "g");
    Function function(4);
    Variable local(5, "x");
    // append puts the built-in at level 0 directly, without insert's redeclaration check.
    table.append("asmLC", &builtIn);
    table.openScope(1);
    table.insert("g", &global);
    table.insert("f", &function);
    table.openScope(4);
    table.insert("x", &local);
    EXPECT_EQ(table.lookup("x"), &local);

    // Closing level 2 drops x only; f and g were inserted at level 1 and asmLC at level 0, so they
    // are still found.
    table.closeScope(9);
    EXPECT_EQ(table.lookup("x"), nullptr);
    EXPECT_EQ(table.lookup("f"), &function);
    EXPECT_EQ(table.lookup("g"), &global);
    EXPECT_EQ(table.lookup("asmLC"), &builtIn);
    EXPECT_EQ(table.lookup("nowhere"), nullptr);

    // The same name may be declared again in the next local scope.
    Variable again(12, "x");
    // With the old x gone, a new x in a fresh local scope is accepted; nullopt means nothing was
    // thrown.
    table.openScope(11);
    EXPECT_EQ(thrownBy([&] { table.insert("x", &again); }), std::nullopt);
}

TEST(SemanticIdentificationTableTest, InsertRefusesEveryNameThatLookupFinds) {
    Diagnostics diagnostics;
    SemanticIdentificationTable table(diagnostics);
    BuiltInVariables builtIn;
    table.append("asmLC", &builtIn);
    table.openScope(1);
    Variable global(2, "g");
    table.insert("g", &global);
    table.openScope(3);

    Variable shadowGlobal(7, "g");
    Variable shadowBuiltIn(8, "asmLC");
    // insert refuses a name visible at any outer level, and the message carries the line of the
    // new node (7, then 8), not that of the held one.
    EXPECT_EQ(thrownBy([&] { table.insert("g", &shadowGlobal); }),
              error(7, "redeclaration of 'g'!"));
    EXPECT_EQ(thrownBy([&] { table.insert("asmLC", &shadowBuiltIn); }),
              error(8, "redeclaration of 'asmLC'!"));
    // The two refusals added nothing, so size still counts only the built-in and the global.
    EXPECT_EQ(table.size(), 2u);  // nothing was added
}

TEST(SemanticIdentificationTableTest, LocalsListGetsACopyOnlyAtTheLocalLevel) {
    Diagnostics diagnostics;
    SemanticIdentificationTable table(diagnostics);
    std::vector<SemIdentificationTableRecord> locals;
    table.openScope(1);
    Variable global(2, "g");
    // At level 1 the locals list is given but stays empty, because only level-2 inserts are copied
    // into it.
    table.insert("g", &global, &locals);
    EXPECT_TRUE(locals.empty());

    table.openScope(3);
    Variable local(4, "x");
    table.insert("x", &local, &locals);
    // The copy outlives closeScope: locals still holds x with level 2 and its node pointer after
    // the table has dropped it.
    table.closeScope(5);
    ASSERT_EQ(locals.size(), 1u);
    EXPECT_EQ(locals[0].getName(), "x");
    EXPECT_EQ(locals[0].scopeLevel(), 2);
    EXPECT_EQ(locals[0].node(), &local);
}

// A name that entered twice by another way than insert breaks the shadowing rules; the message
// names the line of the record being examined.
TEST(SemanticIdentificationTableTest, LookupReportsNamesHeldTwice) {
    struct Case {
        const char* name;
        std::vector<int> levels;  // the levels at which "n" is appended, in order
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"built-in twice", {0, 0}, error(11, "redeclaration!")},
        {"global over built-in", {0, 1}, error(11, "overriding built-in variable!")},
        {"global twice", {1, 1}, error(11, "redeclaration!")},
        {"local over global", {1, 2}, error(11, "overriding global or built-in variable!")},
        {"local over built-in", {0, 2}, error(11, "overriding global or built-in variable!")},
        {"local twice", {2, 2}, error(11, "redeclaration!")},
    };
    for (const Case& c : cases) {
        Diagnostics diagnostics;
        SemanticIdentificationTable table(diagnostics);
        std::vector<std::unique_ptr<Variable>> nodes;
        for (int level : c.levels) {
            // Levels rise within each case, so the loop only opens scopes; e.g. {0, 2} appends at
            // 0, opens twice, then appends at 2.
            while (table.level() < level) {
                table.openScope(0);
            }
            nodes.push_back(std::make_unique<Variable>(10 + static_cast<int>(nodes.size()), "n"));
            table.append("n", nodes.back().get());
        }
        // Only a lookup of the doubled name throws; a lookup of another name in the same table
        // finds nothing and throws nothing.
        EXPECT_EQ(thrownBy([&] { table.lookup("n"); }), c.expected) << c.name;
        EXPECT_EQ(thrownBy([&] { table.lookup("other"); }), std::nullopt) << c.name;
    }
}

TEST(SemanticReplacementsTableTest, OneFlatNameSpaceThatRefusesRedeclaration) {
    Diagnostics diagnostics;
    SemanticReplacementsTable table(diagnostics);
    Integer first(3);
    Integer second(9);
    table.insert("imm", &first);
    // Here openScope and closeScope take a line but change nothing, so imm is still found
    // afterwards.
    table.openScope(4);  // no scopes: names stay
    table.closeScope(5);
    EXPECT_EQ(table.lookup("imm"), &first);
    EXPECT_EQ(table.lookup("Imm"), nullptr);  // exact, case-sensitive

    // The refused insert names the new node's line (9), keeps the first pointer and leaves size at
    // 1.
    EXPECT_EQ(thrownBy([&] { table.insert("imm", &second); }),
              error(9, "redeclaration of replacement!"));
    EXPECT_EQ(table.lookup("imm"), &first);
    EXPECT_EQ(table.size(), 1u);
}

}  // namespace
