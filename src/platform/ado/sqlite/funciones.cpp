#include "platform/ado/sqlite/funciones.h"

#include "platform/ado/fecha_texto.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/mensajes.h"
#include "platform/ado/sqlite/texto_utf8.h"
#include "platform/ado/sqlite/valores_sqlite.h"
#include "platform/ado/texto_celda.h"
#include "platform/ui/aplicacion.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace ado::sqlite {

namespace {

QString Texto(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void ResultadoTexto(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void ResultadoError(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

bool AlgunoNulo(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// A date value: a text in one of the date forms. `soloIso` accepts only the
// stored form "yyyy-MM-dd[ HH:mm:ss]", so that plain texts stay texts.
bool FechaDe(sqlite3_value* v, bool soloIso, FechaTexto& f) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!LeerFechaTexto(p, sqlite3_value_bytes(v), f)) return false;
    return !soloIso || (f.anioPrimero && !f.compacta);
}

// ---- getdate, random, system_user -------------------------------------------

void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    AnotarLecturaVolatil();
    ResultadoTexto(ctx, ui::app().Ahora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The program's clock is read on its own thread only: a statement on another
// thread that reads it fails (what it would learn would not hold anyway).
void GetDateSinReloj(sqlite3_context* ctx, int, sqlite3_value**) {
    AnotarLecturaVolatil();
    ResultadoError(ctx, QStringLiteral("La hora del programa no se lee fuera de su hilo."));
}

// SQLite's own, told as read.
void Random(sqlite3_context* ctx, int, sqlite3_value**) {
    AnotarLecturaVolatil();
    sqlite3_int64 r = 0;
    sqlite3_randomness(sizeof(r), &r);
    // abs() of the smallest value would stay negative.
    if (r < 0) r = -(r & LLONG_MAX);
    sqlite3_result_int64(ctx, r);
}

void RandomBlob(sqlite3_context* ctx, int, sqlite3_value** argv) {
    AnotarLecturaVolatil();
    const sqlite3_int64 n = std::max<sqlite3_int64>(1, sqlite3_value_int64(argv[0]));
    if (n > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1))
        return sqlite3_result_error_toobig(ctx);
    QByteArray b(qsizetype(n), Qt::Uninitialized);
    sqlite3_randomness(int(n), b.data());
    sqlite3_result_blob(ctx, b.constData(), int(n), SQLITE_TRANSIENT);
}

void SystemUser(sqlite3_context* ctx, int, sqlite3_value**) {
    AnotarLecturaDeConexion();
    const auto* usuario = static_cast<const QByteArray*>(sqlite3_user_data(ctx));
    if (!usuario) {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        return;
    }
    sqlite3_result_text(ctx, usuario->constData(), int(usuario->size()), SQLITE_TRANSIENT);
}

// The connection's own last actions, told as read: they change with its
// statements without changing anything the moment of a read holds (a write
// of no rows sets changes() to 0).
void UltimoId(sqlite3_context* ctx, int, sqlite3_value**) {
    AnotarLecturaVolatil();
    sqlite3_result_int64(ctx, sqlite3_last_insert_rowid(sqlite3_context_db_handle(ctx)));
}

void Cambios(sqlite3_context* ctx, int, sqlite3_value**) {
    AnotarLecturaVolatil();
    sqlite3_result_int64(ctx, sqlite3_changes64(sqlite3_context_db_handle(ctx)));
}

void CambiosTotales(sqlite3_context* ctx, int, sqlite3_value**) {
    AnotarLecturaVolatil();
    sqlite3_result_int64(ctx, sqlite3_total_changes64(sqlite3_context_db_handle(ctx)));
}

// ---- len, charindex ---------------------------------------------------------

void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_BLOB) return sqlite3_result_int(ctx, sqlite3_value_bytes(v));
    const auto* p = sqlite3_value_text(v);
    const int n = SinBlancosFinales(p, sqlite3_value_bytes(v));
    int caracteres = 0;
    for (int i = 0; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) ++caracteres;
    sqlite3_result_int(ctx, caracteres);
}

void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AlgunoNulo(argc, argv)) return sqlite3_result_null(ctx);
    const QString buscado = Texto(argv[0]);
    const QString texto = Texto(argv[1]);
    qint64 inicio = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (inicio < 1) inicio = 1;
    if (buscado.isEmpty() || inicio > texto.size()) return sqlite3_result_int(ctx, 0);
    const qsizetype en = texto.indexOf(buscado, qsizetype(inicio - 1), Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, en < 0 ? 0 : en + 1);
}

// ---- fn_solo_fecha ------------------------------------------------------------

void SoloFecha(sqlite3_context* ctx, int, sqlite3_value** argv) {
    FechaTexto f;
    if (!FechaDe(argv[0], false, f)) return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, TextoIso(f).left(10));
}

// ---- like -----------------------------------------------------------------------

// A "[...]" set of a pattern as SQL Server reads it ("[abc]", "[a-f]",
// "[^x]"), `q` just after its "[": -1 when no "]" closes it (the "[" is then
// an ordinary character); else whether `ct` belongs to it, with `q` moved
// past the set. "[%]", "[_]" and "[[]" are how a search writes those characters.
int EnConjunto(const unsigned char*& q, const unsigned char* fin, char32_t ct) {
    const unsigned char* r = q;
    bool negado = false;
    if (r < fin && *r == '^') {
        negado = true;
        ++r;
    }
    const char32_t c = Plegado(ct);
    bool dentro = false, primero = true;
    while (r < fin) {
        const char32_t a = SiguienteCodigo(r, fin);
        if (a == ']' && !primero) {
            q = r;
            return ct != 0 && dentro != negado ? 1 : 0;
        }
        primero = false;
        char32_t b = a;
        if (r + 1 < fin && *r == '-' && r[1] != ']') {
            ++r;
            b = SiguienteCodigo(r, fin);
        }
        if (c >= Plegado(a) && c <= Plegado(b)) dentro = true;
    }
    return -1;
}

bool Coincide(const unsigned char* patron, const unsigned char* finPatron, const unsigned char* texto,
              const unsigned char* finTexto, char32_t escape) {
    const unsigned char* p = patron;
    const unsigned char* t = texto;
    const unsigned char* pComodin = nullptr;   // after the last % seen
    const unsigned char* tComodin = nullptr;   // where that % started matching
    for (;;) {
        if (p < finPatron) {
            char32_t c = SiguienteCodigo(p, finPatron);
            bool literal = false;
            if (escape && c == escape && p < finPatron) {
                c = SiguienteCodigo(p, finPatron);
                literal = true;
            }
            int enConjunto = -1;
            const unsigned char* trasConjunto = p;
            const unsigned char* sigTexto = t;
            if (!literal && c == '[') {
                const char32_t ct = t < finTexto ? SiguienteCodigo(sigTexto, finTexto) : 0;
                enConjunto = EnConjunto(trasConjunto, finPatron, ct);
            }
            if (enConjunto >= 0) {
                if (enConjunto == 1 && t < finTexto) {
                    p = trasConjunto;
                    t = sigTexto;
                    continue;
                }
            } else {
                if (!literal && c == '%') {
                    pComodin = p;
                    tComodin = t;
                    continue;
                }
                if (t < finTexto) {
                    const unsigned char* siguiente = t;
                    const char32_t ct = SiguienteCodigo(siguiente, finTexto);
                    if ((!literal && c == '_') || Plegado(ct) == Plegado(c)) {
                        t = siguiente;
                        continue;
                    }
                }
            }
        } else if (t >= finTexto) {
            return true;
        }
        // Mismatch: let the last % take one more character.
        if (!pComodin || tComodin >= finTexto) return false;
        SiguienteCodigo(tComodin, finTexto);
        t = tComodin;
        p = pComodin;
    }
}

void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AlgunoNulo(argc, argv)) return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc > 2) {
        const auto* e = sqlite3_value_text(argv[2]);
        const auto* finE = e + sqlite3_value_bytes(argv[2]);
        if (e < finE) escape = SiguienteCodigo(e, finE);
        if (escape == 0 || e != finE)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    }
    const auto* pat = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* txt = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    if (!pat || !txt) return sqlite3_result_null(ctx);
    bool si = Coincide(pat, pat + np, txt, txt + nt, escape);
    if (!si) {
        // SQL Server ignores the trailing blanks of the text matched.
        const int sinBlancos = SinBlancosFinales(txt, nt);
        if (sinBlancos != nt) si = Coincide(pat, pat + np, txt, txt + sinBlancos, escape);
    }
    sqlite3_result_int(ctx, si ? 1 : 0);
}

// ---- sqlsrv_convert ------------------------------------------------------------

const char* const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A date's text in one of SQL Server's styles, written byte by byte: the
// grid converts every date of every shown row, so no text object is made
// per part. Every style's text is ASCII and short.
class TextoFecha {
public:
    explicit TextoFecha(const FechaTexto& f) : f_(f) {}
    const char* Datos() const { return b_; }
    int Largo() const { return n_; }
    // The text with its closing NUL: handed to SQLite so, the value is
    // already terminated when its reader asks for it, and not copied again.
    const char* Terminado() {
        b_[n_] = '\0';
        return b_;
    }

    TextoFecha& C(char c) {
        b_[n_++] = c;
        return *this;
    }
    TextoFecha& S(const char* s) {
        while (*s) b_[n_++] = *s++;
        return *this;
    }
    // `ancho` digits of `v`, zeros in front.
    TextoFecha& N(int v, int ancho) {
        for (int i = ancho - 1; i >= 0; --i, v /= 10) b_[n_ + i] = char('0' + v % 10);
        n_ += ancho;
        return *this;
    }
    // Two places, a blank in front of a single digit.
    TextoFecha& B(int v) { return v < 10 ? C(' ').C(char('0' + v)) : N(v, 2); }
    TextoFecha& Mes() { return S(kMeses[f_.mes - 1]); }
    TextoFecha& Hms() { return N(f_.hora, 2).C(':').N(f_.minuto, 2).C(':').N(f_.segundo, 2); }
    TextoFecha& AmPm(bool conSegundos) {
        B(f_.hora % 12 == 0 ? 12 : f_.hora % 12).C(':').N(f_.minuto, 2);
        if (conSegundos) C(':').N(f_.segundo, 2).C(':').N(f_.milis, 3);
        return S(f_.hora < 12 ? "AM" : "PM");
    }
    TextoFecha& Y4() { return N(f_.anio, 4); }
    TextoFecha& Y2() { return N(f_.anio % 100, 2); }
    TextoFecha& M() { return N(f_.mes, 2); }
    TextoFecha& D() { return N(f_.dia, 2); }

private:
    const FechaTexto& f_;
    char b_[64];
    int n_ = 0;
};

// SQL Server's date styles; false for a style it does not have here.
bool ConEstilo(const FechaTexto& f, int estilo, TextoFecha& s) {
    switch (estilo) {
    case 0: case 100: s.Mes().C(' ').B(f.dia).C(' ').Y4().C(' ').AmPm(false); return true;
    case 9: case 109: s.Mes().C(' ').B(f.dia).C(' ').Y4().C(' ').AmPm(true); return true;
    case 1: s.M().C('/').D().C('/').Y2(); return true;
    case 101: s.M().C('/').D().C('/').Y4(); return true;
    case 2: s.Y2().C('.').M().C('.').D(); return true;
    case 102: s.Y4().C('.').M().C('.').D(); return true;
    case 3: s.D().C('/').M().C('/').Y2(); return true;
    case 103: s.D().C('/').M().C('/').Y4(); return true;
    case 4: s.D().C('.').M().C('.').Y2(); return true;
    case 104: s.D().C('.').M().C('.').Y4(); return true;
    case 5: s.D().C('-').M().C('-').Y2(); return true;
    case 105: s.D().C('-').M().C('-').Y4(); return true;
    case 6: s.D().C(' ').Mes().C(' ').Y2(); return true;
    case 106: s.D().C(' ').Mes().C(' ').Y4(); return true;
    case 7: s.Mes().C(' ').D().S(", ").Y2(); return true;
    case 107: s.Mes().C(' ').D().S(", ").Y4(); return true;
    case 8: case 24: case 108: s.Hms(); return true;
    case 10: s.M().C('-').D().C('-').Y2(); return true;
    case 110: s.M().C('-').D().C('-').Y4(); return true;
    case 11: s.Y2().C('/').M().C('/').D(); return true;
    case 111: s.Y4().C('/').M().C('/').D(); return true;
    case 12: s.Y2().M().D(); return true;
    case 112: s.Y4().M().D(); return true;
    case 13: case 113: s.D().C(' ').Mes().C(' ').Y4().C(' ').Hms().C(':').N(f.milis, 3); return true;
    case 14: case 114: s.Hms().C(':').N(f.milis, 3); return true;
    case 20: case 120: s.Y4().C('-').M().C('-').D().C(' ').Hms(); return true;
    case 21: case 25: case 121: s.Y4().C('-').M().C('-').D().C(' ').Hms().C('.').N(f.milis, 3); return true;
    case 23: s.Y4().C('-').M().C('-').D(); return true;
    case 126:
        s.Y4().C('-').M().C('-').D().C('T').Hms();
        if (f.milis) s.C('.').N(f.milis, 3);
        return true;
    default:
        return false;
    }
}

QString NumeroComoTexto(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(v));
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

enum class Destino { Texto, TextoFijo, Decimal, Dinero, Real, Entero, Bit, FechaHora, Fecha, Binario, Otro };

struct TipoDestino {
    QString nombre;       // "nvarchar", "decimal", ...
    Destino destino = Destino::Otro;
    int longitud = -1;    // (n); -1 none, 0 for "max"
    int escala = 0;       // decimal(p, s)
};

Destino DestinoDe(const QString& n) {
    static const struct {
        const char* nombre;
        Destino destino;
    } kTipos[] = {{"nvarchar", Destino::Texto},      {"varchar", Destino::Texto},      {"text", Destino::Texto},
                  {"ntext", Destino::Texto},         {"sysname", Destino::Texto},      {"char", Destino::TextoFijo},
                  {"nchar", Destino::TextoFijo},     {"decimal", Destino::Decimal},    {"numeric", Destino::Decimal},
                  {"money", Destino::Dinero},        {"smallmoney", Destino::Dinero},  {"float", Destino::Real},
                  {"real", Destino::Real},           {"int", Destino::Entero},         {"integer", Destino::Entero},
                  {"bigint", Destino::Entero},       {"smallint", Destino::Entero},    {"tinyint", Destino::Entero},
                  {"bit", Destino::Bit},             {"datetime", Destino::FechaHora}, {"smalldatetime", Destino::FechaHora},
                  {"datetime2", Destino::FechaHora}, {"date", Destino::Fecha},         {"varbinary", Destino::Binario},
                  {"binary", Destino::Binario},      {"image", Destino::Binario}};
    for (const auto& t : kTipos)
        if (n == QLatin1String(t.nombre)) return t.destino;
    return Destino::Otro;
}

TipoDestino LeerTipo(QString t) {
    t = t.toLower();
    t.remove(QLatin1Char(' '));
    TipoDestino d;
    const qsizetype abre = t.indexOf(QLatin1Char('('));
    d.nombre = abre < 0 ? t : t.left(abre);
    d.destino = DestinoDe(d.nombre);
    if (abre >= 0) {
        const QString dentro = t.mid(abre + 1).section(QLatin1Char(')'), 0, 0);
        const QStringList partes = dentro.split(QLatin1Char(','));
        if (partes.value(0) == QLatin1String("max")) d.longitud = 0;
        else d.longitud = partes.value(0).toInt();
        d.escala = partes.value(1).toInt();
    }
    return d;
}

// The target type of a call. The type is a constant of the statement, so it
// is read once and kept with the statement for the calls on the next rows.
const TipoDestino& TipoDe(sqlite3_context* ctx, sqlite3_value* nombre) {
    if (const auto* guardado = static_cast<const TipoDestino*>(sqlite3_get_auxdata(ctx, 0))) return *guardado;
    auto* nuevo = new TipoDestino(LeerTipo(Texto(nombre)));
    sqlite3_set_auxdata(ctx, 0, nuevo, [](void* p) { delete static_cast<TipoDestino*>(p); });
    // SQLite frees it at once when it cannot keep it (the argument is not a
    // constant): read it again for this call.
    if (const auto* guardado = static_cast<const TipoDestino*>(sqlite3_get_auxdata(ctx, 0))) return *guardado;
    thread_local TipoDestino suelto;
    suelto = LeerTipo(Texto(nombre));
    return suelto;
}

// Characters of a UTF-8 text.
int Caracteres(const unsigned char* p, int n) {
    int c = 0;
    for (int i = 0; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) ++c;
    return c;
}

double Redondear(double v, int escala) {
    // The usual scales' factors written out: a page converts thousands of amounts.
    static constexpr double kFactores[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    const double factor = escala >= 0 && escala < int(std::size(kFactores)) ? kFactores[escala] : std::pow(10.0, escala);
    const double x = v * factor;
    // Half away from zero, as SQL Server does, also for values such as 2.675
    // whose binary form falls just below the half.
    const double r = std::round(x + std::copysign(std::fabs(x) * 4 * DBL_EPSILON, x));
    return r / factor;
}

// A number from a value, as SQL Server converts text to numbers.
bool Numero(sqlite3_value* v, double& d) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: d = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: d = sqlite3_value_double(v); return true;
    default: {
        const QString t = Texto(v).trimmed();
        if (t.isEmpty()) {
            d = 0;
            return true;
        }
        bool ok = false;
        d = t.toDouble(&ok);
        return ok;
    }
    }
}

QString TextoDeValor(sqlite3_value* v) {
    const QString t = Texto(v);
    return t.size() > 30 ? t.left(30) + QStringLiteral("...") : t;
}

void AFecha(sqlite3_context* ctx, sqlite3_value* v, bool soloFecha) {
    FechaTexto f;
    const int clase = sqlite3_value_type(v);
    if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) {
        // Days since SQL Server's zero date.
        const double dias = sqlite3_value_double(v);
        const QDateTime cero(QDate(1900, 1, 1), QTime(0, 0));
        f = DesdeDateTime(cero.addMSecs(qint64(std::llround(dias * 86400000.0))));
    } else if (clase == SQLITE_TEXT && Texto(v).trimmed().isEmpty()) {
        f.anio = 1900;
        f.mes = 1;
        f.dia = 1;
    } else if (!FechaDe(v, false, f)) {
        return ResultadoError(ctx, QStringLiteral("Error de conversión al convertir la fecha y/o la hora a "
                                                  "partir de una cadena de caracteres."));
    }
    const QString iso = TextoIso(f);
    ResultadoTexto(ctx, soloFecha ? iso.left(10) : iso);
}

// Whether a date's text of `largo` letters goes to `tipo` as it is, neither
// cut nor padded.
bool FechaEntera(const TipoDestino& tipo, int largo) {
    return tipo.longitud <= 0 || largo == tipo.longitud ||
           (tipo.destino != Destino::TextoFijo && largo < tipo.longitud);
}

// Style 103 of a date in the stored form, its bytes moved to their places:
// the grid converts the date of every row it reads so, and reading the
// text field by field and writing it again was most of a page's
// conversions. Any other text, or a length that cuts or pads it, takes the
// general road; false then.
bool DiaMesAnio(sqlite3_context* ctx, const TipoDestino& tipo, sqlite3_value* valor, sqlite3_value* estilo) {
    if (sqlite3_value_type(valor) != SQLITE_TEXT || sqlite3_value_int(estilo) != 103) return false;
    constexpr int kLargo = 10;
    if (!FechaEntera(tipo, kLargo)) return false;
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(valor));
    const int n = sqlite3_value_bytes(valor);
    if (!p || !EnFormaGuardada(p, n) || !FechaPosible(p, n)) return false;
    const char texto[kLargo + 1] = {p[8], p[9], '/', p[5], p[6], '/', p[0], p[1], p[2], p[3], '\0'};
    sqlite3_result_text(ctx, texto, -1, SQLITE_TRANSIENT);
    return true;
}

// CONVERT to a text type: a date in its style, a number as SQL Server
// writes it, any other text as it is, cut (and padded for char) to the
// length asked. `fechas` false: a text column's value, never read as a date.
void ATexto(sqlite3_context* ctx, const TipoDestino& tipo, sqlite3_value* valor, int argc, sqlite3_value** argv,
            bool fechas = true) {
    const bool conEstilo = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const bool fijo = tipo.destino == Destino::TextoFijo;
    if (fechas && conEstilo && DiaMesAnio(ctx, tipo, valor, argv[2])) return;
    FechaTexto f;
    if (fechas && FechaDe(valor, !conEstilo, f)) {
        TextoFecha s(f);
        if (!ConEstilo(f, conEstilo ? sqlite3_value_int(argv[2]) : 0, s))
            return ResultadoError(ctx, QStringLiteral("Estilo de conversión no admitido"));
        if (FechaEntera(tipo, s.Largo()))
            return sqlite3_result_text(ctx, s.Terminado(), -1, SQLITE_TRANSIENT);
        ResultadoTexto(ctx, QString::fromLatin1(s.Datos(), s.Largo()).leftJustified(tipo.longitud, QLatin1Char(' '),
                                                                                    true));
        return;
    }
    const int clase = sqlite3_value_type(valor);
    if (clase == SQLITE_TEXT && tipo.longitud <= 0) return sqlite3_result_value(ctx, valor);
    if (clase == SQLITE_TEXT && !fijo &&
        Caracteres(sqlite3_value_text(valor), sqlite3_value_bytes(valor)) <= tipo.longitud)
        return sqlite3_result_value(ctx, valor);
    QString s = (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) ? NumeroComoTexto(valor) : Texto(valor);
    if (tipo.longitud > 0) {
        s.truncate(tipo.longitud);
        if (fijo) s = s.leftJustified(tipo.longitud, QLatin1Char(' '));
    }
    ResultadoTexto(ctx, s);
}

void Convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* valor = argv[1];
    if (sqlite3_value_type(valor) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const TipoDestino& tipo = TipoDe(ctx, argv[0]);

    switch (tipo.destino) {
    case Destino::Texto:
    case Destino::TextoFijo:
        return ATexto(ctx, tipo, valor, argc, argv);
    case Destino::Decimal:
    case Destino::Dinero: {
        double d = 0;
        if (!Numero(valor, d))
            return ResultadoError(ctx, QStringLiteral("Error al convertir el tipo de datos nvarchar a numeric."));
        const int escala = tipo.destino == Destino::Dinero ? 4 : (tipo.longitud > 0 ? tipo.escala : 0);
        return sqlite3_result_double(ctx, Redondear(d, escala));
    }
    case Destino::Real: {
        double d = 0;
        if (!Numero(valor, d))
            return ResultadoError(ctx, QStringLiteral("Error al convertir el tipo de datos nvarchar a float."));
        return sqlite3_result_double(ctx, d);
    }
    case Destino::Entero:
    case Destino::Bit: {
        qint64 entero = 0;
        switch (sqlite3_value_type(valor)) {
        case SQLITE_INTEGER: entero = sqlite3_value_int64(valor); break;
        case SQLITE_FLOAT: entero = qint64(std::trunc(sqlite3_value_double(valor))); break;
        default: {
            const QString t = Texto(valor).trimmed();
            bool ok = t.isEmpty();
            if (!ok) entero = t.toLongLong(&ok);
            if (!ok)
                return ResultadoError(ctx, QStringLiteral("Error de conversión al convertir el valor nvarchar '%1' "
                                                          "al tipo de datos %2.")
                                               .arg(TextoDeValor(valor), tipo.nombre));
        }
        }
        if (tipo.destino == Destino::Bit) entero = entero != 0;
        return sqlite3_result_int64(ctx, entero);
    }
    case Destino::FechaHora:
        return AFecha(ctx, valor, false);
    case Destino::Fecha:
        return AFecha(ctx, valor, true);
    case Destino::Binario: {
        const void* p = sqlite3_value_blob(valor);
        return sqlite3_result_blob(ctx, p, sqlite3_value_bytes(valor), SQLITE_TRANSIENT);
    }
    case Destino::Otro:
        break;
    }
    ResultadoError(ctx, QStringLiteral("Tipo de datos no admitido en la conversión: %1").arg(Texto(argv[0])));
}

// CONVERT of a text column to a text type: its value as stored.
void ConvertTexto(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* valor = argv[1];
    if (sqlite3_value_type(valor) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const TipoDestino& tipo = TipoDe(ctx, argv[0]);
    if (tipo.destino != Destino::Texto && tipo.destino != Destino::TextoFijo) return Convert(ctx, argc, argv);
    ATexto(ctx, tipo, valor, argc, argv, false);
}

// CONVERT of a numeric column: a text stored there (which the file lets
// another program write) is no number SQL Server could hold. To a text type
// it is never read as a date; to a type it cannot become, it stays as stored,
// so one such value does not stop a whole read.
void ConvertNumero(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* valor = argv[1];
    if (sqlite3_value_type(valor) != SQLITE_TEXT) return Convert(ctx, argc, argv);
    const TipoDestino& tipo = TipoDe(ctx, argv[0]);
    switch (tipo.destino) {
    case Destino::Texto:
    case Destino::TextoFijo:
        return ATexto(ctx, tipo, valor, argc, argv, false);
    case Destino::Decimal:
    case Destino::Dinero:
    case Destino::Real: {
        double d = 0;
        if (!Numero(valor, d)) return sqlite3_result_value(ctx, valor);
        break;
    }
    case Destino::Entero:
    case Destino::Bit: {
        const QString t = Texto(valor).trimmed();
        bool ok = t.isEmpty();
        if (!ok) t.toLongLong(&ok);
        if (!ok) return sqlite3_result_value(ctx, valor);
        break;
    }
    default:
        break;
    }
    Convert(ctx, argc, argv);
}

// ---- vq_texto_celda -------------------------------------------------------------

// A cell's text made in place, with the decimal separator given: a search
// in every column asks it of every value of every row.
class TextoCeldaNumero {
public:
    // `separador`: its UTF-8 bytes.
    explicit TextoCeldaNumero(QByteArrayView separador) : separador_(separador) {}

    // A number as the grid writes one: its shortest form, never in exponent
    // notation; no "-0".
    void Real(double d) {
        if (d == 0) d = 0;
        Escribir(std::to_chars(b_, b_ + sizeof(b_), d, std::chars_format::fixed), d);
    }
    // With `decimales` decimals; what rounds to zero is zero, never "-0,00".
    void Fijo(double d, int decimales) {
        if (!std::isfinite(d)) return Real(d);
        const int n = ado::Fijo(d, decimales, b_);
        Escribir(n ? std::to_chars_result{b_ + n, std::errc()} : std::to_chars_result{b_, std::errc::value_too_large}, d);
    }
    void Entero(qint64 v) { t_ = QByteArray(b_, std::to_chars(b_, b_ + sizeof(b_), v).ptr - b_); }
    void Dar(sqlite3_context* ctx) const { sqlite3_result_text(ctx, t_.constData(), int(t_.size()), SQLITE_TRANSIENT); }

private:
    void Escribir(std::to_chars_result r, double d) {
        // Not finite: as Qt writes it.
        if (r.ec != std::errc()) {
            t_ = QByteArray::number(d);
            return;
        }
        t_.clear();
        for (const char* p = b_; p < r.ptr; ++p) {
            if (*p == '.') t_.append(separador_.data(), separador_.size());
            else t_.append(*p);
        }
    }

    QByteArrayView separador_;
    char b_[kLargoFijo];
    QByteArray t_;
};

// A BIT column's value as the record layer reads it: a number is true when
// not zero, and the texts "1", "-1", "true", "0" and "false" say which;
// anything else shows as stored.
std::optional<bool> Logico(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0;
    case SQLITE_TEXT: return LogicoDeTexto(Texto(v));
    default: return std::nullopt;
    }
}

void TextoCelda(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    const int clase = sqlite3_value_type(v);
    if (clase == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int forma = sqlite3_value_int(argv[1]);
    if (forma == kFormaLogica) {
        if (const std::optional<bool> b = Logico(v))
            return sqlite3_result_text(ctx, *b ? "Verdadero" : "Falso", -1, SQLITE_STATIC);
    }
    if (clase == SQLITE_TEXT) return sqlite3_result_value(ctx, v);
    if (clase == SQLITE_BLOB) {
        // Bytes show one letter each.
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return ResultadoTexto(ctx, QString::fromLatin1(p, sqlite3_value_bytes(v)));
    }
    const auto* sep = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
    const int largoSep = sqlite3_value_bytes(argv[2]);
    TextoCeldaNumero t(largoSep > 0 ? QByteArrayView(sep, largoSep) : QByteArrayView(","));
    if (forma >= 0)
        t.Fijo(clase == SQLITE_INTEGER ? double(sqlite3_value_int64(v)) : sqlite3_value_double(v), forma);
    else if (clase == SQLITE_INTEGER)
        t.Entero(sqlite3_value_int64(v));
    else
        t.Real(sqlite3_value_double(v));
    t.Dar(ctx);
}

// sqlsrv_filas(n, clausula): the count of a TOP, OFFSET or FETCH known only
// as the statement runs. SQL Server refuses a negative or null one; the
// engine would read a negative LIMIT as no limit at all.
void Filas(sqlite3_context* ctx, int, sqlite3_value** v) {
    const QString clausula = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[1])));
    QString error;
    switch (sqlite3_value_numeric_type(v[0])) {
    case SQLITE_NULL:
        error = mensajes::CuentaNula(clausula);
        break;
    case SQLITE_INTEGER:
        if (sqlite3_value_int64(v[0]) < 0) error = mensajes::CuentaNegativa(clausula);
        break;
    case SQLITE_FLOAT:
        if (sqlite3_value_double(v[0]) < 0) error = mensajes::CuentaNegativa(clausula);
        break;
    default:
        break;
    }
    if (!error.isEmpty()) return ResultadoError(ctx, error);
    sqlite3_result_value(ctx, v[0]);
}

}  // namespace

bool CoincideLike(const QByteArray& patron, const QByteArray& texto, char32_t escape) {
    const auto* p = reinterpret_cast<const unsigned char*>(patron.constData());
    const auto* t = reinterpret_cast<const unsigned char*>(texto.constData());
    return Coincide(p, p + patron.size(), t, t + texto.size(), escape);
}

void RegistrarFunciones(sqlite3* db, const QByteArray* usuario, bool relojDelPrograma) {
    const int fijo = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "getdate", 0, SQLITE_UTF8, nullptr, relojDelPrograma ? &GetDate : &GetDateSinReloj,
                            nullptr, nullptr);
    sqlite3_create_function(db, "random", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, &Random, nullptr, nullptr);
    sqlite3_create_function(db, "randomblob", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, &RandomBlob, nullptr,
                            nullptr);
    sqlite3_create_function(db, "system_user", 0, SQLITE_UTF8, const_cast<QByteArray*>(usuario), &SystemUser,
                            nullptr, nullptr);
    sqlite3_create_function(db, "last_insert_rowid", 0, SQLITE_UTF8, nullptr, &UltimoId, nullptr, nullptr);
    sqlite3_create_function(db, "changes", 0, SQLITE_UTF8, nullptr, &Cambios, nullptr, nullptr);
    sqlite3_create_function(db, "total_changes", 0, SQLITE_UTF8, nullptr, &CambiosTotales, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, fijo, nullptr, &Len, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 2, fijo, nullptr, &CharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 3, fijo, nullptr, &CharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "fn_solo_fecha", 1, fijo, nullptr, &SoloFecha, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_convert", 2, fijo, nullptr, &Convert, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_convert", 3, fijo, nullptr, &Convert, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_texto", 2, fijo, nullptr, &ConvertTexto, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_numero", 2, fijo, nullptr, &ConvertNumero, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_numero", 3, fijo, nullptr, &ConvertNumero, nullptr, nullptr);
    sqlite3_create_function(db, kFuncionTextoCelda, 3, fijo, nullptr, &TextoCelda, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_filas", 2, fijo, nullptr, &Filas, nullptr, nullptr);
    sqlite3_create_function(db, "like", 2, fijo, nullptr, &Like, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, fijo, nullptr, &Like, nullptr, nullptr);
}

}  // namespace ado::sqlite
