#include "grid/disposicion_columnas.h"

#include "db/db_dll.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace grid {

namespace {

constexpr int kLargoFormulario = 100;
constexpr int kLargoUsuario = 50;
constexpr qint16 kTipoFecha = 135;

QString Literal(const QString& v) { return db::gDB().SQLValue(v, QStringLiteral("'")); }

QString CondicionClave(const QString& formulario, const QString& usuario) {
    return QStringLiteral(" WHERE FORMULARIO = ") + Literal(formulario) + QStringLiteral(" AND USUARIO = ") +
           Literal(usuario) + QStringLiteral(" AND NOMBRE = ") + Literal(QStringLiteral("@VQDBGRID"));
}

QString UsuarioSQL() { return kit::Texto().Cortar(db::gDB().gUsuario, kLargoUsuario); }

QString FormularioActual() {
    return ClaveFormulario(QFileInfo(ui::app().NombreEjecutable()).completeBaseName(), ui::app().LineaComandos());
}

}  // namespace

QString ClaveFormulario(const QString& ejecutable, const QString& lineaComandos) {
    QString linea = lineaComandos;
    const QString nombre = QStringLiteral("@Password");
    const int p = linea.indexOf(nombre, 0, Qt::CaseInsensitive);
    if (p >= 0) {
        const int desde = p + int(nombre.size());
        const int fin = linea.indexOf(QLatin1Char(';'), desde);
        linea.remove(desde, (fin < 0 ? int(linea.size()) : fin) - desde);
    }
    return kit::Texto().Cortar(ejecutable + linea, kLargoFormulario);
}

QStringList NombresColumnas(const QString& lista) {
    static const QRegularExpression corchetes(QStringLiteral("\\[([^\\]]*)\\]"));
    QStringList r;
    QSet<QString> vistos;
    for (auto it = corchetes.globalMatch(lista); it.hasNext();) {
        const QString n = it.next().captured(1).trimmed();
        if (n.isEmpty() || vistos.contains(n.toLower())) continue;
        vistos.insert(n.toLower());
        r << n;
    }
    return r;
}

QString ValorDisposicion(const QStringList& nombres, const QString& primaryKey) {
    QStringList r;
    for (const QString& n : nombres)
        if (n.compare(primaryKey, Qt::CaseInsensitive) != 0) r << QLatin1Char('[') + n + QLatin1Char(']');
    return r.join(QLatin1Char('|'));
}

QString ArmarCamposSel(const QStringList& nombres, const QList<CampoSonda>& columnas, qint16 formatDate,
                       const QString& primaryKey) {
    const QString clave = primaryKey.isEmpty() ? QStringLiteral("ID") : primaryKey;
    QString r;
    for (const QString& n : nombres) {
        if (n.compare(clave, Qt::CaseInsensitive) == 0) continue;
        const CampoSonda* c = nullptr;
        for (const CampoSonda& x : columnas)
            if (x.nombre.compare(n, Qt::CaseInsensitive) == 0) c = &x;
        if (!c) continue;   // a column the query no longer has
        if (c->tipo == kTipoFecha) {
            r += (r.isEmpty() ? QStringLiteral(" CONVERT(NVARCHAR,[") : QStringLiteral(", CONVERT(NVARCHAR,[")) +
                 NombreSql(c->nombre) + QStringLiteral("],") + QString::number(formatDate) + QStringLiteral(") AS [") + NombreSql(c->nombre) +
                 QStringLiteral("]");
        } else {
            r += (r.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + NombreSql(c->nombre) + QStringLiteral("]");
        }
    }
    if (r.isEmpty()) return {};
    return r + QStringLiteral(", ") + clave;
}

std::optional<QString> LeerDisposicion(const QString& formulario, const QString& usuario) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIG_FORM") + CondicionClave(formulario, usuario), rs,
                             nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    std::optional<QString> r;
    if (rs.State() == ado::adStateOpen && !rs.Eof()) r = kit::Texto().ValorCampo(rs.Valor(QStringLiteral("VALOR")));
    db::gDB().CierraRecordset(rs);
    return r;
}

bool GrabarDisposicion(const QString& formulario, const QString& usuario, const QString& valor) {
    db::DB_Dll& base = db::gDB();
    if (!base.gCnn->BeginTrans()) return false;
    // The statement runner clears some errors itself: the insert must also
    // have written its row.
    qint64 filas = 0;
    auto ejecutar = [&](const QString& sentencia) {
        filas = -1;
        base.EjecutaConsultaSQL(sentencia, &filas);
        return base.gCnn->errors().Count() == 0;
    };
    const bool bien =
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIG_FORM") + CondicionClave(formulario, usuario)) &&
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, "
                                "DATAFIELD, VALOR) VALUES (") +
                 QStringList{Literal(formulario), Literal(usuario), Literal(QStringLiteral("@VqDbGrid")),
                             Literal(QStringLiteral("@VQDBGRID")), Literal(QStringLiteral("CamposSel")),
                             Literal(QStringLiteral("@VqDbGrid")), Literal(valor)}
                     .join(QStringLiteral(", ")) +
                 QStringLiteral(")")) &&
        filas == 1;
    if (bien) return base.gCnn->CommitTrans();
    base.gCnn->RollbackTrans();
    return false;
}

QList<CampoSonda> ColumnasTabla(const QString& tabla) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + tabla, rs, nullptr, ado::adOpenForwardOnly,
                             ado::adLockReadOnly, -1, true);
    QList<CampoSonda> r;
    if (rs.State() == ado::adStateOpen)
        for (int i = 0; i < rs.FieldCount(); ++i) r.append({rs.Fields(i)->Name(), rs.Fields(i)->Type()});
    db::gDB().CierraRecordset(rs);
    return r;
}

void VqDbGrid::LeerCampos() {
    const std::optional<QString> valor = LeerDisposicion(FormularioActual(), UsuarioSQL());
    if (!valor) return;
    const QString lista = ArmarCamposSel(NombresColumnas(*valor), ColumnasTabla(tablaOrigen_), formatDate_,
                                         primaryKey_);
    if (!lista.isEmpty()) camposSel_ = lista;
}

void VqDbGrid::GrabaCampos() {
    GrabarDisposicion(FormularioActual(), UsuarioSQL(), ValorDisposicion(NombresColumnas(camposSel_), primaryKey_));
}

}  // namespace grid
