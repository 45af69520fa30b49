#include "driver/AssemblyDriver.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "base/ConsoleSink.h"
#include "base/Exceptions.h"
#include "base/ProcessorSyntax.h"
#include "driver/Assembler.h"
#include "vesk/DefinitionContext.h"
#include "vesk/check/DefinitionChecker.h"
#include "vesk/front/Ast.h"
#include "vesk/front/Lexer.h"
#include "vesk/front/Parser.h"

namespace valtoris {

namespace fs = std::filesystem;

namespace {

struct PhaseTexts {
    const char* during;
    const char* errorExists;
    const char* wentWrong;
};

const PhaseTexts kLoading{"(during loading phase)\n",
                          "\nAssembling failed: At least one error exists (loading phase)!",
                          "\nAssembling failed: Something went wrong (loading phase)!"};
const PhaseTexts kFirstMacroPass{"(during 1st Macro-pass)\n",
                                 "\nAssembling failed: At least one error exists (1st Macro-pass)!",
                                 "\nAssembling failed: Something went wrong (1st Macro-pass)!"};
const PhaseTexts kSecondMacroPass{
    "(during 2nd Macro-pass)\n", "\nAssembling failed: At least one error exists (2nd Macro-pass)!",
    "\nAssembling failed: Something went wrong (2nd Macro-pass)!"};
const PhaseTexts kFirstAssemblyPass{
    "(during 1st assembly pass)\n",
    "\nAssembling failed: At least one error exists (1st assembly pass)!",
    "\nAssembling failed: Something went wrong (1st assembly pass)!"};
const PhaseTexts kSecondAssemblyPass{
    "(during 2nd assembly pass)\n",
    "\nAssembling failed: At least one error exists (2nd assembly pass)!",
    "\nAssembling failed: Something went wrong (2nd assembly pass)!"};

// Runs one phase under its handlers; false when the phase failed and its message is printed.
bool runPhase(Diagnostics& diagnostics, const PhaseTexts& texts, bool isLoading,
              const std::function<void()>& phase) {
    try {
        phase();
        return true;
    } catch (const UnableToOpenFile&) {
        if (!isLoading) {
            diagnostics.print(texts.wentWrong);
            return false;
        }
        diagnostics.print(
            "\nAssembling failed: Unable to open the input mnemonic file (loading phase)!");
    } catch (const ReadingInFileFailed&) {
        if (!isLoading) {
            diagnostics.print(texts.wentWrong);
            return false;
        }
        diagnostics.print(
            "\nAssembling failed: Reading the input mnemonic file failed (loading phase)!");
    } catch (const TenErrorsAppeard& e) {
        diagnostics.print(e.text + texts.during);
    } catch (const AsmFatalError& e) {
        diagnostics.print("\n" + e.text + texts.during);
    } catch (const ErrorExist&) {
        diagnostics.print(texts.errorExists);
    } catch (...) {
        diagnostics.print(texts.wentWrong);
    }
    return false;
}

void trimLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

}  // namespace

AssemblyDriver::AssemblyDriver(ConsoleSink* console, fs::path applicationDir)
    : m_console(console), m_applicationDir(std::move(applicationDir)) {}

AssemblyDriver::~AssemblyDriver() = default;

fs::path AssemblyDriver::executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

fs::path AssemblyDriver::dataFolder(const fs::path& applicationDir, const std::string& name) {
    const fs::path beside = applicationDir / name;
    std::error_code ec;
    if (fs::is_directory(beside, ec)) {
        return beside;
    }
    const fs::path installed =
        (applicationDir / ".." / "share" / "valtoris-assembler" / name).lexically_normal();
    return fs::is_directory(installed, ec) ? installed : beside;
}

std::string AssemblyDriver::processorName() const {
    return m_definition ? m_definition->settings().processorName : std::string();
}

void AssemblyDriver::dropDefinition() {
    m_definition.reset();
}

fs::path AssemblyDriver::resolveInclude(const fs::path& path) const {
    std::string line;
    {
        std::ifstream in(path, std::ios::binary);
        std::getline(in, line);
    }
    trimLineEnd(line);
    const std::string keyword = "#include";
    if (line.compare(0, keyword.size(), keyword) != 0) {
        return path;
    }

    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    size_t pos = keyword.size();
    if (pos >= line.size() || !isBlank(line[pos])) {
        return {};
    }
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    if (pos >= line.size() || line[pos] != '"') {
        return {};
    }
    size_t end = line.size();
    while (end > pos && isBlank(line[end - 1])) {
        --end;
    }
    // The closing quote must be a second quote, not the opening one again.
    if (end - 1 <= pos || line[end - 1] != '"') {
        return {};
    }
    const std::string name = line.substr(pos + 1, end - 1 - (pos + 1));
    if (name.empty()) {
        return {};
    }

    fs::path target;
    if (name[0] == '$') {
        if (name.size() < 4) {
            return {};
        }
        target = fs::path(dataFolder(m_applicationDir, "models").string() + name.substr(1));
    } else if (fs::path(name).is_absolute()) {
        target = name;
    } else {
        target = fs::path(fs::absolute(path).parent_path().string() + "/" + name);
    }
    std::error_code ec;
    fs::path canonical = fs::canonical(target, ec);
    if (ec || !fs::exists(canonical)) {
        return {};
    }
    return canonical;
}

int AssemblyDriver::loadDefinition(const std::string& path) {
    Diagnostics diagnostics(m_console);

    const fs::path resolved = resolveInclude(fs::path(path));
    if (resolved.empty()) {
        diagnostics.append(0,
                           "VESK error, wrong format of #include directive in the first line\n\n");
        return -1;
    }

    // Any failure from here on leaves the driver without a definition.
    auto fail = [this, &diagnostics](const std::string& text) {
        diagnostics.append(0, text);
        dropDefinition();
        return -1;
    };

    try {
        m_definition.reset();
        m_definition = std::make_unique<DefinitionContext>(resolved.string());
        TokenList tokens = Lexer().tokenise(m_definition->input());
        m_definition->input().close();
        m_definition->setTree(Parser(tokens, diagnostics).parseProgram());
        DefinitionChecker(*m_definition, diagnostics).check();
        if (diagnostics.syntaxErrorCount() != 0) {
            return fail(diagnostics.syntaxLog() + "\n");
        }
        if (diagnostics.semanticErrorCount() != 0) {
            return fail(diagnostics.semanticLog() + "\n");
        }
    } catch (const std::invalid_argument& e) {
        return fail(e.what());
    } catch (const SyntaxException&) {
        return fail(diagnostics.syntaxLog() + "\n");
    } catch (const SemanticException&) {
        return fail(diagnostics.semanticLog() + "\n");
    } catch (const FatalError& e) {
        std::string text;
        if (!diagnostics.syntaxLog().empty()) {
            text += diagnostics.syntaxLog() + "\n";
        }
        if (!diagnostics.semanticLog().empty()) {
            text += diagnostics.semanticLog() + "\n";
        }
        text += "VESK-Fatal error";
        if (e.hasMessage) {
            text += ": " + e.message;
        }
        text += "\n";
        return fail(text);
    } catch (const LexicalException& e) {
        return fail(e.text + "\n");
    } catch (const CommentException& e) {
        return fail(e.text + "\n");
    } catch (...) {
        return fail("Unknown Exception: Something went wrong (VESK parser)!\n");
    }

    diagnostics.append(0, "Assembler for " + processorName() + " is ready\n");
    return 0;
}

bool AssemblyDriver::runPhases(Assembler& assembler, Diagnostics& diagnostics) {
    if (!m_definition) {
        // The front ends only assemble with a definition loaded; without one the loading
        // phase fails as it does for a definition without its mandatory blocks.
        runPhase(diagnostics, kLoading, true, [&] {
            diagnostics.printAndFail(
                "Fatal error: The mandatory VESK init block and/or instruction block do not "
                "exist.");
        });
        return false;
    }
    DefinitionContext& definition = *m_definition;
    return runPhase(diagnostics, kLoading, true, [&] { assembler.loadingPhase(definition); }) &&
           runPhase(diagnostics, kFirstMacroPass, false,
                    [&] { assembler.firstMacroPass(definition); }) &&
           runPhase(diagnostics, kSecondMacroPass, false,
                    [&] { assembler.secondMacroPass(definition); }) &&
           runPhase(diagnostics, kFirstAssemblyPass, false,
                    [&] { assembler.assemblyPass(definition, 1); }) &&
           runPhase(diagnostics, kSecondAssemblyPass, false,
                    [&] { assembler.assemblyPass(definition, 2); });
}

int AssemblyDriver::assemble(const std::string& programPath, MemoryImage* image) {
    if (image != nullptr) {
        *image = MemoryImage();
    }
    Diagnostics diagnostics(m_console);
    diagnostics.setProgramPath(programPath, programPath);
    Assembler assembler(diagnostics, Assembler::openProgram(diagnostics));
    if (!runPhases(assembler, diagnostics)) {
        return -1;
    }
    try {
        std::vector<Breakpoint> breakpoints =
            m_console ? m_console->breakpoints() : std::vector<Breakpoint>();
        const int result = assembler.writeOutputFile(*m_definition, breakpoints);
        if (image != nullptr && result >= 0) {
            *image = memoryImageOf(assembler, m_definition->settings());
        }
        return result;
    } catch (...) {
        diagnostics.print("\nAssembling failed: Something went wrong (output file generation)!");
        return -1;
    }
}

namespace {

// Keeps the console text of an assembling that has no console.
class ConsoleText : public ConsoleSink {
public:
    void append(int, const std::string& text) override { this->text += text; }
    std::string text;
};

}  // namespace

AssemblyResult AssemblyDriver::assembleText(const std::string& programText,
                                            const std::string& programPath,
                                            std::vector<Breakpoint> breakpoints) {
    AssemblyResult result;
    ConsoleText console;
    Diagnostics diagnostics(&console);
    diagnostics.setProgramPath(programPath, programPath);
    Assembler assembler(diagnostics, std::make_unique<std::istringstream>(programText));
    if (runPhases(assembler, diagnostics)) {
        try {
            const bool hasMachineCode =
                assembler.writeListingText(*m_definition, breakpoints, result.listing);
            result.image = memoryImageOf(assembler, m_definition->settings());
            result.status = hasMachineCode ? 0 : 1;
        } catch (...) {
            result.listing.clear();
            diagnostics.print(
                "\nAssembling failed: Something went wrong (output file generation)!");
        }
    }
    result.diagnostics = diagnostics.recorded();
    result.consoleText = std::move(console.text);
    return result;
}

}  // namespace valtoris
