#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "RecordingConsole.h"
#include "TempDir.h"
#include "definition/front/Ast.h"
#include "definition/front/Lexer.h"
#include "definition/front/Parser.h"
#include "definition/interp/Settings.h"
#include "run/Assembler.h"
#include "run/DefinitionContext.h"
#include "run/ErrHandler.h"

// What the engine tests of one assembling share: a definition context whose settings a test
// fills directly (or whose tree comes from a small definition text), the console, the error
// counter, and the program path of the single Assembler.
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

    void SetUp() override {
        ErrHandler::setConsole(&console);
        ErrHandler::setErrorCounter(&counter);
    }

    void TearDown() override {
        Assembler::destroyInstance();
        ErrHandler::setConsole(nullptr);
        ErrHandler::setErrorCounter(nullptr);
        ErrHandler::clearDefinitionLogs();
    }

    Settings& settings() { return definition->settings(); }

    // Replaces the tree with the one parsed from `text` (which the parser must accept).
    void parseDefinition(const std::string& text) {
        ErrHandler::clearDefinitionLogs();
        std::istringstream in(text + "\n");
        definition->setTree(Parser(Lexer().tokenise(in)).parseProgram());
        ASSERT_EQ(ErrHandler::state().syntaxLog, "");
    }

    // Names `relative` (inside the test folder) as the program of the next assembling and
    // creates the Assembler, which opens it.
    Assembler& assemblerFor(const std::string& relative) {
        const std::string path = (dir.path() / relative).string();
        ErrHandler::state().programPathLocal = path;
        ErrHandler::state().programPathUtf8 = path;
        return Assembler::instance(&console);
    }

    TempDir dir;
    RecordingConsole console;
    BinaryNumber counter;
    std::unique_ptr<DefinitionContext> definition;
};
