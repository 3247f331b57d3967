#pragma once
// The workbook the spreadsheet export writes, with libxlsxwriter: title
// rows, a styled header row, one row per record with a number format per
// value, alternate fills, a totals row of sum formulas and column widths that
// fit what the cells show. The workbook is written beside its target as a
// temporary file and takes its name only when complete; a cancel up to that
// moment drops it.
#include <QString>
#include <functional>

namespace ado {
class Cursor;
class Recordset;
}  // namespace ado

namespace grid {

// Spreadsheet column letters of a 0-based index: 0 "A", 25 "Z", 26 "AA".
QString LetraColumna(int indice);

struct OpcionesLibro {
    QString archivo;          // the .xlsx to write (replaced when it exists)
    // When set, the workbook takes the first free name of these (paths in the
    // folder of `archivo`, numbered from 1) and never replaces a file.
    std::function<QString(int)> nombreLibre;
    QString titulo;           // first title row; empty: none
    QString titulo1;          // second title row; empty: none
    QString fechaTitulo;      // shown beside the first title ("DD/MM")
    qint16 cantHojas = 0;     // 0 gives 2
    QString camposTotaliza;   // field names separated by ","
    qint64 filasHoja = 1048576;   // the rows a sheet holds
};

struct ResultadoLibro {
    bool vacio = false;       // no record: no workbook
    bool cancelado = false;   // given up: nothing was written, the previous file is untouched
    qint64 filas = 0;         // records written (read, when cancelled)
    QString error;            // the workbook could not be created or written: the previous file is untouched
    QString archivo;          // where the workbook went
    QString errorLectura;     // the records stopped coming: the rows before are written
    bool hojaLlena = false;   // the sheet ran out of rows: the records after `filas` were left out
    qint64 celdasCortadas = 0;   // texts over the sheet's limit, cut and marked
    QString primeraCortada;      // the first of them ("B7")
};

// A cell holds at most this many characters; a longer text is cut to it,
// ending in the mark.
inline constexpr int kMaximoCelda = 32767;
QString MarcaCorte();
// What the user is told of the cut cells; empty when none was cut.
QString MensajeCortes(const ResultadoLibro& r);
// What the user is told of records that did not fit in the sheet; empty when all did.
QString MensajeHojaLlena(const ResultadoLibro& r, const OpcionesLibro& o);
// What the user is told when the records stopped coming; empty when they did not.
QString MensajeLecturaInterrumpida(const ResultadoLibro& r, const OpcionesLibro& o);
// What the user is told of a cancelled export; empty when it was not.
QString MensajeCancelado(const ResultadoLibro& r);

// Called before every record; true stops the pass and drops the workbook.
using AvanceLibro = std::function<bool(qint64 posicion, qint64 total)>;

// How the workbook is finished once its rows are written.
struct CierreLibro {
    // Runs `empaquetar` (the library packs the workbook into its file, the
    // long last step, which cannot be interrupted) and returns true when it
    // is done; empty: runs it here. The grid runs it on another thread while
    // the window goes on, and returns false at once on a cancel: the packing
    // then ends by itself, its workbook is dropped and nothing reaches the
    // target (`empaquetar` holds all it touches).
    std::function<bool(std::function<void()> empaquetar)> esperar;
    // Drops a workbook given up before its packing (its files, which may
    // be large) without the caller waiting; empty: here, before returning.
    std::function<void(std::function<void()> soltar)> soltar;
    // Asked before the packing, after it and last just before the workbook
    // takes its name: true drops it, the target stays as it was.
    std::function<bool()> cancelado;
};

// Writes the records of `rs` from its current position on.
ResultadoLibro EscribirLibro(ado::Recordset& rs, const OpcionesLibro& o, const AvanceLibro& avance = {},
                             const CierreLibro& cierre = {});
// The same from a cursor, each record written as it is read: the memory does
// not grow with the rows. Where the engine allows it the values go from its
// columns to the cells without being converted on the way. `total` is the
// expected row count for the progress (0: unknown).
ResultadoLibro EscribirLibro(ado::Cursor& cursor, qint64 total, const OpcionesLibro& o,
                             const AvanceLibro& avance = {}, const CierreLibro& cierre = {});

}  // namespace grid
