/*
 * Reads and writes keyed rows of a configuration table through the record-access layer. Cfg and
 * CfgAux query the main connection, in the table named by gTablaConfiguracion, which is set to
 * TA_CONFIGURACION when blank. CfgVQ and GrabaCfgVQ use TA_CONFIGURACION on the statistics
 * connection. The three readers share Leer, which builds the query, opens a forward-only read-only
 * recordset, reports each failure through AvisoError and closes the recordset. Cfg and CfgVQ then
 * apply the THEME default to what Leer returns.
 */
#include "startup/configuracion.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"
#include "startup/estado_inicio.h"

namespace startup {

namespace {

// Chooses the routine name shown in error notices. For CfgAux it also selects the auxiliary column
// as the result and adds the optional VALOR filter.
enum class Lector { Cfg, CfgAux, CfgVQ };

// Gives the routine name reported as the source of an error. The trailing empty text is reached
// only for a value outside the enum.
QString NombreRutina(Lector l) {
    switch (l) {
    case Lector::Cfg: return QStringLiteral("Cfg");
    case Lector::CfgAux: return QStringLiteral("CfgAux");
    case Lector::CfgVQ: return QStringLiteral("CfgVQ");
    }
    return QString();
}

// Leer upper-cases the whole statement for these keys. The match ignores case and surrounding
// blanks, so " [fecha desde] " counts as a date key.
bool EsClaveFecha(const QString& clave) {
    const QString c = clave.trimmed();
    return c.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
           c.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0;
}

// The readers honour Ignore only: any other answer leaves with the empty text.
bool Ignorado(Lector l, const ErrorRutina& e) {
    return AvisoError(e, kBotonesAviso, NombreRutina(l)) == ui::kIgnorar;
}

// Built by hand with the record-access layer's code and text. Leer raises it when the recordset
// did not open.
ErrorRutina ErrorObjetoCerrado() {
    return {ado::kErrObjetoCerrado, QStringLiteral("No se permite la operación si el objeto está cerrado."),
            QStringLiteral("ADODB.Recordset")};
}
// Raised when a column Leer needs is absent from the opened recordset.
ErrorRutina ErrorSinElemento() {
    return {ado::kErrElementoNoEncontrado,
            QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre o el ordinal "
                           "solicitado."),
            QStringLiteral("ADODB.Recordset")};
}

// What one of the three readers got; CfgAux takes the auxiliary column as
// its result.
struct Lectura {
    // Holds the column's text, or one blank when no row matched. It is empty whenever salio is
    // set.
    QString resultado;
    bool salio = false;   // left after an answer other than Ignore
};

// valor filters on VALOR only for CfgAux. valorAux may be null, and CfgAux passes null. For the
// other readers it receives the ValorAux column, or is cleared on a missing key. The key is
// trimmed before quoting; the extra value is not.
Lectura Leer(Lector lector, db::DB_Dll& base, const QString& tabla, const QString& clave, const QString& valor,
             QString* valorAux) {
    Lectura l;
    // SQLValue quotes the key with a single quote as delimiter. Both columns are selected even
    // though CfgAux reads only one of them.
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                  base.SQLValue(clave.trimmed(), QStringLiteral("'"));
    if (lector == Lector::CfgAux && !valor.isEmpty())
        sql += QStringLiteral(" AND VALOR = ") + base.SQLValue(valor, QStringLiteral("'"));
    // For example, the key "[Fecha Desde]" upper-cases the table name, the keyword text and the
    // quoted key alike. Other keys keep their case.
    if (EsClaveFecha(clave)) sql = sql.toUpper();
    ado::Recordset rs;
    // Snapshot of the counter. A rise during AbrirRecordset shows the read was abandoned and
    // already reported by its own dialog.
    const qint64 abandonadas = base.LecturasAbandonadas;
    base.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    const kit::Texto texto;
    // When Ignore is chosen here, salio stays false and the result stays empty. Cfg and CfgVQ
    // therefore still apply the THEME rule and answer "1" for that key.
    if (rs.State() != ado::adStateOpen) {
        // A read given up was told by its own dialog (a transaction whose link
        // was lost, where it ends): the closed recordset is no second error.
        if (base.LecturasAbandonadas != abandonadas || !Ignorado(lector, ErrorObjetoCerrado())) l.salio = true;
    } else if (rs.Bof() && rs.Eof()) {
        l.resultado = QStringLiteral(" ");
        if (valorAux) valorAux->clear();
    } else if (lector == Lector::CfgAux) {
        const ado::Field* aux = rs.Fields(QStringLiteral("Valoraux"));
        if (aux) l.resultado = texto.ValorCampo(aux->Value());
        else if (!Ignorado(lector, ErrorSinElemento())) l.salio = true;
    } else {
        const ado::Field* v = rs.Fields(QStringLiteral("Valor"));
        if (v) l.resultado = texto.ValorCampo(v->Value());
        else if (!Ignorado(lector, ErrorSinElemento())) l.salio = true;
        // ValorAux is tried only when Valor was found or its absence was ignored. In the ignored
        // case the result stays empty, but valorAux can still be filled.
        if (!l.salio) {
            const ado::Field* aux = rs.Fields(QStringLiteral("ValorAux"));
            if (aux) {
                if (valorAux) *valorAux = texto.ValorCampo(aux->Value());
            } else if (!Ignorado(lector, ErrorSinElemento())) {
                l.salio = true;
            }
        }
    }
    // The recordset is closed only when it opened, so the failure paths skip CierraRecordset.
    if (rs.State() == ado::adStateOpen) base.CierraRecordset(rs);
    // Any exit discards text read earlier. For example, Valor read and then ValorAux missing and
    // not ignored yields empty text, and valorAux is left as it was.
    if (l.salio) l.resultado.clear();
    return l;
}

// A blank THEME reads as "1". For example, a missing THEME row gives " ", which trims to empty, so
// the answer is "1". The key itself is not trimmed, and its comparison ignores only case.
QString ReglaTheme(const QString& clave, const QString& resultado) {
    if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && resultado.trimmed().isEmpty())
        return QStringLiteral("1");
    return resultado;
}

}  // namespace

// Answers empty without any query while the main connection is not open. Otherwise it returns the
// trimmed key's VALOR and copies ValorAux into valorAux.
QString Cfg(const QString& clave, QString& valorAux) {
    db::DB_Dll& base = db::gDB();
    if (!base.gOpenFlag) return QString();
    // Storing the default in the global lets later readers see it too.
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    const Lectura l = Leer(Lector::Cfg, base, gTablaConfiguracion, clave, QString(), &valorAux);
    if (l.salio) return QString();
    return ReglaTheme(clave, l.resultado);
}

QString Cfg(const QString& clave) {
    QString descarte;
    return Cfg(clave, descarte);
}

// Unlike Cfg, there is no open-flag check and no THEME rule. The result is returned as Leer left
// it: empty on any failure, one blank for a missing key.
QString CfgAux(const QString& clave, const QString& valor) {
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    return Leer(Lector::CfgAux, db::gDB(), gTablaConfiguracion, clave, valor, nullptr).resultado;
}

// Always uses the fixed table on the statistics connection, whatever gTablaConfiguracion holds.
// There is no open-flag check.
QString CfgVQ(const QString& clave, QString& valorAux) {
    const Lectura l = Leer(Lector::CfgVQ, db::gDBEstadisticas(), QStringLiteral("TA_CONFIGURACION"), clave, QString(),
                           &valorAux);
    if (l.salio) return QString();
    return ReglaTheme(clave, l.resultado);
}

QString CfgVQ(const QString& clave) {
    QString descarte;
    return CfgVQ(clave, descarte);
}

// Opens the key's rows for update on the statistics connection's gCnn. It appends a row when none
// match, otherwise edits the first, then saves. The key is used untrimmed in the query but stored
// trimmed and upper-cased.
void GrabaCfgVQ(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
                const QString& grupo, bool recortar) {
    db::DB_Dll& base = db::gDBEstadisticas();
    const kit::Texto texto;
    const QString sql = QStringLiteral("SELECT * FROM TA_CONFIGURACION with(nolock) WHERE CLAVE = ") +
                        base.SQLValue(clave, QStringLiteral("'"));
    ado::Recordset rs;
    base.AbrirRecordset(sql, rs, base.gCnn.get(), ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    // A failed open returns without any notice.
    if (rs.State() != ado::adStateOpen) return;
    if (rs.Bof() && rs.Eof()) rs.AddNew();
    else rs.MoveFirst();
    // Fields absent from the table are skipped silently.
    auto poner = [&rs](const char* campo, const QVariant& v) {
        if (ado::Field* f = rs.Fields(QString::fromLatin1(campo))) f->SetValue(v);
    };
    const QString textoValor = texto.ValorCampo(valor);
    poner("Grupo", texto.ValorCampo(grupo));
    poner("Clave", clave.trimmed().toUpper());
    poner("Valor", recortar ? textoValor.trimmed() : textoValor);
    poner("PoliticaNegocio", politicaNegocio);
    // An empty valorAux keeps the stored ValorAux of an existing row. recortar trims only Valor;
    // ValorAux is always trimmed.
    if (!valorAux.isEmpty()) poner("ValorAux", valorAux.trimmed());
    rs.Update();
    base.CierraRecordset(rs);
}

}  // namespace startup
