#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingConsole.h"
#include "base/Diagnostics.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "vesk/front/Ast.h"
#include "vesk/front/Lexer.h"
#include "vesk/front/Parser.h"
#include "vesk/interp/AssemblingServices.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/Interpreter.h"
#include "vesk/interp/MachineCodePieces.h"

namespace valtoris {

// A stand-in for the translation layer: the pieces of the current line and a record of what
// VESK code asked of the label table.
class FakeAssembling : public AssemblingServices {
public:
    const PieceList* currentPieces() const override { return hasLine ? &pieces : nullptr; }
    void updateCurrentLabel(const BinaryNumber& value) override {
        labelUpdates.push_back(value.toDecimal());
    }
    BinaryNumber findPrecedingLabels() override { return precedingLabels; }
    void updatePrecedingLabels(const BinaryNumber& value) override {
        precedingUpdates.push_back(value.toDecimal());
    }

    bool hasLine = true;
    PieceList pieces;
    BinaryNumber precedingLabels;
    std::vector<std::string> labelUpdates;
    std::vector<std::string> precedingUpdates;
};

// A definition parsed with the real lexer and parser (not checked), with an interpreter over
// it, the fake assembling and a recording console in place of the engine's.
class VeskRunner {
public:
    explicit VeskRunner(const std::string& definitionText) {
        Diagnostics parsing;
        std::istringstream in(definitionText);
        program = Parser(Lexer().tokenise(in), parsing).parseProgram();
        syntaxLog = parsing.syntaxLog();
        interpreter =
            std::make_unique<Interpreter>(*program, settings, builtIns, diagnostics, &services);
        startError = fatalText([&] { interpreter->startAssembling(); });
    }
    VeskRunner(const VeskRunner&) = delete;
    VeskRunner& operator=(const VeskRunner&) = delete;

    // The VESK block that is piece `piece` of the machine code of instruction `instruction`.
    VeskBlock& block(size_t instruction = 0, size_t piece = 0) const {
        return *program->instructions()
                    ->instructions()
                    .at(instruction)
                    ->machineCode()
                    ->pieces()
                    .at(piece)
                    ->veskBlock();
    }
    std::string runBlock(size_t instruction = 0) {
        return interpreter->runVeskBlock(block(instruction));
    }

    // The text of the AsmFatalError that `run` ends with, or a note that it did not.
    static std::string fatalText(const std::function<void()>& run) {
        try {
            run();
        } catch (const AsmFatalError& e) {
            return e.text;
        }
        return "<no fatal error>";
    }

    std::unique_ptr<Program> program;
    std::string syntaxLog;
    // What the start of the assembling (the globals' initialisers) ended with.
    std::string startError;
    ProcessorSyntax settings;
    BuiltInValues builtIns;
    FakeAssembling services;
    RecordingConsole console;
    Diagnostics diagnostics{&console};
    std::unique_ptr<Interpreter> interpreter;
};

// A definition whose only instruction's machine code is one VESK block. The parts stand on
// lines of their own: globals on line 1, init on 2, functions on 3, the block from line 5 on
// (when the parts before it are one line each).
inline std::string definitionWith(const std::string& block, const std::string& functions = "",
                                  const std::string& globals = "", const std::string& init = "") {
    std::string text = "globals { " + globals + " }\n";
    text += "init { " + init + " }\n";
    text += "functions { " + functions + " }\n";
    text += "instructions { \"nop\" = {\n" + block + "\n} }\n";
    return text;
}

// The expected text of a runtime error of VESK code.
inline std::string veskError(int line, const std::string& message) {
    return "Fatal error in VESK-line " + std::to_string(line) + ": " + message + "\n";
}

}  // namespace valtoris
