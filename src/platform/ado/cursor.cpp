/*
 * Runs a statement through the connection's row reader and walks its rows forward one at a time.
 * Abrir builds one Field per column and a case-folded name index, then Leer reads the first row.
 * Each MoveNext calls Leer again, which either loads the row into the Fields or, after
 * LecturaDirecta, only advances the reader for Valor and Crudo to read. pos_ counts rows from 1
 * and is 0 at EOF.
 */
#include "platform/ado/cursor.h"

#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "platform/ado/lector_filas.h"
#include "platform/ado/tipos.h"

namespace ado {

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;

bool Cursor::Open(const QString& source, Connection& conexion) { return Abrir(source, conexion, nullptr); }

bool Cursor::Open(const QString& source, Connection& conexion, const QVector<QVariant>& parametros) {
    return Abrir(source, conexion, &parametros);
}

bool Cursor::Abrir(const QString& source, Connection& conexion, const QVector<QVariant>* parametros) {
    // An open cursor is refused without touching its state, and the connection's list is reset
    // first so that it holds only this error.
    if (lector_) {
        conexion.errors().Clear();
        conexion.errors().Add({kErrObjetoAbierto, 0, QString(),
                               QStringLiteral("No se permite realizar esta operación si el objeto está abierto."),
                               QStringLiteral("ADODB.Recordset")});
        return false;
    }
    Close();
    std::unique_ptr<LectorFilas> lector =
        parametros ? conexion.AbrirLector(source, *parametros) : conexion.AbrirLector(source);
    // A null reader with no errors is a statement without a row set: the call returns true and
    // leaves the cursor closed.
    if (!lector) return conexion.errors().Empty();
    conexion_ = &conexion;
    lector_ = std::move(lector);
    fuente_ = source;
    const QVector<Columna>& columnas = lector_->Columnas();
    campos_.reserve(columnas.size());
    for (int i = 0; i < columnas.size(); ++i) {
        const Columna& c = columnas.at(i);
        campos_.append(Field(c.nombre, c.tipo, c.tamano, c.precision, c.escala));
        const QString clave = c.nombre.toCaseFolded();
        // Of two columns whose names fold alike, only the first is indexed, so a lookup by name
        // finds the leftmost one.
        if (!porNombre_.contains(clave)) porNombre_.insert(clave, i);
    }
    Leer();
    if (fallo_.Empty()) return true;
    Close();   // the connection's Errors() keep the reason
    return false;
}

void Cursor::Close() {
    lector_.reset();
    conexion_ = nullptr;
    fuente_.clear();
    campos_.clear();
    porNombre_.clear();
    fila_.clear();
    pos_ = 0;
    directa_ = false;
    fallo_.Clear();
}

int Cursor::State() const { return lector_ ? adStateOpen : adStateClosed; }
bool Cursor::Eof() const { return pos_ == 0; }
qint64 Cursor::AbsolutePosition() const { return pos_; }

bool Cursor::MoveNext() {
    // At EOF no read is tried, and the result only repeats whether the pass ended cleanly.
    if (pos_ == 0) return fallo_.Empty();
    Leer();
    return fallo_.Empty();
}

void Cursor::Leer() {
    // Leer runs only while the cursor is open, since it uses conexion_ and lector_ as Abrir set
    // them.
    Errors& errores = conexion_->errors();
    const qint64 anterior = pos_;
    if (directa_ ? !lector_->Pasar(errores) : !lector_->Siguiente(fila_, errores)) {
        pos_ = 0;
        // A plain end of rows leaves the list empty, so fallo_ is set only when a read really
        // failed.
        if (!errores.Empty()) fallo_ = errores;
        if (!directa_)
            for (Field& f : campos_) f.Cargar(QVariant());
        return;
    }
    pos_ = anterior + 1;
    // A column typed by its values may learn its type on this row.
    const QVector<Columna>& columnas = lector_->Columnas();
    for (int i = 0; i < campos_.size(); ++i) {
        const Columna& c = columnas.at(i);
        // A Field whose column now reports another type is rebuilt, so Type() stays current even
        // under direct reading.
        if (campos_[i].Type() != c.tipo) campos_[i] = Field(c.nombre, c.tipo, c.tamano, c.precision, c.escala);
        if (!directa_) campos_[i].Cargar(fila_.value(i));
    }
}

bool Cursor::LecturaDirecta() {
    if (directa_) return true;
    if (!lector_ || !lector_->Directo()) return false;
    directa_ = true;
    // From here on fila_ is unused and the Fields are emptied, so the previous row's values cannot
    // be read through them.
    fila_.clear();
    for (Field& f : campos_) f.Cargar(QVariant());
    return true;
}

ValorCrudo Cursor::Crudo(int indice) const {
    return directa_ && pos_ > 0 ? lector_->Crudo(indice) : ValorCrudo();
}

Field* Cursor::Fields(int indice) {
    return indice >= 0 && indice < campos_.size() ? &campos_[indice] : nullptr;
}
const Field* Cursor::Fields(int indice) const {
    return indice >= 0 && indice < campos_.size() ? &campos_[indice] : nullptr;
}
const Field* Cursor::Fields(const QString& nombre) const {
    const auto it = porNombre_.constFind(nombre.toCaseFolded());
    return it == porNombre_.constEnd() ? nullptr : &campos_[*it];
}

QVariant Cursor::Valor(int indice) const {
    if (directa_) return pos_ > 0 ? lector_->Valor(indice) : QVariant();
    const Field* f = Fields(indice);
    return f && pos_ > 0 ? f->Value() : QVariant();
}

}  // namespace ado
