// Security views: non-administrators read seven tables through their SS_
// views. "@Admin_" in front of a name keeps the base table.
#include "db/db_dll.h"
#include "db/sesion.h"
#include "db/texto_sql.h"

#include "platform/ui/aplicacion.h"

#include <QStringList>

namespace db {

namespace {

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

const QLatin1String kAdmin("@Admin_");

QString AplicaFila(QString sql, const Sustitucion& s) {
    const QString n = QLatin1String(s.nombre);
    const QString v = QLatin1String(s.vista);
    // Neighbours (before, after) a name is recognised with.
    static const char* const kFormas[][2] = {{" ", " "}, {"(", " "}, {" ", "."}, {"(", "."}, {",", "."}, {"{", "."}};
    const int formas = s.conLlave ? 6 : 5;
    for (int i = 0; i < formas; ++i) {
        const QString antes = QLatin1String(kFormas[i][0]);
        const QString despues = QLatin1String(kFormas[i][1]);
        sql = ReemplazarFueraDeLiterales(sql, antes + n + despues, antes + v + despues);
    }
    return sql;
}

bool Exceptuada(const Sustitucion& s, const QString& ejecutable) {
    for (const char* e : s.excepciones)
        if (e && ejecutable.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString QuitarMarcaAdmin(const QString& sql) { return ReemplazarFueraDeLiterales(sql, kAdmin, QString()); }

QString SustituirVistasSeguridad(const QString& sql, bool esAdmin, bool confidencialidad,
                                 const QString& ejecutable) {
    if (esAdmin) return QuitarMarcaAdmin(sql);
    if (ContieneFueraDeLiterales(sql, QStringLiteral("MV_ASIENTOS")) && !confidencialidad)
        return QuitarMarcaAdmin(sql);

    QString r = AplicaFila(sql, kTabla[0]);
    if (ContieneFueraDeLiterales(r, kAdmin)) {
        // A caller that asked for a base table reads MA_CUENTAS as the base
        // table too.
        r = ReemplazarFueraDeLiterales(r, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        r = ReemplazarFueraDeLiterales(r, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
    }
    for (size_t i = 1; i < std::size(kTabla); ++i)
        if (!Exceptuada(kTabla[i], ejecutable)) r = AplicaFila(r, kTabla[i]);
    return QuitarMarcaAdmin(r);
}

QString DB_Dll::SS_TSinonimos(const QString& sql) const {
    return SustituirVistasSeguridad(sql, gEsAdmin, sesion().gConfidencialidad, ui::app().NombreEjecutable());
}

}  // namespace db
