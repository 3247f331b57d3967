#pragma once
// What a report grid shows: its columns, its records with one item per value,
// and the paint settings the grid draws with.
#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector>

namespace audit {

// Grid-line styles, numbered as the window's menus set them.
enum class EstiloLinea : int { Ninguna = 0, PuntosPequenos = 1, PuntosGrandes = 2, Guiones = 3, Solido = 4 };

// Column alignment flags: 0 left, 16 word break (the text wraps in the row).
constexpr int kAlineacionIzquierda = 0;
constexpr int kAlineacionCorteDePalabra = 16;
// Text style flag: a text cut by its column ends in "...".
constexpr int kTextoPuntosSuspensivos = 2;
// Header styles: 0 flat, 1 raised, 2 shaded.
constexpr int kEncabezadoSombreado = 2;

struct ColumnaReporte {
    int indice = 0;                // the record item the column shows
    QString titulo;
    int ancho = 0;                 // pixels
    bool redimensionable = true;
    int anchoMinimo = 0;           // fitting to the contents never goes below (pixels)
    int caracteresMaximos = 0;     // nor above this many average characters (0: no limit)
    int alineacion = kAlineacionIzquierda;
    QString textoPie;              // shown in the footer row
    bool visible = true;           // false once the user removed it
    bool fechasConHora = false;    // a date of it has a time: all of them show theirs
};

struct ElementoReporte {
    QVariant valor;
    bool editable = false;         // editing also needs the grid's permission
};

struct RegistroReporte {
    QVector<ElementoReporte> elementos;
    QString vistaPrevia;           // the line shown under the row in preview mode

    ElementoReporte& AgregarElemento(const QVariant& valor) {
        elementos.append(ElementoReporte{valor, false});
        return elementos.last();
    }
    QVariant Valor(int indice) const {
        return indice >= 0 && indice < elementos.size() ? elementos.at(indice).valor : QVariant();
    }
};

struct PintorReporte {
    EstiloLinea lineasHorizontales = EstiloLinea::Solido;
    EstiloLinea lineasVerticales = EstiloLinea::Ninguna;
    bool gruposEnNegrita = false;
    bool sombrearEncabezadosGrupo = false;
    bool alturaFijaFilas = true;
    QColor colorLineas = QColor(200, 200, 200);
    int estiloTexto = 0;           // kTextoPuntosSuspensivos
    int estiloEncabezado = 0;      // kEncabezadoSombreado
};

// The text a value shows: dates day first, numbers with the workstation's
// decimal separator, Null empty.
QString TextoValorReporte(const QVariant& valor);
// The text a value shows in its column: the column's dates in one form, with
// their time when the column has one date with a time.
QString TextoValorReporte(const QVariant& valor, const ColumnaReporte& columna);
// Orders two values: Null first, numbers and dates by value, texts without
// regard to case.
int CompararValoresReporte(const QVariant& a, const QVariant& b);

}  // namespace audit
