#pragma once
// A forward-only, read-only cursor that steps the engine's statement: each
// row is read when the cursor reaches it and none is kept behind, so a pass
// over any number of rows takes the memory of one. Its row count is unknown
// (-1). The connection must outlive it. On ODBC, another statement run on
// the connection while the cursor is open first reads the cursor's remaining
// rows ahead (SQL Server answers one statement at a time): only then do
// they take memory.
#include "platform/ado/errors.h"
#include "platform/ado/field.h"
#include "platform/ado/valor_crudo.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

namespace ado {

class Connection;
class LectorFilas;

class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Runs `source` and stands on its first row (at EOF when there is none).
    // false on failure: the connection's Errors() tell why. A statement
    // without a row set leaves the cursor closed; opening an open cursor
    // fails with 3705.
    bool Open(const QString& source, Connection& conexion);
    // The same over one SELECT of the program's own whose "?" marks are bound
    // to `parametros` in order.
    bool Open(const QString& source, Connection& conexion, const QVector<QVariant>& parametros);
    void Close();
    int State() const;

    bool Eof() const;
    qint64 RecordCount() const { return -1; }
    // 1-based; 0 at EOF or when closed.
    qint64 AbsolutePosition() const;
    // Reads the next row. false when it could not be read: the cursor then
    // stands at EOF, Fallo() and the connection's Errors() tell why.
    bool MoveNext();
    // The failure that ended the pass early; empty when it ran to its end.
    const Errors& Fallo() const { return fallo_; }

    int FieldCount() const { return int(campos_.size()); }
    Field* Fields(int indice);
    const Field* Fields(int indice) const;
    const Field* Fields(const QString& nombre) const;
    QVariant Valor(int indice) const;
    QString Source() const { return fuente_; }

    // From the current row on, values are read straight from the engine
    // where it keeps the row (the embedded one does): Crudo and Valor read
    // them, and the Fields hold no value (their types stay current). false,
    // changing nothing, where the engine cannot.
    bool LecturaDirecta();
    bool Directa() const { return directa_; }
    // A column of the current row under direct reading; Nulo otherwise.
    ValorCrudo Crudo(int indice) const;

private:
    bool Abrir(const QString& source, Connection& conexion, const QVector<QVariant>* parametros);
    void Leer();

    Connection* conexion_ = nullptr;
    std::unique_ptr<LectorFilas> lector_;
    QString fuente_;
    QVector<Field> campos_;
    QHash<QString, int> porNombre_;   // folded name -> first column of that name
    QVector<QVariant> fila_;
    qint64 pos_ = 0;                  // 0 at EOF
    bool directa_ = false;
    Errors fallo_;
};

}  // namespace ado
