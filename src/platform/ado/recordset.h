#pragma once
// A recordset materialised on open, as the platform's client cursor is: exact
// RecordCount, free movement, fields by name (without regard to case) or by
// position. AddNew / Update write an INSERT, or an UPDATE by key, on the
// source table.
#include "platform/ado/field.h"
#include "platform/ado/filas_crudas.h"
#include "platform/ado/tipos.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace ado {

class Connection;
struct Resultado;

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs `source` on the connection and keeps every row. false on failure:
    // the connection's Errors() tells why. Opening an open recordset fails
    // with 3705.
    bool Open(const QString& source, Connection& conexion, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly, int options = -1);
    void Close();
    int State() const;

    bool Bof() const;
    bool Eof() const;
    qint64 RecordCount() const;   // -1 when closed
    // 1-based; 0 before the first row or past the last one.
    qint64 AbsolutePosition() const;
    void SetAbsolutePosition(qint64 posicion);
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(qint64 filas);

    // Fields of the current row.
    int FieldCount() const;
    Field* Fields(int indice);                 // null when out of range
    Field* Fields(const QString& nombre);     // null when there is no such column
    const Field* Fields(int indice) const;
    const Field* Fields(const QString& nombre) const;
    // The value of a column of the current row; invalid QVariant for NULL, a
    // missing column, or no current row.
    QVariant Valor(const QString& nombre) const;
    QVariant Valor(int indice) const;
    bool Existe(const QString& nombre) const { return Fields(nombre) != nullptr; }

    // The remaining rows from the current one, as [field][row]; moves to EOF.
    QList<QVariantList> GetRows();
    // The remaining rows from the current one, as [row][field], handed over
    // without a copy: the recordset keeps no rows after it (it is at EOF).
    QVector<QVector<QVariant>> SacarFilas();
    // Asked before Open: the rows are kept as the engine hands them over
    // (an engine that cannot, as values), for a reader that takes them all
    // with SacarFilasCrudas.
    void LeerEnCrudo(bool crudo);
    // Asked with LeerEnCrudo: each column's texts weighed as they are read
    // (FilasCrudas::Resumen), where the engine reads them raw.
    void MedirTextos(std::shared_ptr<const PesosLetras> pesos);
    // The remaining rows from the current one, handed over; moves to EOF.
    FilasCrudas SacarFilasCrudas();

    // Editing: AddNew starts a new row whose fields are set through
    // Fields(...)->SetValue; assigning a field of the current row starts an
    // edit of it. Update writes the row (INSERT or UPDATE by key) and returns
    // false with the connection's Errors() filled on failure.
    void AddNew();
    bool Update();
    void CancelUpdate();
    int EditMode() const;

    QString Source() const;
    // Its rows are of the moment it was opened only: the statement read the
    // clock or chance (where the engine can tell).
    bool DelMomento() const;
    Connection* ActiveConnection() const;

    // Takes the rows of a result the connection already ran (Execute).
    void Cargar(Resultado&& r, Connection* conexion, const QString& fuente);

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};

}  // namespace ado
