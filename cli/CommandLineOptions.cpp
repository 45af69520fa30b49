/*
 * Turns the arguments of one valtoris-asm call into CommandLineOptions, or throws UsageError with
 * a message that names the option as it was written. One pass sorts the arguments into program
 * paths, flags, and value options whose values are gathered in a map by long name; help and
 * version end parsing at once. Only after that pass are the gathered values checked against the
 * mode and against one another, so a conflict is caught whatever order the options came in.
 */
#include "CommandLineOptions.h"

#include <cctype>
#include <map>

// The option list here is kept by hand in step with kValueOptions and the checks in
// parseCommandLine.
const char* const kUsageText =
    "Usage:\n"
    "  valtoris-asm --check DEFINITION\n"
    "      Load and check a processor definition (.vsk or .assembler).\n"
    "  valtoris-asm [OPTIONS] PROGRAM.a...\n"
    "      Assemble each program and write its listing beside it (PROGRAM.e). Without\n"
    "      --definition, the one *.vsk or *.assembler file in each program's folder is used.\n"
    "\n"
    "Options:\n"
    "  --definition DEFINITION  assemble every program with this definition\n"
    "  --format FMT             also write the machine code of each program that assembles:\n"
    "                           bin (raw bytes), ihex (Intel HEX), memh (Verilog $readmemh),\n"
    "                           logisim (Logisim v2.0 raw), c (C header); beside the program\n"
    "                           as .bin, .hex, .mem, .lgs or .h\n"
    "  -o, --output FILE        write the machine code to FILE (one program only); with\n"
    "                           -o -, to standard output, and the console text goes to\n"
    "                           standard error\n"
    "  --fill HH                byte that fills gaps between addresses (hex, default 00;\n"
    "                           0xHH too)\n"
    "  --word-order little|big  byte order within a memory word wider than 8 bits\n"
    "                           (default little)\n"
    "  --memh-width byte|word   one byte or one memory word per memh line (default byte)\n"
    "  -j, --jobs N             assemble up to N programs at once (default 1); the console\n"
    "                           texts still come in the order given\n"
    "  -q, --quiet              print nothing but errors\n"
    "  --diagnostics-format=gnu also print every error and warning on standard error as\n"
    "                           FILE:LINE: error: MESSAGE, for editors and IDEs\n"
    "  -h, --help               show this text\n"
    "  --version                show the version\n"
    "\n"
    "Exit status: 0 listing written with machine code, 3 listing written without machine\n"
    "code, 1 definition or assembling failed (or an output could not be written), 2 usage\n"
    "error. With several programs: 1 if any failed, else 3 if any listing has no machine\n"
    "code; each program's console text then follows a line ==> PROGRAM <==.\n";

const char* const kTryHelpText = "Try 'valtoris-asm --help' for more information.";

namespace {

// Options that take a value, as "--name VALUE", "--name=VALUE", or "-xVALUE" for the short
// ones.
struct ValueOption {
    const char* longName;
    const char* shortName;
    const char* valueName;
};

// Searched in this order, and the first match wins. A short name also matches as a prefix, so
// "-j4" takes "4" from the same argument; options without a short name take only "--name VALUE" or
// "--name=VALUE".
const ValueOption kValueOptions[] = {
    {"--check", nullptr, "a file"},
    {"--definition", nullptr, "a file"},
    {"--format", nullptr, "a format"},
    {"--output", "-o", "a file"},
    {"--jobs", "-j", "a number"},
    {"--fill", nullptr, "a byte"},
    {"--word-order", nullptr, "an order"},
    {"--memh-width", nullptr, "a width"},
    {"--diagnostics-format", nullptr, "a format"},
};

// Only one to four digits reach stoi, so it cannot overflow. "0" and "0000" fail the < 1 test, and
// "+3" or "-1" fail the digit test.
int parseJobs(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1) {
        throw UsageError("--jobs needs a whole number from 1 to 9999, not '" + text + "'");
    }
    return std::stoi(text);
}

// For example, "0xff" becomes "ff" and gives 255, and "7" gives 7. "0x" alone is not stripped and
// then fails the hexadecimal test on its 'x'.
std::uint8_t parseFill(const std::string& text) {
    // As objcopy's --gap-fill takes it, with or without the 0x.
    const std::string digits =
        text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? text.substr(2)
                                                                                : text;
    if (digits.empty() || digits.size() > 2 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw UsageError("--fill needs a byte in hexadecimal (00 to FF), not '" + text + "'");
    }
    // At most two hexadecimal digits, so the value always fits in 0 to 255.
    return static_cast<std::uint8_t>(std::stoi(digits, nullptr, 16));
}

}  // namespace

CommandLineOptions parseCommandLine(const std::vector<std::string>& args) {
    CommandLineOptions options;
    // Every value option by its long name; each may be given once.
    std::map<std::string, std::string> given;
    bool onlyPrograms = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Arguments after "--", a lone "-", and anything not starting with '-' are program paths.
        if (onlyPrograms || arg.size() < 2 || arg[0] != '-') {
            options.programs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPrograms = true;
            continue;
        }
        // Help and version return at once, so the arguments after them are never checked.
        if (arg == "--help" || arg == "-h") {
            options.mode = CommandLineOptions::Mode::Help;
            return options;
        }
        if (arg == "--version") {
            options.mode = CommandLineOptions::Mode::Version;
            return options;
        }
        if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
            continue;
        }

        const ValueOption* matched = nullptr;
        std::optional<std::string> value;
        for (const ValueOption& option : kValueOptions) {
            const std::string longName = option.longName;
            if (arg == longName || (option.shortName && arg == option.shortName)) {
                matched = &option;
            } else if (arg.compare(0, longName.size() + 1, longName + "=") == 0) {
                matched = &option;
                value = arg.substr(longName.size() + 1);
            } else if (option.shortName && arg.compare(0, 2, option.shortName) == 0) {
                matched = &option;
                value = arg.substr(2);
            }
            if (matched) {
                break;
            }
        }
        if (!matched) {
            throw UsageError("unknown option " + arg);
        }
        // With no inline value, the next argument is taken even if it starts with '-'; at the end
        // of the list there is none.
        if (!value) {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " needs " + matched->valueName + " argument");
            }
            value = args[++i];
        }
        // Messages name the option as it was written.
        const std::string spelled = arg.compare(0, 2, "--") == 0 || !matched->shortName
                                        ? matched->longName
                                        : matched->shortName;
        // Refuses both "--fill=" and an empty next argument.
        if (value->empty()) {
            throw UsageError(spelled + " needs " + matched->valueName + ", not an empty value");
        }
        // A second value of an option that picks a file or a format is a mistake that would
        // write or read the wrong thing; the tuning options take their last value, as
        // getopt-based tools do, so that scripts may append to a command line.
        const std::string name = matched->longName;
        const bool picksWhat = name == "--format" || name == "--output" ||
                               name == "--definition" || name == "--check";
        // The first value is stored. With a repeat, a picking option given the same value again
        // passes, while "--jobs 2 --jobs 4" ends at 4.
        const auto [entry, inserted] = given.emplace(name, *value);
        if (!inserted) {
            if (picksWhat && entry->second != *value) {
                throw UsageError(spelled + " is given more than once");
            }
            entry->second = *value;
        }
    }
    // An absent option reads as an empty string; since empty values were refused above, empty
    // means "not given" below.
    auto valueOf = [&given](const char* name) {
        const auto found = given.find(name);
        return found == given.end() ? std::string() : found->second;
    };
    const std::string format = valueOf("--format");
    const std::string fill = valueOf("--fill");
    const std::string wordOrder = valueOf("--word-order");
    const std::string memhWidth = valueOf("--memh-width");
    const std::string jobs = valueOf("--jobs");
    options.definitionPath = valueOf("--definition");
    options.outputPath = valueOf("--output");
    if (given.count("--check") != 0) {
        options.mode = CommandLineOptions::Mode::Check;
        options.checkPath = valueOf("--check");
    }
    const std::string diagnosticsFormat = valueOf("--diagnostics-format");
    if (!diagnosticsFormat.empty()) {
        // "console" is accepted and leaves gnuDiagnostics false.
        if (diagnosticsFormat != "gnu" && diagnosticsFormat != "console") {
            throw UsageError("--diagnostics-format is gnu or console, not '" + diagnosticsFormat +
                             "'");
        }
        options.gnuDiagnostics = diagnosticsFormat == "gnu";
    }

    if (options.mode == CommandLineOptions::Mode::Check) {
        // Only --check and an optional --diagnostics-format may be in the map. "-q" is never
        // stored there, so it passes, while "--check d.vsk --jobs 2" fails.
        const bool onlyCheckOptions = given.size() == 1 + given.count("--diagnostics-format");
        if (!options.programs.empty() || !onlyCheckOptions) {
            throw UsageError("--check takes only the definition file");
        }
        return options;
    }
    if (options.programs.empty()) {
        throw UsageError("missing program file argument");
    }
    if (!jobs.empty()) {
        options.jobs = parseJobs(jobs);
    }

    // Without --format, the image tuning options are refused; --definition and --jobs are still
    // allowed. The message always says "-o", whichever spelling was used.
    if (format.empty()) {
        for (const auto& [text, option] :
             {std::pair<const std::string*, const char*>{&options.outputPath, "-o"},
              {&fill, "--fill"},
              {&wordOrder, "--word-order"},
              {&memhWidth, "--memh-width"}}) {
            if (!text->empty()) {
                throw UsageError(std::string(option) + " needs --format");
            }
        }
        return options;
    }
    const std::optional<ImageFormat> chosen = imageFormatNamed(format);
    if (!chosen) {
        throw UsageError("unknown format '" + format + "' (bin, ihex, memh, logisim or c)");
    }
    ImageOptions image;
    image.format = *chosen;
    if (!fill.empty()) {
        image.fill = parseFill(fill);
    }
    if (!wordOrder.empty()) {
        if (wordOrder != "little" && wordOrder != "big") {
            throw UsageError("--word-order is little or big, not '" + wordOrder + "'");
        }
        image.bigEndianWords = wordOrder == "big";
    }
    if (!memhWidth.empty()) {
        if (memhWidth != "byte" && memhWidth != "word") {
            throw UsageError("--memh-width is byte or word, not '" + memhWidth + "'");
        }
        image.memhWholeWords = memhWidth == "word";
    }
    // Only needed with --format; without it, -o was already refused above.
    if (!options.outputPath.empty() && options.programs.size() > 1) {
        throw UsageError("-o names one image file; it cannot be used with several programs");
    }
    // The only assignment, so `image` is set exactly when --format names a known format.
    options.image = image;
    return options;
}
