#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vesk/check/CheckTable.h"

namespace valtoris {

class Replacement;

// One replacement name with the node that declared it (not owned). A sign replacement with
// several names has one record per name, all with the same node.
class SemReplacementsTableRecord final : public Record {
public:
    SemReplacementsTableRecord(std::string name, Replacement* node)
        : m_name(std::move(name)), m_node(node) {}

    std::string getName() const override { return m_name; }
    const std::string& name() const { return m_name; }
    Replacement* node() const { return m_node; }

private:
    std::string m_name;
    Replacement* m_node;
};

// The one flat name space of replacements and keyword groups; it has no scopes.
class SemanticReplacementsTable final : public Table {
public:
    using Table::Table;
    ~SemanticReplacementsTable() override;

    void openScope(int) override {}
    void closeScope(int) override {}

    // The declaring node of the last record with exactly this name, or null.
    Replacement* lookup(const std::string& name) const;
    // Refuses a name that lookup finds, naming the new node's line.
    void insert(const std::string& name, Replacement* node);

    std::size_t size() const { return m_records.size(); }

private:
    std::vector<std::unique_ptr<SemReplacementsTableRecord>> m_records;
    std::unordered_map<std::string, const SemReplacementsTableRecord*> m_byName;
};

}  // namespace valtoris
