#pragma once
// The connection's error list: every error of the last failed operation. It
// is cleared at the start of every operation.
#include <QList>
#include <QString>

namespace ado {

struct Error {
    qint32 Number = 0;        // platform number (kErr... of tipos.h)
    qint32 NativeError = 0;   // engine number (kNativo... of tipos.h)
    QString SQLState;
    QString Description;
    QString Source;
};

class Errors {
public:
    int Count() const { return lista_.size(); }
    // Item 0 is the first error; an index out of range gives an empty error.
    const Error& Item(int i) const;
    void Clear() { lista_.clear(); }
    void Add(const Error& e) { lista_.append(e); }
    bool Empty() const { return lista_.isEmpty(); }
    const QList<Error>& Lista() const { return lista_; }
private:
    QList<Error> lista_;
};

}  // namespace ado
