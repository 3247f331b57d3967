// Printing a report grid: its rows drawn page by page with the column captions
// on every page, and the page-setup, print-preview and printer dialogs.
#include "audit/grilla_reporte.h"

#include "audit/grilla_reporte_delegado.h"
#include "audit/grilla_reporte_encabezado.h"
#include "audit/grilla_reporte_modelo.h"
#include "platform/report/impresora_sistema.h"
#include "platform/ui/dialogos.h"

#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

namespace audit {

namespace {

// Rows whose texts size the printed columns; enough to know a column's content.
constexpr int kFilasMedidas = 2000;

QVariantMap DatosPagina(const QPageLayout& p) {
    const QMarginsF m = p.margins(QPageLayout::Millimeter);
    return {{QStringLiteral("tamano"), static_cast<int>(p.pageSize().id())},
            {QStringLiteral("orientacion"), static_cast<int>(p.orientation())},
            {QStringLiteral("margenes"), QVariantList{m.left(), m.top(), m.right(), m.bottom()}}};
}

// The page an answer describes; the current one where it says nothing.
QPageLayout PaginaDeDatos(const QVariantMap& d, const QPageLayout& actual) {
    QPageLayout p = actual;
    if (d.contains(QStringLiteral("tamano")))
        p.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(d.value(QStringLiteral("tamano")).toInt())));
    if (d.contains(QStringLiteral("orientacion")))
        p.setOrientation(d.value(QStringLiteral("orientacion")).toInt() == QPageLayout::Landscape
                             ? QPageLayout::Landscape
                             : QPageLayout::Portrait);
    const QVariantList m = d.value(QStringLiteral("margenes")).toList();
    if (m.size() == 4) {
        p.setUnits(QPageLayout::Millimeter);
        p.setMargins(QMarginsF(m.at(0).toDouble(), m.at(1).toDouble(), m.at(2).toDouble(), m.at(3).toDouble()));
    }
    return p;
}

struct ColumnaImpresa {
    int posicion;
    int izquierda;
    int ancho;
};

}  // namespace

QVector<QPair<int, int>> PaginarFilas(const QVector<int>& alturas, int altoUtil) {
    QVector<QPair<int, int>> paginas;
    int inicio = 0;
    int usado = 0;
    for (int i = 0; i < alturas.size(); ++i) {
        if (usado > 0 && usado + alturas.at(i) > altoUtil) {
            paginas.append({inicio, i - 1});
            inicio = i;
            usado = 0;
        }
        usado += alturas.at(i);
    }
    if (inicio < alturas.size()) paginas.append({inicio, static_cast<int>(alturas.size()) - 1});
    return paginas;
}

QVector<int> RepartirAnchoImpreso(const QVector<int>& deseados, int disponible) {
    QVector<int> anchos(deseados.size(), -1);
    int resto = disponible;
    int pendientes = static_cast<int>(deseados.size());
    // Every column that wants less than an even share of what is left gets
    // what it wants; the others split the rest evenly.
    for (bool cambio = true; cambio && pendientes > 0;) {
        cambio = false;
        const int parte = resto / pendientes;
        for (int i = 0; i < deseados.size(); ++i) {
            if (anchos.at(i) >= 0 || deseados.at(i) > parte) continue;
            anchos[i] = deseados.at(i);
            resto -= deseados.at(i);
            --pendientes;
            cambio = true;
        }
    }
    for (int i = 0; i < deseados.size() && pendientes > 0; ++i) {
        if (anchos.at(i) >= 0) continue;
        anchos[i] = resto / pendientes;
        resto -= anchos.at(i);
        --pendientes;
    }
    return anchos;
}

namespace {

// One printing of the grid: the table's measures on paper, and its pages.
class HojaImpresa {
public:
    HojaImpresa(const ModeloReporte& modelo, const QHeaderView& encabezado, const PintorReporte& pintor,
                int margenCelda, const QFont& fuente, QPrinter& impresora);

    int AltoFilas() const { return altoFilas_; }
    // Row heights on paper: a line, or the wrapped texts of word-break columns.
    QVector<int> Alturas() const;
    // Page `n` of `cantidad` with the rows [primera, ultima] (none when
    // `filas` is null).
    void DibujarPagina(QPainter& p, int n, int cantidad, const QPair<int, int>* filas,
                       const QVector<int>& alturas) const;

private:
    double MedirColumnas(const QHeaderView& encabezado, const QFont& fuente, int margenCelda,
                         const QPaintDevice& dispositivo);
    int RepartirColumnas();
    int AltoEnPapel(int f) const;
    int Envuelto(const QString& texto, int ancho) const;
    void DibujarTitulos(QPainter& p) const;
    void DibujarGrupo(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const;
    void DibujarVistaPrevia(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const;
    void DibujarRegistro(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const;

    const ModeloReporte& modelo_;
    const PintorReporte& pintor_;
    const QRect util_;
    const double escalaPantalla_;
    QVector<ColumnaImpresa> columnas_;
    QVector<int> deseados_;
    const double ajuste_;
    const int anchoTabla_;
    QFont fuente_;
    QFont negrita_;
    const QFontMetrics fm_;
    const int margen_;
    const int linea_;
    const int altoEncabezado_;
    const int altoPiePagina_;
    const int altoFilas_;
};

QFont Escalada(QFont fuente, double ajuste) {
    fuente.setPointSizeF(fuente.pointSizeF() * ajuste);
    return fuente;
}

QFont Negrita(QFont fuente) {
    fuente.setBold(true);
    return fuente;
}

HojaImpresa::HojaImpresa(const ModeloReporte& modelo, const QHeaderView& encabezado, const PintorReporte& pintor,
                         int margenCelda, const QFont& fuente, QPrinter& impresora)
    : modelo_(modelo),
      pintor_(pintor),
      util_(QPoint(0, 0), impresora.pageLayout().paintRectPixels(impresora.resolution()).size()),
      escalaPantalla_(impresora.resolution() / 96.0),
      ajuste_(MedirColumnas(encabezado, fuente, margenCelda, impresora)),
      anchoTabla_(RepartirColumnas()),
      fuente_(Escalada(fuente, ajuste_)),
      negrita_(Negrita(fuente_)),
      fm_(fuente_, &impresora),
      margen_(static_cast<int>(margenCelda * escalaPantalla_ * ajuste_) + 1),
      linea_(fm_.height() + 2 * margen_),
      altoEncabezado_(linea_ + margen_),
      altoPiePagina_(fm_.height() + margen_),
      altoFilas_(util_.height() - altoEncabezado_ - altoPiePagina_) {}

// The visible columns in the order shown, as wide as what they hold: the
// screen's widths follow the window, not the paper. The type's scale comes
// back: a smaller type before any cut, down to 70 %.
double HojaImpresa::MedirColumnas(const QHeaderView& encabezado, const QFont& fuente, int margenCelda,
                                  const QPaintDevice& dispositivo) {
    int suma = 0;
    const QFontMetrics base(fuente, &dispositivo);
    // The cell's padding and a character's room, as drawn text runs a little
    // wider than measured.
    const int holgura = static_cast<int>(2 * margenCelda * escalaPantalla_) + 2 + base.averageCharWidth();
    const int muestra = qMin(static_cast<int>(modelo_.registros.size()), kFilasMedidas);
    for (int v = 0; v < encabezado.count(); ++v) {
        const int logico = encabezado.logicalIndex(v);
        if (encabezado.isSectionHidden(logico)) continue;
        const ColumnaReporte& col = modelo_.columnas.at(logico);
        int ancho = base.horizontalAdvance(col.titulo);
        for (int r = 0; r < muestra; ++r)
            ancho = qMax(ancho, base.horizontalAdvance(TextoValorReporte(modelo_.registros.at(r).Valor(col.indice))));
        columnas_.append({logico, 0, 0});
        deseados_.append(ancho + holgura);
        suma += ancho + holgura;
    }
    const double ajuste = qBound(0.7, double(util_.width()) / qMax(1, suma), 1.0);
    for (int& d : deseados_) d = static_cast<int>(d * ajuste);
    return ajuste;
}

// Together wider than the page, the columns share it so a short column shows
// whole and the long ones split what is left. The table's width comes back.
int HojaImpresa::RepartirColumnas() {
    const QVector<int> anchos = RepartirAnchoImpreso(deseados_, util_.width());
    int total = 0;
    for (int i = 0; i < columnas_.size(); ++i) {
        columnas_[i].izquierda = total;
        columnas_[i].ancho = anchos.at(i);
        total += anchos.at(i);
    }
    return qMin(util_.width(), total);
}

int HojaImpresa::Envuelto(const QString& texto, int ancho) const {
    return fm_.boundingRect(QRect(0, 0, qMax(1, ancho), 1000000), Qt::AlignLeft | Qt::TextWordWrap, texto).height() +
           2 * margen_;
}

int HojaImpresa::AltoEnPapel(int f) const {
    const ModeloReporte::Fila& fila = modelo_.FilaEn(f);
    switch (fila.tipo) {
    case ModeloReporte::TipoFila::Grupo: return linea_ + 2 * margen_;
    case ModeloReporte::TipoFila::VistaPrevia: return qMax(linea_, Envuelto(fila.texto, anchoTabla_ - 7 * margen_));
    case ModeloReporte::TipoFila::Registro: break;
    }
    int alto = linea_;
    if (pintor_.alturaFijaFilas) return alto;
    const RegistroReporte& registro = modelo_.registros.at(fila.registro);
    for (const ColumnaImpresa& c : columnas_) {
        const ColumnaReporte& col = modelo_.columnas.at(c.posicion);
        if (col.alineacion & kAlineacionCorteDePalabra)
            alto = qMax(alto, Envuelto(TextoValorReporte(registro.Valor(col.indice)), c.ancho - 2 * margen_));
    }
    return alto;
}

QVector<int> HojaImpresa::Alturas() const {
    const int filas = modelo_.rowCount();
    QVector<int> alturas(filas);
    for (int f = 0; f < filas; ++f) alturas[f] = qMin(altoFilas_, AltoEnPapel(f));
    return alturas;
}

void HojaImpresa::DibujarPagina(QPainter& p, int n, int cantidad, const QPair<int, int>* filas,
                                const QVector<int>& alturas) const {
    DibujarTitulos(p);
    int y = altoEncabezado_;
    if (filas) {
        const auto [primera, ultima] = *filas;
        for (int f = primera; f <= ultima; ++f) {
            const ModeloReporte::Fila& fila = modelo_.FilaEn(f);
            const QRect r(0, y, anchoTabla_, alturas.at(f));
            if (fila.tipo == ModeloReporte::TipoFila::Grupo)
                DibujarGrupo(p, fila, r);
            else if (fila.tipo == ModeloReporte::TipoFila::VistaPrevia)
                DibujarVistaPrevia(p, fila, r);
            else
                DibujarRegistro(p, fila, r);
            y += r.height();
        }
    }
    p.setFont(fuente_);
    p.setPen(Qt::black);
    p.drawText(QRect(0, util_.height() - altoPiePagina_, util_.width(), altoPiePagina_),
               Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Página %1 de %2").arg(n).arg(cantidad));
}

// Column captions on every page.
void HojaImpresa::DibujarTitulos(QPainter& p) const {
    p.fillRect(QRect(0, 0, anchoTabla_, linea_), QColor(225, 228, 234));
    p.setPen(Qt::black);
    p.setFont(negrita_);
    for (const ColumnaImpresa& c : columnas_)
        p.drawText(QRect(c.izquierda + margen_, 0, c.ancho - 2 * margen_, linea_), Qt::AlignLeft | Qt::AlignVCenter,
                   fm_.elidedText(modelo_.columnas.at(c.posicion).titulo, Qt::ElideRight, c.ancho - 2 * margen_));
    p.drawLine(0, linea_, anchoTabla_, linea_);
}

void HojaImpresa::DibujarGrupo(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const {
    if (pintor_.sombrearEncabezadosGrupo) p.fillRect(r, QColor(230, 230, 230));
    p.setFont(pintor_.gruposEnNegrita ? negrita_ : fuente_);
    p.setPen(Qt::black);
    p.drawText(r.adjusted(margen_ + fila.nivel * 4 * margen_, 0, -margen_, 0), Qt::AlignLeft | Qt::AlignVCenter,
               fila.texto);
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

void HojaImpresa::DibujarVistaPrevia(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const {
    QFont cursiva = fuente_;
    cursiva.setItalic(true);
    p.setFont(cursiva);
    p.setPen(QColor(30, 60, 150));
    p.drawText(r.adjusted(6 * margen_, margen_, -margen_, 0), Qt::AlignLeft | Qt::TextWordWrap, fila.texto);
}

void HojaImpresa::DibujarRegistro(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const {
    p.setFont(fuente_);
    p.setPen(Qt::black);
    const RegistroReporte& registro = modelo_.registros.at(fila.registro);
    for (const ColumnaImpresa& c : columnas_) {
        const ColumnaReporte& col = modelo_.columnas.at(c.posicion);
        const QString texto = TextoValorReporte(registro.Valor(col.indice));
        const QRect celda(c.izquierda + margen_, r.y(), c.ancho - 2 * margen_, r.height());
        if ((col.alineacion & kAlineacionCorteDePalabra) && !pintor_.alturaFijaFilas)
            p.drawText(celda.adjusted(0, margen_, 0, 0), Qt::AlignLeft | Qt::TextWordWrap, texto);
        else
            p.drawText(celda, Qt::AlignLeft | Qt::AlignVCenter, fm_.elidedText(texto, Qt::ElideRight, celda.width()));
    }
    p.setPen(PlumaLinea(pintor_.lineasHorizontales, pintor_.colorLineas, escalaPantalla_ * 0.5));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setPen(PlumaLinea(pintor_.lineasVerticales, pintor_.colorLineas, escalaPantalla_ * 0.5));
    for (const ColumnaImpresa& c : columnas_)
        p.drawLine(c.izquierda + c.ancho - 1, r.y(), c.izquierda + c.ancho - 1, r.bottom());
}

}  // namespace

int GrillaReporte::ImprimirEn(QPrinter* impresora) {
    QPainter p;
    if (!p.begin(impresora)) return 0;
    const HojaImpresa hoja(*modelo_, *encabezado_, pintor_, margen_, vista_->font(), *impresora);
    const QVector<int> alturas = hoja.Alturas();
    const QVector<QPair<int, int>> paginas = PaginarFilas(alturas, hoja.AltoFilas());
    const int cantidad = qMax(1, static_cast<int>(paginas.size()));
    const int desde = impresora->fromPage() > 0 ? impresora->fromPage() : 1;
    const int hasta = impresora->toPage() > 0 ? qMin(impresora->toPage(), cantidad) : cantidad;
    int impresas = 0;
    for (int n = desde; n <= hasta; ++n) {
        if (impresas > 0) impresora->newPage();
        ++impresas;
        hoja.DibujarPagina(p, n, cantidad, paginas.isEmpty() ? nullptr : &paginas.at(n - 1), alturas);
    }
    p.end();
    return impresas;
}

namespace {

// Qt's page-setup dialog over a printer set to the page the data describe.
QVariant VentanaPagina(const QVariantMap& datos) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(PaginaDeDatos(datos, impresora.pageLayout()));
    QPageSetupDialog d(&impresora);
    if (d.exec() != QDialog::Accepted) return QVariant();
    return DatosPagina(impresora.pageLayout());
}

// Qt's print preview of the grid the data name, drawn as it prints.
QVariant VentanaVistaPrevia(const QVariantMap& datos) {
    auto* grilla = qobject_cast<GrillaReporte*>(datos.value(QStringLiteral("grilla")).value<QObject*>());
    if (!grilla) return false;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(grilla->DisposicionPagina());
    QPrintPreviewDialog d(&impresora, grilla);
    d.setWindowTitle(datos.value(QStringLiteral("titulo")).toString());
    d.setGeometry(datos.value(QStringLiteral("izquierda")).toInt(), datos.value(QStringLiteral("arriba")).toInt(),
                  datos.value(QStringLiteral("ancho")).toInt(), datos.value(QStringLiteral("alto")).toInt());
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, grilla, [grilla](QPrinter* p) { grilla->ImprimirEn(p); });
    d.exec();
    return true;
}

}  // namespace

bool GrillaReporte::ConfigurarPagina() {
    const QVariant r =
        ui::dialogos().Ventana(QStringLiteral("ConfiguracionPaginaReporte"), DatosPagina(pagina_), VentanaPagina);
    if (r.typeId() != QMetaType::QVariantMap || r.toMap().isEmpty()) return false;
    pagina_ = PaginaDeDatos(r.toMap(), pagina_);
    return true;
}

bool GrillaReporte::VistaPreviaImpresion(bool mostrar, int x, int y, int ancho, int alto) {
    if (!mostrar) return false;
    const QVariant r = ui::dialogos().Ventana(
        QStringLiteral("VistaPreviaReporte"),
        {{QStringLiteral("titulo"), TituloVistaPrevia},
         {QStringLiteral("izquierda"), x},
         {QStringLiteral("arriba"), y},
         {QStringLiteral("ancho"), ancho},
         {QStringLiteral("alto"), alto},
         {QStringLiteral("grilla"), QVariant::fromValue(static_cast<QObject*>(this))}},
        VentanaVistaPrevia);
    return r.toBool();
}

bool GrillaReporte::Imprimir(qintptr dispositivo) {
    ui::RespuestaImpresora r;
    if (dispositivo == 0) {
        r = ui::dialogos().Impresora(QStringLiteral("Imprimir"));
        if (r.cancelado) return false;
    }
    const auto avisar = [](const QString& motivo) {
        ui::dialogos().Mensaje(QStringLiteral("No se pudo imprimir. ") + motivo,
                               ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Imprimir"));
        return false;
    };
    // Only the printer asked for: a name the spooler does not have prints nowhere.
    const report::ImpresoraSistema destino = report::BuscarImpresora(r.impresora);
    if (!destino.Encontrada()) return avisar(destino.error);
    QPrinter impresora(destino.info, QPrinter::HighResolution);
    impresora.setCopyCount(qMax(1, r.copias));
    if (r.paginaDesde > 0 || r.paginaHasta > 0)
        impresora.setFromTo(qMax(1, r.paginaDesde), qMax(r.paginaDesde, r.paginaHasta));
    impresora.setPageLayout(pagina_);
    if (!impresora.isValid() || ImprimirEn(&impresora) == 0)
        return avisar(QStringLiteral("La impresora \"%1\" no aceptó el trabajo.").arg(impresora.printerName()));
    return true;
}

}  // namespace audit
