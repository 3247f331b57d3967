#pragma once
// Failure messages show texts as texts, not as arrays of code units. Every
// test file of this folder includes it, so all see the same printer.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
