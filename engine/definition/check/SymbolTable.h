#pragma once

#include <string>

// Base of the checker's symbol tables. Scopes are opened and closed around the parts of a
// definition that declare local names; the line is the one a refused call reports.
class Table {
public:
    Table() = default;
    virtual ~Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    virtual void openScope(int line) = 0;
    virtual void closeScope(int line) = 0;
};

// Base of one entry of a symbol table.
class Record {
public:
    virtual ~Record() = default;
    virtual std::string getName() const = 0;
};
