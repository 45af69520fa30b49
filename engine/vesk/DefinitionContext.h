#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
    // The files the definition was read from: path() and, for a first-line include, the file
    // that includes it. No output may replace them.
    const std::vector<std::string>& files() const { return m_files; }
    void addIncludingFile(const std::string& path) { m_files.push_back(path); }

    Program* tree() const { return m_tree.get(); }
    void setTree(std::unique_ptr<Program> tree);
    ProcessorSyntax& settings() { return *m_settings; }
    const ProcessorSyntax& settings() const { return *m_settings; }
    BuiltInValues* builtIns() { return m_builtIns.get(); }
    // Creates the record of built-in values when an assembling first needs it.
    BuiltInValues& makeBuiltIns();

private:
    std::string m_path;
    std::vector<std::string> m_files;
    std::ifstream m_input;
    std::unique_ptr<Program> m_tree;
    std::unique_ptr<ProcessorSyntax> m_settings;
    std::unique_ptr<BuiltInValues> m_builtIns;
};

}  // namespace valtoris
