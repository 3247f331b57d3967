/*
 * Keeps an opened statement's rows in memory and moves a current row over them, loading each
 * column's Field from the row at pos. Open asks the connection to run the source into a Resultado,
 * and Cargar rebuilds all state from it, keeping only the read request set by LeerEnCrudo and
 * MedirTextos. Rows live either as raw rows or as value rows; whatever must read or write them as
 * values first calls AVariantes, while SacarFilasCrudas can hand raw rows over untouched. Every
 * move and hand-over first ends a pending edit through TerminarEdicion, and Update turns the
 * edited fields into an INSERT or keyed UPDATE, then writes the result back into the cached row.
 */
#include "platform/ado/recordset.h"

#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "platform/ado/escritura_fila.h"

#include <QHash>

namespace ado {

namespace {

// Reported on the connection when an UPDATE by key runs but affects no row.
constexpr qint32 kErrFilaNoEncontrada = qint32(0x80040E38);

}  // namespace

// All of a recordset's state sits behind one pointer, so Cargar, Close and the moves can replace
// it whole with a fresh Datos.
struct Recordset::Datos {
    bool abierto = false;
    // Not owned; Close keeps it so that a later call still has a connection to report errors on.
    Connection* conexion = nullptr;
    QString fuente;
    // Parallel to campos by index: column i describes campos[i] and slot i of every row.
    QVector<Columna> columnas;
    QVector<QVector<QVariant>> filas;
    // Read raw: the rows are here and `filas` is empty until something asks
    // for them as values.
    bool enCrudo = false;
    // Holds the rows only while enCrudo; emptied once they become values or are handed over.
    FilasCrudas crudas;
    // How the next opens read, asked before them and kept across them.
    struct Pedido {
        bool enCrudo = false;                       // LeerEnCrudo
        std::shared_ptr<const PesosLetras> pesos;   // MedirTextos
    } pedido;
    // One Field per column, reloaded from the current row at each move, so a changed flag marks an
    // edit of that row.
    QVector<Field> campos;
    QHash<QString, int> porNombre;   // folded name -> first column of that name
    qint64 pos = -1;                 // -1 before the first row, filas.size() after the last
    bool delMomento = false;
    bool nueva = false;              // AddNew in progress
    // Where pos was when AddNew began; CancelUpdate returns to it, while a successful insert makes
    // the new last row current instead.
    qint64 posAntesDeNueva = -1;

    // Counts rows from whichever store is live: raw rows while enCrudo, value rows otherwise.
    qint64 Filas() const { return enCrudo ? crudas.Filas() : filas.size(); }
    bool EnFila() const { return pos >= 0 && pos < Filas(); }

    // Off any row (pos -1 or Filas()), every field gets an invalid QVariant, read as NULL.
    void CargarFila() {
        for (int i = 0; i < campos.size(); ++i)
            campos[i].Cargar(!EnFila() ? QVariant() : enCrudo ? crudas.Valor(pos, i) : filas.at(pos).at(i));
    }

    // The raw rows become values, for what reads or writes them as such.
    void AVariantes() {
        // Once converted it does nothing, so the value-reading methods can call it
        // unconditionally.
        if (!enCrudo) return;
        enCrudo = false;
        filas.reserve(crudas.Filas());
        for (qsizetype f = 0; f < crudas.Filas(); ++f) {
            QVector<QVariant> fila;
            fila.reserve(crudas.Columnas());
            for (int c = 0; c < crudas.Columnas(); ++c) fila.append(crudas.Valor(f, c));
            filas.append(std::move(fila));
        }
        // The raw store is emptied so the rows are not held twice.
        crudas = FilasCrudas();
    }

    bool Cambios() const {
        for (const Field& c : campos)
            if (c.Cambiado()) return true;
        return false;
    }

    // Only changed fields whose column belongs to the destination table are written; changes to
    // other columns are left out.
    QVector<int> Cambiados(const DestinoFila& destino) const {
        QVector<int> cambiados;
        for (int i = 0; i < campos.size(); ++i)
            if (campos.at(i).Cambiado() && destino.Contiene(columnas.at(i))) cambiados.append(i);
        return cambiados;
    }

    // The written row, as written, becomes the cache's (a new one at the
    // end, with the key the engine gave it when the row left it empty).
    void GuardarEscrita(const DestinoFila& destino, const Resultado& r) {
        // The cached row is built from each field's value to write, so the cache holds what was
        // sent rather than a fresh read.
        QVector<QVariant> fila(campos.size());
        for (int i = 0; i < campos.size(); ++i) fila[i] = ValorAEscribir(columnas.at(i), campos.at(i));
        if (nueva) {
            // The inserted id fills the key only for a single-column primary key left invalid:
            // with key id unset, that slot becomes r.idInsertado.
            const QStringList primaria =
                r.idInsertado.isValid() ? conexion->ClavePrimaria(destino.tabla) : QStringList();
            if (primaria.size() == 1) {
                for (int i = 0; i < columnas.size(); ++i)
                    if (destino.EsColumna(columnas.at(i), primaria.first()) && !fila.at(i).isValid())
                        fila[i] = r.idInsertado;
            }
            filas.append(fila);
            // The new row goes at the end and becomes current: with 3 rows cached, pos becomes 3,
            // the fourth row.
            pos = Filas() - 1;
            nueva = false;
        } else {
            // Edited in place; Update only gets here with pos on a row.
            filas[pos] = fila;
        }
        CargarFila();
    }

    // Replaces the connection's errors with this one alone, so Errors() tells why the last call
    // failed; without a connection nothing is reported.
    void ErrorConexion(qint32 numero, const QString& texto) {
        if (!conexion) return;
        conexion->errors().Clear();
        conexion->errors().Add({numero, 0, QString(), texto, QStringLiteral("ADODB.Recordset")});
    }
};

Recordset::Recordset() : d_(std::make_unique<Datos>()) {}
Recordset::~Recordset() = default;
// A moved-from recordset is a closed one, still usable.
Recordset::Recordset(Recordset&& otro) noexcept : d_(std::move(otro.d_)) { otro.d_ = std::make_unique<Datos>(); }
// Like the move constructor, the source gets a fresh closed Datos, so d_ is never null.
Recordset& Recordset::operator=(Recordset&& otro) noexcept {
    if (this != &otro) {
        d_ = std::move(otro.d_);
        otro.d_ = std::make_unique<Datos>();
    }
    return *this;
}

// The cursor type, lock type and options are accepted and ignored: every recordset is read whole.
bool Recordset::Open(const QString& source, Connection& conexion, int, int, int) {
    // The error goes to the connection passed in, since d_->conexion may be another one.
    if (d_->abierto) {
        conexion.errors().Clear();
        conexion.errors().Add({kErrObjetoAbierto, 0, QString(),
                               QStringLiteral("No se permite realizar esta operación si el objeto está abierto."),
                               QStringLiteral("ADODB.Recordset")});
        return false;
    }
    Resultado r;
    // The read request travels with the result so the connection reads raw and weighs texts as
    // asked.
    r.enCrudo = d_->pedido.enCrudo;
    r.pesos = d_->pedido.pesos;
    // On failure nothing here changes; the connection's errors are left to tell why.
    if (!conexion.Ejecutar(source, r)) return false;
    // A statement without a row set leaves the recordset closed, as the
    // platform does.
    if (r.conFilas) Cargar(std::move(r), &conexion, source);
    return true;
}

void Recordset::Cargar(Resultado&& r, Connection* conexion, const QString& fuente) {
    // Only the read request survives; the old state, open or not, is dropped whole, pending edit
    // included.
    Datos::Pedido pedido = std::move(d_->pedido);
    d_ = std::make_unique<Datos>();
    d_->pedido = std::move(pedido);
    d_->abierto = true;
    d_->conexion = conexion;
    d_->fuente = fuente;
    d_->delMomento = r.delMomento;
    d_->columnas = std::move(r.columnas);
    d_->filas = std::move(r.filas);
    // Raw only when asked and the engine gave no value rows; an engine that cannot read raw fills
    // filas, and the recordset stays in values.
    d_->enCrudo = r.enCrudo && d_->filas.isEmpty();
    if (d_->enCrudo) d_->crudas = std::move(r.crudas);
    d_->campos.reserve(d_->columnas.size());
    for (int i = 0; i < d_->columnas.size(); ++i) {
        const Columna& c = d_->columnas.at(i);
        d_->campos.append(Field(c.nombre, c.tipo, c.tamano, c.precision, c.escala));
        // Names are case-folded so Fields(name) ignores case; with two columns named Id and ID,
        // the earlier one is the one found.
        const QString clave = c.nombre.toCaseFolded();
        if (!d_->porNombre.contains(clave)) d_->porNombre.insert(clave, i);
    }
    // Starts on the first row, or before it, with Bof and Eof both true, when there are none.
    d_->pos = d_->Filas() == 0 ? -1 : 0;
    d_->CargarFila();
}

// Rows and pending edits are discarded without writing; the connection and read request are kept
// for the next Open.
void Recordset::Close() {
    Connection* conexion = d_->conexion;
    Datos::Pedido pedido = std::move(d_->pedido);
    d_ = std::make_unique<Datos>();
    d_->conexion = conexion;
    d_->pedido = std::move(pedido);
}

bool Recordset::DelMomento() const { return d_->delMomento; }

int Recordset::State() const { return d_->abierto ? adStateOpen : adStateClosed; }

// Both Bof and Eof are true whenever the recordset is closed or empty, whatever pos holds.
bool Recordset::Bof() const { return !d_->abierto || d_->Filas() == 0 || d_->pos < 0; }
bool Recordset::Eof() const { return !d_->abierto || d_->Filas() == 0 || d_->pos >= d_->Filas(); }
qint64 Recordset::RecordCount() const { return d_->abierto ? d_->Filas() : -1; }

qint64 Recordset::AbsolutePosition() const {
    // A new row in progress has no position, so it reads 0 though pos still names the row it left.
    return d_->abierto && !d_->nueva && d_->EnFila() ? d_->pos + 1 : 0;
}

namespace {
// Leaving a row writes its pending changes first, as the platform's client
// cursor does; a new row nobody filled is dropped.
bool TerminarEdicion(Recordset& rs) {
    if (rs.EditMode() == adEditNone) return true;
    if (rs.EditMode() == adEditAdd) {
        bool alguno = false;
        for (int i = 0; i < rs.FieldCount(); ++i) alguno = alguno || rs.Fields(i)->Cambiado();
        if (!alguno) {
            rs.CancelUpdate();
            return true;
        }
    }
    // When Update fails, every caller stops where it is and keeps the edit pending.
    return rs.Update();
}
}  // namespace

void Recordset::SetAbsolutePosition(qint64 posicion) {
    // Out-of-range positions are ignored silently: with 5 rows, 6 does nothing and 5 sets pos to
    // 4.
    if (!d_->abierto || posicion < 1 || posicion > d_->Filas() || !TerminarEdicion(*this)) return;
    d_->pos = posicion - 1;
    d_->CargarFila();
}

void Recordset::MoveFirst() {
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    d_->pos = d_->Filas() == 0 ? -1 : 0;
    d_->CargarFila();
}

void Recordset::MoveLast() {
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    // On an empty set MoveLast stays before the first row.
    d_->pos = d_->Filas() == 0 ? -1 : d_->Filas() - 1;
    d_->CargarFila();
}

void Recordset::MoveNext() { Move(1); }
void Recordset::MovePrevious() { Move(-1); }

void Recordset::Move(qint64 filas) {
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    // On an empty set no move changes pos, which stays -1.
    if (d_->Filas() == 0) return;
    // Clamped one step beyond either end: with 5 rows at pos 3, Move(10) lands on 5 (EOF),
    // Move(-10) on -1 (BOF).
    d_->pos = qBound<qint64>(-1, d_->pos + filas, d_->Filas());
    d_->CargarFila();
}

int Recordset::FieldCount() const { return d_->campos.size(); }

Field* Recordset::Fields(int indice) {
    return indice >= 0 && indice < d_->campos.size() ? &d_->campos[indice] : nullptr;
}
const Field* Recordset::Fields(int indice) const {
    return indice >= 0 && indice < d_->campos.size() ? &d_->campos.at(indice) : nullptr;
}
Field* Recordset::Fields(const QString& nombre) {
    // Surrounding blanks in the asked name are ignored along with case.
    const auto it = d_->porNombre.constFind(nombre.trimmed().toCaseFolded());
    return it == d_->porNombre.constEnd() ? nullptr : &d_->campos[it.value()];
}
const Field* Recordset::Fields(const QString& nombre) const {
    const auto it = d_->porNombre.constFind(nombre.trimmed().toCaseFolded());
    return it == d_->porNombre.constEnd() ? nullptr : &d_->campos.at(it.value());
}

QVariant Recordset::Valor(int indice) const {
    const Field* f = Fields(indice);
    // While adding, the fields hold the new row though pos is off it; otherwise no current row
    // reads as NULL.
    if (!f || (!d_->nueva && !d_->EnFila())) return {};
    return f->Value();
}

QVariant Recordset::Valor(const QString& nombre) const {
    const Field* f = Fields(nombre);
    if (!f || (!d_->nueva && !d_->EnFila())) return {};
    return f->Value();
}

QList<QVariantList> Recordset::GetRows() {
    // Raw rows become values first, since the loop below reads filas by index.
    d_->AVariantes();
    QList<QVariantList> salida;
    if (!d_->abierto || !TerminarEdicion(*this) || d_->filas.isEmpty()) return salida;
    // From the current row, or from the first when before it: at pos -1 every row is returned.
    const qint64 desde = qMax<qint64>(0, d_->pos);
    if (desde >= d_->Filas()) return salida;
    for (int c = 0; c < d_->campos.size(); ++c) {
        QVariantList columna;
        columna.reserve(d_->Filas() - desde);
        // Transposed to [field][row]: 3 rows of 2 columns read from pos 1 give 2 lists of 2
        // values.
        for (qint64 f = desde; f < d_->Filas(); ++f) columna.append(d_->filas.at(f).at(c));
        salida.append(columna);
    }
    // Left at EOF, so the fields read NULL.
    d_->pos = d_->Filas();
    d_->CargarFila();
    return salida;
}

QVector<QVector<QVariant>> Recordset::SacarFilas() {
    d_->AVariantes();
    if (!d_->abierto || !TerminarEdicion(*this) || d_->filas.isEmpty()) return {};
    const qint64 desde = qMax<qint64>(0, d_->pos);
    // Moved out, not copied; Filas() is then 0, so Bof and Eof both read true.
    QVector<QVector<QVariant>> filas = std::move(d_->filas);
    d_->filas.clear();
    // Rows before the current one are not handed over: at pos 2, the first two are dropped.
    if (desde > 0) filas.remove(0, qMin<qint64>(desde, filas.size()));
    d_->pos = -1;
    d_->CargarFila();
    return filas;
}

// Only stored; it takes effect at the next Open, which copies it into the Resultado.
void Recordset::LeerEnCrudo(bool crudo) { d_->pedido.enCrudo = crudo; }

void Recordset::MedirTextos(std::shared_ptr<const PesosLetras> pesos) { d_->pedido.pesos = std::move(pesos); }

FilasCrudas Recordset::SacarFilasCrudas() {
    if (!d_->abierto || !TerminarEdicion(*this)) return {};
    FilasCrudas crudas;
    const qint64 desde = qMax<qint64>(0, d_->pos);
    // Raw rows taken from the very start go out as they are; otherwise they pass through values so
    // the rows before pos can be dropped.
    if (d_->enCrudo && desde == 0) {
        crudas = std::move(d_->crudas);
        d_->crudas = FilasCrudas();
    } else {
        d_->AVariantes();
        if (desde > 0) d_->filas.remove(0, qMin<qint64>(desde, d_->filas.size()));
        crudas = FilasCrudas::DesdeVariantes(d_->filas);
        d_->filas.clear();
    }
    d_->pos = -1;
    d_->CargarFila();
    return crudas;
}

void Recordset::AddNew() {
    // Converted first, because Update appends the new row to filas.
    d_->AVariantes();
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    // pos itself is left alone, so CancelUpdate can return to it.
    d_->posAntesDeNueva = d_->pos;
    d_->nueva = true;
    // Every field starts NULL; TerminarEdicion later asks which of them were set.
    for (Field& c : d_->campos) c.Cargar(QVariant());
}

void Recordset::CancelUpdate() {
    if (!d_->abierto) return;
    // Cancelling a new row restores the position it left; either way the current row's values are
    // reloaded into the fields.
    if (d_->nueva) {
        d_->nueva = false;
        d_->pos = d_->posAntesDeNueva;
    }
    d_->CargarFila();
}

int Recordset::EditMode() const {
    if (d_->nueva) return adEditAdd;
    // An edit is in progress once any field of the current row changed.
    return d_->Cambios() ? adEditInProgress : adEditNone;
}

bool Recordset::Update() {
    Datos& d = *d_;
    d.AVariantes();
    if (!d.abierto) return false;
    // With nothing to write, Update succeeds without touching the connection.
    if (!d.nueva && !d.Cambios()) return true;
    if (!d.conexion) return false;
    if (!d.nueva && !d.EnFila()) {
        d.ErrorConexion(kErrBofEof, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. "
                                                   "La operación solicitada requiere un registro actual."));
        return false;
    }
    // The destination table comes from the columns and the source text; without it no statement
    // can be written.
    const DestinoFila destino = DestinoDeLaFila(d.columnas, d.fuente);
    if (!destino.Conocido()) {
        d.ErrorConexion(kErrNoSoportado,
                        QStringLiteral("No hay suficiente información de la tabla base para actualizar."));
        return false;
    }
    const QVector<int> cambiados = d.Cambiados(destino);
    // Changes only to columns outside the destination are cancelled, not written, and Update still
    // succeeds.
    if (!d.nueva && cambiados.isEmpty()) {
        CancelUpdate();
        return true;
    }

    // The UPDATE gets the row as last cached and the table's primary key, to find the row by key.
    const Escritura escritura =
        d.nueva ? InsertarFila(destino, d.columnas, d.campos, cambiados)
                : ActualizarFila(destino, d.columnas, d.campos, cambiados, d.filas.at(d.pos),
                                 d.conexion->ClavePrimaria(destino.tabla));
    Resultado r;
    if (!d.conexion->EjecutarParametros(escritura.sql, escritura.valores, r)) return false;
    // No row affected means the row as read was not found; the cache stays as it was and the edit
    // stays pending.
    if (!d.nueva && r.filasAfectadas == 0) {
        d.ErrorConexion(kErrFilaNoEncontrada,
                        QStringLiteral("No se encuentra la fila para actualizar. Es posible que algunos valores "
                                       "hayan cambiado desde la última lectura."));
        return false;
    }
    d.GuardarEscrita(destino, r);
    return true;
}

QString Recordset::Source() const { return d_->fuente; }
// A closed recordset reports no connection, though Close keeps it for error reporting.
Connection* Recordset::ActiveConnection() const { return d_->abierto ? d_->conexion : nullptr; }

}  // namespace ado
