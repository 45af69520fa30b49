/*
 * Keeps declared names in two views. m_records owns one record per declaration in insertion order,
 * and m_byName lists each name's records in the same order. openScope and closeScope move m_level
 * between the built-in, global and local levels, and closeScope pops the current level's records
 * from both views. insert first asks lookup, which checks all records of the name against the
 * shadowing rules, and then calls append; append alone skips those checks. Every error is thrown
 * through throwSemanticError.
 */
#include "vesk/check/SemanticIdentificationTable.h"

#include "vesk/check/SemanticError.h"
#include "vesk/front/AstNode.h"

namespace valtoris {

SemanticIdentificationTable::~SemanticIdentificationTable() = default;

void SemanticIdentificationTable::openScope(int line) {
    // Only the built-in and global levels may open a deeper level. The local level and any unknown
    // level throw, so m_level never goes past 2.
    switch (m_level) {
        case kEnvironmentScope:
        case kGlobalScope:
            ++m_level;
            return;
        case kLocalScope:
            throwSemanticError(m_diagnostics, line, "nesting new local scope is not permitted!");
        default:
            throwSemanticError(m_diagnostics, line, "undefined scope!");
    }
}

void SemanticIdentificationTable::closeScope(int line) {
    switch (m_level) {
        case kEnvironmentScope:
            throwSemanticError(m_diagnostics, line, "environment(base) scope cannot be closed!");
        case kGlobalScope:
        case kLocalScope:
            break;
        default:
            throwSemanticError(m_diagnostics, line, "undefined scope!");
    }
    // Records of a deeper level always follow those of the shallower ones, so the ones to
    // drop are at the end.
    while (!m_records.empty() && m_records.back()->scopeLevel() == m_level) {
        // This name's list also ends with the record being dropped, because append pushes to both
        // views together.
        auto& list = m_byName[m_records.back()->name()];
        list.pop_back();
        if (list.empty()) {
            m_byName.erase(m_records.back()->name());
        }
        m_records.pop_back();
    }
    --m_level;
}

Declaration* SemanticIdentificationTable::lookup(const std::string& name) const {
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) {
        return nullptr;
    }
    // Each seen flag marks a level that already held the name, in insertion order: seen[0] for
    // built-ins and any other level, seen[1] for globals, seen[2] for locals. For example, a
    // built-in followed by a global of the same name throws "overriding built-in variable!" on the
    // global's line.
    bool seen[3] = {false, false, false};
    for (const SemIdentificationTableRecord* record : found->second) {
        const int line = record->node() ? record->node()->line() : 0;
        switch (record->scopeLevel()) {
            case kLocalScope:
                if (seen[0] || seen[1]) {
                    throwSemanticError(m_diagnostics, line,
                                       "overriding global or built-in variable!");
                }
                if (seen[2]) {
                    throwSemanticError(m_diagnostics, line, "redeclaration!");
                }
                seen[2] = true;
                break;
            case kGlobalScope:
                if (seen[1]) {
                    throwSemanticError(m_diagnostics, line, "redeclaration!");
                }
                if (seen[2]) {
                    throwSemanticError(m_diagnostics, line,
                                       "overriding global or built-in variable!");
                }
                if (seen[0]) {
                    throwSemanticError(m_diagnostics, line, "overriding built-in variable!");
                }
                seen[1] = true;
                break;
            default:
                if (seen[0]) {
                    throwSemanticError(m_diagnostics, line, "redeclaration!");
                }
                if (seen[1] || seen[2]) {
                    throwSemanticError(m_diagnostics, line, "overriding built-in variable!");
                }
                seen[0] = true;
                break;
        }
    }
    // Every second record of a name throws above, and emptied lists are erased, so this returns
    // the node of the name's only record.
    return found->second.back()->node();
}

void SemanticIdentificationTable::insert(const std::string& name, Declaration* node,
                                         std::vector<SemIdentificationTableRecord>* locals) {
    if (lookup(name) != nullptr) {
        throwSemanticError(m_diagnostics, node ? node->line() : 0,
                           "redeclaration of '" + name + "'!");
    }
    append(name, node);
    // The caller's list receives a copy of the record, so the copy stays valid after closeScope
    // destroys the owned record.
    if (locals != nullptr && m_level == kLocalScope) {
        locals->push_back(*m_records.back());
    }
}

void SemanticIdentificationTable::append(const std::string& name, Declaration* node) {
    // The owning vector and the by-name list must stay in step, because closeScope pops from the
    // ends of both.
    m_records.push_back(std::make_unique<SemIdentificationTableRecord>(name, m_level, node));
    m_byName[name].push_back(m_records.back().get());
}

}  // namespace valtoris
