#pragma once
// The layout of a report file (<name>.rpt): our own declarative text.
//
// Grammar (UTF-8; a line whose first non-blank character is "#" or ";" is a
// comment; blank lines are ignored; names of sections and keys are read
// without regard to case):
//
//   archivo    := { seccion }
//   seccion    := "[" cabecera "]" { linea }
//   cabecera   := "reporte" | "subreporte" NOMBRE
//   linea      := clave "=" valor
//   continua   := a line that starts with a blank continues the value above
//                 (joined with one blank), for a long SELECT.
//
// Keys of [reporte] and of [subreporte NOMBRE] (a sub-report has no page
// settings, groups, images or fixed fields):
//   titulo      = text printed at the top
//   origen      = a table or view name, or one SELECT (no ORDER BY; never
//                 "?" marks; its parentheses balance and it leaves no
//                 literal, quoted name or comment open). A plain SELECT
//                 ("*", "t.*" and column names in its list, tables in its
//                 FROM, joined or not, with aliases or not) gives its rows
//                 and the fields read the columns of its tables. Any other
//                 SELECT (DISTINCT, GROUP BY, HAVING, aggregates,
//                 expressions, renamed columns, window functions, a
//                 sub-query in FROM, a compound one with UNION, EXCEPT or
//                 INTERSECT at its top level, one opening with WITH) is
//                 read whole as one table named by "tablas" (one name), its
//                 columns each with a name of its own. The formula and the
//                 order restrict the rows it gives; its TOP or LIMIT /
//                 OFFSET keeps its share of the rows the formula chose, in
//                 the report's order (TOP ... WITH TIES needs one).
//   tablas      = Tabla1, Tabla2   the table names that fields {Tabla.Columna}
//                 may name (default: the name given as origen, or the
//                 SELECT's first FROM table). A table the source gives an
//                 alias is named by its name or by the alias; one it reads
//                 twice, by its aliases.
//   orden       = {T.C}, -{T.C}    the layout's own order, after the caller's
//   columna     = contenido | encabezado | ancho mm | alineacion | formato
//                   contenido  {Tabla.Columna} or @FORMULA
//                   alineacion izquierda | derecha | centro (default izquierda)
//                   formato    texto | fecha | numero | numero:N (N decimals;
//                              a number, or a text or formula that holds one as
//                              the workstation writes it, printed with its
//                              thousands grouped: "1.234,50")
//                 A cell's text is never cut: one wider than its column is
//                 broken at its blanks (and its line breaks) onto the lines it
//                 needs, and the row grows to the tallest cell; a row that
//                 fits on a page is never split by a page break. A text that
//                 holds a rich-text (RTF) document prints as its text, in a
//                 column or a fixed field.
//   orientacion = vertical | horizontal          (reporte only)
//   empresa     = FORMULA   the formula whose value is printed under the title
//   formula     = NOMBRE [| valor]   declares a formula field; the callers'
//                 assignments "NOMBRE = 'texto'" give its value
//   grupo       = {T.C} | encabezado | totales    totales: a comma list of
//                 "cantidad" and "suma {T.C}"; one line per level, outer first
//   total       = totales         grand total at the end of the rows
//   imagen      = archivo | x | y | ancho | alto    (mm on the page header;
//                 the path relative to the report's folder, read only inside
//                 the report folder or the program folder); instead of a
//                 file, {T.C}: the image bytes of that field of the first row
//                 (its value is never read as a file name)
//   campo       = x | y | ancho | alto | contenido [| alineacion [| formato]]
//                 fixed field on every page; contenido "texto", @FORMULA,
//                 {T.C} (first row), ultima {T.C} (last row) or #pagina.
//                 Its text is never cut: one that does not fit on one line
//                 is broken at its blanks onto the lines its box holds (the
//                 first where a single line stands, in the box's middle),
//                 in a smaller font when even those are too few, down to
//                 5 points; past that it runs on below its box.
//   cuerpo      = mm   the rows start at least this far down the page, below
//                 the fixed fields of a form
//   pie         = mm   room kept free above the page number for fixed fields
//                 at the foot (totals of a form)
//   seleccion   = principal   (subreporte only) the sub-report's rows are
//                 restricted by the caller's selection formula too; its
//                 tables must hold every field the formula names
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace report {

enum class Alineacion { Izquierda, Derecha, Centro };
enum class Formato { Texto, Fecha, Numero };

// {Tabla.Columna} or @FORMULA as written in the layout.
struct Contenido {
    QString tabla;     // empty for a formula or a literal text
    QString columna;
    QString formula;   // name of a formula field
    QString literal;   // a fixed text ("…")
    bool numeroPagina = false;
    bool ultimaFila = false;   // a fixed field showing the last row's value
    bool EsCampo() const { return !columna.isEmpty(); }
};

struct ColumnaDiseno {
    Contenido contenido;
    QString encabezado;
    double anchoMm = 30;
    Alineacion alineacion = Alineacion::Izquierda;
    Formato formato = Formato::Texto;
    int decimales = 2;
    int linea = 0;
};

// Totals of a group level or of the whole report.
struct Totales {
    bool cantidad = false;
    QVector<Contenido> sumas;
};

struct GrupoDiseno {
    Contenido campo;
    QString encabezado;
    Totales totales;
    int linea = 0;
};

struct ImagenDiseno {
    QString archivo;
    Contenido campo;   // a field holding the image's bytes, instead of a file
    double x = 0, y = 0, ancho = 0, alto = 0;
    int linea = 0;
};

struct CampoFijo {
    double x = 0, y = 0, ancho = 0, alto = 0;
    Contenido contenido;
    Alineacion alineacion = Alineacion::Izquierda;
    Formato formato = Formato::Texto;
    int decimales = 2;
    int linea = 0;
};

struct FormulaDiseno {
    QString nombre;
    QString valor;
};

struct OrdenDiseno {
    Contenido campo;
    bool descendente = false;
};

// What a report and a sub-report share: a source and its columns.
struct SeccionDatos {
    QString nombre;            // sub-report name; empty for the main report
    QString titulo;
    QString origen;
    int lineaOrigen = 0;
    QStringList tablas;
    QVector<ColumnaDiseno> columnas;
    QVector<OrdenDiseno> orden;
    int lineaOrden = 0;
    bool seleccionPrincipal = false;   // a sub-report that takes the caller's formula
};

struct DisenoReporte {
    QString archivo;           // the file it was read from
    SeccionDatos principal;
    bool horizontal = false;
    QString formulaEmpresa;
    QVector<FormulaDiseno> formulas;
    QVector<GrupoDiseno> grupos;
    Totales totalGeneral;
    QVector<ImagenDiseno> imagenes;
    QVector<CampoFijo> campos;
    double cuerpoMm = 0;
    double pieMm = 0;
    QVector<SeccionDatos> subreportes;

    const SeccionDatos* Subreporte(const QString& nombre) const;
    // The value of a formula field; empty when not declared.
    QString Formula(const QString& nombre) const;
    // Applies a caller's assignment "NOMBRE = 'valor'" (the formula
    // language's quoting: an apostrophe or quote doubled inside); unknown
    // names and texts that are no assignment are ignored.
    void AsignarFormula(const QString& asignacion);
};

// The message of a layout error: the file's name, the line and the detail.
QString ErrorDeLinea(const QString& archivo, int linea, const QString& detalle);

// Reads a layout; nullopt with a Spanish message naming `archivo` and the
// line on a text it cannot read.
std::optional<DisenoReporte> LeerDiseno(const QString& texto, const QString& archivo, QString& error);
// Reads the file (UTF-8).
std::optional<DisenoReporte> CargarDiseno(const QString& ruta, QString& error);

}  // namespace report
