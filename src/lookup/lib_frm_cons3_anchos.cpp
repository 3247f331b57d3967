/*
 * Reads and rewrites the per-table column-width file. LeerArchivoAnchos decodes the whole file
 * from Windows-1252, folds CR LF and lone CR into LF, skips blank lines and splits each remaining
 * line with Campos into a table and its widths text. GrabarArchivoAnchos reads the lines first,
 * drops the one for the same table (case-insensitive), appends the new line last and hands the
 * bytes to ui::GrabarArchivo. TextoAnchos joins TextoAncho results into the widths field that
 * GrabarArchivoAnchos stores.
 */
#include "lookup/lib_frm_cons3_anchos.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/textos.h"

#include <QFile>

namespace lookup {

namespace {

// One line's fields in the quoted, comma-separated form: a field in double
// quotes runs to its closing quote; an unquoted one to the next comma.
QStringList Campos(const QString& linea) {
    QStringList campos;
    qsizetype i = 0;
    const qsizetype n = linea.size();
    // The loop runs while i <= n so that a trailing comma still yields a last, empty field. For
    // `"A","1|"`, the first pass takes A and moves past the comma, the second takes 1| and sets i
    // to n+1, which ends the loop with two fields.
    while (i <= n) {
        while (i < n && linea[i] == QLatin1Char(' ')) ++i;
        QString campo;
        if (i < n && linea[i] == QLatin1Char('"')) {
            const qsizetype fin = linea.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote takes the rest of the line as the field.
            campo = linea.mid(i + 1, fin < 0 ? -1 : fin - i - 1);
            i = fin < 0 ? n : fin + 1;
            const qsizetype coma = linea.indexOf(QLatin1Char(','), i);
            // Any text between the closing quote and the next comma is dropped.
            i = coma < 0 ? n + 1 : coma + 1;
        } else {
            const qsizetype coma = linea.indexOf(QLatin1Char(','), i);
            campo = linea.mid(i, coma < 0 ? -1 : coma - i).trimmed();
            i = coma < 0 ? n + 1 : coma + 1;
        }
        campos.append(campo);
    }
    return campos;
}

QByteArray Linea(const QString& tabla, const QString& anchos) {
    return ui::AWindows1252(QLatin1Char('"') + tabla + QStringLiteral("\",\"") + anchos + QLatin1Char('"')) +
           QByteArray("\r\n");
}

}  // namespace

std::optional<QList<LineaAnchos>> LeerArchivoAnchos(const QString& ruta) {
    QFile f(ruta);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString texto = ui::DesdeWindows1252(f.readAll());
    QList<LineaAnchos> lineas;
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& l : t.split(QLatin1Char('\n'))) {
        if (l.trimmed().isEmpty()) continue;
        const QStringList c = Campos(l);
        // A line with fewer than two fields gets empty strings for the missing ones through
        // value().
        lineas.append({c.value(0), c.value(1)});
    }
    return lineas;
}

QString TextoAncho(double twips) {
    // The value is rounded through float and printed with at most 7 significant digits.
    // QString::number ignores the locale, so 960.5 becomes " 960.5" and -15 becomes "-15".
    const QString n = QString::number(static_cast<double>(static_cast<float>(twips)), 'g', 7);
    return twips >= 0 ? QLatin1Char(' ') + n : n;
}

QString TextoAnchos(const QList<double>& twips) {
    QString r;
    // Every width, the last included, is followed by "|". For example, {1440, 960.5} gives " 1440|
    // 960.5|".
    for (double w : twips) r += TextoAncho(w) + QLatin1Char('|');
    return r;
}

bool GrabarArchivoAnchos(const QString& ruta, const QString& tabla, const QString& anchos, QString* error) {
    QByteArray contenido;
    // A missing or unreadable file leaves only the new line. A table already present moves to the
    // end of the file.
    if (const auto lineas = LeerArchivoAnchos(ruta)) {
        for (const LineaAnchos& l : *lineas)
            if (l.tabla.compare(tabla, Qt::CaseInsensitive) != 0) contenido += Linea(l.tabla, l.anchos);
    }
    contenido += Linea(tabla, anchos);
    return ui::GrabarArchivo(ruta, contenido, error);
}

}  // namespace lookup
