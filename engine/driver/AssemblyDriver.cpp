/*
 * Loads a processor definition and runs assemblings with it. loadDefinition resolves a first-line
 * include and refuses an include cycle. It then reads, tokenises, parses and checks the definition
 * text, and keeps the DefinitionContext only when no error was counted. assemble and assembleText
 * each build their own Diagnostics and Assembler and run the loading phase, two macro passes and
 * two assembly passes through runPhase, which turns each phase's exceptions into a printed
 * message. The listing is then produced, either to a file or as text. The loaded definition is the
 * state shared between loads and assemblings, and a failed load after the include checks drops it.
 */
#include "driver/AssemblyDriver.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "base/BoundedInput.h"
#include "base/ConsoleSink.h"
#include "base/Exceptions.h"
#include "base/OutputFile.h"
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

// The texts one phase prints: a suffix after an error's own text, and the closing lines for
// counted errors and for unexpected failures.
struct PhaseTexts {
    const char* during;
    const char* errorExists;
    const char* wentWrong;
};

// One set per phase; runPhases hands each phase its matching set.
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
    // A successful phase and a rethrown cancellation are the only paths that do not end at the
    // final return false.
    try {
        phase();
        return true;
    } catch (const UnableToOpenFile&) {
        // File errors are only expected while the program is loaded; in any later phase they count
        // as the generic failure.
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
        // The exception brings its own text; the suffix names the phase it came from.
        diagnostics.print(e.text + texts.during);
    } catch (const AsmFatalError& e) {
        // An empty message blames no definition line, but the error text is printed either way.
        if (!e.message.empty()) {
            diagnostics.definitionError(e.definitionLine, e.message);
        }
        diagnostics.print("\n" + e.text + texts.during);
    } catch (const ErrorExist&) {
        diagnostics.print(texts.errorExists);
    } catch (const AssemblingCancelled&) {
        // Cancellation is passed on so that assemble and assembleText can tell a stopped run from
        // a failed one; without this clause, catch (...) would swallow it.
        throw;
    } catch (...) {
        // Any other exception, standard library ones included, becomes the phase's generic
        // failure.
        diagnostics.print(texts.wentWrong);
    }
    return false;
}

// The text of a definition file, read within the limits of every input; a file beyond them
// ends the load with a lexical error at the line where reading stopped.
std::string readDefinitionText(std::istream& in) {
    std::string text;
    const InputLimits limits;
    // Default InputLimits, the same bounds as every other input.
    const BoundedRead read = readBounded(in, text, limits);
    std::string message;
    // Every stop but End becomes a lexical error at the line where reading stopped.
    switch (read.stop) {
        case BoundedRead::Stop::TooManyLines:
            message =
                "the definition file has more than " + std::to_string(limits.maxLines) + " lines!";
            break;
        case BoundedRead::Stop::LineTooLong:
            message = "the line is longer than " + std::to_string(limits.maxLineBytes) + " bytes!";
            break;
        case BoundedRead::Stop::ReadFailed:
            message = "reading the definition file failed!";
            break;
        case BoundedRead::Stop::End:
            return text;
    }
    const int line = static_cast<int>(read.line);
    // Thrown as a LexicalException so that loadDefinition's handler records the message against
    // that line.
    throw LexicalException{"VESK-Lexical error, line " + std::to_string(line) + ": " + message,
                           line, message};
}

}  // namespace

AssemblyDriver::AssemblyDriver(ConsoleSink* console, fs::path applicationDir)
    : m_console(console), m_applicationDir(std::move(applicationDir)) {}

AssemblyDriver::~AssemblyDriver() = default;

fs::path AssemblyDriver::executableDir() {
    std::error_code ec;
    // /proc/self/exe links to the running executable; if it cannot be read, the current directory
    // is used instead.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

fs::path AssemblyDriver::dataFolder(const fs::path& applicationDir, const std::string& name) {
    // With the error-code overloads a failed check is just false. For example, applicationDir
    // /opt/app/bin and name models tries /opt/app/bin/models, then
    // /opt/app/share/valtoris-assembler/models, since lexically_normal folds the "bin/..".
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
    // Leaves hasDefinition false and processorName empty until the next successful load.
    m_definition.reset();
}

fs::path AssemblyDriver::resolveInclude(const fs::path& path) const {
    // The public form discards whether the first line was an include line.
    bool included = false;
    return resolveInclude(path, included);
}

fs::path AssemblyDriver::resolveInclude(const fs::path& path, bool& included) const {
    included = false;
    std::string line;
    bool whole = true;
    {
        // Only the first line is read, up to the longest line any input may have; whole is false
        // when the line was cut there.
        std::ifstream in(path, std::ios::binary);
        whole = readFirstLine(in, line, InputLimits().maxLineBytes);
    }
    const std::string keyword = "#include";
    // A first line not starting with #include is no include, and the file itself is loaded.
    if (line.compare(0, keyword.size(), keyword) != 0) {
        return path;
    }
    included = true;
    // An include line longer than any line may be is no include line.
    if (!whole) {
        return {};
    }

    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    size_t pos = keyword.size();
    // At least one space or tab must follow the keyword, so #include"x" is refused.
    if (pos >= line.size() || !isBlank(line[pos])) {
        return {};
    }
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    // After the blanks the name must open with a double quote.
    if (pos >= line.size() || line[pos] != '"') {
        return {};
    }
    size_t end = line.size();
    // Trailing blanks are ignored, so the closing quote may be followed by spaces or tabs.
    while (end > pos && isBlank(line[end - 1])) {
        --end;
    }
    // The closing quote must be a second quote, not the opening one again.
    if (end - 1 <= pos || line[end - 1] != '"') {
        return {};
    }
    // For `#include "cpu.vsk"` the opening quote is at 9 and end is 18, so this takes substr(10,
    // 7), which is cpu.vsk.
    const std::string name = line.substr(pos + 1, end - 1 - (pos + 1));
    // `#include ""` names no file and is refused.
    if (name.empty()) {
        return {};
    }

    fs::path target;
    // A leading $ names a file under the shipped models folder. The rest is appended to the
    // folder's text with no separator added, so "$/z80.vsk" gives .../models/z80.vsk. Names
    // shorter than four characters, counting the $, are refused.
    if (name[0] == '$') {
        if (name.size() < 4) {
            return {};
        }
        target = fs::path(dataFolder(m_applicationDir, "models").string() + name.substr(1));
    } else if (fs::path(name).is_absolute()) {
        target = name;
    } else {
        // A relative name is taken from the including file's folder, not from the current
        // directory.
        target = fs::path(fs::absolute(path).parent_path().string() + "/" + name);
    }
    std::error_code ec;
    // canonical fails for a target that does not exist; every failure becomes an empty path, which
    // loadDefinition reports as a wrong include.
    fs::path canonical = fs::canonical(target, ec);
    if (ec || !fs::exists(canonical)) {
        return {};
    }
    return canonical;
}

std::vector<fs::path> AssemblyDriver::includeCycle(const fs::path& path,
                                                   const fs::path& resolved) const {
    // The include is one level deep, so a cycle is a file that includes itself, or an
    // included file whose own include line leads back.
    std::vector<fs::path> chain{path, resolved};
    // Compared with FileIdentity rather than by path text; a file including itself gives the chain
    // path -> resolved.
    if (FileIdentity::of(resolved) == FileIdentity::of(path)) {
        return chain;
    }
    bool includes = false;
    const fs::path next = resolveInclude(resolved, includes);
    // No cycle is found when the included file has no include line or has one that does not
    // resolve.
    if (next.empty() || !includes) {
        return {};
    }
    chain.push_back(next);
    const FileIdentity nextFile = FileIdentity::of(next);
    // A second include leading back to either earlier file closes the cycle; no longer chain is
    // followed.
    if (nextFile == FileIdentity::of(path) || nextFile == FileIdentity::of(resolved)) {
        return chain;
    }
    return {};
}

int AssemblyDriver::loadDefinition(const std::string& path) {
    // Each load has diagnostics of its own; the path is set first so that include errors name the
    // file that was asked for.
    Diagnostics diagnostics(m_console);

    diagnostics.setDefinitionPath(path);
    bool included = false;
    const fs::path resolved = resolveInclude(fs::path(path), included);
    if (resolved.empty()) {
        diagnostics.append(0,
                           "VESK error, wrong format of #include directive in the first line\n\n");
        diagnostics.definitionError(1, "wrong format of #include directive in the first line");
        return -1;
    }
    if (included) {
        const std::vector<fs::path> cycle = includeCycle(fs::path(path), resolved);
        if (!cycle.empty()) {
            std::string chain;
            for (const fs::path& file : cycle) {
                // Builds e.g. "a.vsk -> b.vsk -> a.vsk".
                chain += (chain.empty() ? "" : " -> ") + file.string();
            }
            diagnostics.append(0, "VESK error, include cycle in the first line: " + chain + "\n\n");
            diagnostics.definitionError(1, "include cycle: " + chain);
            return -1;
        }
    }
    // From here, messages name the file actually loaded.
    diagnostics.setDefinitionPath(resolved.string());

    // Any failure from here on leaves the driver without a definition.
    auto fail = [this, &diagnostics](const std::string& text) {
        diagnostics.append(0, text);
        dropDefinition();
        return -1;
    };

    try {
        // The old definition is released before the new one is built, so a failing constructor
        // leaves none behind.
        m_definition.reset();
        // A std::invalid_argument thrown from here is reported by the handler below as the file
        // not being found.
        m_definition = std::make_unique<DefinitionContext>(resolved.string());
        if (included) {
            m_definition->addIncludingFile(path);
        }
        // The whole text is read within the input limits, and the file is closed before
        // tokenising.
        std::istringstream text(readDefinitionText(m_definition->input()));
        m_definition->input().close();
        TokenList tokens = Lexer().tokenise(text);
        m_definition->setTree(Parser(tokens, diagnostics).parseProgram());
        // The parser and checker may report errors without throwing, so both counts are checked
        // once check() returns; syntax errors take precedence, and only one log is printed.
        DefinitionChecker(*m_definition, diagnostics).check();
        if (diagnostics.syntaxErrorCount() != 0) {
            return fail(diagnostics.syntaxLog() + "\n");
        }
        if (diagnostics.semanticErrorCount() != 0) {
            return fail(diagnostics.semanticLog() + "\n");
        }
    } catch (const std::invalid_argument& e) {
        diagnostics.definitionError(0, ".vsk/.assembler file not found!");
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
            diagnostics.definitionError(0, e.message);
        }
        text += "\n";
        return fail(text);
    } catch (const LexicalException& e) {
        diagnostics.definitionError(e.line, e.message);
        return fail(e.text + "\n");
    } catch (const CommentException& e) {
        diagnostics.definitionError(0, "comment runs to the end of the file!");
        return fail(e.text + "\n");
    } catch (...) {
        diagnostics.definitionError(0, "Something went wrong (VESK parser)!");
        return fail("Unknown Exception: Something went wrong (VESK parser)!\n");
    }

    // The name comes from the settings of the definition just loaded.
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
    // && stops at the first phase that fails, so no later phase runs after a failure; only the
    // loading phase is given isLoading.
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
    // Cleared first, so that after any failure the caller holds an empty image rather than an
    // earlier one.
    if (image != nullptr) {
        *image = MemoryImage();
    }
    // The problem text only ever describes this assembling.
    m_outputProblem.clear();
    Diagnostics diagnostics(m_console);
    diagnostics.setProgramPath(programPath, programPath);
    if (m_definition) {
        diagnostics.setDefinitionPath(m_definition->path());
    }
    // openProgram may give null; the loading phase then fails after the definition's init block.
    Assembler assembler(diagnostics, Assembler::openProgram(diagnostics));
    assembler.setRunLimits(m_limits);
    try {
        // A cancellation that escapes runPhase ends the assembling with -1 and no further message.
        if (!runPhases(assembler, diagnostics)) {
            return -1;
        }
    } catch (const AssemblingCancelled&) {
        return -1;
    }
    try {
        // Breakpoints come from the console when there is one, for the listing to use.
        std::vector<Breakpoint> breakpoints =
            m_console ? m_console->breakpoints() : std::vector<Breakpoint>();
        // runPhases succeeds only with a definition loaded, so m_definition is set here.
        const int result = assembler.writeOutputFile(*m_definition, breakpoints, m_temporaries);
        m_outputProblem = assembler.outputProblem();
        // Only a written listing, result 0 or 1, hands back an image.
        if (image != nullptr && result >= 0) {
            *image = memoryImageOf(assembler, m_definition->settings());
        }
        return result;
    } catch (...) {
        // Any exception while the listing or the image is produced gives -1.
        diagnostics.print("\nAssembling failed: Something went wrong (output file generation)!");
        return -1;
    }
}

namespace {

// Keeps the console text of an assembling that has no console.
class ConsoleText : public ConsoleSink {
public:
    // The line argument is ignored; all text is concatenated in arrival order.
    void append(int, const std::string& text) override { this->text += text; }
    std::string text;
};

}  // namespace

AssemblyResult AssemblyDriver::assembleText(const std::string& programText,
                                            const std::string& programPath,
                                            std::vector<Breakpoint> breakpoints) {
    // The status stays -1 unless the phases and the listing both succeed.
    AssemblyResult result;
    // A local sink gathers what the console would show; the driver's own console is never written
    // to.
    ConsoleText console;
    Diagnostics diagnostics(&console);
    diagnostics.setProgramPath(programPath, programPath);
    if (m_definition) {
        diagnostics.setDefinitionPath(m_definition->path());
    }
    // The program is read from memory, so the loading phase opens no file.
    Assembler assembler(diagnostics, std::make_unique<std::istringstream>(programText));
    assembler.setRunLimits(m_limits);
    bool phasesDone = false;
    try {
        phasesDone = runPhases(assembler, diagnostics);
    } catch (const AssemblingCancelled&) {
        result.cancelled = true;
    }
    // A cancelled or failed run leaves this false, so no listing is built and the status stays -1.
    if (phasesDone) {
        try {
            const bool hasMachineCode =
                assembler.writeListingText(*m_definition, breakpoints, result.listing);
            result.image = memoryImageOf(assembler, m_definition->settings());
            // 0 when a line has machine code and 1 otherwise, matching assemble's written-listing
            // results.
            result.status = hasMachineCode ? 0 : 1;
        } catch (...) {
            // A partly built listing is dropped, so a failure always shows an empty listing.
            result.listing.clear();
            diagnostics.print(
                "\nAssembling failed: Something went wrong (output file generation)!");
        }
    }
    // Collected last, so the record includes any output failure message printed above.
    result.diagnostics = diagnostics.recorded();
    result.consoleText = std::move(console.text);
    return result;
}

}  // namespace valtoris
