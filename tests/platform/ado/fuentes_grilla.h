#pragma once
// The grid's statements over a test source, as the grid writes them: the
// page after `salto` rows (its paged FROM, the host's condition inside and
// outside, the sort by the derived table's column) and the load's count;
// and the rows a statement gives, as the grid reads them, through the
// record layer or as written.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QStringList>

namespace prueba_ado {

struct FuenteGrilla {
    const char* desde;       // table or view
    const char* condicion;   // the host's condition (as the program writes it), "" for none
    const char* columna;     // the sort column
    bool descendente;
};

inline QString PaginaGrilla(const FuenteGrilla& f, qint64 tamano, qint64 salto) {
    const QString cond = QString::fromUtf8(f.condicion), columna = QString::fromUtf8(f.columna);
    const QString sentido = f.descendente ? QStringLiteral(" desc") : QString();
    const QString donde = cond.isEmpty() ? QString() : QStringLiteral("where ") + cond + QLatin1Char(' ');
    const QString orden = QStringLiteral(" order by ") + columna + sentido + QLatin1Char(' ');
    return QStringLiteral("SELECT  [menu], [fechaHora], [Usuario], [Accion] FROM (SELECT TOP %1 *  FROM %2 WHERE menu "
                          "NOT IN (SELECT TOP %3 menu FROM %2 %4%5) %6%5) AS Paginacion %4order by Paginacion.%7%8")
        .arg(tamano)
        .arg(QString::fromUtf8(f.desde))
        .arg(salto)
        .arg(donde, orden, cond.isEmpty() ? QString() : QStringLiteral(" and ") + cond, columna, sentido);
}

inline QString CuentaGrilla(const FuenteGrilla& f) {
    return QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from %1 %2) Conteo")
        .arg(QString::fromUtf8(f.desde),
             *f.condicion ? QStringLiteral("where ") + QString::fromUtf8(f.condicion) : QString());
}

// Each row's values joined by "|", rows by blanks; "ERROR <why>" when the
// statement is refused.
inline QString LeerComoGrilla(ado::Connection& cnn, const QString& sql, bool comoEscrita = false) {
    cnn.SetPaginasComoEscritas(comoEscrita);
    ado::Recordset rs;
    QStringList r;
    if (!rs.Open(sql, cnn))
        r << QStringLiteral("ERROR ") + (cnn.errors().Count() > 0 ? cnn.errors().Item(0).Description : QString());
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
        QStringList valores;
        for (int i = 0; i < rs.FieldCount(); ++i) valores << rs.Valor(i).toString();
        r << valores.join(QLatin1Char('|'));
    }
    cnn.SetPaginasComoEscritas(false);
    return r.join(QLatin1Char(' '));
}

}  // namespace prueba_ado
