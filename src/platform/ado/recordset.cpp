#include "platform/ado/recordset.h"

#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "platform/ado/fecha_texto.h"

#include <QHash>
#include <QRegularExpression>

namespace ado {

namespace {

constexpr qint32 kErrFilaNoEncontrada = qint32(0x80040E38);

bool EsFecha(int tipo) { return tipo == adDBTimeStamp || tipo == adDBDate || tipo == adDate; }

// Identifiers the engine reported are written quoted, exactly as they are;
// a name read from the statement text is quoted only when it must be.
QString Citado(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString CitadoSiHaceFalta(const QString& nombre) {
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return simple.match(nombre).hasMatch() ? nombre : Citado(nombre);
}

// The one table after the FROM of a statement: empty when there is none, or
// a join, a list of tables, a derived table or a UNION.
QString TablaDeLaFuente(const QString& sql) {
    struct Pieza {
        QString texto;
        bool identificador = false;
    };
    QVector<Pieza> piezas;
    const qsizetype n = sql.size();
    int nivel = 0;
    QVector<int> niveles;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && !(sql.at(j) == QLatin1Char('\'') && (j + 1 >= n || sql.at(j + 1) != QLatin1Char('\''))))
                j += sql.at(j) == QLatin1Char('\'') ? 2 : 1;
            piezas.append({QStringLiteral("'"), false});
            niveles.append(nivel);
            i = j + 1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            QString nombre;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql.at(j) == cierre) {
                    if (j + 1 < n && sql.at(j + 1) == cierre) {
                        nombre += cierre;
                        ++j;
                        continue;
                    }
                    break;
                }
                nombre += sql.at(j);
            }
            piezas.append({nombre, true});
            niveles.append(nivel);
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')) {
            qsizetype j = i;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_') ||
                             sql.at(j) == QLatin1Char('@') || sql.at(j) == QLatin1Char('#') ||
                             sql.at(j) == QLatin1Char('$')))
                ++j;
            piezas.append({sql.mid(i, j - i), true});
            niveles.append(nivel);
            i = j;
        } else {
            if (c == QLatin1Char('(')) ++nivel;
            piezas.append({QString(c), false});
            niveles.append(nivel);
            if (c == QLatin1Char(')')) --nivel;
            ++i;
        }
    }
    auto palabra = [&](int k, const char* p) {
        return k < piezas.size() && piezas.at(k).identificador &&
               piezas.at(k).texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    };
    int desde = -1;
    for (int k = 0; k < piezas.size(); ++k) {
        if (niveles.at(k) != 0) continue;
        if (palabra(k, "UNION") || palabra(k, "JOIN")) return {};
        if (desde < 0 && palabra(k, "FROM")) desde = k;
    }
    if (desde < 0 || desde + 1 >= piezas.size() || !piezas.at(desde + 1).identificador) return {};
    // owner.table: the last part names the table.
    int k = desde + 1;
    QString tabla = piezas.at(k).texto;
    while (k + 2 < piezas.size() && piezas.at(k + 1).texto == QLatin1String(".") && piezas.at(k + 2).identificador) {
        k += 2;
        tabla = piezas.at(k).texto;
    }
    for (int m = k + 1; m < piezas.size(); ++m) {
        if (niveles.at(m) != 0) continue;
        if (piezas.at(m).texto == QLatin1String(",")) return {};
        if (palabra(m, "WHERE") || palabra(m, "ORDER") || palabra(m, "GROUP")) break;
    }
    return tabla;
}

}  // namespace

struct Recordset::Datos {
    bool abierto = false;
    Connection* conexion = nullptr;
    QString fuente;
    QVector<Columna> columnas;
    QVector<QVector<QVariant>> filas;
    QVector<Field> campos;
    QHash<QString, int> porNombre;   // folded name -> first column of that name
    qint64 pos = -1;                 // -1 before the first row, filas.size() after the last
    bool nueva = false;              // AddNew in progress
    qint64 posAntesDeNueva = -1;

    qint64 Filas() const { return filas.size(); }
    bool EnFila() const { return pos >= 0 && pos < filas.size(); }

    void CargarFila() {
        for (int i = 0; i < campos.size(); ++i) campos[i].Cargar(EnFila() ? filas.at(pos).at(i) : QVariant());
    }

    bool Cambios() const {
        for (const Field& c : campos)
            if (c.Cambiado()) return true;
        return false;
    }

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
Recordset& Recordset::operator=(Recordset&& otro) noexcept {
    if (this != &otro) {
        d_ = std::move(otro.d_);
        otro.d_ = std::make_unique<Datos>();
    }
    return *this;
}

bool Recordset::Open(const QString& source, Connection& conexion, int, int, int) {
    if (d_->abierto) {
        conexion.errors().Clear();
        conexion.errors().Add({kErrObjetoAbierto, 0, QString(),
                               QStringLiteral("No se permite realizar esta operación si el objeto está abierto."),
                               QStringLiteral("ADODB.Recordset")});
        return false;
    }
    Resultado r;
    if (!conexion.Ejecutar(source, r)) return false;
    // A statement without a row set leaves the recordset closed, as the
    // platform does.
    if (r.conFilas) Cargar(std::move(r), &conexion, source);
    return true;
}

void Recordset::Cargar(Resultado&& r, Connection* conexion, const QString& fuente) {
    d_ = std::make_unique<Datos>();
    d_->abierto = true;
    d_->conexion = conexion;
    d_->fuente = fuente;
    d_->columnas = std::move(r.columnas);
    d_->filas = std::move(r.filas);
    d_->campos.reserve(d_->columnas.size());
    for (int i = 0; i < d_->columnas.size(); ++i) {
        const Columna& c = d_->columnas.at(i);
        d_->campos.append(Field(c.nombre, c.tipo, c.tamano, c.precision, c.escala));
        const QString clave = c.nombre.toCaseFolded();
        if (!d_->porNombre.contains(clave)) d_->porNombre.insert(clave, i);
    }
    d_->pos = d_->filas.isEmpty() ? -1 : 0;
    d_->CargarFila();
}

void Recordset::Close() {
    Connection* conexion = d_->conexion;
    d_ = std::make_unique<Datos>();
    d_->conexion = conexion;
}

int Recordset::State() const { return d_->abierto ? adStateOpen : adStateClosed; }

bool Recordset::Bof() const { return !d_->abierto || d_->filas.isEmpty() || d_->pos < 0; }
bool Recordset::Eof() const { return !d_->abierto || d_->filas.isEmpty() || d_->pos >= d_->Filas(); }
qint64 Recordset::RecordCount() const { return d_->abierto ? d_->Filas() : -1; }

qint64 Recordset::AbsolutePosition() const {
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
    return rs.Update();
}
}  // namespace

void Recordset::SetAbsolutePosition(qint64 posicion) {
    if (!d_->abierto || posicion < 1 || posicion > d_->Filas() || !TerminarEdicion(*this)) return;
    d_->pos = posicion - 1;
    d_->CargarFila();
}

void Recordset::MoveFirst() {
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    d_->pos = d_->filas.isEmpty() ? -1 : 0;
    d_->CargarFila();
}

void Recordset::MoveLast() {
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    d_->pos = d_->filas.isEmpty() ? -1 : d_->Filas() - 1;
    d_->CargarFila();
}

void Recordset::MoveNext() { Move(1); }
void Recordset::MovePrevious() { Move(-1); }

void Recordset::Move(qint64 filas) {
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    if (d_->filas.isEmpty()) return;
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
    const auto it = d_->porNombre.constFind(nombre.trimmed().toCaseFolded());
    return it == d_->porNombre.constEnd() ? nullptr : &d_->campos[it.value()];
}
const Field* Recordset::Fields(const QString& nombre) const {
    const auto it = d_->porNombre.constFind(nombre.trimmed().toCaseFolded());
    return it == d_->porNombre.constEnd() ? nullptr : &d_->campos.at(it.value());
}

QVariant Recordset::Valor(int indice) const {
    const Field* f = Fields(indice);
    if (!f || (!d_->nueva && !d_->EnFila())) return {};
    return f->Value();
}

QVariant Recordset::Valor(const QString& nombre) const {
    const Field* f = Fields(nombre);
    if (!f || (!d_->nueva && !d_->EnFila())) return {};
    return f->Value();
}

QList<QVariantList> Recordset::GetRows() {
    QList<QVariantList> salida;
    if (!d_->abierto || !TerminarEdicion(*this) || d_->filas.isEmpty()) return salida;
    const qint64 desde = qMax<qint64>(0, d_->pos);
    if (desde >= d_->Filas()) return salida;
    for (int c = 0; c < d_->campos.size(); ++c) {
        QVariantList columna;
        columna.reserve(d_->Filas() - desde);
        for (qint64 f = desde; f < d_->Filas(); ++f) columna.append(d_->filas.at(f).at(c));
        salida.append(columna);
    }
    d_->pos = d_->Filas();
    d_->CargarFila();
    return salida;
}

QVector<QVector<QVariant>> Recordset::SacarFilas() {
    if (!d_->abierto || !TerminarEdicion(*this) || d_->filas.isEmpty()) return {};
    const qint64 desde = qMax<qint64>(0, d_->pos);
    QVector<QVector<QVariant>> filas = std::move(d_->filas);
    d_->filas.clear();
    if (desde > 0) filas.remove(0, qMin<qint64>(desde, filas.size()));
    d_->pos = -1;
    d_->CargarFila();
    return filas;
}

void Recordset::AddNew() {
    if (!d_->abierto || !TerminarEdicion(*this)) return;
    d_->posAntesDeNueva = d_->pos;
    d_->nueva = true;
    for (Field& c : d_->campos) c.Cargar(QVariant());
}

void Recordset::CancelUpdate() {
    if (!d_->abierto) return;
    if (d_->nueva) {
        d_->nueva = false;
        d_->pos = d_->posAntesDeNueva;
    }
    d_->CargarFila();
}

int Recordset::EditMode() const {
    if (d_->nueva) return adEditAdd;
    return d_->Cambios() ? adEditInProgress : adEditNone;
}

bool Recordset::Update() {
    Datos& d = *d_;
    if (!d.abierto) return false;
    if (!d.nueva && !d.Cambios()) return true;
    if (!d.conexion) return false;
    if (!d.nueva && !d.EnFila()) {
        d.ErrorConexion(kErrBofEof, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. "
                                                   "La operación solicitada requiere un registro actual."));
        return false;
    }

    // The table: the one every column comes from, else the one the statement
    // reads.
    QString tabla;
    bool deMotor = false;
    for (const Columna& c : d.columnas) {
        if (c.tablaBase.isEmpty()) continue;
        if (tabla.isEmpty()) {
            tabla = c.tablaBase;
            deMotor = true;
        } else if (tabla.compare(c.tablaBase, Qt::CaseInsensitive) != 0) {
            tabla.clear();
            deMotor = false;
            break;
        }
    }
    if (tabla.isEmpty()) tabla = TablaDeLaFuente(d.fuente);
    if (tabla.isEmpty()) {
        d.ErrorConexion(kErrNoSoportado,
                        QStringLiteral("No hay suficiente información de la tabla base para actualizar."));
        return false;
    }
    const QString tablaSql = deMotor ? Citado(tabla) : CitadoSiHaceFalta(tabla);

    // Columns of that table, and the values to write (date texts as dates).
    auto deLaTabla = [&](int i) {
        const QString& base = d.columnas.at(i).tablaBase;
        return base.isEmpty() || base.compare(tabla, Qt::CaseInsensitive) == 0;
    };
    auto columnaSql = [&](int i) {
        const Columna& c = d.columnas.at(i);
        return c.columnaBase.isEmpty() ? (deMotor ? Citado(c.nombre) : CitadoSiHaceFalta(c.nombre))
                                       : Citado(c.columnaBase);
    };
    auto valorAEscribir = [&](int i) {
        QVariant v = d.campos.at(i).Value();
        if (EsFecha(d.columnas.at(i).tipo) && v.typeId() == QMetaType::QString) {
            FechaTexto f;
            if (LeerFechaTexto(v.toString(), f)) v = ComoDateTime(f);
        }
        return v;
    };

    QVector<int> cambiados;
    for (int i = 0; i < d.campos.size(); ++i)
        if (d.campos.at(i).Cambiado() && deLaTabla(i)) cambiados.append(i);

    QString sql;
    QVector<QVariant> valores;
    if (d.nueva) {
        if (cambiados.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tablaSql);
        } else {
            QStringList cols, marcas;
            for (int i : cambiados) {
                cols.append(columnaSql(i));
                marcas.append(QStringLiteral("?"));
                valores.append(valorAEscribir(i));
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tablaSql, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        }
    } else {
        if (cambiados.isEmpty()) {
            CancelUpdate();
            return true;
        }
        QStringList asignaciones;
        for (int i : cambiados) {
            asignaciones.append(columnaSql(i) + QStringLiteral(" = ?"));
            valores.append(valorAEscribir(i));
        }
        // The row: by its key, else by its rowid, else by all it held.
        QVector<int> clave;
        const QStringList primaria = d.conexion->ClavePrimaria(tabla);
        for (const QString& k : primaria) {
            int encontrada = -1;
            for (int i = 0; i < d.columnas.size() && encontrada < 0; ++i) {
                const Columna& c = d.columnas.at(i);
                const QString& nombre = c.columnaBase.isEmpty() ? c.nombre : c.columnaBase;
                if (deLaTabla(i) && nombre.compare(k, Qt::CaseInsensitive) == 0) encontrada = i;
            }
            if (encontrada < 0) {
                clave.clear();
                break;
            }
            clave.append(encontrada);
        }
        QStringList condiciones;
        const QVector<QVariant>& original = d.filas.at(d.pos);
        auto condicion = [&](const QString& columna, const QVariant& v) {
            if (!v.isValid() || v.isNull()) {
                condiciones.append(columna + QStringLiteral(" IS NULL"));
            } else {
                condiciones.append(columna + QStringLiteral(" = ?"));
                valores.append(v);
            }
        };
        if (!clave.isEmpty()) {
            for (int i : clave) condicion(columnaSql(i), original.at(i));
        } else {
            int filaId = -1;
            for (int i = 0; i < d.columnas.size() && filaId < 0; ++i) {
                const QString n = d.columnas.at(i).nombre;
                if (n.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ||
                    n.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0 ||
                    n.compare(QLatin1String("oid"), Qt::CaseInsensitive) == 0)
                    filaId = i;
            }
            if (filaId >= 0) {
                condicion(QStringLiteral("rowid"), original.at(filaId));
            } else {
                for (int i = 0; i < d.columnas.size(); ++i)
                    if (deLaTabla(i)) condicion(columnaSql(i), original.at(i));
            }
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(tablaSql, asignaciones.join(QStringLiteral(", ")), condiciones.join(QStringLiteral(" AND ")));
    }

    Resultado r;
    if (!d.conexion->EjecutarParametros(sql, valores, r)) return false;
    if (!d.nueva && r.filasAfectadas == 0) {
        d.ErrorConexion(kErrFilaNoEncontrada,
                        QStringLiteral("No se encuentra la fila para actualizar. Es posible que algunos valores "
                                       "hayan cambiado desde la última lectura."));
        return false;
    }

    QVector<QVariant> fila(d.campos.size());
    for (int i = 0; i < d.campos.size(); ++i) fila[i] = valorAEscribir(i);
    if (d.nueva) {
        // The key the engine gave a new row, when the row left it empty.
        const QStringList primaria = r.idInsertado.isValid() ? d.conexion->ClavePrimaria(tabla) : QStringList();
        if (primaria.size() == 1) {
            for (int i = 0; i < d.columnas.size(); ++i) {
                const Columna& c = d.columnas.at(i);
                const QString& nombre = c.columnaBase.isEmpty() ? c.nombre : c.columnaBase;
                if (deLaTabla(i) && nombre.compare(primaria.first(), Qt::CaseInsensitive) == 0 &&
                    !fila.at(i).isValid())
                    fila[i] = r.idInsertado;
            }
        }
        d.filas.append(fila);
        d.pos = d.Filas() - 1;
        d.nueva = false;
    } else {
        d.filas[d.pos] = fila;
    }
    d.CargarFila();
    return true;
}

QString Recordset::Source() const { return d_->fuente; }
Connection* Recordset::ActiveConnection() const { return d_->abierto ? d_->conexion : nullptr; }

}  // namespace ado
