#pragma once

#include <filesystem>
#include <memory>
#include <string>

class ConsoleSink;
class DefinitionContext;

// The one entry into the engine: loads a processor definition and assembles programs with
// the definition last loaded. Every outcome becomes an int result; every message goes to
// the console sink given at construction.
class AssemblyDriver {
public:
    // `applicationDir` is the folder of the executable; "$" includes resolve under its
    // models/ folder.
    explicit AssemblyDriver(ConsoleSink* console,
                            std::filesystem::path applicationDir = executableDir());
    ~AssemblyDriver();
    AssemblyDriver(const AssemblyDriver&) = delete;
    AssemblyDriver& operator=(const AssemblyDriver&) = delete;

    // 0 when the definition is loaded and checked, -1 otherwise. Paths are UTF-8.
    int loadDefinition(const std::string& path);
    // 0: listing written with machine code; 1: written without machine code; -1: failed.
    int assemble(const std::string& programPath);
    // The loaded definition's processor name, empty without a definition.
    std::string processorName() const;
    bool hasDefinition() const { return m_definition != nullptr; }
    const DefinitionContext* definition() const { return m_definition.get(); }

    // The first-line include rule: the path to load for `path`, or empty on a malformed
    // include line or a missing included file.
    std::filesystem::path resolveInclude(const std::filesystem::path& path) const;

    static std::filesystem::path executableDir();

private:
    void dropDefinition();

    std::unique_ptr<DefinitionContext> m_definition;
    ConsoleSink* m_console;
    std::filesystem::path m_applicationDir;
};
