// Printing a report grid: its rows drawn page by page with the column captions
// on every page, and the page-setup, print-preview and printer dialogs.
#include "audit/grilla_reporte.h"

#include "audit/grilla_reporte_delegado.h"
#include "audit/grilla_reporte_encabezado.h"
#include "audit/grilla_reporte_modelo.h"
#include "audit/grilla_reporte_texto.h"
#include "platform/report/envio_cola.h"
#include "platform/report/impresora_sistema.h"
#include "platform/report/pagina_dispositivo.h"
#include "platform/report/rango_paginas.h"
#include "platform/report/unidades_impresion.h"
#include "platform/report/vista_previa_arriba.h"
#include "platform/report/vista_previa_impresion.h"
#include "platform/ui/conexion_cups.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/escritura_pdf.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pagina_en_dialogos.h"
#include "platform/ui/pagina_impresora.h"

#include <QDir>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <numeric>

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
    bool cabe;   // every text of the column (and its title) fits on one line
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

QVector<int> RepartirAnchoImpreso(const QVector<int>& deseados, int disponible, const QVector<int>& minimos) {
    const int n = static_cast<int>(deseados.size());
    const auto minimo = [&](int i) { return qMax(0, qMin(deseados.at(i), minimos.value(i, 0))); };
    QVector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return deseados.at(a) < deseados.at(b); });
    QVector<int> anchos(n, -1);
    int resto = disponible;
    int reservado = 0;
    for (int i = 0; i < n; ++i) reservado += minimo(i);
    for (const int i : orden) {
        if (deseados.at(i) - minimo(i) > resto - reservado) break;
        anchos[i] = deseados.at(i);
        resto -= deseados.at(i);
        reservado -= minimo(i);
    }
    QVector<int> pendientes;
    for (const int i : orden)
        if (anchos.at(i) < 0) pendientes.append(i);
    if (pendientes.isEmpty()) return anchos;
    if (reservado > resto) {
        for (const int i : pendientes) {
            anchos[i] = reservado > 0 ? static_cast<int>(qint64(qMax(0, resto)) * minimo(i) / reservado)
                                      : qMax(0, resto) / static_cast<int>(pendientes.size());
        }
        return anchos;
    }
    for (const int i : pendientes) {
        anchos[i] = minimo(i);
        resto -= minimo(i);
    }
    // What is left goes evenly to the columns that still want more; one that
    // wants less than its share takes its wish and leaves the rest to others.
    for (bool cambio = true; cambio && !pendientes.isEmpty();) {
        cambio = false;
        const int parte = resto / static_cast<int>(pendientes.size());
        for (int k = 0; k < pendientes.size(); ++k) {
            const int i = pendientes.at(k);
            if (deseados.at(i) - anchos.at(i) > parte) continue;
            resto -= deseados.at(i) - anchos.at(i);
            anchos[i] = deseados.at(i);
            pendientes.removeAt(k--);
            cambio = true;
        }
    }
    for (int k = 0; k < pendientes.size(); ++k) {
        const int parte = resto / static_cast<int>(pendientes.size() - k);
        anchos[pendientes.at(k)] += parte;
        resto -= parte;
    }
    return anchos;
}

namespace {

QFont Negrita(QFont fuente) {
    fuente.setBold(true);
    return fuente;
}

// A column holding a text longer than this many characters holds long texts:
// its texts wrap on more lines when the page is too narrow, the others keep
// theirs whole.
constexpr int kCaracteresTextoLargo = 24;
// The least a long column takes, in characters (its title too): narrower,
// its texts would take a line for every word or two. A longer word of its
// texts is split where the cell ends.
constexpr int kCaracteresMinimos = 16;
// The grid's cell padding is in screen pixels.
int MargenImpreso(int margenCelda, double ajuste) {
    return static_cast<int>(margenCelda * report::kUnidadesPorPixel * ajuste) + 1;
}

// The width of the widest piece of `valor` that a line cannot break: a
// word, the first one with the blanks before it (a code stored right-aligned,
// "  FC", is never broken off its blanks into "  F" over "C").
int PalabraMasAncha(const QString& valor, const QFontMetrics& medidas) {
    qsizetype inicio = 0;
    while (inicio < valor.size() && valor.at(inicio) == QLatin1Char(' ')) ++inicio;
    int ancho = 0;
    bool primera = true;
    for (const QString& p : valor.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        ancho = qMax(ancho, medidas.horizontalAdvance(primera ? valor.left(inicio) + p : p));
        primera = false;
    }
    return ancho;
}

// The visible columns of a grid, in the order shown, measured for paper at a
// type scale by what they hold (the screen's widths follow the window, not
// the paper): the width each wants (its title and its widest text, with the
// cell's padding), the least it may take (a long text's width of a few
// words; a short text's longest word, as it then wraps whole), and whether it
// holds long texts.
struct ColumnasMedidas {
    QVector<int> posiciones;
    QVector<int> deseados;
    QVector<int> minimos;
    QVector<bool> largas;

    // The width of every short column whole beside the long ones at their least.
    int Necesario() const {
        int n = 0;
        for (int i = 0; i < deseados.size(); ++i) n += largas.at(i) ? minimos.at(i) : deseados.at(i);
        return n;
    }
    // The width of every column at its least.
    int Minimo() const { return std::accumulate(minimos.cbegin(), minimos.cend(), 0); }
};

ColumnasMedidas MedirColumnas(const ModeloReporte& modelo, const QHeaderView& encabezado, int margenCelda,
                              const QFont& fuente, double ajuste) {
    const QFont normal = report::FuenteImpresa(fuente, report::PuntosDe(fuente) * ajuste);
    const QFontMetrics texto(normal);
    const QFontMetrics titulo(Negrita(normal));
    // The cell's padding on both sides and a little air before the next column.
    const int holgura = 2 * MargenImpreso(margenCelda, ajuste) + texto.averageCharWidth() / 4;
    const int muestra = qMin(static_cast<int>(modelo.registros.size()), kFilasMedidas);
    ColumnasMedidas m;
    for (int v = 0; v < encabezado.count(); ++v) {
        const int logico = encabezado.logicalIndex(v);
        if (encabezado.isSectionHidden(logico)) continue;
        const ColumnaReporte& col = modelo.columnas.at(logico);
        const int anchoTitulo = titulo.horizontalAdvance(col.titulo);
        int anchoTexto = 0;
        int palabra = 0;
        qsizetype caracteres = 0;
        for (int r = 0; r < muestra; ++r) {
            const QString valor = TextoValorReporte(modelo.registros.at(r).Valor(col.indice), col);
            caracteres = qMax(caracteres, valor.size());
            anchoTexto = qMax(anchoTexto, texto.horizontalAdvance(valor));
            if (caracteres <= kCaracteresTextoLargo)
                palabra = qMax(palabra, PalabraMasAncha(valor, texto));
        }
        const bool larga = caracteres > kCaracteresTextoLargo;
        m.posiciones.append(logico);
        m.deseados.append(qMax(anchoTitulo, anchoTexto) + holgura);
        m.minimos.append(qMax(anchoTitulo, larga ? kCaracteresMinimos * texto.averageCharWidth() : palabra) + holgura);
        m.largas.append(larga);
    }
    return m;
}

// One printing of the grid: the table's measures on paper, and its pages, in
// layout units (unidades_impresion.h), so that the preview, the printer and a
// PDF have the same pages and cut the same texts.
class HojaImpresa {
public:
    HojaImpresa(const ModeloReporte& modelo, const QHeaderView& encabezado, const PintorReporte& pintor,
                int margenCelda, const QFont& fuente, const QPageLayout& pagina);

    int AltoFilas() const { return altoFilas_; }
    // Row heights on paper: a line, or as many as its tallest text takes.
    QVector<int> Alturas() const;
    // Page `n` of `cantidad` with the rows [primera, ultima] (none when
    // `filas` is null).
    void DibujarPagina(QPainter& p, int n, int cantidad, const QPair<int, int>* filas,
                       const QVector<int>& alturas) const;

private:
    int RepartirColumnas(const ColumnasMedidas& m);
    int AltoEnPapel(int f) const;
    int AltoTexto(const QString& texto, int ancho) const {
        return AltoTextoImpreso(texto, fuente_, fm_, ancho) + 2 * margen_;
    }
    void DibujarTitulos(QPainter& p) const;
    void DibujarGrupo(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const;
    void DibujarVistaPrevia(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const;
    void DibujarRegistro(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const;
    int SangriaGrupo(const ModeloReporte::Fila& fila) const { return margen_ + fila.nivel * 4 * margen_; }
    const QFont& FuenteGrupo() const { return pintor_.gruposEnNegrita ? negrita_ : fuente_; }
    const QFontMetrics& MedidasGrupo() const { return pintor_.gruposEnNegrita ? fmNegrita_ : fm_; }
    QFont Cursiva() const {
        QFont cursiva = fuente_;
        cursiva.setItalic(true);
        return cursiva;
    }

    const ModeloReporte& modelo_;
    const PintorReporte& pintor_;
    const QRect util_;
    QVector<ColumnaImpresa> columnas_;
    QFont fuente_;
    QFont negrita_;
    QFontMetrics fm_{QFont()};
    QFontMetrics fmNegrita_{QFont()};
    int margen_ = 0;
    int anchoTabla_ = 0;
    int linea_ = 0;
    int altoTitulos_ = 0;
    int altoEncabezado_ = 0;
    int altoPiePagina_ = 0;
    int altoFilas_ = 0;
};

HojaImpresa::HojaImpresa(const ModeloReporte& modelo, const QHeaderView& encabezado, const PintorReporte& pintor,
                         int margenCelda, const QFont& fuente, const QPageLayout& pagina)
    : modelo_(modelo), pintor_(pintor), util_(report::AreaImpresa(pagina).toRect()) {
    // A smaller type, down to 70 %, before a short column wraps: what must
    // fit is every short column whole and the long ones at their least.
    // Down to 60 % before a word is split: every column at its least.
    ColumnasMedidas m = MedirColumnas(modelo, encabezado, margenCelda, fuente, 1.0);
    const int ancho = util_.width();
    double ajuste = 1;
    if (m.Necesario() > ancho) {
        ajuste = qBound(0.7, double(ancho) / m.Necesario(), 1.0);
        if (m.Minimo() * ajuste > ancho) ajuste = qBound(0.6, double(ancho) / m.Minimo(), ajuste);
        m = MedirColumnas(modelo, encabezado, margenCelda, fuente, ajuste);
    }
    fuente_ = report::FuenteImpresa(fuente, report::PuntosDe(fuente) * ajuste);
    negrita_ = Negrita(fuente_);
    fm_ = QFontMetrics(fuente_);
    fmNegrita_ = QFontMetrics(negrita_);
    margen_ = MargenImpreso(margenCelda, ajuste);
    anchoTabla_ = RepartirColumnas(m);
    linea_ = fm_.height() + 2 * margen_;
    // A title narrower than its column's texts wraps too.
    altoTitulos_ = linea_;
    for (const ColumnaImpresa& c : columnas_)
        altoTitulos_ = qMax(altoTitulos_, AltoTextoImpreso(modelo_.columnas.at(c.posicion).titulo, negrita_,
                                                           fmNegrita_, c.ancho - 2 * margen_) +
                                              2 * margen_);
    altoEncabezado_ = altoTitulos_ + margen_;
    altoPiePagina_ = fm_.height() + margen_;
    altoFilas_ = util_.height() - altoEncabezado_ - altoPiePagina_;
}

// Together wider than the page, the columns share it by what they hold: the
// short ones whole, the long ones split what is left. The table's width
// comes back.
int HojaImpresa::RepartirColumnas(const ColumnasMedidas& m) {
    const QVector<int> anchos = RepartirAnchoImpreso(m.deseados, util_.width(), m.minimos);
    int total = 0;
    for (int i = 0; i < m.posiciones.size(); ++i) {
        columnas_.append({m.posiciones.at(i), total, anchos.at(i), anchos.at(i) >= m.deseados.at(i)});
        total += anchos.at(i);
    }
    return qMin(util_.width(), total);
}

int HojaImpresa::AltoEnPapel(int f) const {
    const ModeloReporte::Fila& fila = modelo_.FilaEn(f);
    switch (fila.tipo) {
    case ModeloReporte::TipoFila::Grupo:
        return AltoTextoImpreso(fila.texto, FuenteGrupo(), MedidasGrupo(), anchoTabla_ - SangriaGrupo(fila) - margen_) +
               4 * margen_;
    case ModeloReporte::TipoFila::VistaPrevia: {
        const QFont cursiva = Cursiva();
        return qMax(linea_,
                    AltoTextoImpreso(fila.texto, cursiva, QFontMetrics(cursiva), anchoTabla_ - 7 * margen_) + 2 * margen_);
    }
    case ModeloReporte::TipoFila::Registro: break;
    }
    int alto = linea_;
    const RegistroReporte& registro = modelo_.registros.at(fila.registro);
    for (const ColumnaImpresa& c : columnas_) {
        const ColumnaReporte& col = modelo_.columnas.at(c.posicion);
        if (!c.cabe)
            alto = qMax(alto, AltoTexto(TextoValorReporte(registro.Valor(col.indice), col), c.ancho - 2 * margen_));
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

// Column captions on every page, whole.
void HojaImpresa::DibujarTitulos(QPainter& p) const {
    p.fillRect(QRect(0, 0, anchoTabla_, altoTitulos_), QColor(225, 228, 234));
    p.setPen(Qt::black);
    for (const ColumnaImpresa& c : columnas_)
        DibujarTextoImpreso(p, QRect(c.izquierda + margen_, margen_, c.ancho - 2 * margen_, altoTitulos_ - margen_),
                            modelo_.columnas.at(c.posicion).titulo, negrita_, fmNegrita_);
    p.drawLine(0, altoTitulos_, anchoTabla_, altoTitulos_);
}

void HojaImpresa::DibujarGrupo(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const {
    if (pintor_.sombrearEncabezadosGrupo) p.fillRect(r, QColor(230, 230, 230));
    p.setPen(Qt::black);
    DibujarTextoImpreso(p, r.adjusted(SangriaGrupo(fila), 2 * margen_, -margen_, 0), fila.texto, FuenteGrupo(),
                        MedidasGrupo());
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

void HojaImpresa::DibujarVistaPrevia(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const {
    const QFont cursiva = Cursiva();
    p.setPen(QColor(30, 60, 150));
    DibujarTextoImpreso(p, r.adjusted(6 * margen_, margen_, -margen_, 0), fila.texto, cursiva, QFontMetrics(cursiva));
}

void HojaImpresa::DibujarRegistro(QPainter& p, const ModeloReporte::Fila& fila, const QRect& r) const {
    p.setPen(Qt::black);
    const RegistroReporte& registro = modelo_.registros.at(fila.registro);
    for (const ColumnaImpresa& c : columnas_) {
        const ColumnaReporte& col = modelo_.columnas.at(c.posicion);
        // From the row's top: the first lines of a row's cells side by side.
        const QRect celda(c.izquierda + margen_, r.y() + margen_, c.ancho - 2 * margen_, r.height() - margen_);
        DibujarTextoImpreso(p, celda, TextoValorReporte(registro.Valor(col.indice), col), fuente_, fm_);
    }
    p.setPen(PlumaLinea(pintor_.lineasHorizontales, pintor_.colorLineas, report::kUnidadesPorPixel * 0.5));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setPen(PlumaLinea(pintor_.lineasVerticales, pintor_.colorLineas, report::kUnidadesPorPixel * 0.5));
    for (const ColumnaImpresa& c : columnas_)
        p.drawLine(c.izquierda + c.ancho - 1, r.y(), c.izquierda + c.ancho - 1, r.bottom());
}

}  // namespace

namespace {

bool AvisarImpresion(const QString& texto) {
    ui::dialogos().Mensaje(texto, ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Imprimir"));
    return false;
}

}  // namespace

int GrillaReporte::PaginasEn(const QPageLayout& pagina) const {
    const HojaImpresa hoja(*modelo_, *encabezado_, pintor_, margen_, vista_->font(), pagina);
    return qMax(1, static_cast<int>(PaginarFilas(hoja.Alturas(), hoja.AltoFilas()).size()));
}

int GrillaReporte::ImprimirPaginas(QPagedPaintDevice& dispositivo, const QPageLayout& pagina,
                                   const report::RangoPaginas& rango, QString& sinPaginas) {
    // One page for the preview, the spooler and the file: laid out the same
    // on each and drawn into each device's printable area.
    ui::PonerPagina(dispositivo, pagina);
    if (auto* impresora = dynamic_cast<QPrinter*>(&dispositivo)) impresora->setDocName(NombreTrabajo());
    const HojaImpresa hoja(*modelo_, *encabezado_, pintor_, margen_, vista_->font(), pagina);
    const QVector<int> alturas = hoja.Alturas();
    const QVector<QPair<int, int>> paginas = PaginarFilas(alturas, hoja.AltoFilas());
    const int cantidad = qMax(1, static_cast<int>(paginas.size()));
    int desde = 0;
    int hasta = 0;
    if (!rango.Paginas(cantidad, desde, hasta)) {
        sinPaginas = rango.SinPaginas(cantidad);
        return 0;
    }
    QPainter p;
    if (!p.begin(&dispositivo)) return 0;
    report::EncajarEnPagina(p, pagina);
    int impresas = 0;
    for (int n = desde; n <= hasta; ++n) {
        if (impresas > 0) dispositivo.newPage();
        ++impresas;
        hoja.DibujarPagina(p, n, cantidad, paginas.isEmpty() ? nullptr : &paginas.at(n - 1), alturas);
    }
    p.end();
    return impresas;
}

int GrillaReporte::ImprimirEn(QPrinter* impresora) {
    QString sinPaginas;
    const int impresas =
        ImprimirPaginas(*impresora, DisposicionPagina(), {impresora->fromPage(), impresora->toPage()}, sinPaginas);
    if (!sinPaginas.isEmpty()) AvisarImpresion(sinPaginas);
    return impresas;
}

namespace {

// Qt's page-setup dialog over the default printer, opened on the page the
// data describe.
QVariant VentanaPagina(const QVariantMap& datos) {
    const ui::EsperaCupsAcotada espera;
    QPrinter impresora(QPrinter::HighResolution);
    ui::PonerPagina(impresora, PaginaDeDatos(datos, impresora.pageLayout()));
    QPageSetupDialog d(&impresora);
    if (!ui::ElegirPagina(d)) return QVariant();
    return DatosPagina(impresora.pageLayout());
}

// Qt's print preview of the grid the data name, drawn as it prints.
QVariant VentanaVistaPrevia(const QVariantMap& datos) {
    auto* grilla = qobject_cast<GrillaReporte*>(datos.value(QStringLiteral("grilla")).value<QObject*>());
    if (!grilla) return false;
    // Made with the spooler's waits bounded; the preview's print asks again.
    const auto impresora = [] {
        const ui::EsperaCupsAcotada espera;
        return std::make_unique<QPrinter>(QPrinter::HighResolution);
    }();
    QPrintPreviewDialog d(impresora.get(), grilla);
    report::PrepararVistaPrevia(d, grilla->ImpresoVistaPrevia());
    d.setWindowTitle(datos.value(QStringLiteral("titulo")).toString());
    // The place asked for is where it goes back to from the whole screen,
    // where it opens as every other preview does.
    d.setGeometry(datos.value(QStringLiteral("izquierda")).toInt(), datos.value(QStringLiteral("arriba")).toInt(),
                  datos.value(QStringLiteral("ancho")).toInt(), datos.value(QStringLiteral("alto")).toInt());
    report::PrepararPantallaCompleta(d);
    d.exec();
    return true;
}

}  // namespace

report::Impreso GrillaReporte::ImpresoVistaPrevia() {
    report::Impreso i;
    i.titulo = NombreTrabajo();
    i.pagina = DisposicionPagina();
    i.contar = [this](const QPageLayout& pagina, int& paginas, QString&) {
        paginas = PaginasEn(pagina);
        return true;
    };
    i.dibujar = [this](QPagedPaintDevice& dispositivo, const QPageLayout& pagina, const report::RangoPaginas& rango,
                       QString& error) {
        if (ImprimirPaginas(dispositivo, pagina, rango, error) > 0) return true;
        if (error.isEmpty()) error = QStringLiteral("No se pudo comenzar a dibujar la grilla en el destino elegido.");
        return false;
    };
    // A page chosen in the preview is the grid's from then on.
    i.elegida = [this](const QPageLayout& pagina) { SetDisposicionPagina(pagina); };
    return i;
}

QPageLayout GrillaReporte::DisposicionPagina() const {
    if (paginaElegida_) return pagina_;
    if (MedirColumnas(*modelo_, *encabezado_, margen_, vista_->font(), 1.0).Necesario() <=
        report::AreaImpresa(pagina_).width())
        return pagina_;
    QPageLayout apaisada = pagina_;
    apaisada.setOrientation(QPageLayout::Landscape);
    return apaisada;
}

// The spooler's name for the job: the title of the grid's window.
QString GrillaReporte::NombreTrabajo() const {
    const QString titulo = window()->windowTitle().trimmed();
    return titulo.isEmpty() ? QStringLiteral("Reporte") : titulo;
}

bool GrillaReporte::ConfigurarPagina() {
    const QPageLayout actual = DisposicionPagina();
    const QVariant r =
        ui::dialogos().Ventana(QStringLiteral("ConfiguracionPaginaReporte"), DatosPagina(actual), VentanaPagina);
    if (r.typeId() != QMetaType::QVariantMap || r.toMap().isEmpty()) return false;
    SetDisposicionPagina(PaginaDeDatos(r.toMap(), actual));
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

// "Print to file" in the printer dialog: the grid as a PDF in the file
// chosen, which takes its name only once whole. A range with no page of the
// grid, or a write that fails, leaves a file there with its bytes.
bool GrillaReporte::ImprimirEnArchivo(const QString& ruta, const QPageLayout& pagina, int desde, int hasta) {
    ui::ArchivoProvisional archivo(ruta);
    QString motivo;
    QString sinPaginas;
    if (archivo.Crear(&motivo) &&
        ui::DibujarPdf(archivo, NombreTrabajo(), [&](QPdfWriter& pdf) {
            return ImprimirPaginas(pdf, pagina, {desde, hasta}, sinPaginas) > 0;
        }, &motivo) &&
        archivo.Confirmar(&motivo))
        return true;
    if (!sinPaginas.isEmpty()) return AvisarImpresion(sinPaginas);
    if (motivo.isEmpty()) motivo = QStringLiteral("no se pudo dibujar la grilla");
    return AvisarImpresion(
        QStringLiteral("No se pudo imprimir en el archivo %1: %2.").arg(QDir::toNativeSeparators(ruta), motivo));
}

bool GrillaReporte::Imprimir(qintptr dispositivo) {
    ui::RespuestaImpresora r;
    QPageLayout pagina = DisposicionPagina();
    if (dispositivo == 0) {
        r = ui::dialogos().Impresora(QStringLiteral("Imprimir"), pagina);
        if (r.cancelado) return false;
        // A page chosen in the printer's properties is the grid's from now on.
        if (r.pagina.isValid() && !r.pagina.isEquivalentTo(pagina)) {
            pagina = r.pagina;
            SetDisposicionPagina(pagina);
        }
    }
    if (!r.archivo.isEmpty()) return ImprimirEnArchivo(r.archivo, pagina, r.paginaDesde, r.paginaHasta);
    // Only the printer asked for: a name the spooler does not have prints
    // nowhere. A message that does not say itself that nothing printed
    // begins by saying so.
    const report::ImpresoraSistema destino = report::BuscarImpresora(r.impresora);
    if (!destino.Encontrada())
        return AvisarImpresion(destino.error.startsWith(QStringLiteral("No se imprimió"))
                                   ? destino.error
                                   : QStringLiteral("No se pudo imprimir. ") + destino.error);
    QPrinter impresora(destino.info, QPrinter::HighResolution);
    impresora.setCopyCount(qMax(1, r.copias));
    impresora.setDocName(NombreTrabajo());
    const report::EnvioCola envio =
        report::EnviarACola(impresora, destino.info.printerName(), [&](QPagedPaintDevice& p, QString& error) {
            if (ImprimirPaginas(p, pagina, {r.paginaDesde, r.paginaHasta}, error) > 0) return true;
            if (error.isEmpty()) error = QStringLiteral("No se pudo imprimir la grilla: no se imprimió nada.");
            return false;
        });
    if (!envio.mensaje.isEmpty()) {
        if (!envio.Enviado()) return AvisarImpresion(envio.mensaje);
        ui::dialogos().Mensaje(envio.mensaje, ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Imprimir"));
    }
    return envio.Enviado();
}

}  // namespace audit
