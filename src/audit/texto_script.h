#pragma once
// The text steps of the SQL script runner: lines, batches, placeholders, the
// guard on table-dropping lines, the SS_MA_CUENTAS rewrite and the log entry.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace audit {

// The lines of a script; CR LF, CR and LF all end a line.
QStringList LineasScript(const QString& texto);
// The lines the runner reads from a script file holding `contenido`
// (Windows-1252).
QStringList LineasDelArchivo(const QByteArray& contenido);
// The lines the runner will read of `texto` once written to its script file:
// a character Windows-1252 does not hold (a lone surrogate among them) is the
// "?" the file keeps, and every line end cuts, as the runner cuts it.
QStringList LineasAlEjecutarse(const QString& texto);
// A line whose trimmed text begins with the UTF-8 mark read as ANSI ("ï»¿")
// becomes its trimmed text without it; other lines are returned unchanged.
QString QuitarMarcaUtf8(const QString& linea);
// "GO" or "/" alone on the line (blanks around allowed, any case).
bool EsSeparadorLote(const QString& linea);
// Trimmed of blanks, nothing left.
bool EsBlanco(const QString& texto);
// The batches of a script's lines: separator lines split, blank lines go,
// every other line kept as read and followed by a newline.
QStringList DividirLotes(const QStringList& lineas);

// "<DATE>", "<NOW>", "<DATE+YEAR>", "<DATE-YEAR>" and "<DATABASE>" replaced in
// this order, without regard to case.
QString ReemplazarMarcadores(const QString& texto, const QDateTime& ahora, const QString& baseDatos);

// The first statement of a batch that drops or empties a table other than the
// three the suite always allows (compared by exact name), trimmed; empty when
// there is none. Read on the batch's tokens, so blanks, line breaks, comments
// and quoted names between the words do not hide the command, and a literal is
// no command unless the statement hands it to the server to run (EXEC /
// EXECUTE arguments, sp_executesql, a procedure call).
QString SentenciaVigilada(const QString& lote);

// The batch drops something: a DROP in its code or in the SQL a literal holds
// (a batch that drops is not run again in the later cycles). Comments and
// names such as "backdrop" are no DROP.
bool LoteConDrop(const QString& lote);

// A per-statement line that inserts: the text from its INSERT INTO on, or
// empty when the line holds no such statement or names a temporary table.
QString InsercionDeLinea(const QString& linea);

// The batch replaced by the restricted or the open definition of
// SS_MA_CUENTAS when the path holds "VISTAS" or "COMPLETO" and the batch
// creates the view dbo.SS_MA_CUENTAS; otherwise unchanged.
QString ReescribirSsMaCuentas(const QString& lote, const QString& ruta, bool confidencial);

// The six lines of one logged failure.
QString EntradaLogScript(const QDateTime& momento, qint32 nativo, const QString& descripcion,
                         const QString& lote);
// The log file's name for a run started at `momento`: "Script" H M S ".TXT".
QString NombreLogScript(const QDateTime& momento);

// Native numbers never logged.
bool NativoExento(qint32 nativo);

}  // namespace audit
