#pragma once

#include <stdexcept>
#include <string>

namespace valtoris {

// The exceptions that end a phase of an assembling or the loading of a definition. Each
// carries exactly what its handler prints.

struct ErrorExist : std::exception {
    const char* what() const noexcept override { return "ErrorExist"; }
};

struct TenErrorsAppeard : std::exception {
    static constexpr const char* kText = "\nAssembling failed: too many errors ";
    std::string text = kText;
    const char* what() const noexcept override { return text.c_str(); }
};

struct AsmFatalError : std::exception {
    static constexpr const char* kFatalText = "Fatal error occurred\n";
    explicit AsmFatalError(std::string t = kFatalText) : text(std::move(t)) {}
    // A runtime error of VESK code: its text, and the definition line and message it names.
    AsmFatalError(std::string t, int line, std::string m)
        : text(std::move(t)), definitionLine(line), message(std::move(m)) {}
    std::string text;
    int definitionLine = 0;
    std::string message;
    const char* what() const noexcept override { return text.c_str(); }
};

struct ErrorOccurred : std::exception {
    const char* what() const noexcept override { return "ErrorOccurred"; }
};

struct UnableToOpenFile : std::exception {
    const char* what() const noexcept override { return "UnableToOpenFile"; }
};

struct ReadingInFileFailed : std::exception {
    const char* what() const noexcept override { return "ReadingInFileFailed"; }
};

// Ends an assembling whose front end asked it to stop (RunLimits::cancel); nothing is printed.
struct AssemblingCancelled : std::exception {
    const char* what() const noexcept override { return "AssemblingCancelled"; }
};

// Ends the loading of a definition: at the syntax-error limit or an unexpected end of file.
struct FatalError {
    bool endedAtEndOfFile = false;
    bool hasMessage = false;
    std::string message;
};

// The code that throws these two has logged and counted the text in the definition error log.
struct SyntaxException {
    std::string text;
};

struct SemanticException {
    std::string text;
};

struct LexicalException {
    std::string text;
    // The definition line and the message alone, as the text names them.
    int line = 0;
    std::string message;
};

struct CommentException {
    std::string text;
};

}  // namespace valtoris
