#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vesk/check/CheckTable.h"

namespace valtoris {

class Declaration;

// One declared name of the identification table: the level of the scope it was declared in
// and the node that declared it (not owned).
class SemIdentificationTableRecord final : public Record {
public:
    SemIdentificationTableRecord(std::string name, int scopeLevel, Declaration* node)
        : m_name(std::move(name)), m_scopeLevel(scopeLevel), m_node(node) {}

    std::string getName() const override { return m_name; }
    const std::string& name() const { return m_name; }
    int scopeLevel() const { return m_scopeLevel; }
    Declaration* node() const { return m_node; }

private:
    std::string m_name;
    int m_scopeLevel;
    Declaration* m_node;
};

// Names of built-ins, globals, functions and locals with the scope they were declared in.
// Level 0 holds the built-ins, level 1 the globals and functions, level 2 the locals of one
// function or block; nothing nests deeper.
class SemanticIdentificationTable final : public Table {
public:
    static constexpr int kEnvironmentScope = 0;
    static constexpr int kGlobalScope = 1;
    static constexpr int kLocalScope = 2;

    using Table::Table;
    ~SemanticIdentificationTable() override;

    void openScope(int line) override;
    // Drops every record of the current level.
    void closeScope(int line) override;
    int level() const { return m_level; }

    // The declaring node of the last record with exactly this name, or null. A name held
    // more than once breaks the shadowing rules and is reported here.
    Declaration* lookup(const std::string& name) const;

    // Refuses a name that lookup finds. At the local level a copy of the new record is also
    // appended to `locals` when given, so that the caller keeps the names of its locals.
    void insert(const std::string& name, Declaration* node,
                std::vector<SemIdentificationTableRecord>* locals = nullptr);

    // Appends at the current level without asking lookup: for registering the built-ins,
    // whose names are known to differ.
    void append(const std::string& name, Declaration* node);

    std::size_t size() const { return m_records.size(); }

private:
    std::vector<std::unique_ptr<SemIdentificationTableRecord>> m_records;
    // Records of each name in insertion order, so that lookup need not scan the whole table.
    std::unordered_map<std::string, std::vector<const SemIdentificationTableRecord*>> m_byName;
    int m_level = kEnvironmentScope;
};

}  // namespace valtoris
