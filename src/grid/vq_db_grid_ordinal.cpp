// Dressing a loaded page: row numbers, alternate colours, totals rows and
// column widths.
#include "grid/ajuste_texto.h"
#include "grid/ancho_columnas.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/kit/moneda.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/numero_regional.h"
#include "platform/ui/twips.h"
#include "startup/aviso_error.h"
#include "startup/formato.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QLabel>
#include <QTableView>
#include <functional>
#include <limits>
#include <optional>

namespace grid {

namespace {

const QColor kAmarillo(255, 255, 0);

// A colour stored as 0xBBGGRR.
QColor ColorOriginal(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A totalled cell's text: 2 decimals, grouped, fitted to 15 characters.
// Throws kit::Desbordamiento beyond the currency's range.
QString Importe15(const kit::Texto& texto, const QString& valor) {
    return texto.AjustarAncho(startup::FmtMoneda(valor, 2, true), 15);
}

// One step of the final totaliser under its error dialog: Retry runs it
// again, Ignore goes on with the next step. False when the operator left
// the routine or ignored the failure.
bool PasoTotalizador(const std::function<void()>& paso, bool& salir) {
    for (;;) {
        try {
            paso();
            return true;
        } catch (const kit::Desbordamiento&) {
            const int r = startup::AvisoError(
                startup::ErrorRutina{kit::Desbordamiento::kNumero, kit::Desbordamiento::Descripcion(), QString()});
            if (r == ui::kReintentar) continue;
            salir = r != ui::kIgnorar;
            return false;
        }
    }
}

}  // namespace

void VqDbGrid::AsignarOrdinal() {
    const kit::Texto texto;
    ModeloGrilla& g = *grilla_;
    const QStringList piezas = pCamposTotalizar.split(QLatin1Char(','));
    const bool totales = piezas.size() > 1 || !pCamposTotalizar.trimmed().isEmpty();

    // A name that matches no header totals nothing (it would overwrite the row numbers).
    QList<int> destino(piezas.size(), -1);
    // A sum that met an amount beyond the currency's range is no longer
    // known: its totals cell stays empty rather than show a part of it.
    QList<std::optional<kit::Moneda>> sumas(piezas.size(), kit::Moneda());
    if (totales)
        for (int c = 1; c < g.Cols(); ++c)
            for (int j = 0; j < piezas.size(); ++j)
                if (piezas[j].compare(g.TextMatrix(0, c), Qt::CaseInsensitive) == 0) destino[j] = c;

    const qint64 base = qint64(paginaActual_) * pageSize_ - pageSize_;
    const int filas = g.Rows() - 1;
    for (int r = 1; r <= filas; ++r) {
        if (totales) {
            for (int j = 0; j < piezas.size(); ++j) {
                if (destino[j] < 0) continue;
                // A failing step is skipped: such a cell keeps its text.
                try {
                    const QString importe = Importe15(texto, g.TextMatrix(r, destino[j]));
                    g.SetTextMatrix(r, destino[j], importe);
                    if (sumas[j]) *sumas[j] += kit::Moneda::DeTexto(importe);
                } catch (const kit::Desbordamiento&) {
                    sumas[j].reset();
                }
            }
        }
    }
    g.SetNumeracion(base, filas);
    if (pColorIntercalado) g.SetColorIntercalado(palette().color(QPalette::Button));

    if (totales) {
        g.AgregarFila();
        const int nueva = g.Rows() - 1;
        SetRow(nueva);
        for (int j = 0; j < piezas.size(); ++j) {
            if (destino[j] < 0) continue;
            try {
                if (sumas[j]) g.SetTextMatrix(nueva, destino[j], Importe15(texto, sumas[j]->Texto()));
            } catch (const kit::Desbordamiento&) {
            }
            g.SetCellBackColor(nueva, destino[j], kAmarillo);
        }
    }
    if (gTotalFinal) TotalizadorFinal();

    {
        // Laid out with the page (AsentarTabla), not after its first paint.
        const QSignalBlocker callado(MSFlexGrid1->horizontalHeader());
        SetColWidth(0, AnchoTexto(int(QString::number(filas + 1 + base).size()) + 1));
    }
    if (Row() == 0) SetRow(1);
    MSFlexGrid1->setFocus();
    // An empty page keeps one blank row under the headers; it is no record.
    const int blanca = totalRegistros_ == 0 ? 1 : 0;
    EscribirAjustado(LblTotalReg, QStringLiteral("Total Reg: ") + QString::number(g.Rows() - 1 - blanca));
    g.Refrescar();
    AsentarTabla();
}

void VqDbGrid::TotalizadorFinal() {
    ModeloGrilla& g = *grilla_;
    QStringList nombres;
    if (!gCamposSum.isEmpty())
        nombres = gCamposSum.split(QLatin1Char(','));
    else if (!pCamposTotalizar.isEmpty())
        nombres = pCamposTotalizar.split(QLatin1Char(','));
    else
        nombres << QStringLiteral("Importe");

    // A value or a combination the operator passes over would leave the
    // balance another number: the cell then stays empty.
    bool salir = false;
    bool incompleto = false;
    const int ultima = g.Rows() - 1;
    QList<kit::Moneda> valores;
    for (int c = 0; c < g.Cols() && !salir; ++c)
        for (const QString& n : nombres) {
            if (g.TextMatrix(0, c).compare(n, Qt::CaseInsensitive) != 0) continue;
            if (!PasoTotalizador([&] { valores << kit::Moneda::DeTexto(g.TextMatrix(ultima, c)); }, salir))
                incompleto = true;
            if (salir) break;
        }
    if (salir) return;

    if (gColorTot == 0) gColorTot = 0xFFFF00;
    if (gOperacion.isEmpty()) gOperacion = QStringLiteral("+");
    if (gColumnaTotalF.isEmpty()) gColumnaTotalF = g.TextMatrix(0, 2);
    const int destino = IndexColGrid(gColumnaTotalF);
    const QColor color = ColorOriginal(gColorTot);

    g.AgregarFila();
    const int nueva = g.Rows() - 1;
    SetRow(nueva);
    const bool hayDestino = destino < g.Cols();
    if (hayDestino) g.SetCellBackColor(nueva, destino, color);

    if (hayDestino) {
        QString celda;
        for (const kit::Moneda& v : valores) {
            if (incompleto) break;
            if (celda.isEmpty()) {
                celda = v.Texto();
                continue;
            }
            if (gOperacion == QStringLiteral("/") && v.EsCero()) {
                // The division stops here; the answer cannot change that.
                startup::AvisoError(startup::ErrorRutina{11, QStringLiteral("División por cero"), QString()});
                incompleto = true;
                break;
            }
            incompleto = !PasoTotalizador(
                [&] {
                    const kit::Moneda actual = kit::Moneda::DeTexto(celda);
                    if (gOperacion == QStringLiteral("+"))
                        celda = (actual + v).Texto();
                    else if (gOperacion == QStringLiteral("*"))
                        celda = (actual * v).Texto();
                    else if (gOperacion == QStringLiteral("-"))
                        celda = (actual - v).Texto();
                    else if (gOperacion == QStringLiteral("/"))
                        celda = ui::NumeroRegional(actual.Valor() / v.Valor(), 4, {.sinCerosFinales = true});
                },
                salir);
        }
        if (incompleto) celda.clear();
        if (!celda.isEmpty() &&
            !PasoTotalizador([&] { celda = startup::FmtMoneda(celda, startup::kDecimalesConfigurados, false); }, salir))
            celda.clear();
        if (salir) return;
        g.SetTextMatrix(nueva, destino, celda);
    }

    if (gLeyendaTot.isEmpty()) gLeyendaTot = QStringLiteral("Saldo");
    if (hayDestino) {
        const int columnaLeyenda = destino <= 1 ? destino + 1 : destino - 1;
        if (columnaLeyenda < g.Cols()) {
            g.SetTextMatrix(nueva, columnaLeyenda, gLeyendaTot);
            g.SetCellBackColor(nueva, columnaLeyenda, color);
        }
    }
    if (gPintarFila)
        for (int c = 0; c < g.Cols(); ++c) g.SetCellBackColor(nueva, c, color);
    g.Refrescar();
}

void VqDbGrid::AjustarColumnas() {
    AjustarAnchos();
    AsentarTabla();
}

void VqDbGrid::AjustarAnchos() {
    // The run of "X" takes away a fixed width from a long text's, and digits
    // are nearly as wide as an X: with the cell's margins a long value can be
    // wider than that width. A column is never narrower than its widest value
    // as drawn, and never wider than the view: a value wider than that is
    // measured only as far as the view is wide.
    const int holgura = HolguraCelda(*MSFlexGrid1);
    const int tope = AnchoVisible(*MSFlexGrid1);
    AnchosMaximos anchos(MSFlexGrid1->font(), grilla_->Cols(), tope > 0 ? qMax(1, tope - holgura) : 0);
    const QVector<qsizetype> largos = grilla_->LargosMaximos(&anchos);
    // The fewest letters whose run of "X" already fills the view, when the
    // longest value has more: its run is not measured whole.
    int letrasTope = 0;
    const auto hastaElTope = [&](int n) {
        if (tope <= 0 || n <= 256) return n;
        if (letrasTope == 0)
            for (letrasTope = 256; ui::Twips(AnchoTexto(letrasTope) - 600) < tope && letrasTope < (1 << 24);)
                letrasTope *= 2;
        return qMin(n, letrasTope);
    };
    QHeaderView* encabezado = MSFlexGrid1->horizontalHeader();
    // The view hears of the widths once, when laid out (AsentarTabla): told
    // of each, it lays itself out and repaints again after the page was
    // painted.
    const QSignalBlocker callado(encabezado);
    encabezado->count();   // the header's own layout of the new page, now
    for (int c = 1; c < largos.size(); ++c) {
        const int n = hastaElTope(int(qMin<qsizetype>(largos[c], std::numeric_limits<int>::max())));
        const int w = AnchoTexto(n);
        int ancho = qMax(0, ui::Twips(n < 20 ? w + 500 : w - 600));
        if (const int valores = anchos.Ancho(c); valores > 0) ancho = qMax(ancho, valores + holgura);
        // The caption too, as the header draws it.
        ancho = qMax(ancho, encabezado->sectionSizeHint(c));
        if (tope > 0) ancho = qMin(ancho, tope);
        MSFlexGrid1->setColumnWidth(c, ancho);
    }
}

void VqDbGrid::AsentarTabla() {
    {
        const QSignalBlocker callado(MSFlexGrid1->horizontalHeader());
        MSFlexGrid1->horizontalHeader()->count();
    }
    // The row headers, hidden, still lay themselves out when the view paints.
    MSFlexGrid1->verticalHeader()->count();
    MSFlexGrid1->doItemsLayout();
}

}  // namespace grid
