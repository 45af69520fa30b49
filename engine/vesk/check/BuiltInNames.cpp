/*
 * Holds the fixed table of VESK built-in names, each with its kind, arity and flags, and looks
 * names up in it through a hash index built from that table. The registry is a function-local
 * static, so its entries keep their addresses for the life of the program. The index stores
 * pointers into it and is built once, on the first lookup.
 */
#include "vesk/check/BuiltInNames.h"

#include <unordered_map>

namespace valtoris {

const std::vector<BuiltInInfo>& builtInRegistry() {
    using K = BuiltInKind;
    // Columns follow BuiltInInfo: name, kind, arity, lineDependent, writable. For example, asmLC
    // is a writable variable usable anywhere, while currentLabelValue is writable and also line
    // dependent. Settings commands and printing functions carry -1, so this table fixes no
    // argument count for them.
    static const std::vector<BuiltInInfo> registry = {
        {"setProcessorName", K::SettingsCommand, -1, false, false},
        {"setAddressWidth", K::SettingsCommand, -1, false, false},
        {"setMemoryWordWidth", K::SettingsCommand, -1, false, false},
        {"setCodeAlign", K::SettingsCommand, -1, false, false},
        {"setCommentSign", K::SettingsCommand, -1, false, false},
        {"setSeparators", K::SettingsCommand, -1, false, false},
        {"setIgnoreCase", K::SettingsCommand, -1, false, false},
        {"setMaxLabelLength", K::SettingsCommand, -1, false, false},
        {"setBinaryPrefix", K::SettingsCommand, -1, false, false},
        {"setBinarySufix", K::SettingsCommand, -1, false, false},
        {"setDecimalPrefix", K::SettingsCommand, -1, false, false},
        {"setDecimalSufix", K::SettingsCommand, -1, false, false},
        {"setHexadecimalPrefix", K::SettingsCommand, -1, false, false},
        {"setHexadecimalSufix", K::SettingsCommand, -1, false, false},
        {"setMacroBegin", K::SettingsCommand, -1, false, false},
        {"setMacroEnd", K::SettingsCommand, -1, false, false},
        {"setMacroParameterPrefix", K::SettingsCommand, -1, false, false},
        {"setWordsPerLine", K::SettingsCommand, -1, false, false},

        {"emitNumber", K::VoidFunction, 2, false, false},
        {"emitBits", K::VoidFunction, 3, false, false},
        {"emitNextWord", K::VoidFunction, 0, false, false},

        {"asmLC", K::Variable, -1, false, true},
        {"defaultBase", K::Variable, -1, false, true},
        {"currentLineNumber", K::Variable, -1, true, false},
        {"currentMacroLineNumber", K::Variable, -1, true, false},
        {"errorCounter", K::Variable, -1, false, false},
        {"passNumber", K::Variable, -1, true, false},
        {"insideMacro", K::Variable, -1, true, false},
        {"currentLineHasLabel", K::Variable, -1, true, false},
        {"currentLabelValue", K::Variable, -1, true, true},

        {"updatePrecedingLabels", K::VoidFunction, 1, false, false},
        {"findPrecedingLabels", K::IntFunction, 0, false, false},
        {"error", K::PrintingFunction, -1, false, false},
        {"warning", K::PrintingFunction, -1, false, false},
        {"exit", K::PrintingFunction, -1, false, false},
        {"print", K::PrintingFunction, -1, false, false},
        {"isNumber", K::IntFunction, 1, false, false},
        {"isLabel", K::IntFunction, 1, false, false},
        {"hasKnownValue", K::IntFunction, 1, false, false},
        {"hasUnknownValue", K::IntFunction, 1, false, false},
        {"lengthOf", K::IntFunction, 1, false, false},
        {"getChar", K::IntFunction, 2, false, false},
        {"setBit", K::IntFunction, 2, false, false},
        {"setBits", K::IntFunction, 3, false, false},
        {"clearBit", K::IntFunction, 2, false, false},
        {"clearBits", K::IntFunction, 3, false, false},
        {"notBit", K::IntFunction, 2, false, false},
        {"notBits", K::IntFunction, 3, false, false},
        {"getBitAsInt", K::IntFunction, 2, false, false},
        {"getBitsAsInt", K::IntFunction, 3, false, false},
        {"getBit", K::IntFunction, 2, false, false},
        {"getBits", K::IntFunction, 3, false, false},
    };
    return registry;
}

const BuiltInInfo* findBuiltIn(const std::string& name) {
    // The lambda runs once, on the first call; C++ makes the initialisation of a local static
    // thread-safe. emplace keeps the first entry for a key, so a name listed twice would resolve
    // to its earlier row.
    static const auto index = [] {
        std::unordered_map<std::string, const BuiltInInfo*> map;
        for (const BuiltInInfo& info : builtInRegistry()) {
            map.emplace(info.name, &info);
        }
        return map;
    }();
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

}  // namespace valtoris
