// Micro-benchmarks of the paths that dominate assembling large programs: the number value's
// arithmetic, the search of one line through the formats, and one run of a VESK block.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <memory_resource>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/BinaryNumber.h"
#include "base/ConsoleSink.h"
#include "base/Diagnostics.h"
#include "base/ProcessorSyntax.h"
#include "translation/FormatCandidates.h"
#include "translation/MachineCodeBuilder.h"
#include "translation/MatchState.h"
#include "translation/ProgramLine.h"
#include "translation/SymbolTable.h"
#include "vesk/DefinitionContext.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/front/Ast.h"
#include "vesk/front/Lexer.h"
#include "vesk/front/Parser.h"
#include "vesk/interp/BuiltInValues.h"
#include "vesk/interp/Interpreter.h"

using namespace valtoris;

namespace {

// Discards every console line, so loading the model and running blocks print nothing beside the
// benchmark report.
class SilentConsole : public ConsoleSink {
public:
    void append(int, const std::string&) override {}
};

// Parse problems go to the given diagnostics; Rv32iLine inspects their logs after checking.
std::unique_ptr<Program> parse(const std::string& text, Diagnostics& diagnostics) {
    std::istringstream in(text);
    return Parser(Lexer().tokenise(in), diagnostics).parseProgram();
}

// The operations of a branch encoding on 32-bit addresses, as a model's helper computes them.
void BM_NumberArithmetic(benchmark::State& state) {
    // With these values the offset is 0x344 (836); shifted right by 5 it is 26, which the 63 mask
    // keeps whole before it moves up to bit 25.
    const BinaryNumber target = BinaryNumber::fromInt(0x12344);
    const BinaryNumber lc = BinaryNumber::fromInt(0x12000);
    const BinaryNumber mask = BinaryNumber::fromInt(63);
    const BinaryNumber five = BinaryNumber::fromInt(5);
    for (auto _ : state) {
        const BinaryNumber off = target - lc;
        const BinaryNumber field = (off.shiftRightArithmetic(five.toInt32()) & mask).shiftLeft(25);
        const BinaryNumber word = field | (off + BinaryNumber::fromInt(2048));
        // Both results pass through DoNotOptimize, so the compiler cannot drop arithmetic whose
        // outputs are otherwise unused.
        benchmark::DoNotOptimize(BinaryNumber::compare(word, off));
        benchmark::DoNotOptimize(word.toInt32());
    }
}
BENCHMARK(BM_NumberArithmetic);

// Exact arithmetic beyond 64 bits, the general path.
void BM_NumberArithmeticWide(benchmark::State& state) {
    // The operands have 30 and 21 decimal digits, roughly 97 and 70 bits, so both are wider than
    // 64 bits.
    const BinaryNumber a = BinaryNumber::fromText("123456789012345678901234567890", 10);
    const BinaryNumber b = BinaryNumber::fromText("987654321098765432109", 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a * b + a / b - a % b);
    }
}
BENCHMARK(BM_NumberArithmeticWide);

// The shipped RV32I model, loaded and checked once, and one program line searched through
// its instructions as the first assembly pass does.
class Rv32iLine {
public:
    // VALTORIS_MODELS_DIR is a macro joined to the literal, so the model's path is fixed when the
    // benchmark is built.
    Rv32iLine() : m_definition(VALTORIS_MODELS_DIR "/rv32i/rv32i.assembler") {
        std::ifstream in(m_definition.path());
        std::stringstream text;
        text << in.rdbuf();
        m_definition.setTree(parse(text.str(), m_diagnostics));
        DefinitionChecker(m_definition, m_diagnostics).check();
        // Any syntax or semantic message throws. Because the object is a function-local static,
        // the first BM_MatchLine call propagates the exception instead of timing a half-loaded
        // model.
        if (!m_diagnostics.syntaxLog().empty() || !m_diagnostics.semanticLog().empty()) {
            throw std::runtime_error("the RV32I model does not load");
        }
        // Pass 1, so lines are matched as the first pass meets them.
        m_builtIns.passNumber = BinaryNumber::fromInt(1);
        m_interpreter = std::make_unique<Interpreter>(*m_definition.tree(), m_definition.settings(),
                                                      m_builtIns, m_diagnostics, nullptr);
        m_interpreter->startAssembling();
        m_builder = std::make_unique<MachineCodeBuilder>(m_interpreter.get());
        m_candidates = std::make_unique<FormatCandidates>(m_definition.tree()->instructions(),
                                                          m_definition.settings().ignoreCase,
                                                          m_definition.settings().separators);
        // m_state holds pointers to members of this same object, so moving an Rv32iLine would
        // leave them pointing into the old one.
        m_state.definition = &m_definition;
        m_state.useSettings(m_definition.settings());
        m_state.labels = &m_labels;
        m_state.builtIns = &m_builtIns;
        m_state.builder = m_builder.get();
        // The indexes an assembly pass keeps for all its lines.
        m_alternatives = std::make_unique<SignAlternatives>(m_definition.settings().ignoreCase,
                                                            m_definition.settings().separators);
        m_state.signAlternatives = m_alternatives.get();
        m_formatSteps = std::make_unique<FormatSteps>(m_definition.settings().ignoreCase,
                                                      m_definition.settings().separators);
        m_state.formatSteps = m_formatSteps.get();
        m_state.reservedWords = &m_reservedWords;
    }

    bool match(const std::string& text) {
        // The line's texts go into a 256-byte stack arena. If they outgrow it, the monotonic
        // resource falls back to its upstream allocator, and everything is released when match
        // returns.
        char buffer[256];
        std::pmr::monotonic_buffer_resource texts(buffer, sizeof buffer);
        ProgramLine line;
        line.prepare(text, 1, m_diagnostics, m_definition, 0, texts);
        // Set before every search so that each call starts in the same matching mode.
        m_state.strict = false;
        return line.searchBlock(m_candidates->forLine(line.instructionField()), m_state) != nullptr;
    }

private:
    // Members are built in declaration order: the console before the diagnostics that take its
    // address, and the interpreter before the builder that takes its pointer.
    SilentConsole m_console;
    Diagnostics m_diagnostics{&m_console};
    DefinitionContext m_definition;
    BuiltInValues m_builtIns;
    SymbolTable m_labels;
    std::unique_ptr<Interpreter> m_interpreter;
    std::unique_ptr<MachineCodeBuilder> m_builder;
    std::unique_ptr<FormatCandidates> m_candidates;
    std::unique_ptr<SignAlternatives> m_alternatives;
    std::unique_ptr<FormatSteps> m_formatSteps;
    ReservedWordCache m_reservedWords;
    MatchState m_state;
};

void BM_MatchLine(benchmark::State& state, const char* text) {
    // Static, so the model loads and checks once for all captured lines.
    static Rv32iLine rv32i;
    // One untimed match first checks that the line is accepted; otherwise only the failing path
    // would be timed.
    if (!rv32i.match(text)) {
        state.SkipWithError("the line matches no format");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(rv32i.match(text));
    }
}
// Each text must match some RV32I format, or its case is reported as skipped.
BENCHMARK_CAPTURE(BM_MatchLine, register_form, "    add t0, t1, t2");
BENCHMARK_CAPTURE(BM_MatchLine, immediate_form, "    addi a0, sp, -2048");
BENCHMARK_CAPTURE(BM_MatchLine, memory_form, "    sw ra, 12(sp)");
BENCHMARK_CAPTURE(BM_MatchLine, late_format, "    sltiu x31, x30, 2047");

// One VESK block: a branch offset computed and encoded through a helper function.
void BM_VeskBlock(benchmark::State& state) {
    SilentConsole console;
    Diagnostics diagnostics(&console);
    const std::unique_ptr<Program> program = parse(R"VESK(init {
    setProcessorName("B");
    setAddressWidth(32);
    setMemoryWordWidth(8);
}
functions {
    int encB(off, r1, r2, f3) {
        return (((off >> 12) & 1) << 31) | (((off >> 5) & 63) << 25) | ((r2 & 31) << 20)
             | ((r1 & 31) << 15) | (f3 << 12) | (((off >> 1) & 15) << 8)
             | (((off >> 11) & 1) << 7) | 99;
    }
}
instructions {
    "b" = {
        int off;
        off = 74564 - asmLC;
        if (off < -4096 || off > 4094 || (off & 1) != 0) { off = 0; }
        emitNumber(encB(off, 5, 6, 1), 32);
    }
}
)VESK",
                                                   diagnostics);
    ProcessorSyntax settings;
    BuiltInValues builtIns;
    Interpreter interpreter(*program, settings, builtIns, diagnostics, nullptr);
    interpreter.startAssembling();
    // With asmLC at 73728 (0x12000), the block's offset is 74564 - 73728 = 836: inside the range
    // and even, so encB works on a nonzero offset.
    builtIns.asmLC = BinaryNumber::fromInt(73728);
    // Reaches the first machine-code piece of the first instruction, "b"; each at() throws
    // std::out_of_range if its list is empty.
    VeskBlock& block =
        *program->instructions()->instructions().at(0)->machineCode()->pieces().at(0)->veskBlock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(interpreter.runVeskBlock(block));
    }
}
BENCHMARK(BM_VeskBlock);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
