#include "audit/texto_script.h"

#include "audit/definicion_vista.h"
#include "platform/ui/regional.h"

#include <QRegularExpression>

namespace audit {

namespace {

const QString kMarcaUtf8 = QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBF");   // "ï»¿"

QString Asteriscos() { return QString(112, QLatin1Char('*')); }

// A table name as written: brackets and an owner prefix taken off.
QString NombreDesnudo(QString t) {
    const qsizetype punto = t.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0 && !t.startsWith(QLatin1Char('#')))
        t = t.mid(punto + 1);
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        t = t.mid(1, t.size() - 2);
    return t;
}

}  // namespace

QStringList LineasScript(const QString& texto) {
    static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = texto.split(fin);
    // A last line end closes the last line; it does not open another.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

QString QuitarMarcaUtf8(const QString& linea) {
    const QString t = Recortar(linea);
    if (t.startsWith(kMarcaUtf8))
        return t.mid(kMarcaUtf8.size());
    return linea;
}

bool EsBlanco(const QString& texto) { return Recortar(texto).isEmpty(); }

bool EsSeparadorLote(const QString& linea) {
    const QString t = Recortar(linea);
    return t.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0 || t == QLatin1String("/");
}

QStringList DividirLotes(const QStringList& lineas) {
    QStringList lotes{QString()};
    for (const QString& l : lineas) {
        if (EsSeparadorLote(l))
            lotes.append(QString());
        else if (!EsBlanco(l))
            lotes.last() += l + QLatin1Char('\n');
    }
    return lotes;
}

QString ReemplazarMarcadores(const QString& texto, const QDateTime& ahora, const QString& baseDatos) {
    const auto& r = ui::regional();
    const QDate primero(ahora.date().year(), ahora.date().month(), 1);
    QString t = texto;
    t.replace(QStringLiteral("<DATE>"), ahora.date().toString(r.fechaCorta), Qt::CaseInsensitive);
    t.replace(QStringLiteral("<NOW>"), ahora.toString(r.fechaCorta + QLatin1Char(' ') + r.hora),
              Qt::CaseInsensitive);
    t.replace(QStringLiteral("<DATE+YEAR>"), primero.addYears(1).toString(r.fechaCorta), Qt::CaseInsensitive);
    t.replace(QStringLiteral("<DATE-YEAR>"), primero.addYears(-1).toString(r.fechaCorta), Qt::CaseInsensitive);
    t.replace(QStringLiteral("<DATABASE>"), baseDatos.toUpper(), Qt::CaseInsensitive);
    return t;
}

bool LineaVigilada(const QString& linea) {
    static const QRegularExpression separadores(QStringLiteral("[\\s;,()]+"));
    const QStringList palabras = linea.split(separadores, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < palabras.size(); ++i) {
        const bool borra = palabras[i].compare(QLatin1String("drop"), Qt::CaseInsensitive) == 0;
        const bool vacia = palabras[i].compare(QLatin1String("truncate"), Qt::CaseInsensitive) == 0;
        if ((!borra && !vacia) || palabras[i + 1].compare(QLatin1String("table"), Qt::CaseInsensitive) != 0)
            continue;
        const QString nombre = i + 2 < palabras.size() ? NombreDesnudo(palabras[i + 2]) : QString();
        const auto es = [&](const char* n) { return nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        const bool permitida = vacia ? (es("AC_VentasFormTStock") || es("MA_CUENTAS_SALDOS")) : es("#TTEmp");
        if (!permitida)
            return true;
    }
    return false;
}

QString ReescribirSsMaCuentas(const QString& lote, const QString& ruta, bool confidencial) {
    const bool rutaVistas = ruta.contains(QLatin1String("VISTAS"), Qt::CaseInsensitive) ||
                            ruta.contains(QLatin1String("COMPLETO"), Qt::CaseInsensitive);
    if (!rutaVistas || !lote.contains(QLatin1String("CREATE VIEW dbo.SS_MA_CUENTAS"), Qt::CaseInsensitive))
        return lote;
    if (confidencial)
        return QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS ") + QStringLiteral(" AS ") +
               QStringLiteral(" SELECT MA_CUENTAS.* ") + QStringLiteral(" FROM MA_CUENTAS_USUARIOS INNER JOIN ") +
               QStringLiteral(" MA_CUENTAS ON  ") +
               QStringLiteral(" MA_CUENTAS_USUARIOS.Cuenta = MA_CUENTAS.CODIGO INNER  ") +
               QStringLiteral(" Join TA_USUARIOS ON ") +
               QStringLiteral(" MA_CUENTAS_USUARIOS.GrupoUser = TA_USUARIOS.Grupo  ") +
               QStringLiteral(" Where (TA_USUARIOS.Nombre = SYSTEM_USER)");
    return QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS ") + QStringLiteral(" AS ") + QStringLiteral(" SELECT * ") +
           QStringLiteral(" FROM MA_CUENTAS");
}

QString EntradaLogScript(const QDateTime& momento, qint32 nativo, const QString& descripcion,
                         const QString& lote) {
    const auto& r = ui::regional();
    const QString fin = QStringLiteral("\r\n");
    return Asteriscos() + fin + momento.date().toString(r.fechaCorta) + QStringLiteral(" - ") +
           momento.time().toString(r.hora) + fin + QStringLiteral("  Error ") + QString::number(nativo) +
           QLatin1Char(' ') + descripcion + fin + Asteriscos() + fin + lote + fin + Asteriscos() + fin;
}

QString NombreLogScript(const QDateTime& momento) {
    const QTime t = momento.time();
    return QStringLiteral("Script%1%2%3.TXT").arg(t.hour()).arg(t.minute()).arg(t.second());
}

bool NativoExento(qint32 nativo) {
    switch (nativo) {
    case 208: case 1779: case 1781: case 1913: case 2714: case 2729:
        return true;
    default:
        return false;
    }
}

}  // namespace audit
