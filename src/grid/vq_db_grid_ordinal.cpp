// Dressing a loaded page: row numbers, alternate colours, totals rows and
// column widths.
#include "grid/ajuste_texto.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/kit/texto.h"
#include "platform/ui/regional.h"
#include "startup/aviso_error.h"
#include "startup/formato.h"

#include <QLabel>
#include <QTableView>

namespace grid {

namespace {

const QColor kAmarillo(255, 255, 0);

// A colour stored as 0xBBGGRR.
QColor ColorOriginal(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A number as plain text with the regional decimal sign.
QString TextoNumero(double v) {
    QString t = QString::number(v, 'f', 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t.replace(QLatin1Char('.'), ui::regional().separadorDecimal);
}

QString Importe15(const kit::Texto& texto, const QString& valor) {
    return texto.AjustarAncho(startup::FmtMoneda(valor, 2, true), 15);
}

}  // namespace

void VqDbGrid::AsignarOrdinal() {
    const kit::Texto texto;
    ModeloGrilla& g = *grilla_;
    const QStringList piezas = pCamposTotalizar.split(QLatin1Char(','));
    const bool totales = piezas.size() > 1 || !pCamposTotalizar.trimmed().isEmpty();

    // A name that matches no header totals nothing (it would overwrite the row numbers).
    QList<int> destino(piezas.size(), -1);
    QList<double> sumas(piezas.size(), 0.0);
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
                const QString importe = Importe15(texto, g.TextMatrix(r, destino[j]));
                g.SetTextMatrix(r, destino[j], importe);
                sumas[j] += texto.TextoAMoneda(importe);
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
            g.SetTextMatrix(nueva, destino[j], Importe15(texto, TextoNumero(sumas[j])));
            g.SetCellBackColor(nueva, destino[j], kAmarillo);
        }
    }
    if (gTotalFinal) TotalizadorFinal();

    SetColWidth(0, AnchoTexto(int(QString::number(filas + 1 + base).size()) + 1));
    if (Row() == 0) SetRow(1);
    MSFlexGrid1->setFocus();
    // An empty page keeps one blank row under the headers; it is no record.
    const int blanca = totalRegistros_ == 0 ? 1 : 0;
    EscribirAjustado(LblTotalReg, QStringLiteral("Total Reg: ") + QString::number(g.Rows() - 1 - blanca));
    g.Refrescar();
}

void VqDbGrid::TotalizadorFinal() {
    const kit::Texto texto;
    ModeloGrilla& g = *grilla_;
    QStringList nombres;
    if (!gCamposSum.isEmpty())
        nombres = gCamposSum.split(QLatin1Char(','));
    else if (!pCamposTotalizar.isEmpty())
        nombres = pCamposTotalizar.split(QLatin1Char(','));
    else
        nombres << QStringLiteral("Importe");

    const int ultima = g.Rows() - 1;
    QList<double> valores;
    for (int c = 0; c < g.Cols(); ++c)
        for (const QString& n : nombres)
            if (g.TextMatrix(0, c).compare(n, Qt::CaseInsensitive) == 0)
                valores << texto.TextoAMoneda(g.TextMatrix(ultima, c));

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
        for (const double v : valores) {
            if (celda.isEmpty()) {
                celda = TextoNumero(v);
                continue;
            }
            const double actual = texto.TextoAMoneda(celda);
            if (gOperacion == QStringLiteral("+")) {
                celda = TextoNumero(actual + v);
            } else if (gOperacion == QStringLiteral("*")) {
                celda = TextoNumero(actual * v);
            } else if (gOperacion == QStringLiteral("-")) {
                celda = TextoNumero(actual - v);
            } else if (gOperacion == QStringLiteral("/")) {
                if (v == 0) {
                    // The division stops here; the answer cannot change that.
                    startup::AvisoError(startup::ErrorRutina{11, QStringLiteral("División por cero"), QString()});
                    break;
                }
                celda = TextoNumero(actual / v);
            }
        }
        g.SetTextMatrix(nueva, destino, celda.isEmpty() ? celda : startup::FmtMoneda(celda, startup::kDecimalesConfigurados, false));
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
    const QVector<qsizetype> largos = grilla_->LargosMaximos();
    for (int c = 1; c < largos.size(); ++c) {
        const int n = int(largos[c]);
        const int w = AnchoTexto(n);
        SetColWidth(c, n < 20 ? w + 500 : w - 600);
    }
}

}  // namespace grid
