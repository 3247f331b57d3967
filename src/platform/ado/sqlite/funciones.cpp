#include "platform/ado/sqlite/funciones.h"

#include "platform/ado/fecha_texto.h"
#include "platform/ado/sqlite/texto_utf8.h"
#include "platform/ui/aplicacion.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>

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

// ---- getdate, system_user --------------------------------------------------

void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultadoTexto(ctx, ui::app().Ahora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void SystemUser(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* usuario = static_cast<const QByteArray*>(sqlite3_user_data(ctx));
    if (!usuario) {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        return;
    }
    sqlite3_result_text(ctx, usuario->constData(), int(usuario->size()), SQLITE_TRANSIENT);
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

QString Dos(int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); }
QString Cuatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
QString Tres(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QString HoraAmPm(const FechaTexto& f, bool conSegundos) {
    const int h12 = f.hora % 12 == 0 ? 12 : f.hora % 12;
    QString s = QStringLiteral("%1:%2").arg(h12, 2).arg(Dos(f.minuto));
    if (conSegundos) s += QLatin1Char(':') + Dos(f.segundo) + QLatin1Char(':') + Tres(f.milis);
    return s + (f.hora < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// SQL Server's date styles; false for a style it does not have here.
bool ConEstilo(const FechaTexto& f, int estilo, QString& s) {
    const QString mes = QString::fromLatin1(kMeses[f.mes - 1]);
    const QString hms = Dos(f.hora) + QLatin1Char(':') + Dos(f.minuto) + QLatin1Char(':') + Dos(f.segundo);
    const QString yyyy = Cuatro(f.anio), yy = Dos(f.anio), mm = Dos(f.mes), dd = Dos(f.dia);
    switch (estilo) {
    case 0: case 100:
        s = mes + QStringLiteral(" %1 ").arg(f.dia, 2) + yyyy + QLatin1Char(' ') + HoraAmPm(f, false);
        return true;
    case 9: case 109:
        s = mes + QStringLiteral(" %1 ").arg(f.dia, 2) + yyyy + QLatin1Char(' ') + HoraAmPm(f, true);
        return true;
    case 1: s = mm + '/' + dd + '/' + yy; return true;
    case 101: s = mm + '/' + dd + '/' + yyyy; return true;
    case 2: s = yy + '.' + mm + '.' + dd; return true;
    case 102: s = yyyy + '.' + mm + '.' + dd; return true;
    case 3: s = dd + '/' + mm + '/' + yy; return true;
    case 103: s = dd + '/' + mm + '/' + yyyy; return true;
    case 4: s = dd + '.' + mm + '.' + yy; return true;
    case 104: s = dd + '.' + mm + '.' + yyyy; return true;
    case 5: s = dd + '-' + mm + '-' + yy; return true;
    case 105: s = dd + '-' + mm + '-' + yyyy; return true;
    case 6: s = dd + ' ' + mes + ' ' + yy; return true;
    case 106: s = dd + ' ' + mes + ' ' + yyyy; return true;
    case 7: s = mes + ' ' + dd + QStringLiteral(", ") + yy; return true;
    case 107: s = mes + ' ' + dd + QStringLiteral(", ") + yyyy; return true;
    case 8: case 24: case 108: s = hms; return true;
    case 10: s = mm + '-' + dd + '-' + yy; return true;
    case 110: s = mm + '-' + dd + '-' + yyyy; return true;
    case 11: s = yy + '/' + mm + '/' + dd; return true;
    case 111: s = yyyy + '/' + mm + '/' + dd; return true;
    case 12: s = yy + mm + dd; return true;
    case 112: s = yyyy + mm + dd; return true;
    case 13: case 113:
        s = dd + ' ' + mes + ' ' + yyyy + ' ' + hms + ':' + Tres(f.milis);
        return true;
    case 14: case 114: s = hms + ':' + Tres(f.milis); return true;
    case 20: case 120: s = yyyy + '-' + mm + '-' + dd + ' ' + hms; return true;
    case 21: case 25: case 121: s = yyyy + '-' + mm + '-' + dd + ' ' + hms + '.' + Tres(f.milis); return true;
    case 23: s = yyyy + '-' + mm + '-' + dd; return true;
    case 126:
        s = yyyy + '-' + mm + '-' + dd + 'T' + hms;
        if (f.milis) s += '.' + Tres(f.milis);
        return true;
    default:
        return false;
    }
}

QString NumeroComoTexto(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(v));
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

struct TipoDestino {
    QString nombre;       // "nvarchar", "decimal", ...
    int longitud = -1;    // (n); -1 none, 0 for "max"
    int escala = 0;       // decimal(p, s)
};

TipoDestino LeerTipo(QString t) {
    t = t.toLower();
    t.remove(QLatin1Char(' '));
    TipoDestino d;
    const qsizetype abre = t.indexOf(QLatin1Char('('));
    d.nombre = abre < 0 ? t : t.left(abre);
    if (abre >= 0) {
        const QString dentro = t.mid(abre + 1).section(QLatin1Char(')'), 0, 0);
        const QStringList partes = dentro.split(QLatin1Char(','));
        if (partes.value(0) == QLatin1String("max")) d.longitud = 0;
        else d.longitud = partes.value(0).toInt();
        d.escala = partes.value(1).toInt();
    }
    return d;
}

bool EsTipoTexto(const QString& n) {
    return n == QLatin1String("nvarchar") || n == QLatin1String("varchar") || n == QLatin1String("char") ||
           n == QLatin1String("nchar") || n == QLatin1String("text") || n == QLatin1String("ntext") ||
           n == QLatin1String("sysname");
}

double Redondear(double v, int escala) {
    const double factor = std::pow(10.0, escala);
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

void Convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* valor = argv[1];
    if (sqlite3_value_type(valor) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const TipoDestino tipo = LeerTipo(Texto(argv[0]));
    const bool conEstilo = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const QString& n = tipo.nombre;

    if (EsTipoTexto(n)) {
        QString s;
        FechaTexto f;
        if (FechaDe(valor, !conEstilo, f)) {
            if (!ConEstilo(f, conEstilo ? sqlite3_value_int(argv[2]) : 0, s))
                return ResultadoError(ctx, QStringLiteral("Estilo de conversión no admitido"));
        } else if (sqlite3_value_type(valor) == SQLITE_INTEGER || sqlite3_value_type(valor) == SQLITE_FLOAT) {
            s = NumeroComoTexto(valor);
        } else {
            s = Texto(valor);
        }
        if (tipo.longitud > 0) {
            s.truncate(tipo.longitud);
            if (n == QLatin1String("char") || n == QLatin1String("nchar"))
                s = s.leftJustified(tipo.longitud, QLatin1Char(' '));
        }
        return ResultadoTexto(ctx, s);
    }
    if (n == QLatin1String("decimal") || n == QLatin1String("numeric") || n == QLatin1String("money") ||
        n == QLatin1String("smallmoney")) {
        double d = 0;
        if (!Numero(valor, d))
            return ResultadoError(ctx, QStringLiteral("Error al convertir el tipo de datos nvarchar a numeric."));
        const int escala = n.endsWith(QLatin1String("money")) ? 4 : (tipo.longitud > 0 ? tipo.escala : 0);
        return sqlite3_result_double(ctx, Redondear(d, escala));
    }
    if (n == QLatin1String("float") || n == QLatin1String("real")) {
        double d = 0;
        if (!Numero(valor, d))
            return ResultadoError(ctx, QStringLiteral("Error al convertir el tipo de datos nvarchar a float."));
        return sqlite3_result_double(ctx, d);
    }
    if (n == QLatin1String("int") || n == QLatin1String("integer") || n == QLatin1String("bigint") ||
        n == QLatin1String("smallint") || n == QLatin1String("tinyint") || n == QLatin1String("bit")) {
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
                                               .arg(TextoDeValor(valor), n));
        }
        }
        if (n == QLatin1String("bit")) entero = entero != 0;
        return sqlite3_result_int64(ctx, entero);
    }
    if (n == QLatin1String("datetime") || n == QLatin1String("smalldatetime") || n == QLatin1String("datetime2"))
        return AFecha(ctx, valor, false);
    if (n == QLatin1String("date")) return AFecha(ctx, valor, true);
    if (n == QLatin1String("varbinary") || n == QLatin1String("binary") || n == QLatin1String("image")) {
        const void* p = sqlite3_value_blob(valor);
        return sqlite3_result_blob(ctx, p, sqlite3_value_bytes(valor), SQLITE_TRANSIENT);
    }
    ResultadoError(ctx, QStringLiteral("Tipo de datos no admitido en la conversión: %1").arg(Texto(argv[0])));
}

}  // namespace

bool CoincideLike(const QByteArray& patron, const QByteArray& texto, char32_t escape) {
    const auto* p = reinterpret_cast<const unsigned char*>(patron.constData());
    const auto* t = reinterpret_cast<const unsigned char*>(texto.constData());
    return Coincide(p, p + patron.size(), t, t + texto.size(), escape);
}

void RegistrarFunciones(sqlite3* db, const QByteArray* usuario) {
    const int fijo = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "getdate", 0, SQLITE_UTF8, nullptr, &GetDate, nullptr, nullptr);
    sqlite3_create_function(db, "system_user", 0, SQLITE_UTF8, const_cast<QByteArray*>(usuario), &SystemUser,
                            nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, fijo, nullptr, &Len, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 2, fijo, nullptr, &CharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 3, fijo, nullptr, &CharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "fn_solo_fecha", 1, fijo, nullptr, &SoloFecha, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_convert", 2, fijo, nullptr, &Convert, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_convert", 3, fijo, nullptr, &Convert, nullptr, nullptr);
    sqlite3_create_function(db, "like", 2, fijo, nullptr, &Like, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, fijo, nullptr, &Like, nullptr, nullptr);
}

}  // namespace ado::sqlite
