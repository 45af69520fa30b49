// Operand expressions against the integer recogniser they are to stand beside: a plain number
// and a plain label must cost no more than the recogniser's literal, and an expression
// operand not much more than a plain number.
#include <benchmark/benchmark.h>

#include <string>

#include "base/BinaryNumber.h"
#include "base/ProcessorSyntax.h"
#include "translation/MatchState.h"
#include "translation/OperandExpression.h"
#include "translation/ProgramLine.h"
#include "translation/SymbolTable.h"
#include "vesk/front/AstReplacements.h"
#include "vesk/interp/BuiltInValues.h"

using namespace valtoris;

namespace {

// An RV32I-like definition's conventions: 0x and 0b prefixes, decimal by default.
ProcessorSyntax riscvSettings() {
    ProcessorSyntax settings;
    settings.defaultMarkers = false;
    settings.markersArePrefixes = true;
    settings.binaryMarkers = {"0b", "0B"};
    settings.decimalMarkers = {};
    settings.hexadecimalMarkers = {"0x", "0X"};
    settings.separators = " \t,()";
    return settings;
}

// Names from a label table, as the integration will look them up.
class TableEnvironment : public ExpressionEnvironment {
public:
    explicit TableEnvironment(const SymbolTable& labels) : m_labels(labels) {}
    Lookup name(std::string_view name, BinaryNumber& value, std::string&) override {
        const Symbol* entry = m_labels.find(name);
        if (!entry) {
            return Lookup::Undefined;
        }
        value = entry->value();
        return Lookup::Known;
    }
    Lookup locationCounter(BinaryNumber& value) override {
        value = BinaryNumber::fromInt(0x400);
        return Lookup::Known;
    }
    bool callFunction(std::size_t, const BinaryNumber* arguments, std::size_t, BinaryNumber& result,
                      std::string&) override {
        result = (arguments[0] + BinaryNumber::fromInt(2048)).shiftRightArithmetic(12) &
                 BinaryNumber::fromInt(0xfffff);
        return true;
    }
    int defaultBase() const override { return 10; }

private:
    const SymbolTable& m_labels;
};

SymbolTable& labels() {
    static SymbolTable table = [] {
        SymbolTable made;
        for (int k = 0; k < 1000; ++k) {
            made.append(Symbol("label" + std::to_string(k), Symbol::OrdinaryLabel, 0,
                               BinaryNumber::fromInt(4 * k)));
        }
        made.append(Symbol("table", Symbol::OrdinaryLabel, 0, BinaryNumber::fromInt(0x1234)));
        return made;
    }();
    return table;
}

// The integer recogniser on the operand at the end of an instruction field, as a format's
// call meets it (a 12-bit immediate that takes labels).
void BM_RecogniseInteger(benchmark::State& state, const char* operand) {
    const ProcessorSyntax settings = riscvSettings();
    BuiltInValues builtIns;
    builtIns.passNumber = BinaryNumber::fromInt(1);
    Integer declaration;
    declaration.setFree(true);
    declaration.setWidth(BinaryNumber::fromInt(32));
    MatchState match;
    match.useSettings(settings);
    match.labels = &labels();
    match.builtIns = &builtIns;
    const std::string text = " addi a0, a0, " + std::string(operand) + " \n";
    const std::size_t start = text.find(operand);
    ProgramLine line;
    for (auto _ : state) {
        std::size_t position = start;
        benchmark::DoNotOptimize(line.recogniseInteger(text, position, declaration, "imm", match));
        line.clearCurrentPieceLevel();
    }
}
BENCHMARK_CAPTURE(BM_RecogniseInteger, number, "21");
BENCHMARK_CAPTURE(BM_RecogniseInteger, hexadecimal, "0x15");
BENCHMARK_CAPTURE(BM_RecogniseInteger, label, "label517");

void BM_OperandExpression(benchmark::State& state, const char* operand) {
    ExpressionSyntax syntax = ExpressionSyntax::of(riscvSettings());
    syntax.functions = {{"%hi", 1}};
    const OperandExpression expressions(syntax);
    TableEnvironment environment(labels());
    const std::string text = " addi a0, a0, " + std::string(operand) + " \n";
    const std::size_t start = text.find(operand);
    ExpressionValue value;
    ExpressionError error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(expressions.evaluate(text, start, environment, value, error));
    }
}
BENCHMARK_CAPTURE(BM_OperandExpression, number, "21");
BENCHMARK_CAPTURE(BM_OperandExpression, hexadecimal, "0x15");
BENCHMARK_CAPTURE(BM_OperandExpression, label, "label517");
BENCHMARK_CAPTURE(BM_OperandExpression, arithmetic, "4*5+1");
BENCHMARK_CAPTURE(BM_OperandExpression, label_offset, "label517+4");
BENCHMARK_CAPTURE(BM_OperandExpression, function, "%hi(table+4)");
BENCHMARK_CAPTURE(BM_OperandExpression, nested, "((label1-label0)*8 >> 2) | 0x100");

}  // namespace
