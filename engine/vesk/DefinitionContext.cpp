/*
 * Opens a processor definition file when the context is built and holds what later stages make
 * from it: the parsed tree, the settings record and the built-in values. A path that cannot be
 * opened, or that names a directory, is refused with std::invalid_argument. The built-in values
 * are created only on first request.
 */
#include "vesk/DefinitionContext.h"

#include <filesystem>
#include <stdexcept>

#include "base/ProcessorSyntax.h"
#include "vesk/front/Ast.h"

namespace valtoris {

DefinitionContext::DefinitionContext(const std::string& path)
    : m_path(path),
      m_files{path},
      m_input(path, std::ios::binary),
      m_settings(std::make_unique<ProcessorSyntax>()) {
    // A folder opens as a stream on some systems but is no definition file.
    if (!m_input.is_open() || std::filesystem::is_directory(path)) {
        throw std::invalid_argument("Error: .vsk/.assembler file not found!\nFile path: \"" + path +
                                    "\"\n");
    }
}

DefinitionContext::~DefinitionContext() = default;

void DefinitionContext::setTree(std::unique_ptr<Program> tree) {
    m_tree = std::move(tree);
}

BuiltInValues& DefinitionContext::makeBuiltIns() {
    // Only the first call allocates, so values stored by an earlier assembling stay in the same
    // record.
    if (!m_builtIns) {
        m_builtIns = std::make_unique<BuiltInValues>();
    }
    return *m_builtIns;
}

}  // namespace valtoris
