/*
 * Holds replacement names in one flat table. Each insert adds an owned record and points the
 * name's map entry at it, and lookup reads that entry. A name already present with a non-null node
 * is refused with a semantic error.
 */
#include "vesk/check/SemanticReplacementsTable.h"

#include "vesk/check/SemanticError.h"
#include "vesk/front/AstReplacements.h"

namespace valtoris {

SemanticReplacementsTable::~SemanticReplacementsTable() = default;

Replacement* SemanticReplacementsTable::lookup(const std::string& name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second->node();
}

void SemanticReplacementsTable::insert(const std::string& name, Replacement* node) {
    if (lookup(name) != nullptr) {
        throwSemanticError(m_diagnostics, node ? node->line() : 0, "redeclaration of replacement!");
    }
    m_records.push_back(std::make_unique<SemReplacementsTableRecord>(name, node));
    m_byName[name] = m_records.back().get();
}

}  // namespace valtoris
