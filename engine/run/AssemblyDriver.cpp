/*
 * Loads a processor definition and assembles programs against it, turning every outcome into an
 * int result and console messages. loadDefinition first resolves a first-line #include. It then
 * lexes, parses and checks the file into a DefinitionContext, and on failure reports the syntax or
 * semantic log collected in the shared ErrHandler state. assemble drives the Assembler instance
 * through the loading phase, two macro passes and two assembly passes, each wrapped by runPhase,
 * and then writes the output file. Both operations set the console before reporting, and every
 * assembling ends by destroying the Assembler instance and detaching the error counter, whether it
 * succeeds or fails.
 */
#include "run/AssemblyDriver.h"

#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "definition/check/MyChecker.h"
#include "definition/front/Ast.h"
#include "definition/front/Lexer.h"
#include "definition/front/Parser.h"
#include "definition/interp/Settings.h"
#include "run/Assembler.h"
#include "run/ConsoleSink.h"
#include "run/DefinitionContext.h"
#include "run/ErrHandler.h"
#include "run/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// The console texts of one phase: the suffix for fatal and ten-error messages, the closing line
// for counted errors, and the closing line for any other failure.
struct PhaseTexts {
    const char* during;
    const char* errorExists;
    const char* wentWrong;
};

// One set per phase, passed to runPhase in the order assemble runs the phases.
const PhaseTexts kLoading{
    "(during loading phase)\n",
    "\nAssembling failed: At least one error exists (loading phase)!",
    "\nAssembling failed: Something went wrong (loading phase)!"};
const PhaseTexts kFirstMacroPass{
    "(during 1st Macro-pass)\n",
    "\nAssembling failed: At least one error exists (1st Macro-pass)!",
    "\nAssembling failed: Something went wrong (1st Macro-pass)!"};
const PhaseTexts kSecondMacroPass{
    "(during 2nd Macro-pass)\n",
    "\nAssembling failed: At least one error exists (2nd Macro-pass)!",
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
bool runPhase(const PhaseTexts& texts, bool isLoading, const std::function<void()>& phase) {
    try {
        phase();
        return true;
    } catch (const UnableToOpenFile&) {
        // File open and read failures have their own messages only while loading; in any later
        // phase they get the generic message.
        if (!isLoading) {
            ErrHandler::print(texts.wentWrong);
            return false;
        }
        // No return here: control falls through to the final return false, as it does for every
        // handler below.
        ErrHandler::print("\nAssembling failed: Unable to open the input mnemonic file (loading phase)!");
    } catch (const ReadingInFileFailed&) {
        if (!isLoading) {
            ErrHandler::print(texts.wentWrong);
            return false;
        }
        ErrHandler::print(
            "\nAssembling failed: Reading the input mnemonic file failed (loading phase)!");
    } catch (const TenErrorsAppeard& e) {
        // The exception's own text comes first and the phase suffix follows; the fatal case below
        // also starts with a blank line.
        ErrHandler::print(e.text + texts.during);
    } catch (const AsmFatalError& e) {
        ErrHandler::print("\n" + e.text + texts.during);
    } catch (const ErrorExist&) {
        // ErrorExist comes from a pass that counted errors, so the details are already on the
        // console and only the closing line is printed.
        ErrHandler::print(texts.errorExists);
    } catch (...) {
        ErrHandler::print(texts.wentWrong);
    }
    return false;
}

// Strips one trailing carriage return so that a first line ending in CRLF still passes the
// closing-quote check in resolveInclude.
void trimLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

}  // namespace

AssemblyDriver::AssemblyDriver(ConsoleSink* console, fs::path applicationDir)
    : m_console(console), m_applicationDir(std::move(applicationDir)) {}

// Releases any Assembler instance left from the last assembling, so none outlives the driver.
AssemblyDriver::~AssemblyDriver() {
    Assembler::destroyInstance();
}

// Follows the /proc/self/exe link to the running executable's folder; when the link can't be read,
// the current working directory is used.
fs::path AssemblyDriver::executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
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
        // Only the first line is read. A file that can't be opened leaves the line empty, which
        // doesn't match #include, so `path` comes back unchanged.
        std::ifstream in(path, std::ios::binary);
        std::getline(in, line);
    }
    trimLineEnd(line);
    const std::string keyword = "#include";
    // A first line without the keyword means the file itself is the definition.
    if (line.compare(0, keyword.size(), keyword) != 0) {
        return path;
    }

    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    size_t pos = keyword.size();
    // At least one blank must follow the keyword; for example `#include"a"` is rejected.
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
    // Blanks after the closing quote are allowed and skipped.
    while (end > pos && isBlank(line[end - 1])) {
        --end;
    }
    // The closing quote must be a second quote, not the opening one again.
    if (end - 1 <= pos || line[end - 1] != '"') {
        return {};
    }
    // Example: for `#include  "cpu.vesk"`, pos is 10 at the opening quote, end is 20, and the name
    // is the 8 characters from 11, "cpu.vesk".
    const std::string name = line.substr(pos + 1, end - 1 - (pos + 1));
    if (name.empty()) {
        return {};
    }

    fs::path target;
    // A leading $ puts the rest of the name under the models folder of the application directory,
    // joined without an added separator; names shorter than four characters are rejected.
    if (name[0] == '$') {
        if (name.size() < 4) {
            return {};
        }
        target = fs::path(m_applicationDir.string() + "/models" + name.substr(1));
    } else if (fs::path(name).is_absolute()) {
        target = name;
    } else {
        // A relative name resolves against the folder of the including file, made absolute first.
        target = fs::path(fs::absolute(path).parent_path().string() + "/" + name);
    }
    std::error_code ec;
    // A missing target makes canonical fail, so loadDefinition reports it with the same message as
    // a malformed directive.
    fs::path canonical = fs::canonical(target, ec);
    if (ec || !fs::exists(canonical)) {
        return {};
    }
    return canonical;
}

int AssemblyDriver::loadDefinition(const std::string& path) {
    // The console is set and the definition logs cleared before anything else, because the
    // exceptions below write into the shared DiagnosticState.
    ErrHandler::setConsole(m_console);
    ErrHandler::clearDefinitionLogs();
    DiagnosticState& diag = ErrHandler::state();

    const fs::path resolved = resolveInclude(fs::path(path));
    if (resolved.empty()) {
        ErrHandler::append(0, "VESK error, wrong format of #include directive in the first line\n\n");
        return -1;
    }

    // Any failure from here on leaves the driver without a definition.
    auto fail = [this](const std::string& text) {
        ErrHandler::append(0, text);
        dropDefinition();
        return -1;
    };
    // Returns the log with a trailing newline and resets the log and its count, so the next load
    // starts from zero.
    auto takeLog = [](std::string& log, int& count) {
        std::string text = log + "\n";
        log.clear();
        count = 0;
        return text;
    };

    try {
        // The old definition is released before the new one is built, so a failed load never
        // leaves the previous definition loaded.
        m_definition.reset();
        m_definition = std::make_unique<DefinitionContext>(resolved.string());
        TokenList tokens = Lexer().tokenise(m_definition->input());
        m_definition->input().close();
        m_definition->setTree(Parser(tokens).parseProgram());
        MyChecker(*m_definition).check();
        // The parser and checker can record errors without throwing. Any nonzero count still fails
        // the load, and syntax errors are reported ahead of semantic ones.
        if (diag.syntaxCount != 0) {
            return fail(takeLog(diag.syntaxLog, diag.syntaxCount));
        }
        if (diag.semanticCount != 0) {
            return fail(takeLog(diag.semanticLog, diag.semanticCount));
        }
    } catch (const std::invalid_argument& e) {
        return fail(e.what());
    } catch (const SyntaxException&) {
        // The exception constructors have already added their text to the log, so the handler only
        // takes the log.
        return fail(takeLog(diag.syntaxLog, diag.syntaxCount));
    } catch (const SemanticException&) {
        return fail(takeLog(diag.semanticLog, diag.semanticCount));
    } catch (const FatalError& e) {
        // Every non-empty log comes before the fatal line, and the logs are then cleared directly
        // because takeLog isn't used on this path.
        std::string text;
        if (!diag.syntaxLog.empty()) {
            text += diag.syntaxLog + "\n";
        }
        if (!diag.semanticLog.empty()) {
            text += diag.semanticLog + "\n";
        }
        text += "VESK-Fatal error";
        if (e.hasMessage) {
            text += ": " + e.message;
        }
        text += "\n";
        ErrHandler::clearDefinitionLogs();
        return fail(text);
    } catch (const LexicalException& e) {
        return fail(e.text + "\n");
    } catch (const CommentException& e) {
        return fail(e.text + "\n");
    } catch (...) {
        return fail("Unknown Exception: Something went wrong (VESK parser)!\n");
    }

    ErrHandler::append(0, "Assembler for " + processorName() + " is ready\n");
    return 0;
}

int AssemblyDriver::assemble(const std::string& programPath) {
    DiagnosticState& diag = ErrHandler::state();
    // Resets the shared diagnostics for this assembling. setErrorCounter(nullptr) and the zeroed
    // spare counter make errors count from zero until a counter is installed.
    diag.programPathLocal = programPath;
    diag.programPathUtf8 = programPath;
    ErrHandler::setConsole(m_console);
    ErrHandler::setErrorCounter(nullptr);
    diag.spareCounter = BinaryNumber();

    Assembler& assembler = Assembler::instance(m_console);
    // Run on every failure path: releases the Assembler instance and detaches the error counter,
    // so later reports fall back to the spare counter.
    auto failed = [] {
        Assembler::destroyInstance();
        ErrHandler::setErrorCounter(nullptr);
        return -1;
    };
    if (!m_definition) {
        // The front ends only assemble with a definition loaded; without one the loading
        // phase fails as it does for a definition without its mandatory blocks.
        runPhase(kLoading, true, [] {
            ErrHandler::printAndFail(
                "Fatal error: The mandatory VESK init block and/or instruction block do not "
                "exist.");
        });
        return failed();
    }
    DefinitionContext& definition = *m_definition;

    // The || chain stops at the first phase that fails, and runPhase has already printed why. Only
    // the loading phase passes true for isLoading.
    if (!runPhase(kLoading, true, [&] { assembler.loadingPhase(definition); }) ||
        !runPhase(kFirstMacroPass, false, [&] { assembler.firstMacroPass(definition); }) ||
        !runPhase(kSecondMacroPass, false, [&] { assembler.secondMacroPass(definition); }) ||
        !runPhase(kFirstAssemblyPass, false, [&] { assembler.assemblyPass(definition, 1); }) ||
        !runPhase(kSecondAssemblyPass, false, [&] { assembler.assemblyPass(definition, 2); })) {
        return failed();
    }

    int result = -1;
    try {
        std::vector<Breakpoint> breakpoints =
            m_console ? m_console->breakpoints() : std::vector<Breakpoint>();
        // 0, 1 or -1 as writeOutputFile decides; a throw from it is reported as an output-file
        // failure.
        result = assembler.writeOutputFile(definition, breakpoints);
    } catch (...) {
        ErrHandler::print("\nAssembling failed: Something went wrong (output file generation)!");
        return failed();
    }
    Assembler::destroyInstance();
    ErrHandler::setErrorCounter(nullptr);
    return result;
}
