// Security views: non-administrators read seven tables through their SS_
// views. "@Admin_" in front of a name keeps the base table. Only words of the
// statement are names: literals, quoted names and comments stay as written.
#include "db/db_dll.h"
#include "db/sesion.h"
#include "db/texto_sql.h"

#include "platform/ui/aplicacion.h"

#include <QStringList>

namespace db {

namespace {

using ado::sql::TipoToken;

struct Sustitucion {
    const char* nombre;
    const char* vista;
    bool conLlave;        // also "{NAME." (report selection formulas)
    const char* excepciones[2];
};

// In the order they are applied.
const Sustitucion kTabla[] = {
    {"MA_CUENTAS", "SS_MA_CUENTAS", true, {nullptr, nullptr}},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO", false, {"V_VISOR_KARDEX", "RV_EXISTENCIAS"}},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS", false, {nullptr, nullptr}},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS", false, {"VQTRANS", "TSM"}},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS", false, {nullptr, nullptr}},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO", false, {nullptr, nullptr}},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO", false, {nullptr, nullptr}},
};

const QString kAdmin = QStringLiteral("@Admin_");

// Neighbours (the character before, the one after) a name is recognised
// with; the last form only for row 1.
const char kFormas[][2] = {{' ', ' '}, {'(', ' '}, {' ', '.'}, {'(', '.'}, {',', '.'}, {'{', '.'}};

// A name is a word token of its own: one inside a literal, a quoted name or a
// comment is never a table of the statement. Its neighbours are the
// characters that touch it.
void AplicaFila(Tokens& t, const Sustitucion& s) {
    const QString n = QLatin1String(s.nombre);
    const int formas = s.conLlave ? 6 : 5;
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        if (t[i].tipo != TipoToken::Palabra || t[i].texto.compare(n, Qt::CaseInsensitive) != 0) continue;
        if (t[i - 1].texto.isEmpty() || t[i + 1].texto.isEmpty()) continue;
        const QChar antes = t[i - 1].texto.back();
        const QChar despues = t[i + 1].prefijoN ? QLatin1Char('N') : t[i + 1].texto.front();
        for (int f = 0; f < formas; ++f) {
            if (antes == QLatin1Char(kFormas[f][0]) && despues == QLatin1Char(kFormas[f][1])) {
                t[i].texto = QLatin1String(s.vista);
                break;
            }
        }
    }
}

bool Exceptuada(const Sustitucion& s, const QString& ejecutable) {
    for (const char* e : s.excepciones)
        if (e && ejecutable.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString SinMarca(Tokens& t) {
    ReemplazarEnPalabras(t, kAdmin, QString());
    return TextoDe(t);
}

}  // namespace

QString QuitarMarcaAdmin(const QString& sql) {
    Tokens t = ado::sql::Tokenizar(sql);
    return SinMarca(t);
}

QString SustituirVistasSeguridad(const QString& sql, bool esAdmin, bool confidencialidad,
                                 const QString& ejecutable) {
    Tokens t = ado::sql::Tokenizar(sql);
    if (esAdmin) return SinMarca(t);
    if (ContieneEnPalabras(t, QStringLiteral("MV_ASIENTOS")) && !confidencialidad) return SinMarca(t);

    AplicaFila(t, kTabla[0]);
    if (ContieneEnPalabras(t, kAdmin)) {
        // A caller that asked for a base table reads MA_CUENTAS as the base
        // table too.
        ReemplazarEnPalabras(t, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        ReemplazarEnPalabras(t, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
    }
    for (size_t i = 1; i < std::size(kTabla); ++i)
        if (!Exceptuada(kTabla[i], ejecutable)) AplicaFila(t, kTabla[i]);
    return SinMarca(t);
}

QString DB_Dll::SS_TSinonimos(const QString& sql) const {
    return SustituirVistasSeguridad(sql, gEsAdmin, sesion().gConfidencialidad, ui::app().NombreEjecutable());
}

}  // namespace db
