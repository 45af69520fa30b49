#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "vesk/interp/BuiltInValues.h"

namespace valtoris {

class Program;
class ProcessorSyntax;

// A loaded processor definition: its syntax tree, its settings record and the values of its
// built-in variables. Kept by the driver from one successful load to the next.
class DefinitionContext {
public:
    // Opens the file; throws std::invalid_argument when it cannot be opened.
    explicit DefinitionContext(const std::string& path);
    ~DefinitionContext();

    std::ifstream& input() { return m_input; }
    const std::string& path() const { return m_path; }

    Program* tree() const { return m_tree.get(); }
    void setTree(std::unique_ptr<Program> tree);
    ProcessorSyntax& settings() { return *m_settings; }
    const ProcessorSyntax& settings() const { return *m_settings; }
    BuiltInValues* builtIns() { return m_builtIns.get(); }
    // Creates the record of built-in values when an assembling first needs it.
    BuiltInValues& makeBuiltIns();

private:
    std::string m_path;
    std::ifstream m_input;
    std::unique_ptr<Program> m_tree;
    std::unique_ptr<ProcessorSyntax> m_settings;
    std::unique_ptr<BuiltInValues> m_builtIns;
};

}  // namespace valtoris
