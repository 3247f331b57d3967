#include "platform/ado/sqlite/sqlite_backend.h"

#include "platform/ado/fecha_texto.h"
#include "platform/ado/reloj_capa.h"
#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/lector_filas.h"
#include "platform/ado/sqlite/ajustes_conexion.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/cuenta_con_inicios.h"
#include "platform/ado/sqlite/errores_sqlite.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/paginador.h"
#include "platform/ado/sqlite/recuerdo_textos.h"
#include "platform/ado/sqlite/textos_repetidos.h"
#include "platform/ado/sqlite/tipos_declarados.h"
#include "platform/ado/sqlite/valores_sqlite.h"
#include "platform/ado/tipos.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/espera_otra_conexion.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace ado {

using namespace ado::sqlite;

namespace {

// A prepared statement, finalised when it goes out of scope.
struct Preparada {
    sqlite3_stmt* st = nullptr;
    Preparada() = default;
    Preparada(const Preparada&) = delete;
    Preparada& operator=(const Preparada&) = delete;
    ~Preparada() { sqlite3_finalize(st); }
};

enum class Clase { Otra, Escritura, Definicion, Deshacer };

Error ErrorParametroSinValor(const char* nombre) {
    return ErrorMotor(kErrTextoRechazado, 0, QStringLiteral("07002"),
                      QString::fromUtf8("[SQLite]La sentencia tiene un parámetro (%1) que nada enlaza.")
                          .arg(nombre ? QString::fromUtf8(nombre) : QStringLiteral("?")));
}

Error ErrorUnaSentencia() {
    return ErrorMotor(kErrTextoRechazado, 0, QStringLiteral("42000"),
                      QString::fromUtf8("[SQLite]Una lectura ejecuta una sola sentencia y el texto tiene más de una."));
}

// What a statement does, from its first word.
Clase ClaseDe(sqlite3_stmt* st) {
    const char* p = sqlite3_sql(st);
    if (!p) return Clase::Otra;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* fin = strstr(p + 2, "*/");
            p = fin ? fin + 2 : p + strlen(p);
        } else {
            break;
        }
    }
    QByteArray palabra;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) palabra.append(*p++);
    palabra = palabra.toUpper();
    if (palabra == "INSERT" || palabra == "UPDATE" || palabra == "DELETE" || palabra == "REPLACE")
        return Clase::Escritura;
    if (palabra == "WITH") return sqlite3_stmt_readonly(st) ? Clase::Otra : Clase::Escritura;
    if (palabra == "CREATE" || palabra == "ALTER" || palabra == "DROP" || palabra == "ATTACH" || palabra == "DETACH")
        return Clase::Definicion;
    if (palabra == "ROLLBACK") return Clase::Deshacer;
    return Clase::Otra;
}

QVariant LeerValor(sqlite3_stmt* st, int i, Lectura lectura) {
    const int clase = sqlite3_column_type(st, i);
    if (clase == SQLITE_NULL) return {};
    auto texto = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    };
    auto bytes = [&] {
        const void* p = clase == SQLITE_BLOB ? sqlite3_column_blob(st, i) : sqlite3_column_text(st, i);
        return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, i));
    };
    auto porClase = [&]() -> QVariant {
        switch (clase) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
        case SQLITE_BLOB: return QVariant(bytes());
        default: return QVariant(texto());
        }
    };
    switch (lectura) {
    case Lectura::PorClase:
        return porClase();
    case Lectura::Entero:
        return porClase();
    case Lectura::Real:
        if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) return QVariant(sqlite3_column_double(st, i));
        return porClase();
    case Lectura::Texto:
        return clase == SQLITE_BLOB ? QVariant(bytes()) : QVariant(texto());
    case Lectura::Binario:
        return QVariant(bytes());
    case Lectura::Fecha:
        if (clase == SQLITE_TEXT) {
            FechaTexto f;
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (LeerFechaTexto(p, sqlite3_column_bytes(st, i), f)) return QVariant(ComoDateTime(f));
        }
        return porClase();
    case Lectura::Logico:
        if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) return QVariant(sqlite3_column_double(st, i) != 0);
        if (clase == SQLITE_TEXT)
            if (const std::optional<bool> b = LogicoDeTexto(texto())) return QVariant(*b);
        return porClase();
    }
    return porClase();
}

// What LeerValor reads, left in the statement where it can be: a text or a
// date's text is not decoded, a date not made an object.
ValorCrudo LeerCrudo(sqlite3_stmt* st, int i, Lectura lectura) {
    ValorCrudo v;
    const int clase = sqlite3_column_type(st, i);
    auto porClase = [&] {
        switch (clase) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
            v.clase = ValorCrudo::Entero;
            v.entero = sqlite3_column_int64(st, i);
            break;
        case SQLITE_FLOAT:
            v.clase = ValorCrudo::Real;
            v.real = sqlite3_column_double(st, i);
            break;
        case SQLITE_BLOB: v.clase = ValorCrudo::Otro; break;
        default:
            v.clase = ValorCrudo::Texto;
            v.texto = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            v.largo = sqlite3_column_bytes(st, i);
            if (!v.texto) v.clase = ValorCrudo::Otro;   // out of memory: the QVariant path reports it
        }
        return v;
    };
    if (clase == SQLITE_NULL) return v;
    switch (lectura) {
    case Lectura::PorClase: case Lectura::Entero:
        return porClase();
    case Lectura::Real:
        if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) {
            v.clase = ValorCrudo::Real;
            v.real = sqlite3_column_double(st, i);
            return v;
        }
        return porClase();
    case Lectura::Texto:
        if (clase == SQLITE_BLOB) break;
        v.clase = ValorCrudo::Texto;
        v.texto = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        v.largo = sqlite3_column_bytes(st, i);
        if (!v.texto) break;
        return v;
    case Lectura::Fecha:
        if (clase == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (p && LeerFechaTexto(p, sqlite3_column_bytes(st, i), v.fecha)) {
                v.clase = ValorCrudo::Fecha;
                return v;
            }
            v.fecha = FechaTexto();
        }
        return porClase();
    case Lectura::Binario: case Lectura::Logico:
        break;
    }
    v.clase = ValorCrudo::Otro;
    return v;
}

Columna ColumnaTexto(const char* nombre) {
    Columna c;
    c.nombre = QString::fromLatin1(nombre);
    c.tipo = adVarWChar;
    c.tamano = 128;
    return c;
}

Columna ColumnaEntera(const char* nombre, int tipo = adInteger) {
    Columna c;
    c.nombre = QString::fromLatin1(nombre);
    c.tipo = tipo;
    c.tamano = TamanoPorDefecto(tipo);
    return c;
}

// The columns of a statement's row set and how each is read. A column
// without a declared type (an expression) takes its type from its first
// non-NULL value; NULL all along reads as text.
class Forma {
public:
    Forma(sqlite3_stmt* st, const QMap<QString, int>& tipos) {
        const int columnas = sqlite3_column_count(st);
        cols_.resize(columnas);
        textos_.resize(size_t(columnas));
        lecturas_.fill(Lectura::PorClase, columnas);
        porValor_.fill(false, columnas);
        for (int i = 0; i < columnas; ++i) {
            Columna& c = cols_[i];
            c.nombre = QString::fromUtf8(sqlite3_column_name(st, i));
            TipoDeclarado t = LeerTipoDeclarado(sqlite3_column_decltype(st, i));
            if (t.tipo == 0) {
                const int pista = tipos.value(c.nombre.toLower(), 0);
                if (pista) {
                    t.tipo = pista;
                    t.tamano = TamanoPorDefecto(pista);
                    if (pista == adNumeric) t.precision = 18;
                }
            }
            if (t.tipo == 0) {
                porValor_[i] = true;
                ++pendientes_;
                c.tipo = adVarWChar;
                c.tamano = TamanoPorDefecto(adVarWChar);
            } else {
                c.tipo = t.tipo;
                c.tamano = t.tamano;
                c.precision = t.precision;
                c.escala = t.escala;
                lecturas_[i] = LecturaDe(t.tipo);
            }
            if (const char* tabla = sqlite3_column_table_name(st, i)) c.tablaBase = QString::fromUtf8(tabla);
            if (const char* origen = sqlite3_column_origin_name(st, i)) c.columnaBase = QString::fromUtf8(origen);
        }
    }

    const QVector<Columna>& Columnas() const { return cols_; }

    // The current row of `st`.
    void Leer(sqlite3_stmt* st, QVector<QVariant>& fila) {
        Aprender(st);
        const int columnas = int(cols_.size());
        // Each value is put in place once.
        fila.clear();
        fila.reserve(columnas);
        for (int i = 0; i < columnas; ++i) {
            // A text read as text (by its class, or in a numeric column that
            // holds one) is LeerValor's, taken through the column's texts.
            const Lectura l = lecturas_[i];
            if ((l == Lectura::Texto || l == Lectura::PorClase || l == Lectura::Entero || l == Lectura::Real) &&
                sqlite3_column_type(st, i) == SQLITE_TEXT)
                fila.append(textos_[size_t(i)].Valor(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                     sqlite3_column_bytes(st, i)));
            else
                fila.append(LeerValor(st, i, l));
        }
    }

    // The types the current row of `st` tells of the columns still waiting for one.
    void Aprender(sqlite3_stmt* st) {
        for (int i = 0; pendientes_ > 0 && i < cols_.size(); ++i) {
            if (!porValor_[i]) continue;
            int tipo = 0;
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: tipo = adInteger; break;
            case SQLITE_FLOAT: tipo = adDouble; break;
            case SQLITE_TEXT: tipo = adVarWChar; break;
            // A value tells a type, never a long one: a column of no
            // declared type whose first value is bytes is not one the
            // program leaves out as a declared BLOB is.
            case SQLITE_BLOB: tipo = adVarBinary; break;
            default: break;
            }
            if (tipo) {
                cols_[i].tipo = tipo;
                cols_[i].tamano = TamanoPorDefecto(tipo);
                porValor_[i] = false;
                --pendientes_;
            }
        }
    }

    // The current row of `st`, appended to `filas` as the engine holds it:
    // the values Leer would make, without making them.
    void LeerCrudo(sqlite3_stmt* st, FilasCrudas& filas) {
        Aprender(st);
        const int columnas = int(cols_.size());
        FilasCrudas::Celda* fila = filas.NuevaFila();
        const Lectura* lecturas = lecturas_.constData();
        for (int i = 0; i < columnas; ++i) PonerCrudo(st, filas, fila[i], i, lecturas[i]);
        if (filas.Midiendo()) filas.MedirFila();
    }

    // One value of the current row of `st` in its cell.
    void PonerCrudo(sqlite3_stmt* st, FilasCrudas& filas, FilasCrudas::Celda& celda, int i, Lectura l) {
        // The connection has no mutex of its own (it lives on one thread), so
        // the statement's value is read as it stands: one call per cell
        // instead of one per question asked of it.
        sqlite3_value* v = sqlite3_column_value(st, i);
        const int clase = sqlite3_value_type(v);
        const bool porTexto =
            l == Lectura::Texto || l == Lectura::PorClase || l == Lectura::Entero || l == Lectura::Real;
        if (porTexto && clase == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            if (p) return filas.PonerTexto(celda, p, sqlite3_value_bytes(v));
        } else if (clase == SQLITE_NULL) {
            return;
        } else if (clase == SQLITE_INTEGER && (l == Lectura::PorClase || l == Lectura::Entero)) {
            return FilasCrudas::PonerEntero(celda, sqlite3_value_int64(v));
        } else if ((clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) &&
                   (l == Lectura::PorClase || l == Lectura::Entero || l == Lectura::Real)) {
            return FilasCrudas::PonerReal(celda, sqlite3_value_double(v));
        }
        filas.Poner(celda, LeerValor(st, i, l));
    }

    Lectura LecturaColumna(int columna) const { return lecturas_.value(columna, Lectura::PorClase); }

    QVector<Columna> Tomar() { return std::move(cols_); }

private:
    QVector<Columna> cols_;
    QVector<Lectura> lecturas_;
    QVector<bool> porValor_;
    std::vector<TextosRepetidos> textos_;
    int pendientes_ = 0;   // columns still waiting for a value to tell their type
};

}  // namespace

struct SqliteBackend::Datos {
    sqlite3* db = nullptr;
    RecuerdoDeTextos<Adaptacion> adaptaciones{8};   // of statements that read nothing of the context
    // Of the others, while the context they were adapted to holds.
    RecuerdoDeTextos<Adaptacion> adaptacionesConContexto{8};
    QString base;
    QByteArray usuario;   // what system_user() answers
    int tiempoEsperaMs = 30000;
    std::unique_ptr<ui::EsperaOtraConexion> espera;   // a wait for another connection's lock
    bool esperaCancelada = false;   // the operator ended that wait
    bool esperaAgotada = false;     // a wait reached the command time-out
    // The errors of the statement of the program that runs (a Cronometro
    // lives); null outside one.
    Errors* errores = nullptr;
    bool pausada = false;           // events are pumped in the middle of a statement
    bool conLimite = false;
    bool vencido = false;
    std::function<bool()> vigilante;
    bool cancelado = false;   // the watcher stopped the statement
    qint64 limiteMs = 0;    // on the layer's clock
    int cronometros = 0;    // Cronometro alive: the first one sets the limit
    ContextoAdaptacion contexto;
    bool contextoSucio = true;
    sqlite::AjustesConexion ajustes;
    sqlite::Paginador paginador{ajustes};
    bool paginasComoEscritas = false;
    std::function<void(PasoLectura)> observador;   // tests only
    bool unaSentencia = false;      // a read: a text holding a second statement is refused
    bool avisarPreparada = false;   // the statement about to run is a read's on one snapshot
    // Held weakly by the open row passes: a new one per open database, so a
    // pass never steps a database closed behind it.
    std::shared_ptr<int> vida = std::make_shared<int>(0);

    // The last reads run, kept prepared by their text: every page of a
    // source read from a learnt start is one text with the start bound, and
    // preparing it again was a tenth of reading a page. The engine prepares
    // a kept statement again itself after any change of the schema, a
    // function, a collation or a setting that changes what it compiles.
    struct Guardada {
        QByteArray texto;
        sqlite3_stmt* st = nullptr;
    };
    std::vector<Guardada> guardadas;
    static constexpr size_t kGuardadas = 8;

    sqlite3_stmt* TomarGuardada(const QByteArray& texto) {
        for (auto g = guardadas.begin(); g != guardadas.end(); ++g)
            if (g->texto == texto) {
                sqlite3_stmt* st = g->st;
                guardadas.erase(g);
                return st;
            }
        return nullptr;
    }
    // `st` has run to its end: kept reset, its values unbound.
    void Guardar(const QByteArray& texto, sqlite3_stmt* st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (guardadas.size() >= kGuardadas) {
            sqlite3_finalize(guardadas.front().st);
            guardadas.erase(guardadas.begin());
        }
        guardadas.push_back({texto, st});
    }
    void OlvidarGuardadas() {
        for (const Guardada& g : guardadas) sqlite3_finalize(g.st);
        guardadas.clear();
    }

    ~Datos() { Cerrar(); }

    void Cerrar() {
        OlvidarGuardadas();
        // Statements of passes still open keep a closed handle alive until
        // they are finalised.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        paginador.Olvidar();
        vida = std::make_shared<int>(0);
    }

    // Runs `paso`, which may pump events, in the middle of a statement: the
    // connection takes no other operation meanwhile (Ocupado), and the
    // statement's errors stay as they were whatever a refused one wrote.
    template <class Paso>
    bool Aparte(Paso paso) {
        const Errors guardados = errores ? *errores : Errors();
        const bool antes = std::exchange(pausada, true);
        const auto fin = qScopeGuard([&] {
            pausada = antes;
            if (errores) *errores = guardados;
        });
        return paso();
    }

    static int Progreso(void* p) {
        auto* d = static_cast<Datos*>(p);
        // The statement has the lock it waited for.
        if (d->espera) d->FinEspera();
        if (d->conLimite && relojCapa().Milisegundos() > d->limiteMs) {
            d->vencido = true;
            return 1;
        }
        if (d->vigilante && d->Aparte(d->vigilante)) {
            d->cancelado = true;
            return 1;
        }
        return 0;
    }

    // Another connection holds the database: wait for it up to the command
    // time-out, as SQLite's own busy time-out does, on the application's
    // clock; a statement of the program shows the wait and may be cancelled.
    static int Ocupada(void* p, int intentos) {
        auto* d = static_cast<Datos*>(p);
        static constexpr int kPausasMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        constexpr int kUltima = int(std::size(kPausasMs)) - 1;
        const int pausa = kPausasMs[std::min(intentos, kUltima)];
        const bool seguir = d->Aparte([&] {
            if (!d->espera)
                d->espera = std::make_unique<ui::EsperaOtraConexion>(d->tiempoEsperaMs, d->errores != nullptr);
            else if (intentos == 0)
                d->espera->Reanudar();
            return d->espera->Seguir(pausa);
        });
        if (seguir) return 1;
        d->esperaCancelada = d->espera->Cancelada();
        d->esperaAgotada = !d->esperaCancelada;
        return 0;
    }

    // The statement that waited has ended, one way or the other.
    void FinEspera() { espera.reset(); }

    void AplicarTiempoEspera() {
        if (!db) return;
        sqlite3_busy_handler(db, &Ocupada, this);
        const bool conProgreso = tiempoEsperaMs > 0 || vigilante;
        sqlite3_progress_handler(db, conProgreso ? 1000 : 0, conProgreso ? &Progreso : nullptr, this);
    }

    // The command time-out runs, and a wait for a lock is shown, while one of
    // these lives; one inside another runs on the outer one's limit (a read
    // and what the layer runs to adapt it share one time-out).
    struct Cronometro {
        Datos& d;
        Errors* erroresAntes;
        Cronometro(Datos& datos, Errors& errores) : d(datos), erroresAntes(std::exchange(d.errores, &errores)) {
            if (d.cronometros++ > 0) return;
            d.vencido = false;
            d.cancelado = false;
            d.esperaCancelada = false;
            d.esperaAgotada = false;
            // A wait left by a look at the schema is not this statement's.
            d.FinEspera();
            d.conLimite = d.tiempoEsperaMs > 0;
            d.limiteMs = relojCapa().Milisegundos() + d.tiempoEsperaMs;
        }
        ~Cronometro() {
            d.errores = erroresAntes;
            if (--d.cronometros > 0) return;
            d.conLimite = false;
            d.FinEspera();
            d.esperaCancelada = false;
        }
        Cronometro(const Cronometro&) = delete;
        Cronometro& operator=(const Cronometro&) = delete;
    };

    // What stopped a statement the layer ran for a read, which goes on as
    // if it had failed itself: the read fails the same way.
    std::optional<Error> Detenida() const {
        if (vencido) return ErrorTiempoAgotado();
        if (cancelado) return ErrorCancelada();
        if (esperaCancelada) return ErrorEsperaCancelada();
        // Not waited for twice.
        if (esperaAgotada) return ErrorSqlite(SQLITE_BUSY, QStringLiteral("database is locked"));
        return std::nullopt;
    }

    Error Fallo(int rc) const {
        if ((rc & 0xFF) == SQLITE_INTERRUPT && vencido) return ErrorTiempoAgotado();
        if ((rc & 0xFF) == SQLITE_INTERRUPT && cancelado) return ErrorCancelada();
        if ((rc & 0xFF) == SQLITE_BUSY && esperaCancelada) return ErrorEsperaCancelada();
        return ErrorSqlite(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    }

    bool Preparar(const QByteArray& sql, Preparada& p, Errors& errores) {
        const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &p.st, nullptr);
        if (rc != SQLITE_OK) {
            errores.Add(Fallo(rc));
            return false;
        }
        return true;
    }

    // Runs a statement without a result (BEGIN, PRAGMA ...).
    bool Simple(const char* sql, Errors& errores) {
        Preparada p;
        if (!Preparar(QByteArray(sql), p, errores)) return false;
        int rc;
        while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            errores.Add(Fallo(rc));
            return false;
        }
        return true;
    }

    // Steps a prepared statement to its end. A statement with columns becomes
    // the result; a write sets the rows affected.
    bool Pasar(sqlite3_stmt* st, const QMap<QString, int>& tipos, Resultado& r, Errors& errores) {
        const int columnas = sqlite3_column_count(st);
        const Clase clase = ClaseDe(st);
        if (clase == Clase::Definicion || clase == Clase::Deshacer) contextoSucio = true;
        if (columnas == 0) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                errores.Add(Fallo(rc));
                return false;
            }
            if (clase == Clase::Escritura) r.filasAfectadas = sqlite3_changes64(db);
            return true;
        }

        Forma forma(st, tipos);
        // Read raw, the rows go to `crudas` (which takes the storage of rows given back).
        FilasCrudas crudas = r.enCrudo ? FilasCrudas(int(forma.Columnas().size())) : FilasCrudas();
        if (r.enCrudo && r.pesos) crudas.Medir(r.pesos);
        QVector<QVector<QVariant>> filas;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (r.enCrudo) {
                forma.LeerCrudo(st, crudas);
                continue;
            }
            QVector<QVariant> fila;
            forma.Leer(st, fila);
            filas.append(std::move(fila));
        }
        if (rc != SQLITE_DONE) {
            errores.Add(Fallo(rc));
            return false;
        }
        if (clase == Clase::Escritura) r.filasAfectadas = sqlite3_changes64(db);
        r.columnas = forma.Tomar();
        r.crudas = std::move(crudas);
        r.filas = std::move(filas);
        r.conFilas = true;
        return true;
    }

    // Every statement of `sql` in turn.
    // `valores`: bound to the parameters of each of its statements.
    bool EjecutarTexto(const QString& sql, const QMap<QString, int>& tipos, Resultado& r, Errors& errores,
                       const QVector<QVariant>& valores = {}) {
        const QByteArray texto = sql.toUtf8();
        if (unaSentencia) {
            Preparada s;
            s.st = TomarGuardada(texto);
            if (s.st) return PasarUna(texto, s, tipos, r, errores, valores);
        }
        const char* p = texto.constData();
        const char* fin = p + texto.size();
        while (p < fin) {
            Preparada s;
            const char* resto = nullptr;
            const int rc = sqlite3_prepare_v2(db, p, int(fin - p), &s.st, &resto);
            if (rc != SQLITE_OK) {
                errores.Add(Fallo(rc));
                return false;
            }
            // No progress means the engine stopped reading (at a NUL): the
            // rest of the text is no statement it will ever take.
            if (!resto || resto <= p) break;
            p = resto;
            if (!s.st) continue;   // blanks or a comment
            if (unaSentencia) {
                if (!SoloComentarios(resto, fin)) {
                    errores.Add(ErrorUnaSentencia());
                    return false;
                }
                return PasarUna(texto, s, tipos, r, errores, valores);
            }
            if (avisarPreparada && observador) observador(PasoLectura::Preparada);
            for (int i = 0; i < valores.size(); ++i) Enlazar(s.st, i + 1, valores.at(i));
            if (!Pasar(s.st, tipos, r, errores)) return false;
        }
        return true;
    }

    // A read's one statement, `texto`, prepared in `s`: run, and kept when it
    // ran to its end.
    bool PasarUna(const QByteArray& texto, Preparada& s, const QMap<QString, int>& tipos, Resultado& r,
                  Errors& errores, const QVector<QVariant>& valores) {
        if (sqlite3_bind_parameter_count(s.st) > valores.size()) {
            const char* nombre = sqlite3_bind_parameter_name(s.st, int(valores.size()) + 1);
            errores.Add(ErrorParametroSinValor(nombre));
            return false;
        }
        if (avisarPreparada && observador) observador(PasoLectura::Preparada);
        for (int i = 0; i < valores.size(); ++i) Enlazar(s.st, i + 1, valores.at(i));
        // The columns are read before the first step, which compiles the
        // statement again when the schema changed since (a kept one, or
        // another connection's change): then it runs again with them as
        // they are now, in the same read.
        const int compilada = sqlite3_stmt_status(s.st, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (!Pasar(s.st, tipos, r, errores)) return false;
        if (sqlite3_stmt_status(s.st, SQLITE_STMTSTATUS_REPREPARE, 0) != compilada) {
            sqlite3_reset(s.st);
            if (!Pasar(s.st, tipos, r, errores)) return false;
        }
        Guardar(texto, std::exchange(s.st, nullptr));
        return true;
    }

    // Whether [p, fin) holds nothing the engine runs: blanks and comments.
    bool SoloComentarios(const char* p, const char* fin) {
        while (p < fin) {
            Preparada s;
            const char* resto = nullptr;
            if (sqlite3_prepare_v2(db, p, int(fin - p), &s.st, &resto) != SQLITE_OK || s.st) return false;
            if (!resto || resto <= p) break;
            p = resto;
        }
        return true;
    }

    // Whether a SELECT returns a row.
    bool HayFila(const QString& sql, bool& hay, Errors& errores) {
        Preparada p;
        if (!Preparar(sql.toUtf8(), p, errores)) return false;
        const int rc = sqlite3_step(p.st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            errores.Add(Fallo(rc));
            return false;
        }
        hay = rc == SQLITE_ROW;
        return true;
    }

    // Tables and views by name (of the main schema, or of `esquema`); their
    // kinds ("table", "view") in `tipos`.
    QStringList Objetos(QStringList* tipos = nullptr, const QString& esquema = {}) {
        QStringList nombres;
        if (!db) return nombres;
        Preparada p;
        Errors descartados;
        const QByteArray lista = esquema.isEmpty() ? QByteArray("sqlite_master")
                                                   : (ado::sql::IdentificadorCitado(esquema) + QStringLiteral(".sqlite_master")).toUtf8();
        if (!Preparar("SELECT name, type FROM " + lista + " WHERE type IN ('table','view') "
                      "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name",
                      p, descartados))
            return nombres;
        while (sqlite3_step(p.st) == SQLITE_ROW) {
            nombres.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p.st, 0))));
            if (tipos)
                tipos->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p.st, 1))));
        }
        return nombres;
    }

    struct ColumnaTabla {
        QString nombre;
        QString tipo;
        bool noNulo = false;
        int clave = 0;
    };

    // The columns of a table or view (the one a statement would name so,
    // or the one of `esquema`); false when SQLite cannot describe it.
    bool Describir(const QString& objeto, QVector<ColumnaTabla>& salida, const QString& esquema = {}) {
        salida.clear();
        if (!db) return false;
        Preparada p;
        Errors descartados;
        if (!Preparar(esquema.isEmpty() ? "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid"
                                        : "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1, ?2) ORDER BY cid",
                      p, descartados))
            return false;
        const QByteArray nombre = objeto.toUtf8(), enEsquema = esquema.toUtf8();
        sqlite3_bind_text(p.st, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
        if (!esquema.isEmpty()) sqlite3_bind_text(p.st, 2, enEsquema.constData(), int(enEsquema.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
            ColumnaTabla c;
            c.nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p.st, 0)));
            c.tipo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p.st, 1)));
            c.noNulo = sqlite3_column_int(p.st, 2) != 0;
            c.clave = sqlite3_column_int(p.st, 3);
            salida.append(c);
        }
        return rc == SQLITE_DONE;
    }

    // The tables and views of every schema the connection has, in the order
    // the engine looks a name up: temp, main, then the attached databases.
    void ReconstruirContexto() {
        contexto = {};
        adaptacionesConContexto = RecuerdoDeTextos<Adaptacion>(8);
        QStringList esquemas{QStringLiteral("temp"), QStringLiteral("main")};
        for (int i = 2; const char* nombre = sqlite3_db_name(db, i); ++i) esquemas.append(QString::fromUtf8(nombre));
        QVector<ColumnaTabla> cols;
        for (const QString& esquema : std::as_const(esquemas)) {
            const bool principal = esquema == QLatin1String("main");
            for (const QString& objeto : Objetos(nullptr, esquema)) {
                if (!Describir(objeto, cols, esquema)) continue;
                ObjetoDeclarado declarado{ClaveDeNombre(esquema), {}};
                for (const ColumnaTabla& c : std::as_const(cols)) {
                    const int tipo = LeerTipoDeclarado(c.tipo).tipo;
                    const Lectura lectura = LecturaDe(tipo);
                    const ClaseColumna clase = EsTipoTexto(tipo)                ? ClaseColumna::Texto
                                               : lectura == Lectura::Fecha      ? ClaseColumna::Fecha
                                               : lectura == Lectura::Entero ||
                                                       lectura == Lectura::Real ? ClaseColumna::Numero
                                                                                : ClaseColumna::Otra;
                    declarado.columnas.insert(ClaveDeNombre(c.nombre), clase);
                    if (principal && clase == ClaseColumna::Texto) contexto.columnasTexto.insert(c.nombre.toLower());
                }
                contexto.objetos[ClaveDeNombre(objeto)].append(std::move(declarado));
            }
        }
        contextoSucio = false;
    }
};

SqliteBackend::SqliteBackend() : d_(std::make_unique<Datos>()) {}
SqliteBackend::~SqliteBackend() = default;

QString SqliteBackend::ArchivoBase(const QString& base) {
    const QString nombre = base.trimmed();
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) ||
        nombre.contains(QLatin1String("..")))
        return {};
    const QDir carpeta(ui::app().CarpetaDatos());
    const QString archivo = nombre + QStringLiteral(".sqlite");
    if (QFileInfo::exists(carpeta.filePath(archivo))) return carpeta.filePath(archivo);
    // The suite names its databases as on Windows, in any case: the one file
    // of the folder that matches; none or several, the name as written.
    QString unico;
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n.compare(archivo, Qt::CaseInsensitive) != 0) continue;
        if (!unico.isEmpty()) return carpeta.filePath(archivo);
        unico = n;
    }
    return carpeta.filePath(unico.isEmpty() ? archivo : unico);
}

bool SqliteBackend::Abrir(const ParametrosConexion& p, Errors& errores) {
    Cerrar();
    const QString base = p.base.trimmed();
    auto falla = [&](const QString& motivo) {
        errores.Add(ErrorMotor(kErrFallaNoEspecificada, 4060, QStringLiteral("42000"),
                               QStringLiteral("No se puede abrir la base de datos \"%1\": %2").arg(base, motivo)));
        d_->Cerrar();
        return false;
    };
    const QString archivo = ArchivoBase(base);
    if (archivo.isEmpty())
        return falla(base.isEmpty() ? QStringLiteral("falta el nombre de la base de datos.")
                                    : QStringLiteral("el nombre no es válido."));
    const bool crear = p.Valor(QStringLiteral("CREAR")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    if (crear) {
        QDir().mkpath(QFileInfo(archivo).absolutePath());
    } else if (!QFileInfo(archivo).isFile()) {
        return falla(QStringLiteral("no existe el archivo %1.").arg(QDir::toNativeSeparators(archivo)));
    }
    // A connection lives on one thread: SQLite need not lock it around every
    // value read.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (crear ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &d_->db, flags, SistemaConReloj());
    if (rc != SQLITE_OK) {
        const QString motivo = d_->db ? QString::fromUtf8(sqlite3_errmsg(d_->db)) : QString::fromUtf8(sqlite3_errstr(rc));
        return falla(motivo + QLatin1Char('.'));
    }
    sqlite3_extended_result_codes(d_->db, 1);
    d_->base = base;
    d_->usuario = p.usuario.toUtf8();
    RegistrarColaciones(d_->db);
    RegistrarFunciones(d_->db, &d_->usuario);
    RegistrarCuentaConInicios(d_->db);
    d_->ajustes.Vigilar(d_->db);
    d_->paginador.SetUsuario(d_->usuario);
    d_->AplicarTiempoEspera();
    Errors previos;
    if (!d_->Simple("PRAGMA journal_mode=WAL", previos) || !d_->Simple("PRAGMA foreign_keys=OFF", previos))
        return falla(previos.Item(0).Description.mid(8) + QLatin1Char('.'));
    d_->contextoSucio = true;
    return true;
}

void SqliteBackend::Cerrar() {
    d_->Cerrar();
    d_->contexto = {};
    d_->contextoSucio = true;
}

const sqlite::ContextoAdaptacion& SqliteBackend::Contexto() {
    if (d_->db && d_->contextoSucio) d_->ReconstruirContexto();
    return d_->contexto;
}

namespace {

Error ErrorCerrada() {
    return ErrorMotor(kErrConexionCerrada, 0, QString(),
                      QStringLiteral("La conexión está cerrada o no es válida para esta operación."));
}

}  // namespace

Adaptacion SqliteBackend::Adaptar(const QString& sql, bool filasAlReves, LecturaUnica* lectura, QString* escrita) {
    // Only "a + b" and a conversion read the columns' declared types, and
    // listing them looks at every table: any other statement does without.
    static const ContextoAdaptacion kSinContexto;
    Adaptacion a;
    if (sql.contains(QLatin1Char('+')) || sql.contains(QLatin1String("CONVERT"), Qt::CaseInsensitive)) {
        const ContextoAdaptacion& contexto = Contexto();
        a = d_->adaptacionesConContexto.De(sql, [&] { return AdaptarSqlServer(sql, contexto); });
    } else {
        a = d_->adaptaciones.De(sql, [&] { return AdaptarSqlServer(sql, kSinContexto); });
    }
    // Run as written, a page learns nothing.
    if (!d_->paginasComoEscritas && a.error.isEmpty() && a.sentencias.size() == 1 &&
        a.sentencias.first().condicion.isEmpty()) {
        Sentencia& s = a.sentencias.first();
        if (escrita) *escrita = s.sql;
        const QString pagina =
            d_->paginador.Reescribir(d_->db, s.sql, &a.valores, filasAlReves ? &s.alReves : nullptr, lectura);
        if (!pagina.isEmpty()) s.sql = pagina;
    }
    return a;
}

void SqliteBackend::PaginasComoEscritas(bool comoEscritas) { d_->paginasComoEscritas = comoEscritas; }

void SqliteBackend::ObservarLecturas(std::function<void(PasoLectura)> observador) {
    d_->observador = observador;
    d_->paginador.Observar(std::move(observador));
}

void SqliteBackend::EsperarPaginas() { d_->paginador.EsperarAparte(); }

bool SqliteBackend::Ocupado() const { return d_->pausada; }

void SqliteBackend::Vigilar(std::function<bool()> vigilante) {
    d_->vigilante = std::move(vigilante);
    d_->AplicarTiempoEspera();
}

bool SqliteBackend::Ejecutar(const QString& sql, Resultado& r, Errors& errores) {
    if (!d_->db) {
        errores.Add(ErrorCerrada());
        return false;
    }
    if (!TextoEjecutable(sql, Motor(), errores)) return false;
    // A page and what is learnt for it (or the grid's count, kept for the
    // pages) are read on one snapshot, which ends with this call.
    LecturaUnica lectura(d_->db);
    // The command time-out bounds the whole read: what the layer runs to
    // adapt it, and the statement.
    Datos::Cronometro cronometro(*d_, errores);
    const LecturasDeSentencia lecturas;
    QString escrita;
    const Adaptacion a = Adaptar(sql, true, &lectura, &escrita);
    if (!a.error.isEmpty()) {
        errores.Add(ErrorMotor(kErrTextoRechazado, 0, QStringLiteral("42000"), QStringLiteral("[SQLite]") + a.error));
        return false;
    }
    if (const auto detenida = d_->Detenida()) {
        errores.Add(*detenida);
        return false;
    }
    if (d_->unaSentencia && (a.sentencias.size() > 1 ||
                             (a.sentencias.size() == 1 && !a.sentencias.first().condicion.isEmpty()))) {
        errores.Add(ErrorUnaSentencia());
        return false;
    }
    {
        const auto fin = qScopeGuard([this] { d_->avisarPreparada = false; });
        d_->avisarPreparada = lectura.Empezada();
        if (!EjecutarAdaptacion(a, r, errores)) return false;
    }
    // A statement that read the clock or chance is another one at every moment.
    r.delMomento = lecturas.DelMomento();
    if (escrita.isEmpty()) return true;
    if (r.delMomento)
        d_->paginador.Volatil(escrita);
    else if (r.filas.size() == 1 && r.filas.first().size() == 1 &&
             (r.filas.first().first().typeId() == QMetaType::LongLong ||
              r.filas.first().first().typeId() == QMetaType::Int))
        d_->paginador.AnotarCuenta(d_->db, escrita, r.filas.first().first().toLongLong());
    return true;
}

bool SqliteBackend::EjecutarLectura(const QString& sql, Resultado& r, Errors& errores) {
    d_->unaSentencia = true;
    const auto fin = qScopeGuard([this] { d_->unaSentencia = false; });
    return Ejecutar(sql, r, errores);
}

bool SqliteBackend::EjecutarAdaptacion(const Adaptacion& a, Resultado& r, Errors& errores) {
    const bool enCrudo = r.enCrudo;
    std::shared_ptr<const PesosLetras> pesos = std::move(r.pesos);
    r = Resultado();
    r.enCrudo = enCrudo;
    r.pesos = std::move(pesos);
    Datos::Cronometro cronometro(*d_, errores);
    for (const auto& s : a.sentencias) {
        if (!s.condicion.isEmpty()) {
            bool hay = false;
            if (!d_->HayFila(s.condicion, hay, errores)) return false;
            if (hay == s.negada) continue;
        }
        if (!d_->EjecutarTexto(s.sql, a.tiposPorAlias, r, errores, a.valores)) return false;
        if (s.alReves) {
            std::reverse(r.filas.begin(), r.filas.end());
            r.crudas.Invertir();
        }
    }
    return true;
}

bool SqliteBackend::EjecutarParametros(const QString& sql, const QVector<QVariant>& valores, Resultado& r,
                                       Errors& errores) {
    r = Resultado();
    if (!TextoEjecutable(sql, Motor(), errores)) return false;
    Datos::Cronometro cronometro(*d_, errores);
    Preparada p;
    if (!d_->Preparar(sql.toUtf8(), p, errores)) return false;
    for (int i = 0; i < valores.size(); ++i) Enlazar(p.st, i + 1, valores.at(i));
    if (!d_->Pasar(p.st, {}, r, errores)) return false;
    if (r.filasAfectadas > 0 && sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        r.idInsertado = qint64(sqlite3_last_insert_rowid(d_->db));
    return true;
}

std::unique_ptr<LectorFilas> SqliteBackend::AbrirLector(const QString& sql, Errors& errores) {
    return Lector(sql, nullptr, errores);
}

std::unique_ptr<LectorFilas> SqliteBackend::AbrirLectorParametros(const QString& sql, const QVector<QVariant>& valores,
                                                                 Errors& errores) {
    return Lector(sql, &valores, errores);
}

std::unique_ptr<LectorFilas> SqliteBackend::Lector(const QString& sql, const QVector<QVariant>* valores,
                                                   Errors& errores) {
    // Steps the statement itself, its rows read as they are asked for.
    class Paso : public LectorFilas {
    public:
        Paso(Datos& d, sqlite3_stmt* st, const QMap<QString, int>& tipos)
            : d_(d), vida_(d.vida), forma_(st, tipos) {
            st_.st = st;
        }
        const QVector<Columna>& Columnas() const override { return forma_.Columnas(); }
        bool Siguiente(QVector<QVariant>& fila, Errors& errores) override {
            if (!Pasar(errores)) return false;
            forma_.Leer(st_.st, fila);
            return true;
        }
        bool Directo() const override { return true; }
        // The first step, taken now: it takes the snapshot of the read it is
        // part of; its row is handed over by the first Pasar.
        void Adelantar(Errors& errores) {
            Datos::Cronometro cronometro(d_, errores);
            adelantado_ = sqlite3_step(st_.st);
            if (*adelantado_ != SQLITE_ROW && *adelantado_ != SQLITE_DONE) falloAdelantado_ = d_.Fallo(*adelantado_);
        }
        bool Pasar(Errors& errores) override {
            if (!st_.st) return false;
            if (vida_.expired()) {
                Terminar();
                errores.Add(ErrorCerrada());
                return false;
            }
            int rc;
            if (adelantado_) {
                rc = *std::exchange(adelantado_, std::nullopt);
            } else {
                // The command time-out bounds the wait for each row, not the pass.
                Datos::Cronometro cronometro(d_, errores);
                rc = sqlite3_step(st_.st);
            }
            if (rc == SQLITE_ROW) {
                forma_.Aprender(st_.st);
                return true;
            }
            if (rc != SQLITE_DONE) errores.Add(falloAdelantado_ ? *falloAdelantado_ : d_.Fallo(rc));
            Terminar();
            return false;
        }
        ValorCrudo Crudo(int columna) const override {
            if (!st_.st || columna < 0 || columna >= forma_.Columnas().size()) return {};
            return LeerCrudo(st_.st, columna, forma_.LecturaColumna(columna));
        }
        QVariant Valor(int columna) const override {
            if (!st_.st || columna < 0 || columna >= forma_.Columnas().size()) return {};
            return LeerValor(st_.st, columna, forma_.LecturaColumna(columna));
        }

    private:
        void Terminar() {
            sqlite3_finalize(st_.st);
            st_.st = nullptr;
        }
        Datos& d_;
        std::weak_ptr<int> vida_;
        Preparada st_;
        Forma forma_;
        std::optional<int> adelantado_;
        std::optional<Error> falloAdelantado_;
    };

    // A read runs one statement: one that does not read runs as Ejecutar runs
    // it, and a text holding a second one is refused before anything runs.
    // Bound values need a statement of their own.
    const auto entera = [&]() -> std::unique_ptr<LectorFilas> {
        if (!valores) return Backend::AbrirLector(sql, errores);
        errores.Add(ErrorMotor(kErrNoSoportado, 0, QStringLiteral("HY000"),
                               QStringLiteral("[SQLite]Una lectura con parámetros debe ser una sola sentencia "
                                              "SELECT.")));
        return nullptr;
    };
    if (!d_->db) return Backend::AbrirLector(sql, errores);   // fails: the connection is closed
    if (!TextoEjecutable(sql, Motor(), errores)) return nullptr;
    LecturaUnica lectura(d_->db);
    // What the layer runs to adapt the read and its first step share the
    // command time-out; each later row has its own.
    Datos::Cronometro cronometro(*d_, errores);
    const LecturasDeSentencia lecturas;
    QString escrita;
    // Rows stepped one by one cannot be turned round.
    const Adaptacion a = Adaptar(sql, false, &lectura, &escrita);
    if (const auto detenida = d_->Detenida(); detenida && a.error.isEmpty()) {
        errores.Add(*detenida);
        return nullptr;
    }
    const bool varias = a.sentencias.size() > 1 ||
                        (a.sentencias.size() == 1 && !a.sentencias.first().condicion.isEmpty());
    if (a.error.isEmpty() && varias) {
        errores.Add(ErrorUnaSentencia());
        return nullptr;
    }
    if (!a.error.isEmpty() && valores) {
        // What the adapter refused is told as Ejecutar tells it.
        errores.Add(ErrorMotor(kErrTextoRechazado, 0, QStringLiteral("42000"), QStringLiteral("[SQLite]") + a.error));
        return nullptr;
    }
    if (!a.error.isEmpty() || a.sentencias.size() != 1) return entera();
    const QByteArray texto = a.sentencias.first().sql.toUtf8();
    const char* fin = texto.constData() + texto.size();
    const char* resto = nullptr;
    Preparada p;
    const int rc = sqlite3_prepare_v2(d_->db, texto.constData(), int(texto.size()), &p.st, &resto);
    if (rc != SQLITE_OK) {
        errores.Add(d_->Fallo(rc));
        return nullptr;
    }
    if (resto && !d_->SoloComentarios(resto, fin)) {
        errores.Add(ErrorUnaSentencia());
        return nullptr;
    }
    if (!p.st || sqlite3_column_count(p.st) == 0 || !sqlite3_stmt_readonly(p.st)) return entera();
    // A page written as a seek binds values of its own; any other parameter
    // is bound by the caller's values or by nothing, and then refused.
    const QVector<QVariant>& propios = a.valores;
    const int parametros = sqlite3_bind_parameter_count(p.st) - int(propios.size());
    if (!valores && parametros > 0) {
        errores.Add(ErrorParametroSinValor(sqlite3_bind_parameter_name(p.st, int(propios.size()) + 1)));
        return nullptr;
    }
    if (lectura.Empezada() && d_->observador) d_->observador(PasoLectura::Preparada);
    for (int i = 0; i < propios.size(); ++i) Enlazar(p.st, i + 1, propios.at(i));
    if (valores) {
        if (parametros != valores->size()) {
            errores.Add(ErrorMotor(kErrTextoRechazado, 0, QStringLiteral("07002"),
                                   QStringLiteral("[SQLite]La sentencia tiene %1 parámetros y se dieron %2 valores.")
                                       .arg(parametros)
                                       .arg(valores->size())));
            return nullptr;
        }
        for (int i = 0; i < valores->size(); ++i) Enlazar(p.st, i + 1, valores->at(i));
    }
    auto paso = std::make_unique<Paso>(*d_, std::exchange(p.st, nullptr), a.tiposPorAlias);
    if (lectura.Empezada()) {
        // Its first step inside the read; the rest follow that snapshot.
        paso->Adelantar(errores);
        if (lecturas.DelMomento()) d_->paginador.Volatil(escrita);
    }
    return paso;
}

// Every transaction of the program writes: it takes the write lock at its
// start (waiting for it like any statement), so a later write inside it never
// meets a database another connection changed meanwhile, which SQLite refuses
// at once, without waiting.
bool SqliteBackend::Iniciar(Errors& errores) {
    Datos::Cronometro cronometro(*d_, errores);
    return d_->Simple("BEGIN IMMEDIATE", errores);
}

bool SqliteBackend::Confirmar(Errors& errores) {
    // SQLite undoes the whole transaction itself after some failures (an
    // interrupted write among them): there is nothing left to confirm.
    if (d_->db && sqlite3_get_autocommit(d_->db)) {
        errores.Add(ErrorMotor(kErrTransaccionDeshecha, 0, QStringLiteral("25000"),
                               QStringLiteral("[SQLite]La transacción ya no está activa: se deshizo por un error "
                                              "anterior.")));
        return false;
    }
    Datos::Cronometro cronometro(*d_, errores);
    return d_->Simple("COMMIT", errores);
}

bool SqliteBackend::TransaccionActiva() const { return d_->db && !sqlite3_get_autocommit(d_->db); }

bool SqliteBackend::Deshacer(Errors& errores) {
    d_->contextoSucio = true;
    if (d_->db && sqlite3_get_autocommit(d_->db)) return true;   // already undone
    return d_->Simple("ROLLBACK", errores);
}

bool SqliteBackend::Tablas(Resultado& r, Errors&) {
    r = Resultado();
    r.columnas = {ColumnaTexto("TABLE_CATALOG"), ColumnaTexto("TABLE_SCHEMA"), ColumnaTexto("TABLE_NAME"),
                  ColumnaTexto("TABLE_TYPE")};
    QStringList tipos;
    const QStringList nombres = d_->Objetos(&tipos);
    for (int i = 0; i < nombres.size(); ++i) {
        const QString tipo = tipos.at(i) == QLatin1String("view") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
        r.filas.append({d_->base, QVariant(), nombres.at(i), tipo});
    }
    r.conFilas = true;
    return true;
}

bool SqliteBackend::Columnas(const QString& tabla, Resultado& r, Errors&) {
    r = Resultado();
    r.columnas = {ColumnaTexto("TABLE_CATALOG"), ColumnaTexto("TABLE_SCHEMA"), ColumnaTexto("TABLE_NAME"),
                  ColumnaTexto("COLUMN_NAME"), ColumnaEntera("ORDINAL_POSITION"), ColumnaEntera("DATA_TYPE", adSmallInt),
                  ColumnaEntera("CHARACTER_MAXIMUM_LENGTH"), ColumnaEntera("NUMERIC_PRECISION", adSmallInt),
                  ColumnaEntera("NUMERIC_SCALE", adSmallInt), ColumnaEntera("IS_NULLABLE", adBoolean)};
    QVector<Datos::ColumnaTabla> cols;
    for (const QString& objeto : d_->Objetos()) {
        if (!tabla.isEmpty() && objeto.compare(tabla, Qt::CaseInsensitive) != 0) continue;
        if (!d_->Describir(objeto, cols)) continue;
        for (int i = 0; i < cols.size(); ++i) {
            const Datos::ColumnaTabla& c = cols.at(i);
            TipoDeclarado t = LeerTipoDeclarado(c.tipo);
            if (t.tipo == 0) {
                t.tipo = adVarWChar;
                t.tamano = TamanoPorDefecto(adVarWChar);
            }
            const bool conLargo = EsTipoTexto(t.tipo) || t.tipo == adLongVarBinary;
            r.filas.append({d_->base, QVariant(), objeto, c.nombre, qint64(i + 1), qint64(t.tipo),
                            conLargo ? QVariant(t.tamano) : QVariant(),
                            t.tipo == adNumeric ? QVariant(qint64(t.precision)) : QVariant(),
                            t.tipo == adNumeric ? QVariant(qint64(t.escala)) : QVariant(),
                            QVariant(!c.noNulo && c.clave == 0)});
        }
    }
    r.conFilas = true;
    return true;
}

bool SqliteBackend::MismoNombreSqlite(const QString& a, const QString& b) {
    // The comparison the engine itself uses to find a table or view by name.
    return sqlite3_stricmp(a.toUtf8().constData(), b.toUtf8().constData()) == 0;
}

bool SqliteBackend::MismoNombreObjeto(const QString& a, const QString& b) { return MismoNombreSqlite(a, b); }

QStringList SqliteBackend::ClavePrimaria(const QString& tabla) {
    QVector<Datos::ColumnaTabla> cols;
    if (!d_->db || !d_->Describir(tabla, cols)) return {};
    QVector<Datos::ColumnaTabla> clave;
    for (const auto& c : cols)
        if (c.clave > 0) clave.append(c);
    std::sort(clave.begin(), clave.end(), [](const auto& a, const auto& b) { return a.clave < b.clave; });
    QStringList nombres;
    for (const auto& c : clave) nombres.append(c.nombre);
    return nombres;
}

void SqliteBackend::TiempoEspera(int segundos) {
    d_->tiempoEsperaMs = segundos > 0 ? segundos * 1000 : 0;
    d_->AplicarTiempoEspera();
}

}  // namespace ado
