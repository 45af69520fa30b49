#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <memory_resource>
#include <sstream>
#include <string>

#include "RecordingConsole.h"
#include "TempDir.h"
#include "base/Diagnostics.h"
#include "base/ProcessorSyntax.h"
#include "driver/Assembler.h"
#include "vesk/DefinitionContext.h"
#include "vesk/front/Ast.h"
#include "vesk/front/Lexer.h"
#include "vesk/front/Parser.h"

namespace valtoris {

// What the engine tests of one assembling share: a definition context whose settings a test
// fills directly (or whose tree comes from a small definition text), the console with the
// diagnostics that report to it, the error counter, and the current Assembler.
class AssemblingFixture : public ::testing::Test {
protected:
    AssemblingFixture() {
        definition = std::make_unique<DefinitionContext>(dir.write("def.vsk", "").string());
        // The engine needs a tree; the smallest one has only its two mandatory blocks.
        auto tree = std::make_unique<Program>();
        tree->setInit(std::make_unique<InitBlock>());
        tree->setInstructions(std::make_unique<InstructionsBlock>());
        definition->setTree(std::move(tree));
    }

    void SetUp() override { diagnostics.setErrorCounter(&counter); }

    ProcessorSyntax& settings() { return definition->settings(); }

    // Replaces the tree with the one parsed from `text` (which the parser must accept).
    void parseDefinition(const std::string& text) {
        Diagnostics parsing;
        std::istringstream in(text + "\n");
        definition->setTree(Parser(Lexer().tokenise(in), parsing).parseProgram());
        ASSERT_EQ(parsing.syntaxLog(), "");
    }

    // Names `relative` (inside the test folder) as the program of a new assembling, opens it
    // as the driver does, and creates its Assembler in place of the one before.
    Assembler& assemblerFor(const std::string& relative) {
        current.reset();
        const std::string path = (dir.path() / relative).string();
        diagnostics.setProgramPath(path, path);
        current = std::make_unique<Assembler>(diagnostics, Assembler::openProgram(diagnostics));
        return *current;
    }

    TempDir dir;
    // Holds the label and instruction fields of the lines a test prepares or builds.
    std::pmr::monotonic_buffer_resource lineTexts;
    RecordingConsole console;
    Diagnostics diagnostics{&console};
    BinaryNumber counter;
    std::unique_ptr<Assembler> current;
    std::unique_ptr<DefinitionContext> definition;
};

}  // namespace valtoris
