#pragma once

#include <string>

namespace valtoris {

// Base of the checker's symbol tables. Scopes are opened and closed around the parts of a
// definition that declare local names; the line is the one a refused call reports.
class Diagnostics;

class Table {
public:
    // Refused declarations are logged in the definition error log of `diagnostics`.
    explicit Table(Diagnostics& diagnostics) : m_diagnostics(diagnostics) {}
    virtual ~Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    virtual void openScope(int line) = 0;
    virtual void closeScope(int line) = 0;

protected:
    Diagnostics& m_diagnostics;
};

// Base of one entry of a symbol table.
class Record {
public:
    virtual ~Record() = default;
    virtual std::string getName() const = 0;
};

}  // namespace valtoris
