/*
 * Keeps the grid's column choice in TA_CONFIG_FORM, one row per launch key and login. On load,
 * LeerCampos reads the saved "[a]|[b]" value, pulls out its bracketed names, probes the source
 * table's columns with a one-row SELECT, and rebuilds the select list from the names the table
 * still has; if none match, the current list is kept. On save, GrabaCampos turns the current
 * select list back into names without the key, replaces the row in one transaction, and warns the
 * user when the save failed or its outcome cannot be known.
 */
#include "grid/disposicion_columnas.h"

#include "db/db_dll.h"
#include "db/transaccion.h"
#include "grid/busqueda.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/parametros_inicio.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace grid {

namespace {

// Lengths that the FORMULARIO and USUARIO values are cut to before they are written or compared.
constexpr int kLargoFormulario = 100;
constexpr int kLargoUsuario = 50;
// Field type of a probe column that ArmarCamposSel reads through a CONVERT with formatDate.
constexpr qint16 kTipoFecha = 135;

QString LiteralTexto(const QString& v) { return db::gDB().SQLValue(v, QStringLiteral("'")); }

// Picks the grid's row: NOMBRE is fixed, so each launch key and login has at most the one row that
// the delete, the insert and the read-back all address.
QString CondicionClave(const QString& formulario, const QString& usuario) {
    return QStringLiteral(" WHERE FORMULARIO = ") + LiteralTexto(formulario) + QStringLiteral(" AND USUARIO = ") +
           LiteralTexto(usuario) + QStringLiteral(" AND NOMBRE = ") + LiteralTexto(QStringLiteral("@VQDBGRID"));
}

// The saved row of a launch and login.
QString SentenciaDisposicion(const QString& formulario, const QString& usuario) {
    return QStringLiteral("SELECT * FROM TA_CONFIG_FORM") + CondicionClave(formulario, usuario);
}

QString UsuarioSQL() { return kit::Texto().Cortar(db::gDB().gUsuario, kLargoUsuario); }

QString FormularioActual() {
    return ClaveFormulario(QFileInfo(ui::app().NombreEjecutable()).completeBaseName(), ui::app().LineaComandos());
}

}  // namespace

QString ClaveFormulario(const QString& ejecutable, const QString& lineaComandos) {
    // The values as the start-up reads them, from the text without the
    // password's entries: a value that runs over one (its ";" missing) stops
    // where the password began, and nothing else changes.
    const QString sinPassword = startup::SinParametro(lineaComandos, QStringLiteral("@Password"));
    // Each parameter that is found adds "@Name=value; " in this fixed order, and absent ones add
    // nothing. For example, exe "app" with only @Server=S and @DbName=D gives "app@Server=S;
    // @DbName=D;", the trailing blank trimmed.
    QString clave;
    for (const char* nombre : {"@Server", "@DbName", "@Usuario", "@UsuarioLogeado", "@Caja", "@ParametroAdicional",
                               "@Menu"}) {
        QString valor;
        if (startup::LeerParametro(sinPassword, QString::fromLatin1(nombre), valor) == startup::LecturaParametro::Leida)
            clave += QString::fromLatin1(nombre) + QLatin1Char('=') + valor + QStringLiteral("; ");
    }
    // The cut falls after the join, so two launches that differ only past 100 characters share a
    // row.
    return kit::Texto().Cortar(ejecutable + clave.trimmed(), kLargoFormulario);
}

QStringList NombresColumnas(const QString& lista) {
    // Captures what lies between brackets: "CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], [Id]" yields
    // Fecha once, then Id.
    static const QRegularExpression corchetes(QStringLiteral("\\[([^\\]]*)\\]"));
    QStringList r;
    QSet<QString> vistos;
    for (auto it = corchetes.globalMatch(lista); it.hasNext();) {
        const QString n = it.next().captured(1).trimmed();
        // Duplicates are compared without case and the first spelling is kept; empty brackets are
        // dropped.
        if (n.isEmpty() || vistos.contains(n.toLower())) continue;
        vistos.insert(n.toLower());
        r << n;
    }
    return r;
}

// The key is dropped without regard to case: {"A","ID"} with key "id" gives "[A]".
QString ValorDisposicion(const QStringList& nombres, const QString& primaryKey) {
    QStringList r;
    for (const QString& n : nombres)
        if (n.compare(primaryKey, Qt::CaseInsensitive) != 0) r << QLatin1Char('[') + n + QLatin1Char(']');
    return r.join(QLatin1Char('|'));
}

QString ArmarCamposSel(const QStringList& nombres, const QList<CampoSonda>& columnas, qint16 formatDate,
                       const QString& primaryKey) {
    // An empty key stands for "ID" here, both for skipping a saved name and for the column
    // appended last.
    const QString clave = primaryKey.isEmpty() ? QStringLiteral("ID") : primaryKey;
    QString r;
    for (const QString& n : nombres) {
        if (n.compare(clave, Qt::CaseInsensitive) == 0) continue;
        const CampoSonda* c = nullptr;
        // If several probe columns match, the last one wins, and its own spelling is written.
        for (const CampoSonda& x : columnas)
            if (x.nombre.compare(n, Qt::CaseInsensitive) == 0) c = &x;
        if (!c) continue;   // a column the query no longer has
        // A date column with formatDate 103 becomes " CONVERT(NVARCHAR,[Fecha],103) AS [Fecha]",
        // so the grid receives text in that style.
        if (c->tipo == kTipoFecha) {
            r += (r.isEmpty() ? QStringLiteral(" CONVERT(NVARCHAR,[") : QStringLiteral(", CONVERT(NVARCHAR,[")) +
                 NombreSql(c->nombre) + QStringLiteral("],") + QString::number(formatDate) + QStringLiteral(") AS [") + NombreSql(c->nombre) +
                 QStringLiteral("]");
        } else {
            r += (r.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + NombreSql(c->nombre) + QStringLiteral("]");
        }
    }
    // Empty when no saved name matched a probe column, which makes LeerCampos keep its current
    // list.
    if (r.isEmpty()) return {};
    // The key is appended last, without brackets.
    return r + QStringLiteral(", ") + clave;
}

std::optional<QString> LeerDisposicion(const QString& formulario, const QString& usuario) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(SentenciaDisposicion(formulario, usuario), rs, nullptr, ado::adOpenForwardOnly,
                             ado::adLockReadOnly, -1, true);
    std::optional<QString> r;
    // Nothing is returned when the recordset did not open or holds no row; it is closed in both
    // cases.
    if (rs.State() == ado::adStateOpen && !rs.Eof()) r = kit::Texto().ValorCampo(rs.Valor(QStringLiteral("VALOR")));
    db::gDB().CierraRecordset(rs);
    return r;
}

GrabacionDisposicion GrabarDisposicion(const QString& formulario, const QString& usuario, const QString& valor) {
    db::DB_Dll& base = db::gDB();
    db::TransaccionDB t(base);
    // The statement runner clears some errors itself: the insert must also
    // have written its row.
    qint64 filas = 0;
    // filas is reset to -1 before each run so that a run which reports no count cannot pass on the
    // previous one; a step passes only when the connection's error list is empty.
    auto ejecutar = [&](const QString& sentencia) {
        filas = -1;
        base.EjecutaConsultaSQL(sentencia, &filas);
        return t.Paso(base.gCnn->errors().Count() == 0);
    };
    // The chain stops at the first failing step; an insert that reports anything but one row fails
    // with its own reason.
    const bool bien =
        t.Iniciada() && ejecutar(QStringLiteral("DELETE FROM TA_CONFIG_FORM") + CondicionClave(formulario, usuario)) &&
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, "
                                "DATAFIELD, VALOR) VALUES (") +
                 QStringList{LiteralTexto(formulario), LiteralTexto(usuario), LiteralTexto(QStringLiteral("@VqDbGrid")),
                             LiteralTexto(QStringLiteral("@VQDBGRID")), LiteralTexto(QStringLiteral("CamposSel")),
                             LiteralTexto(QStringLiteral("@VqDbGrid")), LiteralTexto(valor)}
                     .join(QStringLiteral(", ")) +
                 QStringLiteral(")")) &&
        (filas == 1 || t.Falla(QStringLiteral("la fila no se escribió")));
    GrabacionDisposicion r;
    if (t.Terminar(bien)) {
        r.resultado = db::Confirmacion::Hecha;
        return r;
    }
    // When the transaction could not be ended as asked, the callback reads the row back over a
    // connection: it gives nothing if that read cannot open, and true only for exactly one row
    // holding this value.
    r.releida = t.Incierta();
    r.resultado = t.Confirmar([&](ado::Connection& cnn) -> std::optional<bool> {
        ado::Recordset rs;
        if (!rs.Open(base.SS_TSinonimos(SentenciaDisposicion(formulario, usuario)), cnn)) return std::nullopt;
        return rs.RecordCount() == 1 && kit::Texto().ValorCampo(rs.Valor(QStringLiteral("VALOR"))) == valor;
    });
    // The reason is filled in only when the save is known not to have happened.
    if (r.resultado == db::Confirmacion::NoHecha) r.motivo = t.Motivo();
    return r;
}

QList<CampoSonda> ColumnasTabla(const QString& tabla) {
    ado::Recordset rs;
    // The table name is put into the statement as given; a recordset that fails to open gives an
    // empty list.
    db::gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + tabla, rs, nullptr, ado::adOpenForwardOnly,
                             ado::adLockReadOnly, -1, true);
    QList<CampoSonda> r;
    if (rs.State() == ado::adStateOpen)
        for (int i = 0; i < rs.FieldCount(); ++i) r.append({rs.Fields(i)->Name(), rs.Fields(i)->Type()});
    db::gDB().CierraRecordset(rs);
    return r;
}

void VqDbGrid::LeerCampos() {
    // With no saved row camposSel_ is left as it is, and the source table is probed only when a
    // row exists.
    const std::optional<QString> valor = LeerDisposicion(FormularioActual(), UsuarioSQL());
    if (!valor) return;
    const QString lista = ArmarCamposSel(NombresColumnas(*valor), ColumnasTabla(tablaOrigen_), formatDate_,
                                         primaryKey_);
    if (!lista.isEmpty()) camposSel_ = lista;
}

void VqDbGrid::GrabaCampos() {
    const GrabacionDisposicion g =
        GrabarDisposicion(FormularioActual(), UsuarioSQL(), ValorDisposicion(NombresColumnas(camposSel_), primaryKey_));
    QString aviso;
    // A confirmed save shows nothing unless the link dropped at the commit; each other outcome
    // tells the user what is known.
    switch (g.resultado) {
    case db::Confirmacion::Hecha:
        if (g.releida)
            aviso = QStringLiteral("Se perdió la conexión con la base de datos al terminar de grabar, pero la elección "
                                   "de columnas quedó grabada.");
        break;
    case db::Confirmacion::NoHecha:
        aviso = QStringLiteral("No se grabó la elección de columnas: ") + g.motivo +
                QStringLiteral(". Se conserva la anterior.");
        break;
    case db::Confirmacion::Desconocida:
        aviso = QStringLiteral("Se perdió la conexión con la base de datos al terminar de grabar la elección de "
                               "columnas y no se puede confirmar si quedó grabada: la próxima vez que se abra la "
                               "grilla mostrará la que haya quedado.");
        break;
    }
    if (!aviso.isEmpty()) ui::dialogos().Mensaje(aviso, ui::kSoloAceptar + ui::kIconoExclamacion, kTituloAvisoUsuario);
}

}  // namespace grid
