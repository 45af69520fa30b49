#pragma once

#include <string>
#include <vector>

namespace valtoris {

// What a built-in name of VESK is, as far as the checker's rules need it.
enum class BuiltInKind {
    SettingsCommand,   // only as a statement of the init block
    VoidFunction,      // a statement: the emit functions and updatePrecedingLabels
    IntFunction,       // inside expressions only
    PrintingFunction,  // print, warning, error, exit
    Variable,          // built-in variables and constants
};

struct BuiltInInfo {
    const char* name;
    BuiltInKind kind;
    int arity;           // functions: the number of arguments; -1 where the rules are special
    bool lineDependent;  // variables that only have a value while a program line is translated
    bool writable;       // variables that VESK code may assign
};

// The 52 built-in names in the order the checker registers them: settings commands, output
// functions, variables and constants, then the other functions.
const std::vector<BuiltInInfo>& builtInRegistry();

// Null for a name that is not built in.
const BuiltInInfo* findBuiltIn(const std::string& name);

}  // namespace valtoris
